#include "page/ConfirmUIPage.h"

#include "atl/BStr.h"
#include "core/engine/EngineValue.h"
#include "core/items/SoftItemProps.h"
#include "site/CheckRowList.h"
#include "site/ConfirmRows.h"
#include "site/SiteElements.h"
#include "site/SiteTemplate.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

namespace {

enum : LONG {
    kIconSize = 16,
    kCheckLeft = 5,
    kCheckRight = 17,
    kIconGap = 12,
    kHomePageCheckLeft = 30,
    kHomePageCheckRight = 42,
    kHomePageTextGap = 15,
    kHomePageTextRightGap = 10,
};
enum : DWORD {
    kNameStyleEx = 0x200 | 0x8000,
};
const wchar_t* const kKeptDefaultTail = L"必备 建议保留";

// A row without a record of the page sorts below rogue software. The rules
// compare categories unsigned, so every category moves up by one.
unsigned SortCategoryOf(const SoftRowRecord* record)
{
    return record ? static_cast<unsigned>(record->category) + 1 : 0;
}

// The row across the list, its tick box from left to right pixels of the
// row's left edge; heights kept.
void PlaceRowAndCheck(IUnknown* list, IUnknown* row, IUnknown* box, LONG left, LONG right, RECT& rowRect,
                      RECT& boxRect)
{
    const RECT across = GetSiteRect(list);
    rowRect = GetSiteRect(row);
    rowRect.left = across.left;
    rowRect.right = across.right;
    SetSiteRect(row, rowRect);
    boxRect = GetSiteRect(box);
    boxRect.left = rowRect.left + left;
    boxRect.right = rowRect.left + right;
    SetSiteRect(box, boxRect);
}

void CutBeforeFirstBlank(CString& text)
{
    const size_t blank = text.find(L' ');
    if (blank != CString::npos && blank > 0)
        text.erase(blank);
}

} // namespace

BOOL CConfirmUIPage::FetchControls()
{
    m_okButton = GetChildButton(m_root.Get(), IDC_CONFIRM_BTN_OK, TRUE);
    m_cancelButton = GetChildButton(m_root.Get(), IDC_CONFIRM_BTN_CANCEL, TRUE);
    m_list = GetChildList(m_root.Get(), IDC_CONFIRM_LIST, TRUE);
    m_rowTemplate = GetChildPanel(m_container.Get(), IDC_CONFIRM_ROW_TEMPLATE, FALSE);
    if (!m_okButton || !m_cancelButton || !m_list || !m_rowTemplate)
        return FALSE;
    m_rowTemplate->ModifyStyle(0, SITE_STYLE_VISIBLE);
    return TRUE;
}

void CConfirmUIPage::AdviseControls()
{
    AdviseElement(m_okButton.Get());
    AdviseElement(m_cancelButton.Get());
}

void CConfirmUIPage::FillContent()
{
    PopulateList();
}

void CConfirmUIPage::PopulateList()
{
    m_list->RemoveAll();
    BuildRows();
    UpdateCountText(static_cast<int>(m_items.size()));
}

void CConfirmUIPage::BuildRows()
{
    m_rows.clear();
    SortConfirmEntries(
        m_items, [this](const ComPtr<IVarnolithSoftItem>& item) { return SortCategoryOf(m_page.FindSoftRow(item.Get())); },
        [](const ComPtr<IVarnolithSoftItem>& item) { return item ? item->GetName() : nullptr; });
    int nextKey = -1;
    for (const auto& entry : m_items) {
        IVarnolithSoftItem* item = entry.Get();
        if (!item || !AddItemRow(item))
            continue;
        if (HasSoftChangedHomePage(item))
            AddHomePageRow(m_rows.size() - 1, nextKey--);
    }
    m_list->Relayout();
}

ComPtr<Isite> CConfirmUIPage::CloneRow()
{
    ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), m_rowTemplate.Get(), m_list.Get());
    return row ? row.As<Isite>() : ComPtr<Isite>();
}

void CConfirmUIPage::PrepareCheck(IUnknown* box)
{
    if (!ComPtr<IUnknown>(box).As<Isite_button>())
        return;
    PrepareConfirmCheck(box, m_resources.Get());
    AdviseElement(box);
}

bool CConfirmUIPage::AddItemRow(IVarnolithSoftItem* item)
{
    ComPtr<Isite> row = CloneRow();
    if (!row)
        return false;
    m_list->Relayout();
    Row record;
    record.row = row;
    record.item = item;
    record.box = GetChildSite(row.Get(), IDC_CONFIRM_ROW_CHECK, FALSE);
    if (!record.box) {
        m_rows.push_back(record); // stays as cloned
        return true;
    }
    PrepareCheck(record.box.Get());

    RECT rowRect{}, box{};
    PlaceRowAndCheck(m_list.Get(), row.Get(), record.box.Get(), kCheckLeft, kCheckRight, rowRect, box);
    const LONG iconLeft = box.right + kIconGap;
    const LONG iconTop = rowRect.top + (rowRect.bottom - rowRect.top - kIconSize) / 2 + 2;
    const RECT square{iconLeft, iconTop, iconLeft + kIconSize, iconTop + kIconSize};

    const SoftRowRecord* rowRecord = m_page.FindSoftRow(item);
    CString label = GetLabelText(item, rowRecord);
    CutBeforeFirstBlank(label);
    FillConfirmProgramRow(UIEngine(), row.Get(), m_resources.Get(), item, square, label.c_str(),
                          rowRecord ? rowRecord->category : -1);
    m_rows.push_back(record);
    return true;
}

