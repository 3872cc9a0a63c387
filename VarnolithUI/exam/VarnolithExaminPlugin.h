#pragma once
// The library's plug-in of the suite's health check: one check item for
// rogue, bundle-installed, plug-in and rarely used software, one sub-record
// per program found, and the fixes the host asks for. The host drives it
// on one thread; Examine and Fix block while the engine works.
#include "TarnisConf.h"
#include "TarnisExamin.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "exam/ExaminItem.h"
#include "exam/SoftEngProxyExam.h"

#include <memory>
#include <vector>

namespace varnolith {

class CVarnolithExaminPlugin final : public ITarnisExaminPlugin {
public:
    CVarnolithExaminPlugin();
    CVarnolithExaminPlugin(const CVarnolithExaminPlugin&) = delete;
    CVarnolithExaminPlugin& operator=(const CVarnolithExaminPlugin&) = delete;

    int VN_METHOD GetId() override { return EXAM_PLUGIN_ID; }
    void VN_METHOD Release() override;
    HRESULT VN_METHOD Init(const wchar_t* configPath) override;
    void VN_METHOD SetHostValue(int value) override { m_hostValue = value; }
    int VN_METHOD Cancel() override;
    int VN_METHOD GetItemCount() override;
    int VN_METHOD Reserved1(int, int) override { return 0; }
    int VN_METHOD GetSubItemCount(const ExaminItemInfo* item) override;
    int VN_METHOD GetSubItem(const ExaminItemInfo* item, int index, ExaminItemInfo* out) override;
    HRESULT VN_METHOD Examine(int index, int reserved, ExaminItemInfo* out) override;
    int VN_METHOD OpenTool(int, int, int) override;
    int VN_METHOD Fix(BOOL selected, const ExaminItemInfo* item, int reserved, int action) override;
    int VN_METHOD Reserved2() override { return 1; }
    void VN_DESTRUCTOR Destroy(unsigned int) override { delete this; }

private:
    // Empties the item list and unloads the engine: whichever slot the host
    // frees the plug-in through.
    ~CVarnolithExaminPlugin();

    void ReadConfig(ITarnisConfReader* reader);
    ExaminItem* FindItem(int id);
    ExaminItem* ItemAt(int index);
    // The health-check findings not ignored in this host run.
    std::vector<SoftCatEntry> PendingExamItems();
    BOOL HasWorkLeft();
    // Whether the last examination found the program, ignored or not.
    bool IsCurrentFinding(int id);
    void AddSubItems(ExaminItem& item, const std::vector<SoftCatEntry>& pending);
    void QueueItem(const atl::CString& id);
    void DropQueuedItem(const atl::CString& id);
    // TRUE when every pending finding is queued (and something is).
    bool IsQueueComplete();
    void CleanQueuedItems();

    int m_hostValue = 0;
    std::vector<std::unique_ptr<ExaminItem>> m_items;
    atl::CString m_descDanngerLM;
    atl::CString m_descDanngerKB;
    atl::CString m_descDanngerCQ;
    atl::CString m_name;
    atl::CString m_type;
    atl::CString m_descDanngerKS;
    atl::CString m_descDanngerKS1;
    atl::CString m_actionDanngerKS;
    atl::CString m_actionDanngerKS1;
    atl::CritSec m_cs; // over the item list
    atl::ComPtr<CSoftEngProxyExam> m_proxy;
    std::vector<atl::CString> m_queue;
};

} // namespace varnolith
