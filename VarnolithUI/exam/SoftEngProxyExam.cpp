#include "exam/SoftEngProxyExam.h"

#include "core/engine/EngineLibrary.h"
#include "core/items/SoftItemProps.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"

#include <utility>

namespace varnolith {

const wchar_t* const kExamEngineFileName = L"VarnolithEngExam.dll";

CSoftEngProxyExam::~CSoftEngProxyExam()
{
    UnloadEngine();
}

BOOL CSoftEngProxyExam::LoadEngine()
{
    if (m_loaded)
        return TRUE;
    const atl::CString folder = GetLibraryFolder();
    if (folder.IsEmpty())
        return FALSE;
    m_copyPath = JoinPath(folder, kExamEngineFileName);
    const atl::CString original = JoinPath(folder, kEngineFileName);
    if (!FileExists(original.c_str()))
        return FALSE;
    // An older copy is replaced: the copy is always today's engine.
    if (!::CopyFileW(original.c_str(), m_copyPath.c_str(), FALSE))
        return FALSE;
    atl::UniqueModule module = LoadEngineLibrary(kExamEngineFileName);
    atl::ComPtr<IVarnolithPluginEngine> engine =
        CreateEngineObject<IVarnolithPluginEngine>(module.get(), IID_IVarnolithPluginEngine);
    if (engine && SUCCEEDED(engine->Init(this))) {
        m_engine = std::move(engine);
        m_module = std::move(module);
        m_loaded = TRUE;
    }
    return m_loaded;
}

void CSoftEngProxyExam::UnloadEngine()
{
    if (!m_loaded)
        return;
    Reset();
    m_engine->Stop();
    m_engine->Uninit();
    m_engine.Reset();
    m_module.reset();
    m_loaded = FALSE;
    // One that cannot go now is overwritten by the next load.
    if (FileExists(m_copyPath.c_str()))
        ::DeleteFileW(m_copyPath.c_str());
}

void CSoftEngProxyExam::ClearExamItems()
{
    std::vector<SoftCatEntry> gone;
    atl::CritSecLock lock(m_cs);
    gone.swap(m_examItems);
}

void CSoftEngProxyExam::Reset()
{
    m_lists.Clear();
    ClearExamItems();
}

void CSoftEngProxyExam::OnScanBegin()
{
    ClearExamItems();
    m_lists.BeginScan();
}

void CSoftEngProxyExam::CollectFound(std::vector<SoftCatEntry>& entries)
{
    m_lists.GetFoundItems(entries);
    // The property is the engine's: read it before taking the lock.
    std::vector<SoftCatEntry> exam;
    for (const SoftCatEntry& entry : entries) {
        if (entry.item && IsSoftExamItem(entry.item.Get()))
            exam.push_back(entry);
    }
    atl::CritSecLock lock(m_cs);
    m_examItems.insert(m_examItems.end(), exam.begin(), exam.end());
}

int CSoftEngProxyExam::GetBundledCount()
{
    return m_lists.GetCounts().bundled;
}

int CSoftEngProxyExam::GetRogueCount()
{
    return m_lists.GetCounts().rogue;
}

int CSoftEngProxyExam::GetPluginSoftCount()
{
    return m_lists.GetCounts().plugin;
}

int CSoftEngProxyExam::GetRarelyUsedCount()
{
    return m_lists.GetCounts().rarelyUsed;
}

BOOL CSoftEngProxyExam::HasExamItems()
{
    atl::CritSecLock lock(m_cs);
    return m_examItems.empty() ? FALSE : TRUE;
}

int CSoftEngProxyExam::GetExamItemCount()
{
    atl::CritSecLock lock(m_cs);
    return static_cast<int>(m_examItems.size());
}

BOOL CSoftEngProxyExam::GetExamItem(atl::ComPtr<IVarnolithSoftItem>& item, int index)
{
    atl::CritSecLock lock(m_cs);
    if (index < 0 || index >= static_cast<int>(m_examItems.size()))
        return FALSE;
    item = m_examItems[static_cast<size_t>(index)].item;
    return TRUE;
}

std::vector<SoftCatEntry> CSoftEngProxyExam::GetExamItems()
{
    atl::CritSecLock lock(m_cs);
    return m_examItems;
}

} // namespace varnolith
