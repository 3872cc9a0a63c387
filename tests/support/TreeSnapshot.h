#pragma once
// What a folder tree holds, to see that nothing in it changed: one line per
// entry (its path below the folder, attributes, size, last write, and the
// contents of files of 1 MiB or less), links not followed.
#include <windows.h>

#include <string>
#include <vector>

namespace vntest {

std::vector<std::string> TreeSnapshot(const std::wstring& folder);

// A file of that size that takes no room: a hole from start to end.
bool MakeSparseFile(const std::wstring& path, ULONGLONG size);

} // namespace vntest
