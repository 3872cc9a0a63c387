#pragma once
// Web addresses and the Windows shell, through the suite's utility library
// (bound once per process, shared by every helper object) with the shell
// itself as the fallback for Explorer. User-interface threads.
#include "core/util/WowOsInfo.h"

#include <memory>

namespace varnolith {

class CUtilShellHelper {
public:
    explicit CUtilShellHelper(IWowOsInfo* wow = GetWowOsInfo());
    CUtilShellHelper(const CUtilShellHelper&) = delete;
    CUtilShellHelper& operator=(const CUtilShellHelper&) = delete;

    // The utility library's answer; 0 when it or its entry is unavailable
    // (nothing is opened then).
    int OpenUrl(const wchar_t* url);
    // Explorer with the parameters: through the utility library (1, also when
    // it lacks the entry), or through the shell when it is unavailable (0).
    int RunExplorer(const wchar_t* parameters);
    // Shows an existing folder, or the folder of an existing file with the
    // file selected; never hands Explorer a file to open. FALSE, with nothing
    // shown, for a shortcut named target.lnk, a relative path, a path with a
    // double quote or one that names nothing.
    BOOL OpenFileLocation(const wchar_t* path);

private:
    bool Bind();

    IWowOsInfo* m_wow;
    BOOL m_bound = FALSE;
};

// The module's helper, made on first use, destroyed at unload.
CUtilShellHelper* GetUtilShellHelper();

extern std::unique_ptr<CUtilShellHelper> g_utilShellHelper;

} // namespace varnolith
