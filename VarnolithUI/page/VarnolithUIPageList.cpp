// The main page's list: when a scan ends the found programs are sorted,
// each gets its category and one row, the kept program of each class is
// chosen, the summary line is written and the list statistics go to the
// engine; the check boxes drive the clean and ignore buttons. All of it on
// the user-interface thread.
#include "page/VarnolithUIPage.h"

#include "atl/BStr.h"
#include "atl/NoThrow.h"
#include "core/engine/SoftEngHolder.h"
#include "core/items/SoftClassOrder.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/items/SoftNameSort.h"
#include "core/items/UsageGrade.h"
#include "core/items/UsageText.h"
#include "core/store/IniPaths.h"
#include "core/util/FileSizeText.h"
#include "core/util/IconCache.h"
#include "core/util/MergeSort.h"
#include "core/util/RichText.h"
#include "core/util/SuitePaths.h"
#include "page/CleanHistoryUIPage.h"
#include "page/UnSupportSoftUIPage.h"
#include "site/CheckRowList.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SiteTemplate.h"
#include "site/SoftIconSpot.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

const DWORD kRowStyle = 0x800000;
const DWORD kRowStyleEx = 0xff00;
const DWORD kTextStyleEx = 0x200;
const DWORD kRowTextStyleEx = 0x200 | 0x8000;
const int kIconSize = 48;
const wchar_t* const kRowSkin = L"varnolith_panel_list_item";
const LONG kTitleLinkGap = 10;
const wchar_t* const kKeptDefault = L"必备 建议保留";
const wchar_t* const kStatsOrigin = L"&from=varnolithtab";

// Which of the four category counts a row category raises.
int CountSlotOf(int category)
{
    return category <= SOFTCAT_PLUGIN ? 0 : category - SOFTCAT_PLUGIN;
}

const wchar_t* BarImageOf(int category)
{
    switch (category) {
    case SOFTCAT_ROGUE:
    case SOFTCAT_BUNDLED:
    case SOFTCAT_PLUGIN:
        return L"IDI_BAR_RED_BK";
    case SOFTCAT_RARELY_USED:
        return L"IDI_BAR_ORANGE_BK";
    case SOFTCAT_SOMETIMES_USED:
        return L"IDI_BAR_BLUE_BK";
    case SOFTCAT_OFTEN_USED:
        return L"IDI_BAR_GREEN_BK";
    default:
        return nullptr;
    }
}

// The label's skin string; a bundle-installed program of categories 3 to 5
// has its own (used even when empty).
const wchar_t* CategoryStringOf(int category, bool bundled)
{
    switch (category) {
    case SOFTCAT_ROGUE:
        return L"IDI_STR_LIUMANG_SOFT";
    case SOFTCAT_BUNDLED:
        return L"IDI_STR_BIND_INSTALL";
    case SOFTCAT_PLUGIN:
        return L"IDI_STR_PLUGIN_SOFT";
    case SOFTCAT_RARELY_USED:
        return bundled ? L"IDI_STR_BIND_SUGG_CLEAN" : L"IDI_STR_SUGGESTION_CLEAN";
    case SOFTCAT_SOMETIMES_USED:
        return bundled ? L"IDI_STR_BIND_OUER" : L"IDI_STR_SUGGESTION_CAN_CLEAN";
    case SOFTCAT_OFTEN_USED:
        return bundled ? L"IDI_STR_BIND_JINGCHANG" : L"IDI_STR_SUGGESTION_KEEP";
    case SOFTCAT_NONE:
        return L"IDI_STR_SUGGESTION_UNKOWN";
    default:
        return nullptr;
    }
}

void TrimTrailingBars(CString& text)
{
    const size_t last = text.find_last_not_of(L'|');
    text.erase(last == CString::npos ? 0 : last + 1);
}

// What the class order reads of one program, read once per sort.
struct ClassMemberKey {
    ClassOrderKey order; // its category is the usage grade
    bool ignored = false;
};

