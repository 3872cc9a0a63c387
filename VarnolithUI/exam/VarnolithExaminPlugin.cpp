#include "exam/VarnolithExaminPlugin.h"

#include "atl/NoThrow.h"
#include "core/engine/EngineValue.h"
#include "core/items/ItemFollowUp.h"
#include "core/suite/TarnisConfBinding.h"
#include "core/suite/UsageStats.h"
#include "core/trust/HostCleanup.h"
#include "core/util/SuitePaths.h"
#include "exam/ExamSession.h"
#include "exam/FixedSoftMark.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace varnolith {

namespace {

const wchar_t kConfigSection[] = L"ScanSoftItem";
const int kConfigTextChars = 1023;

atl::CString ReadConfigText(ITarnisConfReader* reader, const wchar_t* key)
{
    wchar_t buffer[kConfigTextChars + 1] = {};
    reader->GetString(kConfigSection, key, L"", buffer, kConfigTextChars);
    buffer[kConfigTextChars] = L'\0';
    return atl::CString(buffer);
}

// A program's record id: its key read as a decimal number.
int KeyId(IVarnolithSoftItem* item)
{
    const wchar_t* key = item ? item->GetKey() : nullptr;
    return key ? _wtoi(key) : 0;
}

atl::CString IdText(int id)
{
    return atl::FormatString(L"%d", id);
}

} // namespace

CVarnolithExaminPlugin::CVarnolithExaminPlugin() : m_proxy(new CSoftEngProxyExam) {}

CVarnolithExaminPlugin::~CVarnolithExaminPlugin()
{
    atl::NoThrow([&] {
        {
            atl::CritSecLock lock(m_cs);
            m_items.clear();
        }
        m_proxy->UnloadEngine();
    });
}

void CVarnolithExaminPlugin::Release()
{
    delete this;
}

HRESULT CVarnolithExaminPlugin::Init(const wchar_t* configPath)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        // Before any library is bound: a host that names no file gets nothing loaded.
        if (!configPath || !*configPath || !FileExists(configPath))
            return E_INVALIDARG;
        const PFN_TarnisCreateObject createObject = BindTarnisConf();
        if (!createObject)
            return E_FAIL;
        atl::ComPtr<ITarnisConfReader> reader;
        if (FAILED(createObject(IID_ITarnisConfReader, reader.PutVoid())) || !reader)
            return E_FAIL;
        if (FAILED(reader->Open(configPath)))
            return E_FAIL;
        ReadConfig(reader.Get());
        if (GetItemCount() == 0)
            return E_FAIL;
        m_proxy->LoadEngine(); // without an engine every examination fails
        return S_OK;
    });
}

void CVarnolithExaminPlugin::ReadConfig(ITarnisConfReader* reader)
{
    {
        atl::CritSecLock lock(m_cs);
        m_items.clear();
    }
    ExaminItemInfo info = MakeExaminRecord(EXAM_ITEM_ID);
    const atl::CString name = ReadConfigText(reader, L"Name");
    if (!name.IsEmpty())
        m_name = name;
    SetExaminText(info.Name, name.c_str(), EXAM_TEXT_CHARS);
    SetExaminText(info.DescSafe, ReadConfigText(reader, L"DescSafe").c_str(), EXAM_TEXT_CHARS);
    SetExaminText(info.DetailSafe, ReadConfigText(reader, L"DetailSafe").c_str(), EXAM_TEXT_CHARS);
    const atl::CString type = ReadConfigText(reader, L"Type");
    if (!type.IsEmpty())
        m_type = type;
    SetExaminText(info.Type, type.c_str(), EXAM_TEXT_CHARS);
    SetExaminText(info.ActionSafe, ReadConfigText(reader, L"ActionSafe").c_str(), EXAM_ACTION_CHARS);
    m_descDanngerLM = ReadConfigText(reader, L"DescDannger_LM");
    m_descDanngerKB = ReadConfigText(reader, L"DescDannger_KB");
    m_descDanngerCQ = ReadConfigText(reader, L"DescDannger_CQ");
    m_descDanngerKS = ReadConfigText(reader, L"DescDannger_KS");
    m_descDanngerKS1 = ReadConfigText(reader, L"DescDannger_KS1");
    m_actionDanngerKS = ReadConfigText(reader, L"ActionDannger_KS");
    m_actionDanngerKS1 = ReadConfigText(reader, L"ActionDannger_KS1");
    info.SafeLevel = reader->GetInt(kConfigSection, L"SafeLevel", 0);
    info.Score = reader->GetInt(kConfigSection, L"Score", 0);
    info.Progress = reader->GetInt(kConfigSection, L"Progress", 0);
    auto item = std::make_unique<ExaminItem>(info);
    atl::CritSecLock lock(m_cs);
    m_items.push_back(std::move(item));
}

