/*
 * Describes the clean-failure list's two columns, 298 and 100 pixels wide, as a ListHeaderLayout
 * and leaves the building to BuildListHeader, whose result it passes on unchanged.
 */
#include "site/CleanFailHeader.h"

#include "site/ListHeader.h"

namespace varnolith {

namespace {

const ListHeaderColumn kColumns[] = {
    {0, 298, L"IDS_CLEANFAIL_COLUMN_NAME"},
    {298, 398, L"IDS_CLEANFAIL_COLUMN_VERSION"},
};

} // namespace

BOOL BuildCleanFailHeader(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* container,
                          PaviloUI::Isite_list* list, PaviloUI::Isite_resource* resources, bool popupForm)
{
    ListHeaderLayout layout = {kColumns, 2, 3, 100, -6};
    layout.height = 26;
    layout.popupForm = popupForm;
    return BuildListHeader(engine, container, list, resources, layout);
}

} // namespace varnolith
