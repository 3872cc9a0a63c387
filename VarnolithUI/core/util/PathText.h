#pragma once
// Path texts: joined, split and quoted as texts only, nothing looked up on
// the disk.
#include "atl/CString.h"

namespace varnolith {

// The folder part of a path with its trailing backslash; empty without one.
atl::CString GetFolderOf(const atl::CString& path);

// A folder joined with a name, with one backslash between them.
atl::CString JoinPath(const atl::CString& folder, const wchar_t* name);

// The text after the last backslash, or the whole text without one.
atl::CString GetFileNamePart(const wchar_t* path);

// The path between double quotes.
atl::CString QuotePath(const wchar_t* path);

} // namespace varnolith