int CVarnolithExaminPlugin::Cancel()
{
    if (IVarnolithPluginEngine* engine = m_proxy->Engine())
        engine->Stop();
    return 0;
}

int CVarnolithExaminPlugin::GetItemCount()
{
    atl::CritSecLock lock(m_cs);
    return static_cast<int>(m_items.size());
}

ExaminItem* CVarnolithExaminPlugin::FindItem(int id)
{
    atl::CritSecLock lock(m_cs);
    for (const auto& item : m_items) {
        if (item->Info().id == id)
            return item.get();
    }
    return nullptr;
}

ExaminItem* CVarnolithExaminPlugin::ItemAt(int index)
{
    atl::CritSecLock lock(m_cs);
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int CVarnolithExaminPlugin::GetSubItemCount(const ExaminItemInfo* record)
{
    ExaminItem* item = record ? FindItem(record->id) : nullptr;
    return item ? item->GetSubItemCount() : 0;
}

int CVarnolithExaminPlugin::GetSubItem(const ExaminItemInfo* record, int index, ExaminItemInfo* out)
{
    if (ExaminItem* item = record ? FindItem(record->id) : nullptr)
        item->CopySubItem(index, out);
    return 0;
}

std::vector<SoftCatEntry> CVarnolithExaminPlugin::PendingExamItems()
{
    std::vector<SoftCatEntry> pending = m_proxy->GetExamItems();
    const std::vector<int> ignored = ReadExamIgnoreIds();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const SoftCatEntry& entry) {
                                     return std::find(ignored.begin(), ignored.end(), KeyId(entry.item.Get())) !=
                                            ignored.end();
                                 }),
                  pending.end());
    return pending;
}

BOOL CVarnolithExaminPlugin::HasWorkLeft()
{
    return PendingExamItems().empty() ? FALSE : TRUE;
}

bool CVarnolithExaminPlugin::IsCurrentFinding(int id)
{
    const std::vector<SoftCatEntry> found = m_proxy->GetExamItems();
    return std::any_of(found.begin(), found.end(),
                       [&](const SoftCatEntry& entry) { return KeyId(entry.item.Get()) == id; });
}

void CVarnolithExaminPlugin::AddSubItems(ExaminItem& item, const std::vector<SoftCatEntry>& pending)
{
    std::vector<ExaminItemInfo> records;
    records.reserve(pending.size());
    for (const SoftCatEntry& entry : pending) {
        ExaminItemInfo sub = MakeExaminRecord(KeyId(entry.item.Get()));
        const wchar_t* name = entry.item->GetName();
        SetExaminText(sub.Name, name, EXAM_TEXT_CHARS);
        SetExaminText(sub.DescSafe, name, EXAM_TEXT_CHARS);
        SetExaminText(sub.Type, m_type.c_str(), EXAM_TEXT_CHARS);
        SetExaminText(sub.ActionSafe, m_actionDanngerKS1.c_str(), EXAM_ACTION_CHARS);
        sub.isSubItem = 1;
        sub.Score = 0;
        sub.Progress = 1;
        sub.status = 1;
        sub.SafeLevel = 1;
        sub.actions = EXAM_ACTION_IGNORE;
        sub.field2740 = 0;
        records.push_back(sub);
    }
    item.ReplaceSubItems(std::move(records));
}

