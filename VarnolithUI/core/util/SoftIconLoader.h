#pragma once
// Loading the icons of one icon-cache key from the file it names.
#include "atl/CString.h"
#include "atl/UniqueHandle.h"
#include "core/util/WowOsInfo.h"

#include <utility>
#include <vector>

namespace varnolith {

// Appends {size, icon} for 48, 32 and 16 pixels (null where none came) from
// the file of key ("path" or "path,index"; with wholePath the file named by
// key as it stands, index 0); FALSE without touching icons when the file
// does not exist (looked up with redirection off).
bool LoadSoftIcons(const atl::CString& key, IWowOsInfo* wow, std::vector<std::pair<int, atl::UniqueIcon>>& icons,
                   bool wholePath = false);

// Whether source is the full path of an existing .ico file (looked up with
// redirection off), which names its file whole: a folder of it may hold a
// "," or " %".
bool IsIconFilePath(const wchar_t* source, IWowOsInfo* wow);

} // namespace varnolith
