#pragma once
// The engine library as its owners (the engine holder, the engine proxies)
// load it: from this library's own folder, through the trust gate, with
// its objects made by its CreateInterface export.
#include "VarnolithEng.h"
#include "atl/ComPtr.h"
#include "atl/UniqueHandle.h"

namespace varnolith {

extern const wchar_t* const kEngineFileName; // "VarnolithEng.dll"

// <this library's folder>\fileName when trusted; empty when the file is
// missing or cannot be loaded. A refused file that exists never returns.
atl::UniqueModule LoadEngineLibrary(const wchar_t* fileName = kEngineFileName);

// An engine object of the library; null when the export is missing, fails
// or hands out nothing.
template <class EngineApi>
atl::ComPtr<EngineApi> CreateEngineObject(HMODULE module, REFIID iid);

} // namespace varnolith
