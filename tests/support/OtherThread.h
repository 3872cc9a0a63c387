#pragma once
// Running a piece of a test on a thread of its own, as another thread of
// the process would call or post.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace vntest {

// A new thread running fn (which must outlive it); null when none could be made.
template <class Fn>
atl::UniqueHandleNull StartThread(Fn& fn)
{
    struct Box {
        static DWORD WINAPI Run(void* p)
        {
            (*static_cast<Fn*>(p))();
            return 0;
        }
    };
    return atl::UniqueHandleNull(::CreateThread(nullptr, 0, &Box::Run, &fn, 0, nullptr));
}

// Runs fn on a new thread and waits for it; false when no thread could be made.
template <class Fn>
bool OnOtherThread(Fn fn)
{
    atl::UniqueHandleNull thread = StartThread(fn);
    if (!thread)
        return false;
    ::WaitForSingleObject(thread.get(), INFINITE);
    return true;
}

// As OnOtherThread, but this thread answers the messages the other one
// sends it meanwhile (and dispatches nothing posted), so fn may send to
// this thread's windows.
template <class Fn>
bool OnOtherThreadAnswering(Fn fn)
{
    atl::UniqueHandleNull thread = StartThread(fn);
    if (!thread)
        return false;
    HANDLE handle = thread.get();
    while (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

} // namespace vntest
