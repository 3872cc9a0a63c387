#pragma once
// One owner type per handle kind: the traits say what "empty" is and how the
// handle is given back.
#include <windows.h>
#include <utility>

namespace atl {

template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept : m_h(Traits::Empty()) {}
    explicit UniqueHandle(Type h) noexcept : m_h(h) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : m_h(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        if (this != &o)
            reset(o.release());
        return *this;
    }

    Type get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != Traits::Empty(); }

    void reset(Type h = Traits::Empty()) noexcept
    {
        if (m_h != Traits::Empty())
            Traits::Close(m_h);
        m_h = h;
    }
    Type release() noexcept { return std::exchange(m_h, Traits::Empty()); }

    // For APIs that fill a handle through a pointer.
    Type* put() noexcept
    {
        reset();
        return &m_h;
    }

private:
    Type m_h;
};

struct HandleTraits {
    using Type = HANDLE;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::CloseHandle(h); }
};
struct InvalidHandleTraits {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};
struct ModuleTraits {
    using Type = HMODULE;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};
struct RegKeyTraits {
    using Type = HKEY;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};
struct IconTraits {
    using Type = HICON;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::DestroyIcon(h); }
};
template <class T>
struct GdiTraits {
    using Type = T;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::DeleteObject(h); }
};
struct HookTraits {
    using Type = HHOOK;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::UnhookWindowsHookEx(h); }
};
struct WindowTraits {
    using Type = HWND;
    static Type Empty() { return nullptr; }
    static void Close(Type h) { ::DestroyWindow(h); }
};

using UniqueHandleNull = UniqueHandle<HandleTraits>;        // null is empty
using UniqueFile       = UniqueHandle<InvalidHandleTraits>; // INVALID_HANDLE_VALUE is empty
using UniqueFind       = UniqueHandle<FindHandleTraits>;
using UniqueModule     = UniqueHandle<ModuleTraits>;
using UniqueRegKey     = UniqueHandle<RegKeyTraits>;
using UniqueIcon       = UniqueHandle<IconTraits>;
using UniqueBitmap     = UniqueHandle<GdiTraits<HBITMAP>>;
using UniqueBrush      = UniqueHandle<GdiTraits<HBRUSH>>;
using UniqueFont       = UniqueHandle<GdiTraits<HFONT>>;
using UniqueWindow     = UniqueHandle<WindowTraits>;
using UniqueHook       = UniqueHandle<HookTraits>;

// A screen or window device context, released to its window.
class UniqueWindowDC {
public:
    explicit UniqueWindowDC(HWND hwnd) noexcept : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    ~UniqueWindowDC()
    {
        if (m_dc)
            ::ReleaseDC(m_hwnd, m_dc);
    }
    UniqueWindowDC(const UniqueWindowDC&) = delete;
    UniqueWindowDC& operator=(const UniqueWindowDC&) = delete;
    HDC get() const noexcept { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// A memory device context, deleted on scope exit.
class UniqueMemDC {
public:
    explicit UniqueMemDC(HDC compatible) noexcept : m_dc(::CreateCompatibleDC(compatible)) {}
    ~UniqueMemDC()
    {
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    UniqueMemDC(const UniqueMemDC&) = delete;
    UniqueMemDC& operator=(const UniqueMemDC&) = delete;
    HDC get() const noexcept { return m_dc; }

private:
    HDC m_dc;
};

// Selects a GDI object into a DC for one scope.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) noexcept : m_dc(dc), m_old(::SelectObject(dc, obj)) {}
    ~SelectObjectScope()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A mutex this thread owns (created owned or waited for), given back on
// scope exit. Declared after the handle's owner, it is given back first.
class HeldMutex {
public:
    explicit HeldMutex(HANDLE mutex) noexcept : m_mutex(mutex) {}
    ~HeldMutex() { ::ReleaseMutex(m_mutex); }
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;

private:
    HANDLE m_mutex;
};

// Keeps the thread's last error across a scope whose work may change it.
class PreserveLastError {
public:
    PreserveLastError() noexcept : m_error(::GetLastError()) {}
    ~PreserveLastError() { ::SetLastError(m_error); }
    PreserveLastError(const PreserveLastError&) = delete;
    PreserveLastError& operator=(const PreserveLastError&) = delete;

private:
    DWORD m_error;
};

} // namespace atl
