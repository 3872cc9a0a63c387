// The child's lines in the stand-in log, apart from the unit options so
// that a child of a test without the library's code may write them too.
#include "UnitChild.h"

#include <windows.h>

namespace vntest {

void ChildLog(const std::string& line)
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetEnvironmentVariableW(L"VARNOLITH_STANDIN_LOG", path, ARRAYSIZE(path));
    if (n == 0 || n >= ARRAYSIZE(path))
        return;
    HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string text = "child: " + line + "\n";
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace vntest
