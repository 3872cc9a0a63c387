#include "atl/WindowBinding.h"

#include "atl/CritSec.h"

#include <algorithm>
#include <map>
#include <vector>

namespace atl {

namespace {

unsigned CreationBit(UINT msg)
{
    switch (msg) {
    case WM_NCCREATE:
        return AWAIT_NCCREATE;
    case WM_CREATE:
        return AWAIT_CREATE;
    case WM_INITDIALOG:
        return AWAIT_INITDIALOG;
    default:
        return 0;
    }
}

} // namespace

struct BindingTable {
    struct Binding {
        void* object = nullptr;
        const void* kind = nullptr;
        CreationScope* creation = nullptr; // while the creation call runs
        unsigned awaited = 0;
    };

    CritSec cs;
    std::map<HWND, Binding> windows;
    std::vector<CreationScope*> open; // every thread's, innermost last

    static BindingTable& Get()
    {
        static BindingTable table;
        return table;
    }

    void Open(CreationScope* scope) noexcept
    {
        CritSecLock lock(cs);
        try {
            open.push_back(scope);
            scope->m_open = true;
        } catch (...) {
            // No record: the window it makes gets no object.
        }
    }

    void Close(CreationScope* scope) noexcept
    {
        CritSecLock lock(cs);
        if (!scope->m_open)
            return;
        open.erase(std::remove(open.begin(), open.end(), scope), open.end());
        if (scope->m_hwnd) {
            auto it = windows.find(scope->m_hwnd);
            if (it != windows.end() && it->second.creation == scope)
                it->second.creation = nullptr;
        }
    }

    void* Find(HWND hwnd, const void* kind, bool* bound) noexcept
    {
        *bound = false;
        CritSecLock lock(cs);
        auto it = windows.find(hwnd);
        if (it != windows.end())
            return it->second.kind == kind ? it->second.object : nullptr;
        const DWORD thread = ::GetCurrentThreadId();
        for (auto scope = open.rbegin(); scope != open.rend(); ++scope) {
            CreationScope* record = *scope;
            if (record->m_thread != thread || record->m_hwnd || record->m_kind != kind)
                continue;
            try {
                Binding& binding = windows[hwnd];
                binding.object = record->m_object;
                binding.kind = kind;
                binding.creation = record;
                binding.awaited = record->m_awaited;
            } catch (...) {
                return nullptr;
            }
            record->m_hwnd = hwnd;
            *bound = true;
            return record->m_object;
        }
        return nullptr;
    }

    bool TakeCreation(HWND hwnd, UINT msg) noexcept
    {
        const unsigned bit = CreationBit(msg);
        CritSecLock lock(cs);
        auto it = windows.find(hwnd);
        if (!bit || it == windows.end() || !it->second.creation || !(it->second.awaited & bit))
            return false;
        it->second.awaited &= ~bit;
        return true;
    }

    bool IsBound(HWND hwnd) noexcept
    {
        CritSecLock lock(cs);
        return windows.count(hwnd) != 0;
    }

    void Release(HWND hwnd) noexcept
    {
        CritSecLock lock(cs);
        auto it = windows.find(hwnd);
        // A record stays spent: the window it made is gone, not replaced.
        if (it != windows.end())
            windows.erase(it);
    }
};

CreationScope::CreationScope(const void* kind, void* object, unsigned awaited) noexcept
    : m_kind(kind), m_object(object), m_awaited(awaited), m_thread(::GetCurrentThreadId())
{
    BindingTable::Get().Open(this);
}

CreationScope::~CreationScope()
{
    BindingTable::Get().Close(this);
}

HWND CreationScope::Window() const noexcept
{
    CritSecLock lock(BindingTable::Get().cs);
    return m_hwnd;
}

void* FindWindowObject(HWND hwnd, const void* kind, bool* bound) noexcept
{
    return BindingTable::Get().Find(hwnd, kind, bound);
}

bool TakeCreationMessage(HWND hwnd, UINT msg) noexcept
{
    return BindingTable::Get().TakeCreation(hwnd, msg);
}

bool IsBoundWindow(HWND hwnd) noexcept
{
    return BindingTable::Get().IsBound(hwnd);
}

void ReleaseWindowObject(HWND hwnd) noexcept
{
    BindingTable::Get().Release(hwnd);
}

} // namespace atl