HRESULT CVarnolithExaminPlugin::Examine(int index, int, ExaminItemInfo* out)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        ExaminItem* item = ItemAt(index);
        if (!item)
            return E_FAIL;
        if (IsNewHostSession())
            ResetExamSession();
        IVarnolithPluginEngine* engine = m_proxy->Engine();
        if (!engine)
            return E_FAIL;
        // The examination is synchronous: the flag is set when it returns.
        int done = 0;
        engine->Examine(AsEngineValue(&done), 0);
        if (done == 0)
            return E_FAIL;
        std::vector<SoftCatEntry> found;
        m_proxy->CollectFound(found);

        ExaminItemInfo& info = item->Info();
        const std::vector<SoftCatEntry> pending = PendingExamItems();
        if (!pending.empty()) {
            info.state16 = 0;
            info.isSubItem = 0;
            info.status = EXAM_WORK_LEFT;
            if (!m_descDanngerKS.IsEmpty())
                SetExaminText(info.DescSafe, m_descDanngerKS.c_str(), EXAM_TEXT_CHARS);
            if (!m_actionDanngerKS.IsEmpty())
                SetExaminText(info.ActionSafe, m_actionDanngerKS.c_str(), EXAM_ACTION_CHARS);
            if (out)
                std::memcpy(out, &info, sizeof(info));
            AddSubItems(*item, pending);
            return S_OK;
        }
        // Nothing to fix: no finding stays listed from an earlier examination.
        item->ReplaceSubItems({});
        const atl::CString* desc = nullptr;
        if (m_proxy->GetRogueCount() > 0 || m_proxy->GetPluginSoftCount() > 0)
            desc = &m_descDanngerLM;
        else if (m_proxy->GetBundledCount() > 0)
            desc = &m_descDanngerKB;
        else if (m_proxy->GetRarelyUsedCount() > 0)
            desc = &m_descDanngerCQ;
        if (desc) {
            SetExaminText(info.DescSafe, desc->c_str(), EXAM_TEXT_CHARS);
            if (out)
                std::memcpy(out, &info, sizeof(info));
        }
        return S_OK;
    });
}

int CVarnolithExaminPlugin::OpenTool(int, int, int)
{
    atl::NoThrow([] { LaunchHostCleanup(); });
    return 0;
}

void CVarnolithExaminPlugin::QueueItem(const atl::CString& id)
{
    if (std::find(m_queue.begin(), m_queue.end(), id) == m_queue.end())
        m_queue.push_back(id);
}

void CVarnolithExaminPlugin::DropQueuedItem(const atl::CString& id)
{
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), id), m_queue.end());
}

bool CVarnolithExaminPlugin::IsQueueComplete()
{
    if (m_queue.empty())
        return false;
    for (const SoftCatEntry& entry : PendingExamItems()) {
        if (std::find(m_queue.begin(), m_queue.end(), IdText(KeyId(entry.item.Get()))) == m_queue.end())
            return false;
    }
    return true;
}

int CVarnolithExaminPlugin::Fix(BOOL selected, const ExaminItemInfo* record, int, int action)
{
    int result = 0;
    atl::NoThrow([&] {
        // The user's last word on a finding holds: a fix after an ignore
        // takes the ignore back, so the finding counts as work again.
        if (selected && record && action != EXAM_ACTION_IGNORE && IsCurrentFinding(record->id))
            UnignoreExamItem(record->id);
        if (!HasWorkLeft()) {
            LaunchHostCleanup();
            return;
        }
        if (!selected || !record) {
            result = 1;
            return;
        }
        if (action == EXAM_ACTION_IGNORE) {
            IgnoreExamItem(record->id);
            DropQueuedItem(IdText(record->id));
        } else if (IsCurrentFinding(record->id)) {
            QueueItem(IdText(record->id));
        } else {
            result = 1; // the check item itself, or a program no longer found: nothing to clean
            return;
        }
        // The last finding decided, whichever way, starts the clean of the queued ones.
        if (IsQueueComplete())
            CleanQueuedItems();
    });
    return result;
}

void CVarnolithExaminPlugin::CleanQueuedItems()
{
    if (m_queue.empty())
        return;
    std::vector<atl::CString> queued;
    queued.swap(m_queue);
    std::vector<const wchar_t*> keys;
    keys.reserve(queued.size());
    for (const atl::CString& id : queued)
        keys.push_back(id.c_str());
    if (IVarnolithPluginEngine* engine = m_proxy->Engine())
        engine->CleanList(AsEngineValue(keys.data()), static_cast<INT64>(keys.size()));
    std::vector<SoftCatEntry> cleaned;
    m_proxy->CollectEntriesByKeys(queued, cleaned);
    RunItemFollowUp(cleaned);
    std::vector<atl::CString> marked;
    for (const atl::CString& id : queued) {
        if (id.IsEmpty())
            continue;
        MarkFixedInRegistry(id.c_str());
        marked.push_back(id);
    }
    ReportStats(nullptr, GetProcessStatsCache(), STATS_EXAM_FIX, &marked, 0);
}

} // namespace varnolith
