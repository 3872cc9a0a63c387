#pragma once
// Runs fn and swallows whatever it throws: for the edges nothing may be
// thrown across (COM methods, callbacks, window procedures) that have no
// failure value to turn an exception into.
namespace atl {

template <class Fn>
void NoThrow(Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

} // namespace atl
