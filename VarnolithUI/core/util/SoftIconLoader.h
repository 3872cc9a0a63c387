#pragma once
// Loading the icons of one icon-cache key from the file it names.
#include "atl/CString.h"
#include "atl/UniqueHandle.h"
#include "core/util/WowOsInfo.h"


namespace varnolith {

// The icon of size pixels (null when none came) from the file of key
// ("path" or "path,index"; with wholePath the file named by key as it
// stands, index 0); FALSE without touching icon when the file does not
// exist (looked up with redirection off).
bool LoadSoftIcon(const atl::CString& key, IWowOsInfo* wow, int size, atl::UniqueIcon& icon, bool wholePath = false);

// Whether source is the full path of an existing .ico file (looked up with
// redirection off), which names its file whole: a folder of it may hold a
// "," or " %".
bool IsIconFilePath(const wchar_t* source, IWowOsInfo* wow);

} // namespace varnolith
