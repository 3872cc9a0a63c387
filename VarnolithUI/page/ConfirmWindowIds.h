#pragma once
// Element ids of ConfirmWindow.xml, the window file the page's confirmation
// dialog and the reminder's confirmation pop-up share.

namespace varnolith {

enum : int {
    IDC_CONFIRM_HEADER_TEXT = 1008,
    IDC_CONFIRM_HEADER_ICON = 1009,
    IDC_CONFIRM_TITLE = 1068,
    IDC_CONFIRM_LIST = 1070,
    IDC_CONFIRM_BTN_OK = 1071,
    IDC_CONFIRM_BTN_CANCEL = 1072,
    IDC_CONFIRM_CONTAINER = 1112,
    IDC_CONFIRM_LINE = 1181,
    IDC_CONFIRM_ROW_TEMPLATE = 1316,
    IDC_CONFIRM_ROW_NAME = 1317,
    IDC_CONFIRM_ROW_LABEL = 1318,
    IDC_CONFIRM_ROW_ICON = 1319,
    IDC_CONFIRM_ROW_CHECK = 1337,
    IDC_POP_BTN_CLOSE = 1431,
};

} // namespace varnolith
