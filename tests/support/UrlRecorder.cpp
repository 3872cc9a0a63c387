#include "UrlRecorder.h"

#include "SuiteTest.h"

#include <windows.h>

#include <string>

namespace vntest {

bool RegisterUrlRecorder()
{
    const std::wstring command = L"\"" + SuiteDir() + L"UrlRecorder.exe\" \"%1\"";
    bool ok = true;
    for (const wchar_t* scheme : {L"https", L"http"}) {
        std::wstring key = std::wstring(scheme) + L"\\shell\\open\\command";
        LSTATUS st = ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, command.c_str(),
                                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        // The shell passes an address to the command only for a URL protocol.
        std::wstring root = scheme;
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, root.c_str(), L"URL Protocol", REG_SZ, L"", sizeof(wchar_t));
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (root + L"\\shell\\open\\ddeexec").c_str());
        ok = ok && st == ERROR_SUCCESS;
    }
    return ok;
}

} // namespace vntest
