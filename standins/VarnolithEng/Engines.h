#pragma once
// The three engine objects CreateInterface hands out. Each is a thin COM
// face over its own EngineCore; each logs every call it gets. The final
// Release stops the object's workers and lets its callback go, so an
// engine without Uninit (the examination engine) ends cleanly too.
#include "EngineCore.h"
#include "atl/ComObject.h"

#include <memory>

namespace eng {

class CMainEngine : public atl::ComObject<IVarnolithEngine> {
public:
    explicit CMainEngine(std::shared_ptr<EngineCore> core) : m_core(std::move(core)) {}
    ~CMainEngine() override;

    HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) override;
    HRESULT STDMETHODCALLTYPE Uninit() override;
    HRESULT STDMETHODCALLTYPE Execute(int command, INT64 p1, INT64 p2, int mode) override;
    HRESULT STDMETHODCALLTYPE ExecuteEx(INT64 p1, INT64 p2, int mode) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE StopScan() override;
    HRESULT STDMETHODCALLTYPE Reserved9() override;
    HRESULT STDMETHODCALLTYPE Reserved10() override;
    HRESULT STDMETHODCALLTYPE Reserved11() override;
    HRESULT STDMETHODCALLTYPE Reserved12() override;
    HRESULT STDMETHODCALLTYPE Reserved13() override;
    HRESULT STDMETHODCALLTYPE Reserved14() override;
    HRESULT STDMETHODCALLTYPE Reserved15() override;
    HRESULT STDMETHODCALLTYPE Reserved16() override;
    HRESULT STDMETHODCALLTYPE Reserved17() override;
    HRESULT STDMETHODCALLTYPE Reserved18() override;
    HRESULT STDMETHODCALLTYPE Control(int kind, INT64 p1, INT64 p2) override;

private:
    HRESULT Reserved(const wchar_t* slot);
    std::shared_ptr<EngineCore> m_core;
};

class CExamEngine : public atl::ComObject<IVarnolithExamEngine> {
public:
    explicit CExamEngine(std::shared_ptr<EngineCore> core) : m_core(std::move(core)) {}
    ~CExamEngine() override;

    HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) override;
    HRESULT STDMETHODCALLTYPE Reserved4() override;
    HRESULT STDMETHODCALLTYPE Examine(INT64 doneFlag, INT64 p2) override;
    HRESULT STDMETHODCALLTYPE StopExamine() override;

private:
    std::shared_ptr<EngineCore> m_core;
};

class CPluginEngine : public atl::ComObject<IVarnolithPluginEngine> {
public:
    explicit CPluginEngine(std::shared_ptr<EngineCore> core) : m_core(std::move(core)) {}
    ~CPluginEngine() override;

    HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) override;
    HRESULT STDMETHODCALLTYPE Uninit() override;
    HRESULT STDMETHODCALLTYPE Examine(INT64 doneFlag, INT64 p2) override;
    HRESULT STDMETHODCALLTYPE CleanList(INT64 keys, INT64 count) override;
    HRESULT STDMETHODCALLTYPE Stop() override;

private:
    std::shared_ptr<EngineCore> m_core;
};

} // namespace eng
