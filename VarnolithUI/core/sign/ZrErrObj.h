#pragma once
// The calling thread's last error, kept in the process-wide error store that
// every module carrying this unit shares. The signature check and the PE
// reader report through it instead of returning codes.
#include "Interface/ZrTL.h"

// At load and unload of the module (static initialisation).
void AttachErrorStore();
void DetachErrorStore();

// The calling thread's node, made on first use; null without a store or
// memory. Keeps the thread's last error and errno.
ThreadErrorNode* GetThreadErrorRecord();

// A Windows error (or, for the module "__crt", errno) with its system text
// after the caller's text. The last error and errno are kept.
THREADERRORTYPE SetThreadSysError(const wchar_t* module, const char* sourceFile, int line,
                                  const wchar_t* format, ...);
// An application code with the caller's text.
THREADERRORTYPE SetThreadAppError(int code, const char* sourceFile, int line, const wchar_t* format, ...);

// The thread's record as one "|"-separated line, in the thread's own work
// buffer (valid until the thread's next call). code may be null.
const wchar_t* FormatThreadErrorLine(int* code);

// Hands every new record's line and code to a sink; this library installs none.
typedef void (*ThreadErrorSink)(const wchar_t* line, int code);
void SetThreadErrorSink(ThreadErrorSink sink);

// This module's store, null when attaching failed.
ThreadErrorStore* GetAttachedErrorStore();

#define ZR_SYS_ERROR(...) SetThreadSysError(nullptr, __FILE__, __LINE__, __VA_ARGS__)
#define ZR_APP_ERROR(code, ...) SetThreadAppError((code), __FILE__, __LINE__, __VA_ARGS__)
// Memory that could not be had, as the signature check reports it.
#define ZR_OUT_OF_MEMORY() (::SetLastError(ERROR_NOT_ENOUGH_MEMORY), ZR_SYS_ERROR(L"申请内存失败"))

// The module's membership of the store, for its whole life.
class ErrorStoreAttachment {
public:
    ErrorStoreAttachment() { AttachErrorStore(); }
    ~ErrorStoreAttachment() { DetachErrorStore(); }
    ErrorStoreAttachment(const ErrorStoreAttachment&) = delete;
    ErrorStoreAttachment& operator=(const ErrorStoreAttachment&) = delete;
};
