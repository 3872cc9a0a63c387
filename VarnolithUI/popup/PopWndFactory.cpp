#include "popup/PopWndFactory.h"

#include "IVarnolithPopWndMgr.h"
#include "popup/PopCleanFailWnd.h"
#include "popup/PopWarnExitWnd.h"

#include <new>

namespace varnolith {

CPopWndBase* CreatePopWndOfType(int nType)
{
    switch (nType) {
    case POPWND_WARNEXIT:
        return new CPopWarnExitWnd();
    case POPWND_CLEANFAIL:
        return new CPopCleanFailWnd();
    default:
        return nullptr;
    }
}

} // namespace varnolith
