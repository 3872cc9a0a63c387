#pragma once
// One suite library loaded once per process and bound through its InitLibs
// table and its CreateObject export. One module global per library.
#include "TarnisExportTable.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"

namespace varnolith {

class CTarnisPublicDLLHelper {
public:
    CTarnisPublicDLLHelper();
    virtual ~CTarnisPublicDLLHelper() = default;
    CTarnisPublicDLLHelper(const CTarnisPublicDLLHelper&) = delete;
    CTarnisPublicDLLHelper& operator=(const CTarnisPublicDLLHelper&) = delete;

    // Loads the library through the signature gate and binds it. A library
    // that turns out unusable is freed again and nothing of it is kept.
    bool LoadDll(const wchar_t* path);
    // The one attempt of the process, whatever its outcome; safe on any
    // thread. An empty path is an attempt that fails.
    bool LoadOnce(const wchar_t* path);

    bool IsLoaded() const noexcept { return m_module.get() != nullptr; }
    HMODULE Module() const noexcept { return m_module.get(); }
    PFN_TarnisCreateObject CreateObjectFn() const noexcept { return m_createObject; }
    // Entry k (from 1) of the table, or null when the table does not offer it.
    void* Entry(int k) const noexcept;

private:
    void Forget() noexcept;

    atl::UniqueModule m_module;
    PFN_TarnisCreateObject m_createObject = nullptr;
    TarnisExportTable m_table;
    atl::CritSec m_cs;
    volatile LONG m_attempted = FALSE;
    BOOL m_result = FALSE;
};

// TarnisBase.dll: file ratings.
class CTarnisBaseExportFuncs : public CTarnisPublicDLLHelper {};
// TarnisConf.dll: constructed with the others, never loaded through here.
class CTarnisConfExportFuncs : public CTarnisPublicDLLHelper {};
// Tarnisutil.dll: web addresses and the shell.
class CTarnisUtilExportFuncs : public CTarnisPublicDLLHelper {};

} // namespace varnolith

namespace varnolith {

// The module globals, made at load in ModuleInit.cpp and freed at unload.
extern CTarnisBaseExportFuncs g_tarnisBaseFuncs;
extern CTarnisConfExportFuncs g_tarnisConfFuncs;
extern CTarnisUtilExportFuncs g_tarnisUtilFuncs;

} // namespace varnolith
