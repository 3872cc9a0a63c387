#pragma once
// Keeps the C runtime's errno across a scope whose work may change it.
#include <cerrno>

namespace atl {

class PreserveErrno {
public:
    PreserveErrno() noexcept : m_errno(errno) {}
    ~PreserveErrno() { errno = m_errno; }
    PreserveErrno(const PreserveErrno&) = delete;
    PreserveErrno& operator=(const PreserveErrno&) = delete;

private:
    int m_errno;
};

} // namespace atl