bool BothGraded(SOFTCAT a, SOFTCAT b, SOFTCAT low, SOFTCAT high)
{
    return a >= low && a <= high && b >= low && b <= high;
}

// TRUE when a goes before b. Programs of comparable grades (both rarely or
// sometimes used, or both often used) go by the class order, an ignored one
// first; others by the later use, the later install, the lower key. Mixes
// criteria by grade: no strict weak ordering, so sorted with MergeSort.
bool CompareClassMemberKeys(const ClassMemberKey& a, const ClassMemberKey& b)
{
    if (!b.order.hasItem)
        return true;
    if (!a.order.hasItem)
        return false;
    const SOFTCAT ga = a.order.category, gb = b.order.category;
    const bool comparable = BothGraded(ga, gb, SOFTCAT_RARELY_USED, SOFTCAT_SOMETIMES_USED) ||
                            BothGraded(ga, gb, SOFTCAT_OFTEN_USED, SOFTCAT_OFTEN_USED);
    if (comparable && a.ignored != b.ignored)
        return a.ignored;
    return CompareClassOrderKeys(a.order, b.order);
}

void ToggleCheck(IUnknown* checkBox)
{
    ComPtr<Isite_button> button = checkBox ? ComPtr<IUnknown>(checkBox).As<Isite_button>() : ComPtr<Isite_button>();
    if (!button)
        return;
    SHORT state = 0;
    button->GetCheck(&state);
    button->SetCheck(state ? FALSE : TRUE);
    button->Update(0);
}

} // namespace

