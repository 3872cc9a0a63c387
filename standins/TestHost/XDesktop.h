#pragma once
// The windows are for a person to see: with a display (DISPLAY set) the host
// runs its window commands on a Wine desktop of their own with the X11
// driver, since the prefix's default desktop keeps the null driver of the
// tests. A host started on such a desktop already (the screenshot runner's)
// works right there.
#include <string>

namespace host {

enum class DesktopPlace {
    Here,      // a desktop of its own: run on it
    Relaunch,  // the default desktop and a display: run again on an X desktop
    NoDisplay, // the default desktop and no display
    NoXDesktop, // run again for an X desktop, and still on the default one
};

DesktopPlace WhereToShowWindows();

// Runs "<this exe> command" on a new X desktop and waits; its exit code, or
// 5 (with a line that says why) when it did not run there.
int RunOnXDesktop(const std::wstring& command);

// The exit of a host that runs on an X desktop for another: its code is
// handed back to the host that waits for it.
void RecordExitCode(int code);
[[noreturn]] void ExitHost(int code);

} // namespace host
