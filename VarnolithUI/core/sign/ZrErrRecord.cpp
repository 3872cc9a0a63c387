// Writing and formatting the calling thread's error record.
#include "core/sign/ZrErrObj.h"

#include "atl/PreserveErrno.h"
#include "atl/UniqueHandle.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

namespace {

// The caller's own text gets one character less than the record holds.
const size_t kCallerChars = THREADERROR_TEXT_CHARS - 1;
const size_t kSystemTextChars = 256;

const wchar_t kNoRecordLine[] = L"0|2008-10-08|15:04:02|ZrErrObj|1||MEM|1|获取错误对象的TLS地址失败";

const wchar_t* const kKindNames[] = {L"NON", L"SYS", L"CRT", L"APP", L"EXP", L"MEM"};

ThreadErrorSink g_sink = nullptr;

template <size_t N>
void CopyName(wchar_t (&dst)[N], const wchar_t* src)
{
    if (!src)
        return;
    wcsncpy(dst, src, N - 1);
    dst[N - 1] = L'\0';
}

// The source file without its folder.
void StoreSourceFile(ThreadErrorRecord& record, const char* path)
{
    if (!path)
        return;
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    int n = ::MultiByteToWideChar(CP_ACP, 0, name, -1, record.sourceFile,
                                  static_cast<int>(THREADERROR_NAME_CHARS));
    if (n == 0) {
        // Longer than the field: keep what fits.
        ::MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(THREADERROR_NAME_CHARS - 1),
                              record.sourceFile, static_cast<int>(THREADERROR_NAME_CHARS - 1));
    }
    record.sourceFile[THREADERROR_NAME_CHARS - 1] = L'\0';
}

// Formats the caller's text into the record; true when it fitted whole.
bool FormatCallerText(ThreadErrorRecord& record, const wchar_t* format, va_list args)
{
    if (!format)
        return true;
    int n = _vsnwprintf(record.text, kCallerChars - 1, format, args);
    record.text[kCallerChars - 1] = L'\0';
    return n >= 0;
}

// Appends as much of text as fits; true when all of it did.
bool AppendText(ThreadErrorRecord& record, const wchar_t* text)
{
    size_t used = wcslen(record.text);
    size_t room = THREADERROR_TEXT_CHARS - 1 - used;
    size_t len = wcslen(text);
    size_t take = len < room ? len : room;
    wmemcpy(record.text + used, text, take);
    record.text[used + take] = L'\0';
    return take == len;
}

void FirstLineOnly(wchar_t* text)
{
    for (wchar_t* p = text; *p; ++p) {
        if (*p == L'\r' || *p == L'\n') {
            *p = L'\0';
            return;
        }
    }
}

// Modules that carry the message tables of some families of error codes.
const wchar_t* MessageModuleFor(DWORD code)
{
    if (code >= 12000 && code <= 12175)
        return L"wininet.dll";
    if (((code >> 16) & 0x1FFF) == 0xE)
        return L"mqutil.dll";
    if (code >= 2100 && code <= 2999)
        return L"netmsg.dll";
    return nullptr;
}

