#pragma once
// The library in a private suite, its code run by a child case of this test
// executable: Varnolith.dll copied to <suite>\Varnolith\ (the child makes the
// copy its own module), this executable as the suite's host, and the base
// library unsigned, loaded by the host before the case runs, so it rates
// every file by the stand-in's levels (StandinEnv "TarnisBase.Levels").
// The child case starts with PrepareUnitChild (UnitChild.h).
#include "ChildProcess.h"
#include "PrivateSuite.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace vntest {

class LibrarySuite : public PrivateSuite {
public:
    // Where the host runs from.
    enum class Host {
        InSuite,   // a copy in the suite folder
        OwnFolder, // a copy in a private folder of its own, so "beside the
                   // host" and "in the suite folder" are different places
        Running,   // the running executable, where it is
    };
    // Whether the host has loaded the base library.
    enum class Base {
        Preloaded,
        None,
    };

    // How long a case may take before RunCase ends it.
    static const DWORD kCaseTimeoutMs = 30000;

    explicit LibrarySuite(const std::wstring& tag, Host host = Host::InSuite, Base base = Base::Preloaded);

    // TRUE when the folders are made and every file is in place.
    bool Ok() const { return m_ok; }
    const std::wstring& HostPath() const { return m_host; }
    const std::wstring& Library() const { return m_library; }
    // The host's own folder with Host::OwnFolder; this suite otherwise.
    PrivateSuite& HostFolder() { return m_hostFolder ? *m_hostFolder : *this; }

    // The child's library options, then more.
    std::vector<std::wstring> CaseArgs(const std::vector<std::wstring>& more = {}) const;
    // Starts the host as child case `name` with CaseArgs(more).
    bool StartCase(ChildProcess& child, const wchar_t* name, const std::vector<std::wstring>& more = {},
                   const EnvVars& env = {}, bool suspended = false) const;
    // StartCase, then the end: TRUE with the exit code when the child
    // started and ended within kCaseTimeoutMs.
    bool RunCase(const wchar_t* name, const std::vector<std::wstring>& more, const EnvVars& env,
                 DWORD* exitCode) const;

private:
    std::unique_ptr<PrivateSuite> m_hostFolder;
    std::wstring m_host;
    std::wstring m_library;
    Base m_base;
    bool m_ok = false;
};

} // namespace vntest
