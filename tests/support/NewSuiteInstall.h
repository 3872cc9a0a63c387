#pragma once
// The suite installed just now, for this process only: HKEY_LOCAL_MACHINE
// is redirected to a private key of the current user that holds the suite's
// uninstall key, made a little over a second ago. Undone when it goes. For
// child processes: the redirection holds for the whole process.
#include "atl/UniqueHandle.h"

#include <string>

namespace vntest {

class NewSuiteInstall {
public:
    NewSuiteInstall();
    ~NewSuiteInstall();
    NewSuiteInstall(const NewSuiteInstall&) = delete;
    NewSuiteInstall& operator=(const NewSuiteInstall&) = delete;

    bool Ok() const { return m_ok; }

private:
    std::wstring m_root;
    atl::UniqueRegKey m_machine;
    atl::UniqueRegKey m_uninstall;
    bool m_ok = false;
};

} // namespace vntest
