#include "EngineStandin.h"

#include "SuiteTest.h"

#include <shellapi.h>

namespace vntest {

ScopedEnv::ScopedEnv(const wchar_t* name, const std::wstring& value) : m_name(name)
{
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n > 0) {
        m_old.resize(n);
        m_old.resize(::GetEnvironmentVariableW(name, &m_old[0], n));
        m_had = true;
    }
    ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnv::~ScopedEnv()
{
    ::SetEnvironmentVariableW(m_name.c_str(), m_had ? m_old.c_str() : nullptr);
}

TempFolder::TempFolder()
{
    static LONG serial = 0;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + L"vntest_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
             std::to_wstring(::InterlockedIncrement(&serial)) + L"\\";
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    // Double-null-terminated, no trailing backslash.
    std::wstring from = m_path.substr(0, m_path.size() - 1);
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&op);
}

bool WriteUtf8File(const std::wstring& path, const std::string& utf8)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == utf8.size();
}

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

std::wstring EngineLogLine::Arg(const wchar_t* name) const
{
    auto it = args.find(name);
    return it == args.end() ? std::wstring() : it->second;
}

namespace {

std::wstring Unescape(const std::wstring& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        wchar_t c = s[++i];
        out += c == L't' ? L'\t' : c == L'r' ? L'\r' : c == L'n' ? L'\n' : c;
    }
    return out;
}

std::vector<std::wstring> SplitTabs(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

std::vector<EngineLogLine> ReadEngineLog(const std::wstring& path)
{
    std::vector<EngineLogLine> lines;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0)
        bytes.append(buf, got);
    ::CloseHandle(file);
    const std::wstring text = Widen(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            break; // a line still being written
        std::vector<std::wstring> f = SplitTabs(text.substr(start, end - start));
        start = end + 1;
        if (f.size() < 4)
            continue;
        EngineLogLine line;
        line.module = f[0];
        line.threadId = static_cast<DWORD>(std::wcstoul(f[1].c_str(), nullptr, 10));
        line.object = Unescape(f[2]);
        line.call = f[3];
        for (size_t i = 4; i < f.size(); ++i) {
            size_t eq = f[i].find(L'=');
            if (eq != std::wstring::npos)
                line.args[f[i].substr(0, eq)] = Unescape(f[i].substr(eq + 1));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

EngineScenario::EngineScenario(const std::string& catalogUtf8)
    : m_catalog(m_folder.Path() + L"test.catalog"),
      m_log(m_folder.Path() + L"engine.log"),
      m_catalogEnv(L"VARNOLITH_ENG_CATALOG", m_catalog),
      m_logEnv(L"VARNOLITH_ENG_LOG", m_log)
{
    WriteUtf8File(m_catalog, catalogUtf8);
}

std::vector<EngineLogLine> EngineScenario::Log() const
{
    return ReadEngineLog(m_log);
}

std::vector<EngineLogLine> EngineScenario::Calls(const wchar_t* call) const
{
    std::vector<EngineLogLine> out;
    for (EngineLogLine& line : Log()) {
        if (line.call == call)
            out.push_back(std::move(line));
    }
    return out;
}

std::wstring EnginePath()
{
    return SuiteDir() + L"Varnolith\\VarnolithEng.dll";
}

} // namespace vntest
