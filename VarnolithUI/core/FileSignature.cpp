// Placeholder until the embedded-signature check is in: no file verifies.
#include "core/GuardedLoad.h"

namespace varnolith {

bool IsFileSignatureValid(const wchar_t*, int* kind)
{
    if (kind)
        *kind = -1;
    return false;
}

} // namespace varnolith
