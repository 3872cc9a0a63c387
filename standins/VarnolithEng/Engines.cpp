#include "Engines.h"

#include "CallLog.h"

namespace eng {

namespace {

std::wstring Num(INT64 v)
{
    return std::to_wstring(v);
}

std::wstring Hex(INT64 v)
{
    return HexText(static_cast<unsigned long>(v));
}

const wchar_t* TextArg(INT64 p)
{
    return reinterpret_cast<const wchar_t*>(static_cast<intptr_t>(p));
}

volatile LONG* FlagArg(INT64 p)
{
    return reinterpret_cast<volatile LONG*>(static_cast<intptr_t>(p));
}

HRESULT LoggedInit(EngineCore& core, IVarnolithEngCallback* callback)
{
    HRESULT hr = core.Init(callback);
    LogCall(core.Name(), L"Init", {{L"callback", callback ? L"set" : L"null"}, {L"result", HexText(hr)}});
    return hr;
}

HRESULT LoggedUninit(EngineCore& core)
{
    LogCall(core.Name(), L"Uninit");
    core.Uninit();
    return S_OK;
}

HRESULT LoggedStop(EngineCore& core, const wchar_t* call)
{
    LogCall(core.Name(), call);
    core.Stop(nullptr);
    return S_OK;
}

HRESULT LoggedExamine(EngineCore& core, INT64 doneFlag, INT64 p2, int mode)
{
    LogCall(core.Name(), L"Examine", {{L"flag", doneFlag ? L"set" : L"null"}, {L"p2", Num(p2)}, {L"mode", Num(mode)}});
    if (!doneFlag)
        return E_POINTER;
    return core.Scan(mode, FlagArg(doneFlag));
}

} // namespace

// ---- main engine -------------------------------------------------------------

CMainEngine::~CMainEngine()
{
    m_core->Uninit();
}

HRESULT CMainEngine::Init(IVarnolithEngCallback* callback)
{
    return LoggedInit(*m_core, callback);
}

HRESULT CMainEngine::Uninit()
{
    return LoggedUninit(*m_core);
}

HRESULT CMainEngine::Execute(int command, INT64 p1, INT64 p2, int mode)
{
    const EngineScript& s = m_core->Script();
    if (command == ENG_CMD_SCAN) {
        LogCall(m_core->Name(), L"Execute",
                {{L"cmd", Hex(command)}, {L"p1", Num(p1)}, {L"p2", Num(p2)}, {L"mode", Num(mode)}});
        if (FAILED(s.scanResult))
            return s.scanResult;
        return m_core->Scan(mode, nullptr);
    }
    std::vector<std::wstring> keys;
    std::wstring keyText;
    const bool keysOk = EngineCore::ReadKeys(p1, p2, keys, keyText);
    LogCall(m_core->Name(), L"Execute",
            {{L"cmd", Hex(command)}, {L"count", Num(p2)}, {L"keys", keyText}, {L"mode", Num(mode)}});
    if (command != ENG_CMD_CLEAN && command != ENG_CMD_MARK)
        return E_INVALIDARG;
    if (!keysOk)
        return E_POINTER;
    if (command == ENG_CMD_MARK)
        return s.markResult;
    if (FAILED(s.cleanResult))
        return s.cleanResult;
    return m_core->Clean(std::move(keys), mode);
}

HRESULT CMainEngine::ExecuteEx(INT64 p1, INT64 p2, int mode)
{
    LogCall(m_core->Name(), L"ExecuteEx", {{L"p1", Num(p1)}, {L"p2", Num(p2)}, {L"mode", Num(mode)}});
    return E_NOTIMPL;
}

HRESULT CMainEngine::Stop()
{
    return LoggedStop(*m_core, L"Stop");
}

HRESULT CMainEngine::StopScan()
{
    LogCall(m_core->Name(), L"StopScan");
    const RunKind scan = RunKind::Scan;
    m_core->Stop(&scan);
    return S_OK;
}

HRESULT CMainEngine::Control(int kind, INT64 p1, INT64 p2)
{
    HRESULT hr = S_OK;
    switch (kind) {
    case ENG_CTRL_SET_DEFAULT:
        hr = m_core->SetDefault(TextArg(p1));
        LogCall(m_core->Name(), L"Control",
                {{L"kind", Num(kind)}, {L"key", TextOrNull(TextArg(p1))}, {L"class", TextOrNull(TextArg(p2))},
                 {L"result", HexText(hr)}});
        return hr;
    case ENG_CTRL_STATS:
        LogCall(m_core->Name(), L"Control", {{L"kind", Num(kind)}, {L"text", TextOrNull(TextArg(p1))}, {L"p2", Num(p2)}});
        return S_OK;
    case ENG_CTRL_HOMEPAGE:
        LogCall(m_core->Name(), L"Control", {{L"kind", Num(kind)}, {L"flag", Num(p1)}, {L"url", TextOrNull(TextArg(p2))}});
        return S_OK;
    default:
        LogCall(m_core->Name(), L"Control", {{L"kind", Num(kind)}, {L"p1", Num(p1)}, {L"p2", Num(p2)}});
        return E_INVALIDARG;
    }
}

HRESULT CMainEngine::Reserved(const wchar_t* slot)
{
    LogCall(m_core->Name(), slot);
    return E_NOTIMPL;
}

HRESULT CMainEngine::Reserved9() { return Reserved(L"Reserved9"); }
HRESULT CMainEngine::Reserved10() { return Reserved(L"Reserved10"); }
HRESULT CMainEngine::Reserved11() { return Reserved(L"Reserved11"); }
HRESULT CMainEngine::Reserved12() { return Reserved(L"Reserved12"); }
HRESULT CMainEngine::Reserved13() { return Reserved(L"Reserved13"); }
HRESULT CMainEngine::Reserved14() { return Reserved(L"Reserved14"); }
HRESULT CMainEngine::Reserved15() { return Reserved(L"Reserved15"); }
HRESULT CMainEngine::Reserved16() { return Reserved(L"Reserved16"); }
HRESULT CMainEngine::Reserved17() { return Reserved(L"Reserved17"); }
HRESULT CMainEngine::Reserved18() { return Reserved(L"Reserved18"); }

// ---- examination engine ------------------------------------------------------

CExamEngine::~CExamEngine()
{
    LogCall(m_core->Name(), L"FinalRelease");
    m_core->Uninit();
}

HRESULT CExamEngine::Init(IVarnolithEngCallback* callback)
{
    return LoggedInit(*m_core, callback);
}

HRESULT CExamEngine::Reserved4()
{
    LogCall(m_core->Name(), L"Reserved4");
    return E_NOTIMPL;
}

HRESULT CExamEngine::Examine(INT64 doneFlag, INT64 p2)
{
    return LoggedExamine(*m_core, doneFlag, p2, m_core->Script().examSync ? ENG_MODE_SYNC : ENG_MODE_ASYNC);
}

HRESULT CExamEngine::StopExamine()
{
    return LoggedStop(*m_core, L"StopExamine");
}

// ---- plug-in engine ----------------------------------------------------------

CPluginEngine::~CPluginEngine()
{
    m_core->Uninit();
}

HRESULT CPluginEngine::Init(IVarnolithEngCallback* callback)
{
    return LoggedInit(*m_core, callback);
}

HRESULT CPluginEngine::Uninit()
{
    return LoggedUninit(*m_core);
}

HRESULT CPluginEngine::Examine(INT64 doneFlag, INT64 p2)
{
    return LoggedExamine(*m_core, doneFlag, p2, ENG_MODE_SYNC);
}

HRESULT CPluginEngine::CleanList(INT64 keys, INT64 count)
{
    std::vector<std::wstring> list;
    std::wstring keyText;
    const bool keysOk = EngineCore::ReadKeys(keys, count, list, keyText);
    LogCall(m_core->Name(), L"CleanList", {{L"count", Num(count)}, {L"keys", keyText}});
    if (!keysOk)
        return E_POINTER;
    const HRESULT scripted = m_core->Script().cleanResult;
    if (FAILED(scripted))
        return scripted;
    return m_core->Clean(std::move(list), ENG_MODE_SYNC);
}

HRESULT CPluginEngine::Stop()
{
    return LoggedStop(*m_core, L"Stop");
}

} // namespace eng
