#pragma once
// The process-wide state of the stand-in, shared by every engine object:
// loaded skins, the resource registry, live windows and nodes, connection
// cookies, the call log, injected failures and the counters tests read.
#include "PaviloTest.h"
#include "Xml.h"

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace PaviloUI { struct Isite_resource; }

namespace pv {

class Node;
class Picture;
class WindowObject;

// Ends the process with a readable line: a call reached an operation
// position the stand-in does not implement (an index drift in a caller).
[[noreturn]] void Trap(const char* iface, int slot);

class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

struct Store {
    // Call log, one line per call, in order.
    std::vector<std::wstring> log;
    // Injected failures: the countdown-th next call of op fails with hr.
    struct Injection {
        std::wstring op;
        HRESULT hr;
        int countdown;
    };
    std::vector<Injection> injections;
    // Loaded skins by kind and name: the theme element that described them.
    std::map<std::pair<int, std::wstring>, std::shared_ptr<XmlNode>> skins;
    // Resource tables by window handle (0: the shared table), one reference each.
    std::map<HWND, PaviloUI::Isite_resource*> registry;
    std::map<HWND, WindowObject*> windows;
    // Picture files read so far by path (null: the file cannot be read).
    std::map<std::wstring, std::shared_ptr<Picture>> pictures;
    std::set<Node*> nodes;
    std::unordered_map<const void*, Node*> facets; // interface pointer -> node
    DWORD nextCookie = 0x1000;
    LONG liveObjects = 0;
    LONG connections = 0;
    LONG crossThreadCalls = 0;
    DWORD uiThread = 0;
    PvReadyHook readyHook = nullptr;
    void* readyContext = nullptr;
};

// The one store; every access holds a Lock.
Store& TheStore();

void Log(const wchar_t* fmt, ...);
// True when an injected failure for op is due now (hr receives its code).
bool Injected(const wchar_t* op, HRESULT* hr);
// Records the UI thread once; counts and logs calls from any other thread.
void NoteThread(const char* op);

UINT ReadyMessage();
UINT ClickMessage();

std::wstring HexText(DWORD v);
std::wstring ToWide(const char* s);

// Live-object counting for every COM object but nodes.
void ObjectBorn();
void ObjectDied();

} // namespace pv
