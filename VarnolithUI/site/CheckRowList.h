#pragma once
// Lists whose rows each carry a check box, an icon, a name and a link, as
// the history and ignore-list dialogs build them from a row template: a
// panel of the row holds the check box, the default icon image and the name;
// the link is a direct child of the row.
#include "PaviloUI/PaviloUI.h"
#include "VarnolithEng.h"
#include "atl/ComPtr.h"

namespace varnolith {

struct CheckRowIds {
    int panel;
    int check;
    int defaultIcon;
    int name;
    int link;
};

// How a window puts the named skin, font and text styles on its rows'
// elements, each through that window's own framework engine.
class IRowLook {
public:
    virtual void ApplyRowSkin(IUnknown* row) = 0;         // "varnolith_history"
    virtual void ApplyCheckFont(IUnknown* checkBox) = 0;  // "clean_normal_black"
    virtual void ApplyTextStyle(IUnknown* element, const wchar_t* name) = 0;

protected:
    ~IRowLook() = default;
};

// The look of a dialog's rows through the engine the dialog builds with.
class CEngineRowLook final : public IRowLook {
public:
    explicit CEngineRowLook(PaviloUI::Isite_engine* engine) : m_engine(engine) {}
    void ApplyRowSkin(IUnknown* row) override;
    void ApplyCheckFont(IUnknown* checkBox) override;
    void ApplyTextStyle(IUnknown* element, const wchar_t* name) override;

private:
    PaviloUI::Isite_engine* m_engine;
};

// What one row shows.
struct CheckRowContent {
    const wchar_t* checkImage;   // resource image of the check box
    HICON icon;                  // 32 pixels; null: the default image
    bool moveDefaultIcon;        // the default image takes the icon box
    const wchar_t* name;
    const wchar_t* linkText;     // null: the row has no link (left hidden)
    bool linkTextFlag;           // SetTextFlag(1) on the link
};

// A clone of the row template, shown and appended to the list; null when
// the clone fails (no row then).
atl::ComPtr<PaviloUI::Isite_panel> AppendTemplateRow(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* templ,
                                                     PaviloUI::Isite_list* list);

// A program's 16-pixel icon drawn in parent at the icon place moved to
// left (width and height kept), the place hidden; without an icon the place
// itself moves there and shows "IDI_ITEM_DEFAULT_ICON" of resources. The
// icon box.
RECT PlaceRowSoftIcon(PaviloUI::Isite_panel* parent, PaviloUI::Isite_image* place, LONG left,
                      IVarnolithSoftItem* item, PaviloUI::Isite_resource* resources);

int ListRowCount(PaviloUI::Isite_list* list);
// The row at index (GetItem with a VT_INT index), or null.
atl::ComPtr<PaviloUI::Isite> ListRow(PaviloUI::Isite_list* list, int index);

atl::ComPtr<PaviloUI::Isite_button> RowCheckBox(IUnknown* row, const CheckRowIds& ids);
atl::ComPtr<PaviloUI::Isite_text> RowLink(IUnknown* row, const CheckRowIds& ids);

int CountCheckedRows(PaviloUI::Isite_list* list, const CheckRowIds& ids);
void CheckAllRows(PaviloUI::Isite_list* list, const CheckRowIds& ids);

// Lays the row out over the list's width and fills it (skin, check box,
// icon, name, link) in the window's look, with images from its resource
// table; advising is the window's.
void FillCheckRow(PaviloUI::Isite_list* list, PaviloUI::Isite_panel* row, PaviloUI::Isite_resource* resources,
                  IRowLook& look, const CheckRowIds& ids, const CheckRowContent& content);

// A row's user-data word holds a pointer of the dialog's (32-bit process).
inline DWORD RowWordOf(const void* p)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p));
}
template <class T>
T* RowPointer(DWORD data)
{
    return reinterpret_cast<T*>(static_cast<UINT_PTR>(data));
}

} // namespace varnolith
