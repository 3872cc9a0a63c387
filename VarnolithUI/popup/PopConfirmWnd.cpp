#include "popup/PopConfirmWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"
#include "core/engine/EngineValue.h"
#include "core/engine/SoftEngProxy.h"
#include "core/items/SoftItemProps.h"
#include "resource.h"
#include "site/ConfirmRows.h"
#include "site/SiteCalls.h"


namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kIconSize = 16;
const LONG kCheckInset = 2;
const LONG kHomePageCheckInset = 30;
const LONG kIconGap = 10;
const LONG kIconTop = 6;
const LONG kHomePageTextGap = 15;
const LONG kLabelOverlap = 20;
const int kButtonsFromBottom = 31;
const int kLineAboveButtons = 5;
const LONG kCancelLeft = 330;
const LONG kOkLeft = 245;
const LONG kCloseLeft = 388;
const LONG kParentTopGap = 32;
const DWORD kListStyle = 0x200000;
const DWORD kNameStyleEx = 0x8200;

} // namespace

CPopConfirmWnd::CPopConfirmWnd() : CPopWndImpl(IDD_CONFIRM) {}

CPopConfirmWnd::~CPopConfirmWnd()
{
    m_rows.clear();
    m_list.Reset();
}

int CPopConfirmWnd::GetWndType() const
{
    return POPWND_CONFIRM;
}

atl::CString CPopConfirmWnd::GetXmlPath()
{
    return PopWndThemePath(kConfirmWindowXml);
}

BOOL CPopConfirmWnd::AdviseCtrls()
{
    AdviseCtrl(IDC_CONFIRM_BTN_OK);
    AdviseCtrl(IDC_CONFIRM_BTN_CANCEL);
    AdviseCtrl(IDC_CONFIRM_ROW_CHECK);
    return TRUE;
}

int CPopConfirmWnd::WndHeight() const
{
    return m_compact ? CONFIRM_WND_CY_COMPACT : CONFIRM_WND_CY;
}

BOOL CPopConfirmWnd::GetWndSize(SIZE* size)
{
    size->cx = CONFIRM_WND_CX;
    size->cy = WndHeight();
    return TRUE;
}

BOOL CPopConfirmWnd::GetWndPos(POINT* pos)
{
    RECT parent{};
    if (!Parent() || !::GetWindowRect(Parent(), &parent))
        parent = RECT{};
    pos->x = parent.left + ((parent.right - parent.left) - CONFIRM_WND_CX) / 2;
    pos->y = parent.top + kParentTopGap;
    return TRUE;
}

void CPopConfirmWnd::OnNotify(UINT nCode, int nParam, __int64 llValue)
{
    if (nCode == POPWND_NOTIFY_COMPACT && nParam == 0)
        m_compact = static_cast<int>(llValue & 0xFFFFFFFF);
}

void CPopConfirmWnd::OnMouseWheel()
{
    if (m_list)
        m_list->OnMouseWheel();
}

std::vector<SoftCatEntry>* CPopConfirmWnd::Entries() const
{
    return reinterpret_cast<std::vector<SoftCatEntry>*>(static_cast<UINT_PTR>(Param1()));
}

LONG CPopConfirmWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_CONFIRM_BTN_OK:
        DropUnchecked();
        ApplyHomePageChoice();
        CloseWnd(IDOK);
        break;
    case IDC_CONFIRM_BTN_CANCEL:
    case IDC_POP_BTN_CLOSE:
        CloseWnd(IDCANCEL);
        break;
    case IDC_CONFIRM_ROW_CHECK:
        OnItemCheckClicked(sender);
        break;
    default:
        break;
    }
    return 0;
}

BOOL CPopConfirmWnd::InitWnd()
{
    BOOL placed = CPopWndBase::InitWnd();
    for (int id : {IDC_CONFIRM_HEADER_TEXT, IDC_CONFIRM_HEADER_ICON, IDC_CONFIRM_ROW_TEMPLATE})
        ShowCtrl(FALSE, id);
    if (AttachInterface(FindCtrl(IDC_CONFIRM_LIST).Get(), m_list))
        m_list->ModifyStyle(kListStyle, 0);
    LayoutControls();
    if (std::vector<SoftCatEntry>* entries = Entries()) {
        SetCountText(static_cast<int>(entries->size()));
        BuildRows(*entries);
    }
    UpdateSelectionState();
    CenterWindow(Parent());
    return placed;
}

