#include "EngineStandin.h"

#include "SuiteTest.h"


namespace vntest {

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

std::vector<std::wstring> EngineScenario::StatsTexts() const
{
    std::vector<std::wstring> texts;
    for (const EngineLogLine& line : Calls(L"Control")) {
        if (line.Arg(L"kind") == L"2")
            texts.push_back(line.Arg(L"text"));
    }
    return texts;
}

std::wstring EnginePath()
{
    return SuiteDir() + L"Varnolith\\VarnolithEng.dll";
}

} // namespace vntest