void CVarnolithUIPage::OnScanFinished(BOOL reportStats)
{
    ShowChildSite(m_pageRoot.Get(), IDC_SCAN_TIP, FALSE);
    PlayTitleMovie(FALSE);
    for (int& count : m_categoryCounts)
        count = 0;
    if (m_foundCount == 0)
        ShowListView(); // with programs the flight into the list shows it

    SortBySoftName(m_found, [](const ComPtr<IVarnolithSoftItem>& item) { return item.Get(); });
    SortCandidateGroups();
    SortAllClassGroups();

    // Each program's category, decided once: the passes below place the
    // rows category by category in name order.
    struct Placed {
        IVarnolithSoftItem* item;
        int category;
        BOOL kept;
    };
    std::vector<Placed> placed;
    placed.reserve(m_found.size());
    CString keptKeys;
    m_oftenClasses.clear();
    for (const auto& found : m_found) {
        IVarnolithSoftItem* item = found.Get();
        Placed p{item, SOFTCAT_NONE, FALSE};
        if (IsSoftRogue(item)) {
            p.category = SOFTCAT_ROGUE;
        } else if (IsSoftBundledPromotion(item)) {
            p.category = SOFTCAT_BUNDLED;
        } else if (IsSoftPlugin(item)) {
            p.category = SOFTCAT_PLUGIN;
        } else {
            int grade = GetSoftUsageClass(item);
            const bool reclassified = grade == SOFTCAT_RARELY_USED || grade == SOFTCAT_SOMETIMES_USED;
            if (reclassified)
                ReclassifyUsage(item, &grade, keptKeys);
            p.category = grade;
            p.kept = reclassified && grade == SOFTCAT_OFTEN_USED ? TRUE : FALSE;
        }
        placed.push_back(p);
    }

    CString statsTexts[3]; // categories 0 to 3, 4, 5
    for (int category = SOFTCAT_ROGUE; category <= SOFTCAT_OFTEN_USED; ++category) {
        for (const Placed& p : placed) {
            if (p.category != category)
                continue;
            ++m_categoryCounts[CountSlotOf(category)];
            AddSoftRow(p.item, category, p.kept);
            CString& stats = statsTexts[category <= SOFTCAT_RARELY_USED ? 0 : category - SOFTCAT_RARELY_USED];
            // A program without a key adds an empty one.
            if (const wchar_t* key = p.item->GetKey())
                stats += key;
            stats += L"|";
        }
    }
    m_oftenClasses.clear();

    if (m_unsupportedEntry && m_mainList) {
        ApplyElementSkin(m_unsupportedEntry.Get(), kRowSkin);
        m_unsupportedEntry->ModifyStyle(kRowStyle | SITE_STYLE_VISIBLE, 0);
        m_unsupportedEntry->ModifyStyleEx(kRowStyleEx, 0);
        if (ComPtr<Isite> entry = m_unsupportedEntry.As<Isite>())
            m_mainList->AddItem(entry.Get());
        m_mainList->Relayout();
        m_mainList->Update(1);
    }
    if (reportStats)
        ReportListStats(statsTexts[0], statsTexts[1], statsTexts[2], keptKeys);
    SetSiteHandCursor(GetChildSite(m_unsupportedEntry.Get(), IDC_UNSUPPORTED_ENTRY_TEXT, FALSE).Get());
    m_listBuilt = TRUE;
    UpdateSelectionButtons();
    if (ComPtr<Isite_text> desc = GetChildText(m_titlePanel.Get(), IDC_TITLE_DESC, FALSE)) {
        ShowSite(desc.Get(), TRUE);
        desc->ModifyStyleEx(kTextStyleEx, 0);
        SetCtrlText(desc.Get(), GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_DESC").c_str());
    }
}

void CVarnolithUIPage::ReclassifyUsage(IVarnolithSoftItem* item, int* grade, CString& keptKeys)
{
    if (IsSoftBundledPromotion(item)) {
        *grade = SOFTCAT_BUNDLED;
        return;
    }
    if (IsSoftRogue(item)) {
        *grade = SOFTCAT_ROGUE;
        return;
    }
    const CString code = GetSoftClassId(item);
    if (code.IsEmpty())
        return;
    if (code == L"22") {
        *grade = SOFTCAT_PLUGIN;
        return;
    }
    if (m_ignoreKeys.Contains(item->GetKey())) {
        *grade = SOFTCAT_OFTEN_USED;
        return;
    }
    if (*grade == SOFTCAT_RARELY_USED && IsSuiteInstalledRecently(item, GetSuiteInstallTime()))
        *grade = SOFTCAT_SOMETIMES_USED;
    if (HasSoftOfClass(m_ignored, code.c_str()))
        return;
    auto group = m_candidateClasses.find(ClassCodeKey(code.c_str()));
    if (group == m_candidateClasses.end())
        return;
    const SoftItemList& members = group->second;
    if (members.size() == 1 && IsSoftKeepable(item)) {
        MarkKeptSoft(grade, keptKeys, item);
        return;
    }
    // Whether a member is often used is the group's, asked once per build.
    auto often = m_oftenClasses.find(group->first);
    if (often == m_oftenClasses.end()) {
        bool any = false;
        for (const auto& member : members)
            any = any || GetSoftUsageClass(member.Get()) == SOFTCAT_OFTEN_USED;
        often = m_oftenClasses.emplace(group->first, any).first;
    }
    if (often->second)
        return;
    if (members.size() >= 2 && members.front().Get() == item && IsSoftKeepable(item))
        MarkKeptSoft(grade, keptKeys, item);
}

void CVarnolithUIPage::MarkKeptSoft(int* grade, CString& keptKeys, IVarnolithSoftItem* item)
{
    *grade = SOFTCAT_OFTEN_USED;
    const CString key(item ? item->GetKey() : nullptr);
    // Whole keys: "15|" already kept must not hide key 5.
    const CString framed = L"|" + keptKeys;
    if (framed.find(L"|" + key + L"|") == CString::npos)
        keptKeys += key + L"|";
}

void CVarnolithUIPage::SortCandidateGroups()
{
    SortClassMemberGroups(m_candidateClasses);
}

void CVarnolithUIPage::SortAllClassGroups()
{
    SortClassMemberGroups(m_allClasses);
}

void CVarnolithUIPage::SortClassMemberGroups(std::map<CString, SoftItemList>& groups) const
{
    for (auto& group : groups) {
        if (group.second.size() < 2)
            continue;
        SortByCachedKey(
            group.second,
            [this](const ComPtr<IVarnolithSoftItem>& member) {
                ClassMemberKey key;
                IVarnolithSoftItem* item = member.Get();
                key.order = MakeClassOrderKey(GetSoftUsageClass(item), item);
                key.ignored = item && m_ignoreKeys.Contains(item->GetKey());
                return key;
            },
            &CompareClassMemberKeys);
    }
}

void CVarnolithUIPage::AddSoftRow(IVarnolithSoftItem* item, int category, BOOL kept)
{
    if (!item)
        return;
    auto record = std::make_unique<SoftRowRecord>();
    record->item = item;
    record->category = category;
    record->kept = kept;
    m_rowRecords.push_back(std::move(record));

    ComPtr<Isite_panel> row;
    if (FAILED(CreateSiteFromTemplate(m_uiEngine, m_rowTemplate.Get(), row.Put())) || !row || !m_mainList)
        return;
    row->ModifyStyle(SITE_STYLE_VISIBLE | kRowStyle, 0);
    row->ModifyStyleEx(kRowStyleEx, 0);
    ComPtr<Isite> site = row.As<Isite>();
    m_mainList->AddItem(site.Get());
    m_mainList->Relayout();

    auto data = std::make_unique<SoftRowData>();
    data->category = category;
    data->item = item;
    DWORD cookie = 0;
    if (SUCCEEDED(atl::AtlAdvise(row.Get(), SinkUnknown(), DIID_Isite_events, &cookie)))
        data->cookie = cookie;
    const DWORD word = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(data.get()));
    row->SetUserData(word);
    m_rowData[word] = std::move(data);

    FillSoftRow(item, row.Get(), category, category <= SOFTCAT_RARELY_USED ? TRUE : FALSE, kept);
}

