#pragma once
// What the reminder's files share of its rows: the program a row stands
// for, the text flag of its texts and the period of its timers.
#include "VarnolithEng.h"
#include "popup/PopWndBase.h"
#include "site/CheckRowList.h"
#include "site/SiteCalls.h"

namespace varnolith {

// Both timers of the reminder tick this often.
inline const UINT kMiniTimerPeriodMs = 100;

// The row's program: its user-data word, which the reminder set from the
// proxy's found list (held while the engine is loaded).
inline IVarnolithSoftItem* MiniRowItem(IUnknown* row)
{
    return RowPointer<IVarnolithSoftItem>(GetSiteUserData(row));
}

inline void SetTextFlag(IUnknown* text)
{
    atl::ComPtr<PaviloUI::Isite_text> site;
    if (AttachInterface(text, site))
        site->SetTextFlag(1);
}

} // namespace varnolith
