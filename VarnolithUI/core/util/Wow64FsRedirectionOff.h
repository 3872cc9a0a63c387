#pragma once
// The calling thread's file-system redirection switched off for one scope
// when the process runs under WOW64, and restored to the saved value after.
// Nothing that loads a library may run inside the scope: the loader would
// find the 64-bit system files.
#include "core/util/WowOsInfo.h"

namespace varnolith {

class CWow64FsRedirectionOff {
public:
    explicit CWow64FsRedirectionOff(IWowOsInfo* wow);
    ~CWow64FsRedirectionOff();
    CWow64FsRedirectionOff(const CWow64FsRedirectionOff&) = delete;
    CWow64FsRedirectionOff& operator=(const CWow64FsRedirectionOff&) = delete;

    // TRUE while redirection is off through this scope.
    bool IsOff() const noexcept { return m_off; }

private:
    IWowOsInfo* m_wow;
    PVOID m_old = nullptr;
    bool m_off = false;
};

} // namespace varnolith
