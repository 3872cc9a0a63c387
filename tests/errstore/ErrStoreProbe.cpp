#include "ErrStoreProbe.h"

#include "core/sign/ZrErrObj.h"

namespace {
ErrorStoreAttachment g_attachment;
}

extern "C" __declspec(dllexport) ThreadErrorStore* __cdecl ProbeStore()
{
    return GetAttachedErrorStore();
}

extern "C" __declspec(dllexport) THREADERRORTYPE __cdecl ProbeSetAppError(int code, const wchar_t* text)
{
    return ZR_APP_ERROR(code, L"%s", text);
}

extern "C" __declspec(dllexport) const wchar_t* __cdecl ProbeFormatLine(int* code)
{
    return FormatThreadErrorLine(code);
}