void CVarnolithUIPage::FillSoftRow(IVarnolithSoftItem* item, Isite_panel* row, int category, BOOL checked, BOOL kept)
{
    if (!item || !row)
        return;
    ApplyElementSkin(row, kRowSkin);

    if (ComPtr<Isite_button> check = GetChildButton(row, IDC_ROW_CHECKBOX, FALSE)) {
        check->SetCheckImage(GetPageImage(L"IDI_CHECKBOX").Get());
        check->SetCheck(checked);
        ShowSite(check.Get(), TRUE);
        AdviseElement(check.Get());
    }

    if (ComPtr<Isite_image> iconElement = GetChildImage(row, IDC_ROW_ICON, FALSE)) {
        HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);
        if (CDrawIconCtrl* drawn = ShowIconOrDefault(
                IconSpot{row, iconElement.Get(), GetSiteRect(iconElement.Get()), kIconSize}, icon,
                PlaceUnderIcon::Emptied, GetPageImage(L"IDI_DEFAULT_SOFT_ICON").Get(), false, false))
            drawn->SetStretch(FALSE);
    }

    const CString name(item->GetName());
    if (ComPtr<Isite_text> link = GetChildText(row, IDC_ROW_NAME_LINK, FALSE)) {
        ApplyTextStyle(link.Get(), L"varnolith_gray_link");
        link->ModifyStyleEx(kRowTextStyleEx, 0);
        SetCtrlText(link.Get(), name.c_str());
        ShowSite(link.Get(), TRUE);
        link->SetTextFlag(1);
        SetSiteToolTip(link.Get(), name.c_str());
        SetSiteHandCursor(link.Get());
        AdviseElement(link.Get());
    }

    if (ComPtr<Isite_text> detail = GetChildText(row, IDC_ROW_DETAIL_TEXT, FALSE)) {
        detail->ModifyStyleEx(kRowTextStyleEx, 0);
        detail->SetTextFlag(0);
        if (IsSoftBundled(item)) {
            const CString source = GetSoftSource(item);
            const CString text =
                source.IsEmpty()
                    ? atl::FormatString(L"%s来源 %s%s", kRichGray12pt, kRichGray12pt,
                                        GetSkinString(m_mainResources.Get(), L"IDI_STR_SRC_UNKNOWN").c_str())
                    : atl::FormatString(L"%s来源 %s%s", kRichGray12pt, kRichRed12pt, source.c_str());
            SetCtrlText(detail.Get(), text.c_str());
        } else {
            CString number, unit;
            FormatFileSizeParts(GetSoftSize(item), number, unit);
            SetCtrlText(detail.Get(),
                        atl::FormatString(L"%s占用%s%s%s%s空间", kRichGray12pt, kRichOrange12pt, number.c_str(), unit.c_str(), kRichGray12pt)
                            .c_str());
            SetSiteToolTip(detail.Get(), atl::FormatString(L"占用 %s %s 空间", number.c_str(), unit.c_str()).c_str());
        }
    }

    if (ComPtr<Isite_image> bar = GetChildImage(row, IDC_ROW_BAR, FALSE)) {
        if (const wchar_t* image = BarImageOf(category))
            bar->SetImage(GetPageImage(image).Get());
        ShowSite(bar.Get(), TRUE);
    }

    if (ComPtr<Isite_text> label = GetChildText(row, IDC_ROW_SUGGESTION, FALSE)) {
        CString text;
        if (kept) {
            atl::Variant className;
            className.SetText(L"");
            if (SUCCEEDED(item->GetProperty(SOFTPROP_CLASS_NAME, &className)) && className.vt == VT_BSTR) {
                const CString tail = GetSkinString(m_mainResources.Get(), L"IDI_STR_CAT_SUGGESTION_KEEP_TAIL");
                text = tail.IsEmpty() ? CString(kKeptDefault)
                                      : CString(className.bstrVal ? className.bstrVal : L"") + tail;
            } else {
                text = GetSkinString(m_mainResources.Get(), L"IDI_STR_SUGGESTION_KEEP");
            }
        } else {
            text = GetCategoryText(category, item);
        }
        ApplyTextStyle(label.Get(), L"varnolith_item_desc");
        label->SetTextAlign(4, 0);
        label->ModifyStyleEx(kTextStyleEx, 0);
        SetCtrlText(label.Get(), text.c_str());
        ShowSite(label.Get(), TRUE);
        label->Update(1);
    }
}

