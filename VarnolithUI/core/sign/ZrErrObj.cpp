// The process-wide error store: found through an atom of the process's own
// atom table that carries the store's address, created under a named mutex.
// Every module of the process carrying this unit attaches to the same store.
#include "core/sign/ZrErrObj.h"

#include "atl/PreserveErrno.h"
#include "atl/UniqueHandle.h"

#include <cwchar>

namespace {

const wchar_t kMutexGuid[] = L"1830B7BD-F7A3-4c4d-989B-C004DE465EDE";
const wchar_t kAtomGuid[] = L"{A0972F10-452C-4cd1-904E-B50E394EDE34}";
const ATOM kFirstStringAtom = 0xC000;
const size_t kAddressChars = 31;

ThreadErrorStore* g_store = nullptr;

// The names are process-specific, so two processes never share a store.
void MakeMutexName(wchar_t (&name)[64])
{
    _snwprintf(name, ARRAYSIZE(name) - 1, L"%s %u", kMutexGuid, ::GetCurrentProcessId());
    name[ARRAYSIZE(name) - 1] = L'\0';
}

size_t MakeAtomPrefix(wchar_t (&prefix)[128])
{
    _snwprintf(prefix, ARRAYSIZE(prefix) - 1, L"%s-%d-%s:", kAtomGuid,
               static_cast<int>(::GetCurrentProcessId()), kMutexGuid);
    prefix[ARRAYSIZE(prefix) - 1] = L'\0';
    return wcslen(prefix);
}

// The first string atom whose name begins with the prefix and goes on
// with the store's address.
bool FindStoreAtom(ATOM* atom, ThreadErrorStore** store)
{
    wchar_t prefix[128];
    size_t prefixLen = MakeAtomPrefix(prefix);
    for (UINT a = kFirstStringAtom; a <= 0xFFFF; ++a) {
        wchar_t name[256];
        UINT n = ::GetAtomNameW(static_cast<ATOM>(a), name, ARRAYSIZE(name));
        if (n <= prefixLen || wcsncmp(name, prefix, prefixLen) != 0)
            continue;
        wchar_t digits[kAddressChars + 1] = {};
        wcsncpy(digits, name + prefixLen, kAddressChars);
        *atom = static_cast<ATOM>(a);
        *store = reinterpret_cast<ThreadErrorStore*>(static_cast<UINT_PTR>(wcstoul(digits, nullptr, 16)));
        return true;
    }
    return false;
}

bool DeleteStoreAtom()
{
    ATOM atom = 0;
    ThreadErrorStore* ignored = nullptr;
    return FindStoreAtom(&atom, &ignored) && ::DeleteAtom(atom) == 0;
}

void Unlink(ThreadErrorNode* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void LinkAtHead(ThreadErrorStore* store, ThreadErrorNode* node)
{
    node->next = store->head.next;
    node->prev = &store->head;
    store->head.next->prev = node;
    store->head.next = node;
}

void FreeStore(ThreadErrorStore* store)
{
    HANDLE heap = ::GetProcessHeap();
    if (store->tlsSlot != TLS_OUT_OF_INDEXES)
        ::TlsFree(store->tlsSlot);
    if (store->mutex)
        ::CloseHandle(store->mutex);
    for (ThreadErrorNode* node = store->head.next; node && node != &store->head;) {
        ThreadErrorNode* next = node->next;
        ::HeapFree(heap, 0, node);
        node = next;
    }
    ::HeapFree(heap, 0, store);
}

// Without its mutex: the store takes that only once it is published.
ThreadErrorStore* NewStore()
{
    auto store = static_cast<ThreadErrorStore*>(
        ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ThreadErrorStore)));
    if (!store)
        return nullptr;
    store->mutex = nullptr;
    store->tlsSlot = ::TlsAlloc();
    store->head.next = store->head.prev = &store->head;
    store->walk = nullptr;
    store->users = 0;
    return store;
}

