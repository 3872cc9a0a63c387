// Stand-in of TarnisBase.dll, the suite's base library: file ratings through
// entry 11 of its InitLibs table and through the file-information object of
// CreateObject. Config section [TarnisBase]:
//   InitLibs=<n>     result of InitLibs (0: success)
//   Count=<n>        table count written by InitLibs (default 256)
//   Entry11=0        leave entry 11 unset
// [TarnisBase.Levels]: <file name>=<level>|fail, and *= for every other file;
//   the level entry 11 writes (default 1).
// [TarnisBase.File:<file name>] (or [TarnisBase.File:*]): Open=0 makes Open
//   fail; P3=, P4=, P5= are the values of properties 3, 4, 5 (absent: the
//   read fails).
// Variants leave out InitLibs (TARNISBASE_NO_INITLIBS) or CreateObject
// (TARNISBASE_NO_CREATEOBJECT).
#include "StandinSupport.h"
#include "TarnisBase.h"
#include "atl/ComObject.h"

#include <new>
#include <string>

namespace {

const wchar_t kSection[] = L"TarnisBase";

std::wstring LevelFor(const wchar_t* path)
{
    std::wstring name = standin::FileNameOf(path);
    if (standin::HasSetting(L"TarnisBase.Levels", name.c_str()))
        return standin::Setting(L"TarnisBase.Levels", name.c_str());
    return standin::Setting(L"TarnisBase.Levels", L"*", L"1");
}

[[maybe_unused]] BOOL VN_API TrustLevel(const wchar_t* path, int* level)
{
    std::wstring rating = LevelFor(path);
    standin::Log(L"TarnisBase TrustLevel %ls -> %ls", path ? path : L"(null)", rating.c_str());
    if (rating == L"fail")
        return FALSE;
    *level = static_cast<int>(std::wcstol(rating.c_str(), nullptr, 0));
    return TRUE;
}

class FileInfo final : public atl::ComObject<ITarnisFileInfo> {
public:
    ~FileInfo() override { standin::Log(L"TarnisBase FileInfo released"); }

    BOOL STDMETHODCALLTYPE Open(const wchar_t* path, int flags) override
    {
        std::wstring name = standin::FileNameOf(path);
        m_section = L"TarnisBase.File:" + name;
        if (!standin::HasSetting(m_section.c_str(), L"Open") && !standin::HasSetting(m_section.c_str(), L"P3") &&
            !standin::HasSetting(m_section.c_str(), L"P4") && !standin::HasSetting(m_section.c_str(), L"P5"))
            m_section = L"TarnisBase.File:*";
        BOOL ok = standin::SettingInt(m_section.c_str(), L"Open", 1) != 0;
        standin::Log(L"TarnisBase Open %ls %d -> %d", path ? path : L"(null)", flags, ok);
        return ok;
    }

#define RESERVED(n) \
    HRESULT STDMETHODCALLTYPE Reserved##n() override { return E_NOTIMPL; }
    RESERVED(4) RESERVED(5) RESERVED(6) RESERVED(7) RESERVED(8) RESERVED(9) RESERVED(10)
    RESERVED(11) RESERVED(12) RESERVED(13) RESERVED(14) RESERVED(15) RESERVED(16) RESERVED(17)
    RESERVED(18) RESERVED(19) RESERVED(20)
#undef RESERVED

    BOOL STDMETHODCALLTYPE GetProperty(int id, DWORD* value) override
    {
        wchar_t key[16];
        _snwprintf(key, ARRAYSIZE(key), L"P%d", id);
        key[ARRAYSIZE(key) - 1] = L'\0';
        if (!standin::HasSetting(m_section.c_str(), key)) {
            standin::Log(L"TarnisBase GetProperty %d -> fail", id);
            return FALSE;
        }
        *value = static_cast<DWORD>(standin::SettingInt(m_section.c_str(), key, 0));
        standin::Log(L"TarnisBase GetProperty %d -> 0x%lX", id, *value);
        return TRUE;
    }

private:
    std::wstring m_section = L"TarnisBase.File:*";
};

} // namespace

#ifndef TARNISBASE_NO_INITLIBS
extern "C" __declspec(dllexport) int VN_API InitLibs(TarnisExportTable* table)
{
    int result = 0;
    LONG capacity = 0;
    if (!standin::BeginInitLibs(kSection, table, &result, &capacity))
        return result;
    if (capacity >= TARNISBASE_FN_TRUSTLEVEL && standin::SettingInt(kSection, L"Entry11", 1))
        table->functions[TARNISBASE_FN_TRUSTLEVEL - 1] = reinterpret_cast<void*>(&TrustLevel);
    return 0;
}
#endif

#ifndef TARNISBASE_NO_CREATEOBJECT
extern "C" __declspec(dllexport) HRESULT VN_API CreateObject(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_ITarnisFileInfo)) {
        standin::Log(L"TarnisBase CreateObject (other) -> E_NOINTERFACE");
        return E_NOINTERFACE;
    }
    standin::Log(L"TarnisBase CreateObject ITarnisFileInfo");
    auto* info = new (std::nothrow) FileInfo();
    if (!info)
        return E_OUTOFMEMORY;
    return info->QueryInterface(iid, out);
}
#endif
