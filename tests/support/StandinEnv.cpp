#include "StandinEnv.h"

#include <windows.h>

#include <sstream>

namespace vntest {

std::string ReadFileText(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0)
        bytes.append(buf, got);
    ::CloseHandle(file);
    return bytes;
}

StandinEnv::StandinEnv() : m_config(m_dir.Path() + L"standins.ini"), m_log(m_dir.Path() + L"standins.log") {}

void StandinEnv::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), m_config.c_str());
}

void StandinEnv::Reset()
{
    ::DeleteFileW(m_config.c_str());
    ClearLog();
}

void StandinEnv::ClearLog()
{
    ::DeleteFileW(m_log.c_str());
}

std::vector<std::string> StandinEnv::LogLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText(m_log));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> StandinEnv::LogLines(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& line : LogLines())
        if (line.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(line);
    return matching;
}

EnvVars StandinEnv::Vars() const
{
    return {{L"VARNOLITH_STANDIN_CONFIG", m_config}, {L"VARNOLITH_STANDIN_LOG", m_log}};
}

void StandinEnv::Apply()
{
    for (const auto& [name, value] : Vars())
        m_applied.push_back(std::make_unique<ScopedEnv>(name.c_str(), value));
}

std::vector<std::string> StandinEnv::WaitLogLines(const std::string& prefix, size_t expected,
                                                 DWORD timeoutMs) const
{
    const DWORD start = ::GetTickCount();
    std::vector<std::string> lines = LogLines(prefix);
    while (lines.size() < expected && ::GetTickCount() - start < timeoutMs) {
        ::Sleep(50);
        lines = LogLines(prefix);
    }
    return lines;
}

} // namespace vntest
