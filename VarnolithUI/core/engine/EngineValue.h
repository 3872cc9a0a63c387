#pragma once
// The engine takes addresses (key arrays, texts, completion flags) in its
// 64-bit parameters: the pointer's value, widened with sign.
#include <windows.h>

#include <cstdint>

namespace varnolith {

inline INT64 AsEngineValue(const void* p)
{
    return static_cast<INT64>(reinterpret_cast<intptr_t>(p));
}

} // namespace varnolith
