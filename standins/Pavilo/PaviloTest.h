#pragma once
// The test interface of the Pavilo.dll stand-in: extra exports used only by
// tests and the test host, never by the library. Link the Pavilo target (or
// resolve the names with GetProcAddress). All functions are __cdecl C
// exports; texts are wide strings; buffers take cch characters including
// the terminating zero and are always terminated.
//
// Node handles (PvNode) are borrowed: valid while the element lives (while
// its tree or the library holds it). Every function checks a handle against
// the live elements first, so a stale handle fails instead of crashing.
// See standins/Pavilo/README.md for the formats of paths, properties, the
// dump and the log.
#include <windows.h>

#ifdef PAVILO_STANDIN_BUILD
#define PVTEST_API extern "C"
#else
#define PVTEST_API extern "C" __declspec(dllimport)
#endif

typedef struct PvNodeTag* PvNode;

// Called on the window's own thread when its loop dispatches the message the
// loader posted after building a window on it (for a dialog: after
// WM_INITDIALOG returned). Each window, nested modal dialogs included, gets
// its own call; xmlPath tells which window XML it is.
typedef void(__stdcall* PvReadyHook)(HWND hwnd, const wchar_t* xmlPath, void* context);

// Results of PvTest_Click.
enum {
    PV_CLICK_BAD_NODE = -1, // not a live element
    PV_CLICK_REFUSED = 0,   // hidden (itself or an ancestor) or disabled
    PV_CLICK_DELIVERED = 1, // fired to the nearest connected element
    PV_CLICK_NO_SINK = 2,   // nothing on the way to the root is connected
};

struct PvStats {
    LONG liveNodes;        // elements alive (trees, clones, class-info objects)
    LONG liveObjects;      // other objects: engines, loaders, windows, tables, skins, images, ...
    LONG connections;      // sink connections over all elements
    LONG registeredHwnds;  // entries of the resource registry
    LONG crossThreadCalls; // calls made on another thread than the UI thread
    LONG windows;          // windows with a tree attached
};

// Ready hook: null removes it.
PVTEST_API void PvTest_SetReadyHook(PvReadyHook hook, void* context);

// The root element of the tree built on hwnd, or null.
PVTEST_API PvNode PvTest_TreeOf(HWND hwnd);
// Walks from node along path segments separated by '/':
//   "1143" direct child with that id   "**1141" first descendant with that id
//   "#2" child (list item) by index    "@header" the list's header
//   "@col1" header column 1            "@parent" the parent
// Null when a step fails.
PVTEST_API PvNode PvTest_Find(PvNode node, const wchar_t* path);
// The node behind an interface pointer the library holds (any of its
// element interfaces, or the outer object of an aggregated inner site).
PVTEST_API PvNode PvTest_NodeOf(IUnknown* element);
// The outer object that aggregates node (an inner site), borrowed: no
// reference is added. Null for any other node.
PVTEST_API IUnknown* PvTest_OuterOf(PvNode node);

// Reads one property as text; returns its length, or -1 for a bad node or
// an unknown property name (see README.md for the list).
PVTEST_API int PvTest_Get(PvNode node, const wchar_t* prop, wchar_t* buf, int cch);
// Whether sink (compared as COM identity) is connected to node.
PVTEST_API BOOL PvTest_HasSink(PvNode node, IUnknown* sink);

// A user's click, run on the window's own thread (sent there from any
// other thread). force skips the hidden and disabled checks.
PVTEST_API int PvTest_Click(PvNode node, BOOL force);
// The same, posted: the click runs when the window's loop dispatches it.
PVTEST_API BOOL PvTest_PostClick(PvNode node, BOOL force);
// The element a pointer at (x, y) of hwnd's client area is over, as the
// mouse finds it: the topmost shown, enabled element in paint order (a
// list's scroll bar is the list's); null when none or hwnd has no tree.
PVTEST_API PvNode PvTest_HitTest(HWND hwnd, int x, int y);
// Fires one event at node's own sinks (no click rules), on the calling
// thread; returns the number of sinks called, -1 for a bad node. result
// receives the last sink's answer.
PVTEST_API int PvTest_Fire(PvNode node, UINT message, WPARAM wParam, LPARAM lParam, LONG* result);

// Paints the tree of hwnd into dc as WM_PAINT does; FALSE without a tree.
PVTEST_API BOOL PvTest_Paint(HWND hwnd, HDC dc);
// A stable text dump of node's subtree; returns the full length.
PVTEST_API int PvTest_Dump(PvNode node, wchar_t* buf, int cch);

// The call log, one line per call, '\n'-separated; returns the full length.
PVTEST_API int PvTest_GetLog(wchar_t* buf, int cch);
PVTEST_API void PvTest_ClearLog();
// The countdown-th next call of op (0: the next one) fails with hr, once.
// Ops: "CreateSite" (any class) or "CreateSite:panel|imagebox|text|column",
// "CreateOnWindow", "CreateInSite", "Load", "GetSkinObject", "LoadXml",
// "LoadUi", "ClassObject:engine|loader|resource|inner",
// "CreateInstance:inner". Behaviour switch: "InnerTouchesOuter" makes the
// next inner site AddRef and Release its outer while it is being created.
PVTEST_API void PvTest_Inject(const wchar_t* op, HRESULT hr, int countdown);
PVTEST_API void PvTest_ClearInjections();
// Forgets every loaded skin (theme loads add them again).
PVTEST_API void PvTest_ClearSkins();

PVTEST_API void PvTest_Stats(PvStats* stats);
// Whether a resource table is registered for hwnd (0: the shared table);
// path receives the file it loaded.
PVTEST_API BOOL PvTest_RegisteredTable(HWND hwnd, wchar_t* path, int cch);

#ifndef PAVILO_STANDIN_BUILD
#include <string>
namespace pvtest {
// Convenience wrappers for C++ tests.
inline std::wstring Get(PvNode node, const wchar_t* prop)
{
    int n = PvTest_Get(node, prop, nullptr, 0);
    if (n < 0)
        return L"<bad>";
    std::wstring out(static_cast<size_t>(n) + 1, L'\0');
    PvTest_Get(node, prop, &out[0], n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}
inline std::wstring Dump(PvNode node)
{
    int n = PvTest_Dump(node, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    PvTest_Dump(node, &out[0], n + 1);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return out;
}
inline std::wstring GetLog()
{
    int n = PvTest_GetLog(nullptr, 0);
    std::wstring out(static_cast<size_t>(n) + 1, L'\0');
    PvTest_GetLog(&out[0], n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}
inline PvStats Stats()
{
    PvStats s = {};
    PvTest_Stats(&s);
    return s;
}
} // namespace pvtest
#endif
