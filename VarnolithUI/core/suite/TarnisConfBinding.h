#pragma once
// TarnisConf.dll, the suite's configuration library, which the health check
// reads its configuration through. Bound from the suite folder through the
// trust gate and kept for the life of the process.
#include "TarnisConf.h"

namespace varnolith {

// The library's CreateObject, binding it on the first call that finds it
// usable; null (tried again next time) when the file is missing or lacks
// the export. A refused file that exists ends the process.
PFN_TarnisCreateObject BindTarnisConf();

} // namespace varnolith
