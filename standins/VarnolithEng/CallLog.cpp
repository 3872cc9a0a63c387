#include "CallLog.h"

#include "EngineModule.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"

#include <cwchar>

namespace eng {

namespace {

// One writer at a time within this module; separate modules append with
// one WriteFile each, which the append mode keeps whole.
atl::CritSec& LogLock()
{
    static atl::CritSec cs;
    return cs;
}

void AppendEscaped(std::wstring& line, const std::wstring& value)
{
    for (wchar_t c : value) {
        switch (c) {
        case L'\\': line += L"\\\\"; break;
        case L'\t': line += L"\\t"; break;
        case L'\r': line += L"\\r"; break;
        case L'\n': line += L"\\n"; break;
        default: line += c; break;
        }
    }
}

std::string ToUtf8(const std::wstring& s)
{
    if (s.empty())
        return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

} // namespace

std::wstring HexText(unsigned long value)
{
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08lX", value);
    return buf;
}

std::wstring TextOrNull(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring(L"(null)");
}

void LogCall(const std::wstring& object, const wchar_t* call, const LogArgs& args)
{
    const std::wstring path = EnvText(L"VARNOLITH_ENG_LOG");
    if (path.empty())
        return;
    std::wstring line = ModuleFileName();
    line += L'\t';
    line += std::to_wstring(::GetCurrentThreadId());
    line += L'\t';
    AppendEscaped(line, object);
    line += L'\t';
    line += call;
    for (const auto& arg : args) {
        line += L'\t';
        line += arg.first;
        line += L'=';
        AppendEscaped(line, arg.second);
    }
    line += L'\n';
    const std::string bytes = ToUtf8(line);

    atl::CritSecLock lock(LogLock());
    atl::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace eng
