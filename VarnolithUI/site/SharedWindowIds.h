#pragma once
// The window files both faces build from, and their element ids: the
// confirmation (the page's dialog and the reminder's pop-up), the clean
// failures (the page's dialog and the pop-up), the restart prompt (the
// page's prompt and the reminder's exit warning).

namespace varnolith {

inline const wchar_t* const kConfirmWindowXml = L"ConfirmWindow.xml";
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

inline const wchar_t* const kCleanFailWindowXml = L"CleanFailWindow.xml";
enum : int {
    IDC_FAIL_CONTAINER = 1123,
    IDC_FAIL_BTN_CLOSE = 1141,
    IDC_FAIL_LIST = 1143,
    IDC_FAIL_ROW_TEMPLATE = 1343,
    IDC_FAIL_ROW_PANEL = 1350,
    IDC_FAIL_ROW_NAME = 1351,
    IDC_FAIL_ROW_DEFAULT_ICON = 1352,
    IDC_FAIL_ROW_STATE = 1367,
};

// The one window file of the restart prompt and the exit warning.
inline const wchar_t* const kRebootMsgboxXml = L"RebootMsgbox.xml";
enum : int {
    IDC_REBOOT_TITLE = 1369,
    IDC_REBOOT_TEXT = 1372,
    IDC_REBOOT_BTN_OK = 1373,
    IDC_REBOOT_BTN_CANCEL = 1374,
};

} // namespace varnolith
