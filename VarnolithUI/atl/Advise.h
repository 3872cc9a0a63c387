#pragma once
// Connection-point advising, as ATL's AtlAdvise and AtlUnadvise.
#include <windows.h>
#include <ocidl.h>

namespace atl {

// Connects sink to source's connection point for iid; cookie receives the
// connection's cookie (0 on failure).
HRESULT AtlAdvise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie);
HRESULT AtlUnadvise(IUnknown* source, REFIID iid, DWORD cookie);

} // namespace atl
