#pragma once
// A failure HRESULT carried as an exception inside the library, where a
// helper has no result of its own to report it with. Caught at the COM
// method, export or window procedure that called the helper.
#include <windows.h>

#include <exception>

namespace atl {

class ComError : public std::exception {
public:
    explicit ComError(HRESULT hr) noexcept : m_hr(hr) {}
    HRESULT Result() const noexcept { return m_hr; }
    const char* what() const noexcept override { return "COM error"; }

private:
    HRESULT m_hr;
};

[[noreturn]] inline void ThrowComError(HRESULT hr)
{
    throw ComError(hr);
}

} // namespace atl
