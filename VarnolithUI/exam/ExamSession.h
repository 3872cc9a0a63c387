#pragma once
// The health check's memory of one host run, in CleanLogExam.ini: the host's
// main window at the last ignore, and the programs ignored since. A host
// run is known by its main window: another window is another run, in which
// earlier ignores no longer count.
#include <windows.h>

#include <vector>

namespace varnolith {

// The host's main window (class "CorvaneMainClass"); null when none.
HWND FindHostMainWindow();

// TRUE when the window stored at the last ignore is not the host's main
// window now.
bool IsNewHostSession();
// Forgets the stored window and the ignores.
void ResetExamSession();
// Stores the host's main window and appends the id to the ignores.
void IgnoreExamItem(int id);
// Takes the id off the ignores of this host run.
void UnignoreExamItem(int id);
// The ignored ids of this host run; none in a new run.
std::vector<int> ReadExamIgnoreIds();

} // namespace varnolith