void CPopConfirmWnd::LayoutControls()
{
    const int height = WndHeight();
    MoveElement(FindCtrl(IDC_CONFIRM_CONTAINER).Get(), 0, 0, CONFIRM_WND_CX, height);
    ComPtr<Isite> cancel = FindCtrl(IDC_CONFIRM_BTN_CANCEL);
    MoveElement(cancel.Get(), kCancelLeft, height - kButtonsFromBottom, KEEP_COORD, KEEP_COORD);
    // Without the theme's Cancel or line the buttons' row still decides.
    const LONG buttonsTop = cancel ? GetElementRect(cancel.Get()).top : height - kButtonsFromBottom;
    MoveElement(FindCtrl(IDC_CONFIRM_BTN_OK).Get(), kOkLeft, buttonsTop, KEEP_COORD, KEEP_COORD);
    ComPtr<Isite> close = FindCtrl(IDC_POP_BTN_CLOSE);
    MoveElement(close.Get(), kCloseLeft, 0, KEEP_COORD, KEEP_COORD);
    ShowElement(close.Get(), TRUE);
    AdviseElement(close.Get());
    ComPtr<Isite> line = FindCtrl(IDC_CONFIRM_LINE);
    MoveElement(line.Get(), KEEP_COORD, buttonsTop - kLineAboveButtons, KEEP_COORD, KEEP_COORD);
    if (!m_list)
        return;
    RECT list = GetElementRect(m_list.Get());
    list.right = CONFIRM_WND_CX;
    list.bottom = (line ? GetElementRect(line.Get()).top : buttonsTop - kLineAboveButtons) - 1;
    m_list->SetRect(&list, 1);
    m_list->Relayout();
}

void CPopConfirmWnd::BuildRows(std::vector<SoftCatEntry>& entries)
{
    if (m_list) {
        m_list->RemoveAll();
        m_list->Relayout();
    }
    m_rows.clear();
    SortConfirmEntries(
        entries, [](const SoftCatEntry& e) { return e.category; },
        [](const SoftCatEntry& e) { return e.item ? e.item->GetName() : nullptr; });
    ComPtr<Isite> templ = FindCtrl(IDC_CONFIRM_ROW_TEMPLATE);
    for (const SoftCatEntry& entry : entries) {
        if (!AddProgramRow(templ.Get(), entry))
            continue;
        if (HasSoftChangedHomePage(entry.item.Get()))
            AddHomePageRow(templ.Get(), m_rows.size() - 1);
    }
    if (m_list)
        m_list->Relayout();
}

bool CPopConfirmWnd::AddProgramRow(IUnknown* templ, const SoftCatEntry& entry)
{
    IVarnolithSoftItem* item = entry.item.Get();
    ComPtr<Isite> row = CloneTemplate(templ).As<Isite>();
    if (!row || !item)
        return false;
    ShowElement(row.Get(), TRUE);
    AddListItem(m_list.Get(), row.Get());
    row->SetUserData(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(item)));
    const RECT list = GetElementRect(m_list.Get());
    MoveElement(row.Get(), list.left, KEEP_COORD, CONFIRM_WND_CX, KEEP_COORD);
    const RECT rowRect = GetElementRect(row.Get());

    Row record;
    record.row = row;
    record.item = item;
    record.box = GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_CHECK);
    LONG iconLeft = list.left + kIconGap;
    if (record.box) {
        MoveElement(record.box.Get(), list.left + kCheckInset, KEEP_COORD, KEEP_COORD, KEEP_COORD);
        PrepareConfirmCheck(record.box.Get(), Resources());
        record.box->SetUserData(ROW_KIND_PROGRAM);
        AdviseElement(record.box.Get());
        iconLeft = GetElementRect(record.box.Get()).right + kIconGap;
    }

    const RECT square{iconLeft, rowRect.top + kIconTop, iconLeft + kIconSize, rowRect.top + kIconTop + kIconSize};
    FillConfirmProgramRow(UIEngine(), row.Get(), Resources(), item, square,
                          GetCategoryLabel(item, entry.category).c_str(), entry.category);
    ComPtr<Isite> name = GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_NAME);
    MoveElement(name.Get(), square.right + kIconGap, KEEP_COORD, KEEP_COORD, KEEP_COORD);
    MoveElement(GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_LABEL).Get(), GetElementRect(name.Get()).right - kLabelOverlap,
                KEEP_COORD, KEEP_COORD, KEEP_COORD);

    m_rows.push_back(record);
    return true;
}

void CPopConfirmWnd::AddHomePageRow(IUnknown* templ, size_t program)
{
    ComPtr<Isite> row = CloneTemplate(templ).As<Isite>();
    if (!row)
        return;
    ShowElement(row.Get(), TRUE);
    AddListItem(m_list.Get(), row.Get());
    m_hasHomePageRow = TRUE;
    // The program row it belongs to; the list holds that row.
    row->SetUserData(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_rows[program].row.Get())));
    const RECT list = GetElementRect(m_list.Get());
    MoveElement(row.Get(), list.left, KEEP_COORD, list.right - list.left, KEEP_COORD);

    Row record;
    record.row = row;
    record.kind = ROW_KIND_HOMEPAGE;
    record.program = program;
    record.item = m_rows[program].item;
    record.box = GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_CHECK);
    LONG textLeft = list.left + kHomePageCheckInset;
    if (record.box) {
        MoveElement(record.box.Get(), list.left + kHomePageCheckInset, KEEP_COORD, KEEP_COORD, KEEP_COORD);
        PrepareConfirmCheck(record.box.Get(), Resources());
        record.box->SetUserData(ROW_KIND_HOMEPAGE);
        AdviseElement(record.box.Get());
        textLeft = GetElementRect(record.box.Get()).right;
    }
    ComPtr<Isite> text = GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_NAME);
    SetElementText(text.Get(), (atl::CString(record.item->GetName()) + kHomePageRepairOffer).c_str());
    ModifyElementStyleEx(text.Get(), kNameStyleEx, 0);
    MoveElement(text.Get(), textLeft + kHomePageTextGap, KEEP_COORD, KEEP_COORD, KEEP_COORD);
    ShowElement(GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_LABEL).Get(), FALSE);
    // The template's icon place lies over this row's tick box.
    ShowElement(GetChildCtrl(row.Get(), IDC_CONFIRM_ROW_ICON).Get(), FALSE);
    m_rows.push_back(record);
}

