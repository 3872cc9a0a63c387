#pragma once
// The reminder window's element ids (VarnolithMiniWnd.xml), its sizes and
// its timers.
#include <windows.h>

namespace varnolith {

enum : int {
    IDC_MINI_TITLE_IMAGE = 1375,
    IDC_MINI_TITLE = 1376,
    IDC_MINI_DESC = 1377,       // hidden when a clean starts
    IDC_MINI_LINE = 1381,       // just above Clean
    IDC_MINI_BTN_CLEAN = 1383,
    IDC_MINI_LIST = 1384,
    IDC_MINI_ROW = 1385,        // the row template, and every row
    IDC_MINI_ROW_NAME = 1387,   // link to the detail window
    IDC_MINI_ROW_SIZE = 1389,
    IDC_MINI_ROW_ICON = 1392,
    IDC_MINI_ROW_CHECK = 1393,
    IDC_MINI_FINDINGS = 1394,   // hidden by the result view
    IDC_MINI_CAPTION = 1396,    // the host's caption
    IDC_MINI_MASK = 1399,       // shown while a modal pop-up is open
    IDC_MINI_RESULT = 1413,
    IDC_MINI_RESULT_TITLE = 1414,
    IDC_MINI_RESULT_TEXT = 1415,
    IDC_MINI_HISTORY = 1416,
    IDC_MINI_BTN_CLOSE = 1418,
    IDC_MINI_PROGRESS = 1432,
    IDC_MINI_OPEN_HOST = 1433,
    IDC_MINI_RESULT_NOTE = 1441,
    IDC_MINI_FAIL_LINK = 1442,
};

enum : int {
    MINI_WND_CX = 490,
    MINI_WND_CY = 368,
    MINI_WND_CY_COMPACT = 282,
    MINI_WND_MARGIN = 5,
    MINI_COMPACT_BELOW = 5, // findings
};

enum : UINT_PTR {
    TIMER_MINI_PROGRESS = 101, // every 100 ms while cleaning
    TIMER_MINI_FOCUS = 102,    // once, 100 ms after the window appeared
};

} // namespace varnolith
