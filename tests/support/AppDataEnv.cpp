#include "AppDataEnv.h"

#include "PrivateSuite.h"
#include "TestEnv.h"

#include <windows.h>

#include <memory>

namespace vntest {

namespace {

class AppDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TempFolder>();
        std::wstring path = m_folder->Path();
        path.pop_back(); // as Windows gives it, without the last backslash
        m_env = std::make_unique<ScopedEnv>(L"APPDATA", path);
        s_clean = m_folder->Path() + L"Corvane\\Clean\\";
    }
    void TearDown() override
    {
        m_env.reset();
        m_folder.reset();
    }
    static std::wstring s_clean;

private:
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<ScopedEnv> m_env;
};
std::wstring AppDataEnvironment::s_clean;

} // namespace

::testing::Environment* AddAppDataEnvironment()
{
    return ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);
}

std::wstring AppDataCleanFolder()
{
    return AppDataEnvironment::s_clean;
}

std::wstring VarnolithIniPath()
{
    return AppDataCleanFolder() + L"Varnolith.ini";
}

void WriteIgnoreList(const wchar_t* keys)
{
    MakeFolders(AppDataCleanFolder());
    ::WritePrivateProfileStringW(L"ignoresoft", L"id", keys, VarnolithIniPath().c_str());
}

std::wstring ReadIgnoreList()
{
    std::wstring value(32768, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(L"ignoresoft", L"id", L"(none)", &value[0],
                                               static_cast<DWORD>(value.size()), VarnolithIniPath().c_str());
    value.resize(n);
    return value;
}

std::wstring CleanLogPath()
{
    return AppDataCleanFolder() + L"CleanLog.ini";
}

std::vector<std::wstring> CleanLogSections()
{
    wchar_t buf[4096] = {};
    const DWORD n = ::GetPrivateProfileSectionNamesW(buf, ARRAYSIZE(buf), CleanLogPath().c_str());
    std::vector<std::wstring> names;
    for (const wchar_t* p = buf; p < buf + n && *p; p += wcslen(p) + 1)
        names.push_back(p);
    return names;
}

} // namespace vntest
