#pragma once
// The health check's own engine: a private copy of the engine library,
// loaded beside this library so that it never shares state with an engine
// the host process runs for the cleanup page or the pop-ups. No owner
// window: the examination and the clean are synchronous, and the owner
// reads the results here when they return.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "core/engine/SoftListCallback.h"

#include <vector>

namespace varnolith {

extern const wchar_t* const kExamEngineFileName; // "VarnolithEngExam.dll"

// Made with `new` into an owning ComPtr; the engine holds a reference of its
// own between Init and Uninit. The owner calls UnloadEngine before it lets
// go of its reference.
class CSoftEngProxyExam : public CSoftListCallback {
public:
    CSoftEngProxyExam() = default;

    // Copies the engine library over the private copy, loads the copy and
    // initialises its plug-in engine; TRUE while loaded. A refused copy
    // ends the process.
    BOOL LoadEngine();
    // Stops and lets go of the engine, then deletes the private copy.
    void UnloadEngine();
    // Null when not loaded.
    IVarnolithPluginEngine* Engine() const { return m_engine.Get(); }

    // Both lists, both stores and the health-check list emptied.
    void Reset();
    // The found entries of categories 0 to 3; those that are health-check
    // items are added to the health-check list. Once after each examination.
    void CollectFound(std::vector<SoftCatEntry>& entries);
    void CollectEntriesByKeys(const std::vector<atl::CString>& keys, std::vector<SoftCatEntry>& entries)
    {
        m_lists.GetItemsByKeys(keys, entries);
    }

    int GetBundledCount();
    int GetRogueCount();
    int GetPluginSoftCount();
    int GetRarelyUsedCount();
    BOOL HasExamItems();
    int GetExamItemCount();
    // TRUE and the item for 0 <= index < count; otherwise item is untouched.
    BOOL GetExamItem(atl::ComPtr<IVarnolithSoftItem>& item, int index);
    // Copies of the health-check entries, in order.
    std::vector<SoftCatEntry> GetExamItems();

protected:
    ~CSoftEngProxyExam() override;

private:
    void OnScanBegin() override;
    void ClearExamItems();

    BOOL m_loaded = FALSE;
    atl::UniqueModule m_module;
    atl::ComPtr<IVarnolithPluginEngine> m_engine;
    atl::CritSec m_cs; // over the health-check list
    std::vector<SoftCatEntry> m_examItems;
    atl::CString m_copyPath;
};

} // namespace varnolith
