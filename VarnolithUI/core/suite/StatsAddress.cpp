#include "core/suite/StatsAddress.h"

#include "VarnolithSettings.h"
#include "core/util/UrlEncode.h"

namespace varnolith {

const wchar_t* const STATS_SOFT_ID = L"20131119";

namespace {

void AppendValue(atl::CString& address, const wchar_t* name, const wchar_t* value)
{
    address += name;
    address += PercentEncodeUtf8(value);
}

} // namespace

atl::CString BuildStatsAddress(const wchar_t* source, const wchar_t* status, const wchar_t* machineId,
                               const std::vector<atl::CString>* fromKeys)
{
    atl::CString address(L"https://");
    address += VARNOLITH_STATS_HOST;
    address += L"/safe/instcomp.htm";
    AppendValue(address, L"?soft=", STATS_SOFT_ID);
    AppendValue(address, L"&status=", status);
    AppendValue(address, L"&src=", source);
    AppendValue(address, L"&m=", machineId);
    if (fromKeys) {
        address += L"&from=";
        for (const atl::CString& key : *fromKeys) {
            address += PercentEncodeUtf8(key.c_str());
            address += L'|';
        }
    }
    return address;
}

} // namespace varnolith
