#include "popup/PopWndFactory.h"

#include "IVarnolithPopWndMgr.h"
#include "popup/PopCleanFailWnd.h"
#include "popup/PopConfirmWnd.h"
#include "popup/PopMiniWnd.h"
#include "popup/PopWarnExitWnd.h"

#include "popup/PopDeletedWnd.h"
#include "popup/PopDetailWnd.h"

#include <new>

namespace varnolith {

CPopWndBase* CreatePopWndOfType(int nType)
{
    switch (nType) {
    case POPWND_MINI:
        return new CPopMiniWnd();
    case POPWND_CONFIRM:
        return new CPopConfirmWnd();
    case POPWND_WARNEXIT:
        return new CPopWarnExitWnd();
    case POPWND_CLEANFAIL:
        return new CPopCleanFailWnd();

    case POPWND_DETAIL:
        return new CPopDetailWnd();
    case POPWND_DELETED:
        return new CPopDeletedWnd();

    default:
        return nullptr;
    }
}

} // namespace varnolith
