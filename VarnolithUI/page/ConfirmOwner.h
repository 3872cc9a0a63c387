#pragma once
// What the confirmation dialog asks of the page that opens it: each
// program's row record, the category texts and the engine its home-page
// choice goes to. Kept apart from both so that the page can be the owner
// without including the dialog.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"

#include <vector>

namespace varnolith {

using SoftItemList = std::vector<atl::ComPtr<IVarnolithSoftItem>>;

// One program row of the page's list; owned by the page.
struct SoftRowRecord {
    atl::ComPtr<IVarnolithSoftItem> item;
    int category = 0;
    BOOL kept = FALSE;
};

class IConfirmOwner {
public:
    // The row record of the program, or null when it has no row.
    virtual const SoftRowRecord* FindSoftRow(IVarnolithSoftItem* item) const = 0;
    // The category text the page shows for the program.
    virtual atl::CString GetCategoryText(int category, IVarnolithSoftItem* item) const = 0;
    // The page's engine; null when none is loaded.
    virtual IVarnolithEngine* ConfirmEngine() const = 0;

protected:
    ~IConfirmOwner() = default;
};

} // namespace varnolith
