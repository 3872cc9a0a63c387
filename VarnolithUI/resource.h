#pragma once
// Dialog templates: all empty; the framework fills them from theme files.
#define IDD_CONFIRM        102
#define IDD_CLEAN_FAIL     105
#define IDD_CLEAN_HISTORY  106
#define IDD_UNSUPPORT_SOFT 107
#define IDD_IGNORE_SOFT    108
#define IDD_REBOOT_MSGBOX  109
#define IDD_POP_MINI       110
#define IDD_POP_DETAIL     111
