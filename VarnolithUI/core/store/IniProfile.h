#pragma once
// The profile functions as every settings file of the library uses them:
// values and name lists read whole whatever their length, and writes that
// keep a value on one line, make the folder when it has gone, and start a
// new file as UTF-16 so that names outside the ANSI code page survive.
// An empty path reads as an empty file and writes nothing.
#include "atl/CString.h"

#include <vector>

namespace varnolith {

// The value of section/key, empty when absent.
atl::CString ReadIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key);

// The key names of a section, or (null section) the section names, in file
// order; an empty name is left out and the names after it are read.
std::vector<atl::CString> ReadIniNames(const wchar_t* path, const wchar_t* section);

// Whether a section or key name can be written: one with a character that
// is not blank (the profile functions trim names).
bool IsIniName(const wchar_t* name);

// Writes section/key = value; a null value deletes the key, a null key the
// whole section. FALSE when nothing was written, also for a section or key
// that is no name (a null key excepted).
bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

} // namespace varnolith