CString CVarnolithUIPage::GetCategoryText(int category, IVarnolithSoftItem* item) const
{
    CString text;
    if (const wchar_t* name = CategoryStringOf(category, IsSoftBundled(item)))
        text = GetSkinString(m_mainResources.Get(), name);
    if (text.IsEmpty())
        text = GetUsageClassText(category);
    return text;
}

const SoftRowRecord* CVarnolithUIPage::FindSoftRow(IVarnolithSoftItem* item) const
{
    for (const auto& record : m_rowRecords) {
        if (record->item.Get() == item)
            return record.get();
    }
    return nullptr;
}

BOOL CVarnolithUIPage::FindRowElement(IVarnolithSoftItem* item, ComPtr<Isite>& row) const
{
    row.Reset();
    int count = 0;
    if (!item || !m_mainList || FAILED(m_mainList->GetCount(&count)))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> candidate = ListRow(m_mainList.Get(), i);
        const SoftRowData* data = FindRowData(candidate.Get());
        if (data && data->item.Get() == item) {
            row = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

void CVarnolithUIPage::ShowListView()
{
    UpdateSummaryText();
    ShowSite(m_cleanButton.Get(), TRUE);
    if (ComPtr<Isite> rescan = GetChildSite(m_titlePanel.Get(), IDC_BTN_RESCAN, FALSE)) {
        ShowSite(rescan.Get(), TRUE);
        rescan->Update(1);
    }
    ComPtr<Isite> desc = GetChildSite(m_titlePanel.Get(), IDC_TITLE_DESC, FALSE);
    if (!desc)
        return;
    PlaceTitleLinks(desc.Get(), GetHistoryCount(), TRUE);
    ShowChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_LIST, TRUE);
    if (ComPtr<Isite> ignoreSelected = GetChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_SELECTED, FALSE)) {
        ShowSite(ignoreSelected.Get(), TRUE);
        SetSiteToolTip(ignoreSelected.Get(),
                       GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_IGNORE_TIP").c_str());
    }
    ShowListOrEmpty(m_foundCount <= 0 ? 2 : 1);
}

void CVarnolithUIPage::PlaceTitleLinks(IUnknown* desc, int historyCount, BOOL anchorTopBottom)
{
    const RightOfLine line = anchorTopBottom ? RightOfLine::AnchorSpan : RightOfLine::Own;
    auto placeRightOf = [line](IUnknown* element, IUnknown* anchor) {
        PlaceRightOf(element, anchor, kTitleLinkGap, line);
    };
    ComPtr<Isite> historyLink = GetChildSite(m_titlePanel.Get(), IDC_BTN_HISTORY, FALSE);
    if (historyLink) {
        historyLink->ModifyStyleEx(kTextStyleEx, 0);
        ShowSite(historyLink.Get(), historyCount > 0 ? TRUE : FALSE);
        placeRightOf(historyLink.Get(), desc);
    }
    if (ComPtr<Isite> ignoreList = GetChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_LIST, FALSE)) {
        ignoreList->ModifyStyleEx(kTextStyleEx, 0);
        placeRightOf(ignoreList.Get(), historyCount > 0 && historyLink ? historyLink.Get() : desc);
    }
}

