#pragma once
// Running a piece of a test on a thread of its own, as another thread of
// the process would call or post.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace vntest {

// Runs fn on a new thread and waits for it; false when no thread could be made.
template <class Fn>
bool OnOtherThread(Fn fn)
{
    struct Box {
        Fn* fn;
        static DWORD WINAPI Run(void* p)
        {
            (*static_cast<Box*>(p)->fn)();
            return 0;
        }
    } box{&fn};
    atl::UniqueHandleNull thread(::CreateThread(nullptr, 0, &Box::Run, &box, 0, nullptr));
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
    struct Box {
        Fn* fn;
        static DWORD WINAPI Run(void* p)
        {
            (*static_cast<Box*>(p)->fn)();
            return 0;
        }
    } box{&fn};
    atl::UniqueHandleNull thread(::CreateThread(nullptr, 0, &Box::Run, &box, 0, nullptr));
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
