#pragma once
// "VarnolithHost.exe tour": a scripted tour of the reminder window and the
// cleanup page against the sample catalogue, each state saved as a PNG
// under build\screenshots\ (tour-*.png); runs on an X desktop.
#include "Framework.h"

#include <windows.h>

namespace host {

// Points this process's settings files (APPDATA) at a fresh folder of the
// tour's own, so every tour starts from the same state and a person's own
// history and ignore list stay untouched; before the library first runs.
bool UseFreshTourSettings();

// 0 when every picture was taken; 2 when a window cannot be built, 4 when
// a state does not come within its bound, 6 when a picture cannot be saved.
int RunTour(const Framework& framework, HMODULE library);

} // namespace host
