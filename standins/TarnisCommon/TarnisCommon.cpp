// Stand-in of TarnisCommon.dll: the common object, its information object
// with the machine id and the restart request, and the four exports the
// library resolves but never calls. Config section [TarnisCommon]:
//   MachineId=<text>   the machine id (default "STANDIN-MACHINE-ID")
//   NullInstance=1     GetTarnisCommonInstance answers null
//   NullInfo=1         GetInfo answers null
// The variant TARNISCOMMON_NO_INSTANCE lacks GetTarnisCommonInstance.
#include "StandinSupport.h"
#include "TarnisCommon.h"

#include <cwchar>
#include <string>

namespace {

const wchar_t kSection[] = L"TarnisCommon";

class CommonInfo final : public ITarnisCommonInfo {
public:
// Generates the bodies of the numbered methods. Because of override, a number that the interface
// lacks, or has with another signature, stops the build. Number 2 is left out, and GetMachineId is
// written at that point.
#define RESERVED(n) \
    HRESULT VN_METHOD Reserved##n() override { return E_NOTIMPL; }
    RESERVED(0) RESERVED(1)
    void VN_METHOD GetMachineId(wchar_t* buffer, int size) override
    {
        std::wstring id = standin::Setting(kSection, L"MachineId", L"STANDIN-MACHINE-ID");
        // Logged ahead of the argument check, so a call with a null buffer or a size of 0 leaves
        // its line too.
        standin::Log(L"TarnisCommon GetMachineId size=%d -> %ls", size, id.c_str());
        if (!buffer || size <= 0)
            return;
        // wcsncpy writes exactly size characters. It pads a short id with zeros, so the buffer
        // must really be that large, and it leaves a long id without a terminator. The next line
        // therefore gives up the last character: with size 8 the default id arrives as "STANDIN".
        std::wcsncpy(buffer, id.c_str(), static_cast<size_t>(size));
        buffer[size - 1] = L'\0';
    }
    RESERVED(3) RESERVED(4) RESERVED(5) RESERVED(6) RESERVED(7) RESERVED(8) RESERVED(9)
    RESERVED(10) RESERVED(11) RESERVED(12) RESERVED(13)
#undef RESERVED
    HRESULT VN_METHOD RequestRestart() override
    {
        standin::Log(L"TarnisCommon RequestRestart");
        return S_OK;
    }
};

class Common final : public ITarnisCommon {
public:
    ITarnisCommonInfo* VN_METHOD GetInfo() override
    {
        // Any value other than 0 turns the null answer on, not just 1.
        bool none = standin::SettingInt(kSection, L"NullInfo", 0) != 0;
        standin::Log(L"TarnisCommon GetInfo -> %ls", none ? L"null" : L"info");
        return none ? nullptr : &m_info;
    }

private:
    // Part of g_common, so the pointer from GetInfo is borrowed and the caller must not free it.
    CommonInfo m_info;
};

// Repeated calls of GetTarnisCommonInstance get this same object, whose address holds while the
// module stays loaded.
Common g_common;

// Shared body of the four exports below; the name in the log tells which one was called.
void* LogOther(const wchar_t* name)
{
    standin::Log(L"TarnisCommon %ls", name);
    return nullptr;
}

} // namespace

#ifndef TARNISCOMMON_NO_INSTANCE
extern "C" __declspec(dllexport) ITarnisCommon* VN_API GetTarnisCommonInstance()
{
    bool none = standin::SettingInt(kSection, L"NullInstance", 0) != 0;
    standin::Log(L"TarnisCommon GetTarnisCommonInstance -> %ls", none ? L"null" : L"common");
    return none ? nullptr : &g_common;
}
#endif

extern "C" __declspec(dllexport) void* VN_API GetTarnisProductHistoryManager()
{
    return LogOther(L"GetTarnisProductHistoryManager");
}
extern "C" __declspec(dllexport) void* VN_API CreateTarnisFireWareStateFunction()
{
    return LogOther(L"CreateTarnisFireWareStateFunction");
}
extern "C" __declspec(dllexport) void* VN_API GetFireWallState()
{
    return LogOther(L"GetFireWallState");
}
extern "C" __declspec(dllexport) void* VN_API CreateTarnisFireWareStateFunction2()
{
    return LogOther(L"CreateTarnisFireWareStateFunction2");
}
