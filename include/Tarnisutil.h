#pragma once
// Tarnisutil.dll, the suite's utility library: entries of its export table.
#include "TarnisExportTable.h"

enum : int {
    TARNISUTIL_FN_SHELLEXEC = 4,
    TARNISUTIL_FN_OPENURL   = 6,
};

// Runs a program the way ShellExecuteW does, with the same six values.
typedef HINSTANCE(VN_API* PFN_TarnisShellExec)(HWND window, const wchar_t* verb, const wchar_t* file,
                                               const wchar_t* parameters, const wchar_t* folder,
                                               int showCommand);
// Opens a web address in the user's browser.
typedef int(VN_API* PFN_TarnisOpenUrl)(const wchar_t* url);