CString CConfirmUIPage::GetLabelText(IVarnolithSoftItem* item, const SoftRowRecord* record) const
{
    if (!record)
        return CString();
    if (!record->kept)
        return m_page.GetCategoryText(record->category, item);
    atl::Variant className;
    className.SetText(L"");
    if (FAILED(item->GetProperty(SOFTPROP_CLASS_NAME, &className)) || className.vt != VT_BSTR)
        return GetSkinString(m_resources.Get(), L"IDI_STR_SUGGESTION_KEEP");
    CString tail = GetSkinString(m_resources.Get(), L"IDI_STR_CAT_SUGGESTION_KEEP_TAIL");
    if (tail.IsEmpty())
        tail = kKeptDefaultTail;
    return CString(className.bstrVal ? className.bstrVal : L"") + tail;
}

void CConfirmUIPage::AddHomePageRow(size_t program, int key)
{
    ComPtr<Isite> row = CloneRow();
    if (!row)
        return;
    Row record;
    record.row = row;
    record.kind = ROW_KIND_HOMEPAGE;
    record.item = m_rows[program].item;
    record.program = program;
    record.key = key;
    record.box = GetChildSite(row.Get(), IDC_CONFIRM_ROW_CHECK, FALSE);
    if (!record.box) {
        m_rows.push_back(record);
        return;
    }
    PrepareCheck(record.box.Get());

    RECT rowRect{}, box{};
    PlaceRowAndCheck(m_list.Get(), row.Get(), record.box.Get(), kHomePageCheckLeft, kHomePageCheckRight, rowRect,
                     box);

    if (ComPtr<Isite> text = GetChildSite(row.Get(), IDC_CONFIRM_ROW_NAME, FALSE)) {
        const wchar_t* name = record.item->GetName();
        SetCtrlText(text.Get(), (CString(name ? name : L"") + kHomePageRepairOffer).c_str());
        text->ModifyStyleEx(kNameStyleEx, 0);
        RECT place = GetSiteRect(text.Get());
        place.left = box.right + kHomePageTextGap;
        place.right = rowRect.right - kHomePageTextRightGap;
        SetSiteRect(text.Get(), place);
    }
    if (ComPtr<Isite> label = GetChildSite(row.Get(), IDC_CONFIRM_ROW_LABEL, FALSE)) {
        SetCtrlText(label.Get(), L"");
        ShowSite(label.Get(), FALSE);
    }
    // The template's icon place lies over this row's tick box.
    ShowSite(GetChildSite(row.Get(), IDC_CONFIRM_ROW_ICON, FALSE).Get(), FALSE);
    m_rows.push_back(record);
}

std::vector<ConfirmRow> CConfirmUIPage::RowStates() const
{
    return MakeConfirmRows(m_rows, [](const Row& row) { return row.box && GetSiteCheck(row.box.Get()) != 0; });
}

void CConfirmUIPage::OnClick(WORD id, IDispatch* sender)
{
    switch (id) {
    case IDC_CONFIRM_BTN_OK:
        DropUnchecked();
        ApplyHomePageChoice();
        EndDialog(IDOK);
        break;
    case IDC_CONFIRM_BTN_CANCEL:
        EndDialog(IDCANCEL);
        break;
    case IDC_CONFIRM_ROW_CHECK:
        OnItemCheckClicked(sender);
        break;
    default:
        break;
    }
}

void CConfirmUIPage::OnItemCheckClicked(IDispatch* sender)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].box || !IsSameObject(m_rows[i].box.Get(), sender))
            continue;
        std::vector<ConfirmRow> states = RowStates();
        for (size_t changed : ApplyConfirmTick(states, i)) {
            ComPtr<Isite_button> box = m_rows[changed].box.As<Isite_button>();
            if (box) {
                box->SetCheck(states[changed].checked ? TRUE : FALSE);
                box->Update(0);
            }
        }
        break;
    }
    const int count = CountConfirmedPrograms(RowStates());
    UpdateCountText(count);
    EnableActionButton(m_okButton.Get(), count > 0 ? TRUE : FALSE);
}

void CConfirmUIPage::UpdateCountText(int count)
{
    ComPtr<Isite> title = GetChildSite(m_container.Get(), IDC_CONFIRM_TITLE, FALSE);
    if (!title)
        return;
    SetCtrlText(title.Get(), FormatConfirmCountText(kConfirmCountSentence, count).c_str());
    title->Update(1);
    m_container->Update(1);
}

void CConfirmUIPage::DropUnchecked()
{
    // Exactly the programs of ticked rows stay, in the order shown: a row
    // that could not be built or has no tick box keeps nothing.
    KeepConfirmedEntries(m_items, RowStates(), [this](const ComPtr<IVarnolithSoftItem>& entry, size_t row) {
        return entry.Get() == m_rows[row].item;
    });
}

void CConfirmUIPage::ApplyHomePageChoice()
{
    IVarnolithEngine* engine = m_page.ConfirmEngine();
    if (!engine)
        return;
    // The lowest ticked home-page row decides; unticked ones below it are
    // told first.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        if (it->kind != ROW_KIND_HOMEPAGE || !it->box)
            continue;
        const SHORT state = GetSiteCheck(it->box.Get());
        if (state == 0) {
            engine->Control(ENG_CTRL_HOMEPAGE, 0, 0);
            continue;
        }
        const CString address = NavigationStartPage();
        engine->Control(ENG_CTRL_HOMEPAGE, state, AsEngineValue(address.c_str()));
        return;
    }
}

void CConfirmUIPage::OnTeardown()
{
    if (m_list)
        m_list->RemoveAll();
    m_rows.clear();
    m_rowTemplate.Reset();
    m_cancelButton.Reset();
    m_okButton.Reset();
    m_list.Reset();
}

} // namespace varnolith