void CVarnolithUIPage::ShowListOrEmpty(int mode)
{
    if (mode == 1 || mode == 2) {
        ShowSite(m_mainList.Get(), mode == 1 ? TRUE : FALSE);
        ShowChildSite(m_pageRoot.Get(), IDC_EMPTY_PANEL, mode == 2 ? TRUE : FALSE);
    }
    if (m_pageRoot)
        m_pageRoot->Update(0);
}

void CVarnolithUIPage::UpdateSummaryText()
{
    ComPtr<Isite_text> title = GetChildText(m_titlePanel.Get(), IDC_PAGE_TITLE_DESC, FALSE);
    if (!title)
        return;
    const int a = m_categoryCounts[0], r = m_categoryCounts[1], s = m_categoryCounts[2], k = m_categoryCounts[3];
    const wchar_t* const d = kRichDark14Bold;
    const wchar_t* const o = kRichOrange14Bold;
    CString text;
    if (a > 0 && r == 0)
        text = atl::FormatString(L"%s发现%s %d %s个捆绑推广的软件，建议将其清理", d, o, a, d);
    else if (a > 0)
        text = atl::FormatString(L"%s发现%s %d %s个捆绑推广的软件和%s %d %s个几乎不用的软件，建议清理", d, o, a, d, o,
                                 r, d);
    else if (r > 0)
        text = atl::FormatString(L"%s共发现%s %d %s个软件很久没使用，您可以将其清理", d, o, r, d);
    else if (s > 0)
        text = atl::FormatString(L"%s共发现%s %d %s个软件偶尔使用，您可以根据情况选择清理", d, o, s, d);
    else if (k > 0)
        text = atl::FormatString(L"%s没有发现不常用软件，请根据情况选择清理", d);
    else
        text = atl::FormatString(L"%s没有发现可以一键清理的软件", d);
    SetCtrlText(title.Get(), text.c_str());
    ShowSite(title.Get(), TRUE);
    title->Update(1);
}

