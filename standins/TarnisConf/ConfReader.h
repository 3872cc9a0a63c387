#pragma once
// The reader object that CreateObject makes: one configuration file, read
// whole by Open and then looked up by GetString and GetInt.
#include "ConfFile.h"
#include "TarnisConf.h"
#include "atl/ComObject.h"

namespace tconf {

// The stand-in config section of this library.
inline constexpr wchar_t kSettings[] = L"TarnisConf";

class ConfReader final : public atl::ComObject<ITarnisConfReader> {
public:
    HRESULT STDMETHODCALLTYPE Open(const wchar_t* path) override;
    HRESULT STDMETHODCALLTYPE Reserved4() override;
    HRESULT STDMETHODCALLTYPE Reserved5() override;
    HRESULT STDMETHODCALLTYPE GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                        wchar_t* buffer, int length) override;
    int STDMETHODCALLTYPE GetInt(const wchar_t* section, const wchar_t* key, int def) override;

private:
    HRESULT Load(const wchar_t* path, std::wstring& problem);
    HRESULT Read(const wchar_t* path, std::wstring& problem);

    ConfFile m_file;
};

// What the CreateObject export answers (it logs the result).
HRESULT CreateReader(REFIID iid, void** out);

} // namespace tconf
