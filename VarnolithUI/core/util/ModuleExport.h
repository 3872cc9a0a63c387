#pragma once
// An export of a loaded module by name, typed; null for a null module (a
// null module would make the lookup search the executable).
#include <windows.h>

namespace varnolith {

template <class Fn>
Fn GetExport(HMODULE module, const char* name)
{
    if (!module)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

} // namespace varnolith
