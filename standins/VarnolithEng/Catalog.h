#pragma once
// The catalogue: the engine's software list and its scripted behaviours,
// read from a UTF-8 text file (format in README.md) each time an engine
// object is created.
#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

// How the engine behaves, from the [engine] section.
struct EngineScript {
    std::set<std::wstring> createFail; // "main", "exam", "plugin"
    HRESULT createResult = E_FAIL;     // for those; a success gives a null interface
    HRESULT initResult = S_OK;
    int initError = 0;                 // 1..4: OnError after Init
    bool initErrorOnWorker = false;
    bool initErrorBeforeReturn = false; // the worker reports while Init waits for it
    std::wstring scanStatus;           // OnStatusText during a scan, when set
    DWORD eventDelayMs = 0;            // pause before every event
    DWORD cleanEndDelayMs = 0;         // pause before a clean's end only
    // A named event the runs wait for at the points of holdAt ("scan_item":
    // after a scan's first item; "clean_begin": after a clean's begin;
    // "clean_end": before a clean's end) until it is set; a stop ends the wait.
    std::wstring holdEvent;
    std::set<std::wstring> holdAt;
    HRESULT scanResult = S_OK;
    HRESULT cleanResult = S_OK;
    HRESULT markResult = S_OK;
    std::vector<std::wstring> defaultAccept; // keys that ENG_CTRL_SET_DEFAULT accepts
    HRESULT defaultRefuse = S_FALSE;         // the answer for any other key
    bool examSync = false;   // IVarnolithExamEngine::Examine on the calling thread
    int examDone = 1;        // written to the caller's flag when an examination ends
    int unknownKeyState = -1; // >= 0: a clean key not in the list gets a done event
    bool cleanReversed = false; // a clean finishes the keys last first
};

// One property value: a boolean or a text.
struct PropValue {
    bool isText = false;
    bool flag = false;
    std::wstring text;
};

// One program, from a [soft KEY] section.
struct SoftRecord {
    std::wstring key;
    std::wstring name;
    std::wstring iconPath;
    std::wstring location;
    INT64 size = 0;
    INT64 installTime = 0;
    INT64 lastUseTime = 0;
    int kind = 1;
    // What a clean does to it.
    int cleanState = 0;
    INT64 freedSize = -1; // -1: the size
    bool goneAfterFail = false;
    bool cleanSkip = false; // a clean passes over it without a word
    bool nullKey = false;   // GetKey answers null
    std::vector<int> followUps;
    std::map<int, PropValue> props;
    std::set<int> unsetProps; // left alone: the caller's preset stays
};

struct Catalog {
    std::wstring path; // empty for the built-in empty catalogue
    EngineScript script;
    std::vector<SoftRecord> softs;
};

// The catalogue this module reads: VARNOLITH_ENGEXAM_CATALOG (the exam copy
// only), then VARNOLITH_ENG_CATALOG, then VarnolithEng.catalog beside the
// module; none of them: an empty list.
std::wstring CatalogPath();

// Loads and checks the whole file; an unknown key or a bad value is an
// error with its line number in `error`.
bool LoadCatalog(const std::wstring& path, Catalog& out, std::wstring& error);

} // namespace eng