void SystemText(DWORD code, const wchar_t* module, wchar_t (&text)[kSystemTextChars])
{
    text[0] = L'\0';
    if (code == 0) {
        wcscpy(text, L"操作成功完成");
        return;
    }
    atl::UniqueModule messages;
    if (module)
        messages.reset(::LoadLibraryExW(module, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (messages)
        flags |= FORMAT_MESSAGE_FROM_HMODULE;
    DWORD n = ::FormatMessageW(flags, messages.get(), code, 0, text, ARRAYSIZE(text), nullptr);
    if (n == 0) {
        wcscpy(text, L"无系统错误信息");
        return;
    }
    text[ARRAYSIZE(text) - 1] = L'\0';
    FirstLineOnly(text);
}

void CrtText(int err, wchar_t (&text)[kSystemTextChars])
{
    text[0] = L'\0';
    const char* message = strerror(err);
    if (!message || !::MultiByteToWideChar(CP_ACP, 0, message, -1, text, ARRAYSIZE(text)))
        wcscpy(text, L"无系统错误信息");
    text[ARRAYSIZE(text) - 1] = L'\0';
}

// The calling thread's record, cleared and filled with what every kind of
// error stores; null when no record can be reached.
ThreadErrorRecord* Begin(THREADERRORTYPE kind, LONG code, const char* sourceFile, int line)
{
    ThreadErrorNode* node = GetThreadErrorRecord();
    if (!node)
        return nullptr;
    ThreadErrorRecord& record = node->record;
    ZeroMemory(&record, sizeof(record));
    record.kind = kind;
    record.code = code;
    StoreSourceFile(record, sourceFile);
    record.line = line;
    return &record;
}

void Finish(ThreadErrorRecord& record)
{
    ::GetSystemTime(&record.time);
    if (g_sink) {
        int code = 0;
        const wchar_t* line = FormatThreadErrorLine(&code);
        g_sink(line, code);
    }
}

} // namespace

THREADERRORTYPE SetThreadSysError(const wchar_t* module, const char* sourceFile, int line,
                                  const wchar_t* format, ...)
{
    DWORD lastError = ::GetLastError();
    int err = errno;
    atl::PreserveLastError keepLastError;
    atl::PreserveErrno keepErrno;

    bool runtime = module && wcscmp(module, L"__crt") == 0;
    ThreadErrorRecord* record = runtime ? Begin(ERRTYPE_CRT, err, sourceFile, line)
                                        : Begin(ERRTYPE_SYS, static_cast<LONG>(lastError), sourceFile, line);
    if (!record)
        return ERRTYPE_MEM;
    wchar_t systemText[kSystemTextChars];
    if (runtime) {
        CopyName(record->module, module);
        CrtText(err, systemText);
    } else {
        const wchar_t* messages = module ? module : MessageModuleFor(lastError);
        CopyName(record->module, messages);
        SystemText(lastError, messages, systemText);
    }

    va_list args;
    va_start(args, format);
    bool whole = FormatCallerText(*record, format, args);
    va_end(args);
    // A caller text cut at the end leaves no room for the system text.
    if (whole)
        whole = AppendText(*record, L"--") && AppendText(*record, systemText);
    record->truncated = whole ? 0 : 1;

    Finish(*record);
    return record->kind;
}

THREADERRORTYPE SetThreadAppError(int code, const char* sourceFile, int line, const wchar_t* format, ...)
{
    atl::PreserveLastError keepLastError;
    atl::PreserveErrno keepErrno;

    ThreadErrorRecord* record = Begin(ERRTYPE_APP, code, sourceFile, line);
    if (!record)
        return ERRTYPE_MEM;
    va_list args;
    va_start(args, format);
    record->truncated = FormatCallerText(*record, format, args) ? 0 : 1;
    va_end(args);

    Finish(*record);
    return ERRTYPE_APP;
}

const wchar_t* FormatThreadErrorLine(int* code)
{
    ThreadErrorNode* node = GetThreadErrorRecord();
    if (!node) {
        if (code)
            *code = 1;
        return kNoRecordLine;
    }
    ThreadErrorRecord& r = node->record;
    // "|" separates the fields of the line.
    for (wchar_t* p = r.text; *p; ++p) {
        if (*p == L'|')
            *p = L' ';
    }
    unsigned kind = static_cast<unsigned>(r.kind);
    const wchar_t* kindName = kind < ARRAYSIZE(kKindNames) ? kKindNames[kind] : kKindNames[0];
    _snwprintf(node->work, THREADERROR_LINE_CHARS - 1,
               L"%1d|%04hu-%02hu-%02hu|%02hu:%02hu:%02hu|%s|%d|%s|%s|%d|%s", static_cast<int>(r.truncated),
               r.time.wYear, r.time.wMonth, r.time.wDay, r.time.wHour, r.time.wMinute, r.time.wSecond,
               r.sourceFile, static_cast<int>(r.line), r.module, kindName, static_cast<int>(r.code), r.text);
    node->work[THREADERROR_LINE_CHARS - 1] = L'\0';
    if (code)
        *code = r.code;
    return node->work;
}

void SetThreadErrorSink(ThreadErrorSink sink)
{
    g_sink = sink;
}

void ThrowOutOfMemory()
{
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    SetThreadSysError(nullptr, "ZrTL", 265, L"内存空间不足");
    throw ERRTYPE_SYS;
}