int CVarnolithUIPage::CollectCheckedItems()
{
    SoftItemList dropped;
    dropped.swap(m_checked);
    int count = 0;
    if (!m_mainList || FAILED(m_mainList->GetCount(&count)))
        return 0;
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = ListRow(m_mainList.Get(), i);
        const SoftRowData* data = FindRowData(row.Get());
        if (data && GetSiteCheck(GetChildSite(row.Get(), IDC_ROW_CHECKBOX, FALSE).Get()) != 0)
            m_checked.push_back(data->item);
    }
    return static_cast<int>(m_checked.size());
}

void CVarnolithUIPage::UpdateSelectionButtons()
{
    const int checked = CollectCheckedItems();
    EnableSite(m_cleanButton.Get(), checked > 0 ? TRUE : FALSE);
    if (ComPtr<Isite> ignore = GetChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_SELECTED, FALSE)) {
        EnableSite(ignore.Get(), checked >= 1 ? TRUE : FALSE);
        ignore->Update(1);
    }
}

LONG CVarnolithUIPage::OnRowCheckClicked(IDispatch* sender)
{
    ToggleCheck(sender);
    UpdateSelectionButtons();
    return 0;
}

LONG CVarnolithUIPage::OnRowClicked(IDispatch* sender)
{
    ToggleCheck(GetChildSite(sender, IDC_ROW_CHECKBOX, FALSE).Get());
    UpdateSelectionButtons();
    return 0;
}

LONG CVarnolithUIPage::OnRowTextClicked(IDispatch* sender)
{
    ComPtr<Isite> row = GetSiteParent(sender);
    if (!row)
        return 0;
    ToggleCheck(GetChildSite(row.Get(), IDC_ROW_CHECKBOX, FALSE).Get());
    UpdateSelectionButtons();
    return 0;
}

LONG CVarnolithUIPage::OnShowUnsupported()
{
    // The dialog only informs: what it ends with changes nothing here.
    CUnSupportSoftUIPage::Show(m_hostWnd, m_uiEngine, m_unsupported);
    return 0;
}

LONG CVarnolithUIPage::OnShowHistory()
{
    // Deleted entries reach the history link the next time the page counts them.
    CCleanHistoryUIPage dialog;
    dialog.SetUIEngine(m_uiEngine);
    dialog.DoModal(m_hostWnd);
    return 0;
}

void CVarnolithUIPage::ReportListStats(const CString& cleanKeys, const CString& sometimesKeys,
                                       const CString& oftenKeys, const CString& keptKeys)
{
    CString text;
    if (!m_unsupported.empty()) {
        CString names;
        for (size_t i = 0; i < m_unsupported.size(); ++i) {
            if (i)
                names += L"|";
            if (const wchar_t* name = m_unsupported[i]->GetName())
                names += name;
        }
        if (!names.IsEmpty())
            text = L"&un=" + names;
    }
    const std::pair<const wchar_t*, const CString*> fields[] = {
        {L"&su=", &cleanKeys}, {L"&su2=", &sometimesKeys}, {L"&su3=", &oftenKeys}, {L"&bibei=", &keptKeys}};
    for (const auto& field : fields) {
        if (field.second->IsEmpty())
            continue;
        CString value = *field.second;
        TrimTrailingBars(value);
        text += field.first;
        text += value;
    }
    if (!m_statsOriginSent) {
        text += kStatsOrigin;
        m_statsOriginSent = TRUE;
    }
    IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr;
    if (!text.IsEmpty() && engine)
        engine->Control(ENG_CTRL_STATS, static_cast<INT64>(reinterpret_cast<INT_PTR>(text.c_str())), 0);
}

int CVarnolithUIPage::GetHistoryCount()
{
    if (m_historyReader.GetPath().IsEmpty())
        m_historyReader.SetPath(GetCleanLogIniPath().c_str());
    if (!FileExists(m_historyReader.GetPath().c_str()))
        return 0;
    m_historyReader.ClearNames();
    m_historyReader.LoadSectionNames();
    return static_cast<int>(m_historyReader.Names().size());
}

} // namespace varnolith
