#include "exam/FixedSoftMark.h"

#include "atl/UniqueHandle.h"


namespace varnolith {

const wchar_t* const kFixedSoftKey = L"SOFTWARE\\Corvane\\wareboss\\fd";

bool MarkFixedInRegistry(const wchar_t* id)
{
    if (!id || !*id)
        return false;
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFixedSoftKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                          nullptr) != ERROR_SUCCESS)
        return false;
    atl::UniqueRegKey key(raw);
    static const wchar_t kMark[] = L"1";
    return ::RegSetValueExW(key.get(), id, 0, REG_SZ, reinterpret_cast<const BYTE*>(kMark), sizeof(kMark)) ==
           ERROR_SUCCESS;
}

} // namespace varnolith
