#pragma once
#include <windows.h>

namespace atl {

class CritSec {
public:
    CritSec() noexcept { ::InitializeCriticalSection(&m_cs); }
    ~CritSec() { ::DeleteCriticalSection(&m_cs); }
    CritSec(const CritSec&) = delete;
    CritSec& operator=(const CritSec&) = delete;

    void Enter() noexcept { ::EnterCriticalSection(&m_cs); }
    void Leave() noexcept { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CritSecLock {
public:
    explicit CritSecLock(CritSec& cs) noexcept : m_cs(cs) { m_cs.Enter(); }
    ~CritSecLock() { m_cs.Leave(); }
    CritSecLock(const CritSecLock&) = delete;
    CritSecLock& operator=(const CritSecLock&) = delete;

private:
    CritSec& m_cs;
};

} // namespace atl
