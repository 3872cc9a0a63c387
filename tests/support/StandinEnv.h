#pragma once
// The stand-ins' settings file and call log for one test: a config INI that
// the stand-ins read (VARNOLITH_STANDIN_CONFIG) and a log they append to
// (VARNOLITH_STANDIN_LOG), in a temporary folder of the test's own.
#include "ChildProcess.h"
#include "TestEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace vntest {

// A whole file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::wstring& path);

class StandinEnv {
public:
    StandinEnv();
    StandinEnv(const StandinEnv&) = delete;
    StandinEnv& operator=(const StandinEnv&) = delete;

    void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Empties the settings and the log.
    void Reset();

    // The log's lines (UTF-8, without line ends).
    std::vector<std::string> LogLines() const;
    // The lines that begin with prefix.
    std::vector<std::string> LogLines(const std::string& prefix) const;
    void ClearLog();
    // Waits (up to timeoutMs) until at least expected lines begin with
    // prefix, for stand-ins that log from processes of their own; gives the
    // lines found.
    std::vector<std::string> WaitLogLines(const std::string& prefix, size_t expected,
                                          DWORD timeoutMs = 10000) const;

    // The two variables, for a child process.
    EnvVars Vars() const;
    // Sets the two variables in this process (stand-ins loaded here read
    // them) until this object goes.
    void Apply();

    const std::wstring& ConfigPath() const { return m_config; }
    const std::wstring& LogPath() const { return m_log; }

private:
    TempFolder m_dir;
    std::vector<std::unique_ptr<ScopedEnv>> m_applied;
    std::wstring m_config;
    std::wstring m_log;
};

} // namespace vntest