bool AddStoreAtom(ThreadErrorStore* store)
{
    wchar_t name[128 + kAddressChars + 1];
    wchar_t prefix[128];
    MakeAtomPrefix(prefix);
    _snwprintf(name, ARRAYSIZE(name) - 1, L"%s%x", prefix,
               static_cast<unsigned>(reinterpret_cast<UINT_PTR>(store)));
    name[ARRAYSIZE(name) - 1] = L'\0';
    ATOM atom = ::AddAtomW(name);
    return atom >= kFirstStringAtom;
}

bool OwnsMutexAfterWait(HANDLE mutex)
{
    DWORD wait = ::WaitForSingleObject(mutex, INFINITE);
    return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

} // namespace

void AttachErrorStore()
{
    g_store = nullptr;
    wchar_t mutexName[64];
    MakeMutexName(mutexName);
    ::SetLastError(ERROR_SUCCESS);
    atl::UniqueHandleNull mutex(::CreateMutexW(nullptr, TRUE, mutexName));
    if (!mutex)
        return;
    if (::GetLastError() == ERROR_ALREADY_EXISTS && !OwnsMutexAfterWait(mutex.get()))
        return;
    atl::HeldMutex held(mutex.get());

    ATOM atom = 0;
    ThreadErrorStore* store = nullptr;
    ThreadErrorStore* made = nullptr;
    bool ok;
    if (FindStoreAtom(&atom, &store)) {
        ok = store != nullptr;
    } else {
        made = store = NewStore();
        ok = made && AddStoreAtom(made);
    }
    if (!ok) {
        DeleteStoreAtom();
        if (made)
            FreeStore(made);
        return;
    }

    // A store made here keeps the creation mutex open; an existing one has
    // its own, so ours closes.
    if (made)
        made->mutex = mutex.release();
    ++store->users;
    g_store = store;
}

void DetachErrorStore()
{
    ThreadErrorStore* store = g_store;
    if (!store)
        return;
    g_store = nullptr;
    // Unloads are serialised by the loader, so no lock is taken here.
    if (--store->users != 0)
        return;
    if (DeleteStoreAtom())
        FreeStore(store);
}

ThreadErrorStore* GetAttachedErrorStore()
{
    return g_store;
}

ThreadErrorNode* GetThreadErrorRecord()
{
    atl::PreserveLastError keepLastError;
    atl::PreserveErrno keepErrno;

    ThreadErrorStore* store = g_store;
    if (!store)
        return nullptr;
    if (store->tlsSlot != TLS_OUT_OF_INDEXES) {
        if (auto node = static_cast<ThreadErrorNode*>(::TlsGetValue(store->tlsSlot)))
            return node;
    }
    if (!OwnsMutexAfterWait(store->mutex))
        return nullptr;
    atl::HeldMutex held(store->mutex);

    // Sweep the nodes of threads that have ended; remember our own.
    HANDLE heap = ::GetProcessHeap();
    DWORD self = ::GetCurrentThreadId();
    ThreadErrorNode* own = nullptr;
    for (store->walk = store->head.next; store->walk != &store->head;) {
        ThreadErrorNode* node = store->walk;
        store->walk = node->next;
        if (node->threadId == self) {
            own = node;
            continue;
        }
        atl::UniqueHandleNull thread(::OpenThread(THREAD_QUERY_INFORMATION, FALSE, node->threadId));
        if (thread)
            continue;
        if (::GetLastError() == ERROR_INVALID_PARAMETER) {
            Unlink(node);
            ::HeapFree(heap, 0, node);
        } else {
            ::OutputDebugStringW(L"****** 其它错误 ******\n");
        }
    }
    store->walk = nullptr;

    if (!own) {
        own = static_cast<ThreadErrorNode*>(::HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(ThreadErrorNode)));
        if (own) {
            LinkAtHead(store, own);
            own->threadId = self;
        }
    }
    if (own && !::TlsSetValue(store->tlsSlot, own)) {
        Unlink(own);
        ::HeapFree(heap, 0, own);
        own = nullptr;
    }
    return own;
}
