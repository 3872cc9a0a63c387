// The engine's events to the page, each handed to its owner: the scan's
// programs to the intake, each program's clean outcome and the clean's end
// to the clean, a removal notice to the default-program repair, an
// initialisation error to its report. They arrive on the user-interface
// thread through the bridge, which takes them from its own record; a page
// the host destroyed books nothing more.
#include "page/VarnolithUIPage.h"

#include "atl/NoThrow.h"
#include "core/items/SoftItemProps.h"

namespace varnolith {

void CVarnolithUIPage::OnSoftItem(int code, IVarnolithSoftItem* item)
{
    // A page the host destroyed books nothing more.
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        if (code == ENG_OP_ITEM_DONE) {
            if (m_clean.IsRunning())
                OnCleanItemDone(item);
            return;
        }
        if (code != ENG_OP_SCAN || !item || !m_scanRunning)
            return;
        if (item->GetKind() == SOFTKIND_UNSUPPORTED) {
            m_unsupported.emplace_back(item);
            return;
        }
        AddFoundSoft(item);
    });
}

void CVarnolithUIPage::OnBegin(int code, INT64)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        if (code == ENG_OP_CLEAN)
            m_clean.MarkStart(::GetTickCount());
    });
}

void CVarnolithUIPage::OnEnd(int code, LPARAM value)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        switch (code) {
        // An end counts once, for the scan or clean this page started.
        case ENG_OP_SCAN:
            if (m_scanRunning) {
                m_scanRunning = FALSE;
                OnScanFinished(TRUE);
            }
            break;
        case ENG_OP_CLEAN:
            if (m_clean.TakeEnd())
                OnCleanFinished();
            break;
        case ENG_OP_ITEM_REMOVED: {
            // The removed program's own key text, in the value's low half.
            const auto* key = reinterpret_cast<const wchar_t*>(static_cast<UINT_PTR>(value) & 0xFFFFFFFFu);
            IVarnolithSoftItem* removed = FindFoundSoftByKey(key);
            if (removed && IsSoftDefaultProgram(removed))
                RepairDefaultPrograms(removed);
            break;
        }
        default:
            break;
        }
    });
}

void CVarnolithUIPage::OnError(int, LPARAM code)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] { ShowInitError(static_cast<int>(code)); });
}

} // namespace varnolith
