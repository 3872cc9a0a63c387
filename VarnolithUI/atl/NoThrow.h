#pragma once
// Runs fn and swallows whatever it throws: for the edges nothing may be
// thrown across (COM methods, callbacks, window procedures, exports).
#include "atl/ComError.h"

#include <new>

namespace atl {

// For edges that have no failure value to turn an exception into.
template <class Fn>
void NoThrow(Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

// For edges that answer an HRESULT: fn's own result, or what it threw
// turned into one.
template <class Fn>
HRESULT NoThrowResult(Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (const ComError& e) {
        return e.Result();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace atl
