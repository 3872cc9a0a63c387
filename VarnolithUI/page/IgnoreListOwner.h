#pragma once
// What the ignore-list dialog asks of the page that opens it. Kept apart
// from both so that the page can be the owner without including the dialog.
#include "VarnolithEng.h"

namespace varnolith {

class IIgnoreListOwner {
public:
    // The program of the page's ignored list with that key (ignoring case), or null.
    virtual IVarnolithSoftItem* FindIgnoredSoft(const wchar_t* key) = 0;
    // A key whose ignore was cancelled, for the page to list its program again.
    virtual void AddRestoredKey(const wchar_t* key) = 0;

protected:
    ~IIgnoreListOwner() = default;
};

} // namespace varnolith
