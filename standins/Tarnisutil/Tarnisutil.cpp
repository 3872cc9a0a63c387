// Stand-in of Tarnisutil.dll, the suite's utility library: its InitLibs
// table offers the shell entry (4) and the open-address entry (6); both only
// log. Config section [Tarnisutil]:
//   InitLibs=<n>   result of InitLibs (0: success)
//   Count=<n>      table count written by InitLibs (default 256)
//   OpenUrl=<n>    result of the open-address entry (default 1)
#include "StandinSupport.h"
#include "Tarnisutil.h"

namespace {

const wchar_t kSection[] = L"Tarnisutil";

const wchar_t* Text(const wchar_t* s)
{
    return s ? s : L"(null)";
}

HINSTANCE VN_API ShellExec(HWND window, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                           const wchar_t* folder, int showCommand)
{
    standin::Log(L"Tarnisutil ShellExec window=%p verb=%ls file=%ls parameters=%ls folder=%ls show=%d",
                 static_cast<void*>(window), Text(verb), Text(file), Text(parameters), Text(folder),
                 showCommand);
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

int VN_API OpenUrl(const wchar_t* url)
{
    int result = static_cast<int>(standin::SettingInt(kSection, L"OpenUrl", 1));
    standin::Log(L"Tarnisutil OpenUrl %ls -> %d", Text(url), result);
    return result;
}

} // namespace

extern "C" __declspec(dllexport) int VN_API InitLibs(TarnisExportTable* table)
{
    int result = 0;
    LONG capacity = 0;
    if (!standin::BeginInitLibs(kSection, table, &result, &capacity))
        return result;
    if (capacity >= TARNISUTIL_FN_OPENURL) {
        table->functions[TARNISUTIL_FN_SHELLEXEC - 1] = reinterpret_cast<void*>(&ShellExec);
        table->functions[TARNISUTIL_FN_OPENURL - 1] = reinterpret_cast<void*>(&OpenUrl);
    }
    return 0;
}
