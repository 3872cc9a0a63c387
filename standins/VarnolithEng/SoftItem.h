#pragma once
// One program of the catalogue as the engine hands it out: a COM object with
// an interlocked count, owned by the engine that made it and by whoever
// holds a reference. Texts never change and stay valid while it lives; the
// clean outcome is written by the engine's threads under the item's lock.
#include "Catalog.h"
#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/CritSec.h"

namespace eng {

class CSoftItem : public atl::ComObject<IVarnolithSoftItem> {
public:
    explicit CSoftItem(const SoftRecord& record);

    // What the engine's clean does to it.
    struct Outcome {
        int cleanState;
        INT64 freedSize;
        bool gone;
    };
    Outcome Clean();
    bool IsGone();
    // A clean passes over it without a word, as over a key it cannot find.
    bool SkipsClean() const { return m_record.cleanSkip; }
    const std::wstring& Key() const { return m_record.key; }

    const wchar_t* STDMETHODCALLTYPE GetKey() override;
    const wchar_t* STDMETHODCALLTYPE GetName() override;
    INT64 STDMETHODCALLTYPE GetSize() override;
    INT64 STDMETHODCALLTYPE GetInstallTime() override;
    INT64 STDMETHODCALLTYPE GetLastUseTime() override;
    HRESULT STDMETHODCALLTYPE Reserved8() override;
    const wchar_t* STDMETHODCALLTYPE GetIconPath() override;
    const wchar_t* STDMETHODCALLTYPE GetLocation() override;
    HRESULT STDMETHODCALLTYPE Reserved11() override;
    HRESULT STDMETHODCALLTYPE Reserved12() override;
    HRESULT STDMETHODCALLTYPE Reserved13() override;
    int STDMETHODCALLTYPE GetKind() override;
    INT64 STDMETHODCALLTYPE GetFreedSize() override;
    int STDMETHODCALLTYPE GetCleanState() override;
    int STDMETHODCALLTYPE GetFollowUpCount() override;
    HRESULT STDMETHODCALLTYPE GetFollowUp(int index, int* value) override;
    HRESULT STDMETHODCALLTYPE RunFollowUp(INT64 value) override;
    HRESULT STDMETHODCALLTYPE EndFollowUp(INT64 value) override;
    HRESULT STDMETHODCALLTYPE Reserved21() override;
    HRESULT STDMETHODCALLTYPE Reserved22() override;
    HRESULT STDMETHODCALLTYPE GetProperty(int id, VARIANT* value) override;

private:
    HRESULT Reserved(const wchar_t* slot);
    std::wstring LogName() const;

    const SoftRecord m_record;
    atl::CritSec m_cs;
    int m_cleanState = 0;
    INT64 m_freedSize = 0;
    bool m_gone = false;
};

} // namespace eng
