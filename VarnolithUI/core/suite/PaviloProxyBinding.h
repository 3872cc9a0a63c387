#pragma once
// The UI framework's proxy library, bound once per process. The proxy object
// is kept for the life of the process and never released.
#include "PaviloUI/PaviloProxy.h"

namespace varnolith {

// Binds a loaded PaviloProxy.dll: TRUE with the proxy object when both the
// proxy and the mini-UI compatibility object are there.
bool BindPaviloProxy(HMODULE module, IPaviloProxy** proxy);

// Loads the proxy library from path through the trust gate (a refused file
// that exists ends the process), binds it and initialises the proxy with
// the host's UI engine. Once bound, every later call is TRUE at once.
bool InitPaviloProxy(const wchar_t* path, IUnknown* uiEngine);

// The proxy object InitPaviloProxy keeps, or null.
IPaviloProxy* GetProcessPaviloProxy();

} // namespace varnolith