atl::CString CPopConfirmWnd::GetCategoryLabel(IVarnolithSoftItem* item, SOFTCAT category)
{
    const bool bundled = ReadSoftBool(item, SOFTPROP_BUNDLED);
    switch (category) {
    case SOFTCAT_ROGUE:
        return GetResString(L"IDI_STR_LIUMANG_SOFT");
    case SOFTCAT_BUNDLED:
        return GetResString(L"IDI_STR_BIND_INSTALL");
    case SOFTCAT_PLUGIN:
        return GetResString(L"IDI_STR_PLUGIN_SOFT");
    case SOFTCAT_RARELY_USED:
        return GetResString(bundled ? L"IDI_STR_BIND_INSTALL" : L"IDI_STR_SUGGESTION_CLEAN");
    case SOFTCAT_SOMETIMES_USED:
        return GetResString(bundled ? L"IDI_STR_BIND_INSTALL" : L"IDI_STR_SUGGESTION_CAN_CLEAN");
    case SOFTCAT_OFTEN_USED:
        return GetResString(bundled ? L"IDI_STR_BIND_INSTALL" : L"IDI_STR_SUGGESTION_KEEP2");
    case SOFTCAT_KEPT: {
        atl::CString className = GetSoftClassName(item);
        className.Trim();
        if (className.IsEmpty())
            return GetResString(L"IDI_STR_SUGGESTION_KEEP2");
        return className + GetResString(L"IDI_STR_BIBEI");
    }
    case SOFTCAT_NONE:
        return GetResString(L"IDI_STR_SUGGESTION_KEEP2");
    default:
        return atl::CString();
    }
}

void CPopConfirmWnd::SetCountText(int count)
{
    SetCtrlTextById(IDC_CONFIRM_TITLE, TRUE,
                    FormatConfirmCountText(GetResString(L"IDI_STR_TITLE_DESC").c_str(), count).c_str());
}

std::vector<ConfirmRow> CPopConfirmWnd::RowStates() const
{
    return MakeConfirmRows(m_rows, [](const Row& row) { return row.box && GetSiteCheck(row.box.Get()) != 0; });
}

void CPopConfirmWnd::OnItemCheckClicked(IDispatch* sender)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(),
                           [sender](const Row& row) { return row.box && IsSameObject(row.box.Get(), sender); });
    if (it != m_rows.end()) {
        std::vector<ConfirmRow> states = RowStates();
        for (size_t changed : ApplyConfirmTick(states, static_cast<size_t>(it - m_rows.begin()))) {
            SetElementCheck(m_rows[changed].box.Get(), states[changed].checked ? TRUE : FALSE);
            m_rows[changed].box->Update(0);
        }
    }
    UpdateSelectionState();
}

void CPopConfirmWnd::UpdateSelectionState()
{
    const int count = CountConfirmedPrograms(RowStates());
    SetCountText(count);
    if (ComPtr<Isite> container = FindCtrl(IDC_CONFIRM_CONTAINER))
        container->Update(1);
    SetCtrlDisabled(count > 0 ? FALSE : TRUE, IDC_CONFIRM_BTN_OK);
}

void CPopConfirmWnd::DropUnchecked()
{
    std::vector<SoftCatEntry>* entries = Entries();
    if (!entries)
        return;
    // Exactly the programs of ticked rows stay, in the order shown; the
    // references of the others are let go with them.
    KeepConfirmedEntries(*entries, RowStates(), [this](const SoftCatEntry& entry, size_t row) {
        return entry.item.Get() == m_rows[row].item;
    });
}

void CPopConfirmWnd::ApplyHomePageChoice()
{
    if (!m_hasHomePageRow)
        return;
    for (const Row& row : m_rows) {
        if (row.kind != ROW_KIND_HOMEPAGE || !row.box || GetSiteCheck(row.box.Get()) == 0)
            continue;
        auto* proxy = reinterpret_cast<CSoftEngProxy*>(static_cast<UINT_PTR>(Param2()));
        IVarnolithEngine* engine = proxy ? proxy->Engine() : nullptr;
        if (engine) {
            const atl::CString page = NavigationStartPage();
            engine->Control(ENG_CTRL_HOMEPAGE, 1, AsEngineValue(page.c_str()));
        }
        return;
    }
}

} // namespace varnolith
