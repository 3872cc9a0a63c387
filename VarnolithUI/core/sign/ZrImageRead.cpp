#include "core/sign/ZrImageRead.h"

#include "core/sign/ZrErrObj.h"

#include <cstring>

namespace {

const ULONGLONG kUnknownPosition = ~0ULL;

bool InFile(const ImageHlpContext* context, ULONGLONG offset, DWORD size)
{
    return offset <= context->fileSize && size <= context->fileSize - offset;
}

} // namespace

BOOL ImageReadAt(ImageHlpContext* context, ULONGLONG offset, void* buffer, DWORD size)
{
    if (!InFile(context, offset, size)) {
        ZR_APP_ERROR(1, L"文件缺失");
        return FALSE;
    }
    if (context->position != offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!::SetFilePointerEx(context->file, to, nullptr, FILE_BEGIN)) {
            context->position = kUnknownPosition;
            ZR_SYS_ERROR(L"SetFilePointerEx()失败");
            return FALSE;
        }
        context->position = offset;
    }
    DWORD done = 0;
    if (!::ReadFile(context->file, buffer, size, &done, nullptr)) {
        context->position = kUnknownPosition;
        ZR_SYS_ERROR(L"ReadFile()失败");
        return FALSE;
    }
    context->position += done;
    if (done != size) {
        ZR_APP_ERROR(1, L"文件长度不足");
        return FALSE;
    }
    return TRUE;
}

BOOL ImageWindowRead(ImageHlpContext* context, ULONGLONG offset, void* buffer, DWORD size)
{
    if (size > IMAGEHLP_WINDOW_SIZE)
        return ImageReadAt(context, offset, buffer, size);
    if (!InFile(context, offset, size)) {
        ZR_APP_ERROR(1, L"文件缺失");
        return FALSE;
    }
    bool inWindow = context->windowLength != 0 && offset >= context->windowOffset
        && offset - context->windowOffset + size <= context->windowLength;
    if (!inWindow) {
        ULONGLONG rest = context->fileSize - offset;
        DWORD fill = rest < IMAGEHLP_WINDOW_SIZE ? static_cast<DWORD>(rest) : IMAGEHLP_WINDOW_SIZE;
        context->windowLength = 0;
        if (!ImageReadAt(context, offset, context->window, fill))
            return FALSE;
        context->windowOffset = offset;
        context->windowLength = fill;
    }
    memcpy(buffer, context->window + (offset - context->windowOffset), size);
    return TRUE;
}
