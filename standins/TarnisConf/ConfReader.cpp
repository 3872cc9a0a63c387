#include "ConfReader.h"

#include "StandinSupport.h"
#include "StandinText.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <new>

namespace tconf {

namespace {

const wchar_t* Text(const wchar_t* s)
{
    return s ? s : L"(null)";
}

// An optional sign and decimal digits, nothing else, within int's range.
bool ParseDecimal(const std::wstring& s, int& out)
{
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == L'-';
    if (!s.empty() && (s[0] == L'-' || s[0] == L'+'))
        ++i;
    if (i == s.size())
        return false;
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9')
            return false;
        value = value * 10 + (s[i] - L'0');
        // Tested after each digit, so value cannot overflow however long the text is. One more
        // than INT_MAX passes here because "-2147483648" needs it; without the minus sign the
        // check after the loop turns it down.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return false;
    // Written on success alone.
    out = static_cast<int>(value);
    return true;
}

// A result the stand-in config sets for one call, when it sets one.
bool ForcedResult(const wchar_t* key, HRESULT& hr)
{
    // Asking first tells a setting of 0, which forces S_OK, from no setting at all.
    if (!standin::HasSetting(kSettings, key))
        return false;
    hr = static_cast<HRESULT>(standin::SettingInt(kSettings, key, 0));
    return true;
}

} // namespace

HRESULT ConfReader::Open(const wchar_t* path)
{
    std::wstring problem;
    // This is the answer when Load throws, as the assignment below then does not happen. The catch
    // keeps the exception from crossing the COM interface and drops a half-filled file.
    HRESULT hr = E_OUTOFMEMORY;
    try {
        hr = Load(path, problem);
    } catch (...) {
        m_file.Clear();
    }
    const std::wstring name = path ? standin::FileNameOf(path) : std::wstring(L"(null)");
    if (problem.empty())
        standin::Log(L"TarnisConf Open %ls -> 0x%08lX", name.c_str(), hr);
    else
        standin::Log(L"TarnisConf Open %ls -> 0x%08lX (%ls)", name.c_str(), hr, problem.c_str());
    return hr;
}

// A failed Open leaves nothing of an earlier file behind.
HRESULT ConfReader::Load(const wchar_t* path, std::wstring& problem)
{
    m_file.Clear();
    HRESULT forced = S_OK;
    const bool isForced = ForcedResult(L"Open", forced);
    if (isForced && FAILED(forced)) {
        problem = L"set by the stand-in config";
        return forced;
    }
    // A forced success still reads the file, so lookups work, but it hides the real outcome: with
    // a missing file the caller sees the forced code and finds no values.
    const HRESULT hr = Read(path, problem);
    return isForced ? forced : hr;
}

HRESULT ConfReader::Read(const wchar_t* path, std::wstring& problem)
{
    if (!path) {
        problem = L"no path";
        return E_INVALIDARG;
    }
    std::wstring text;
    const DWORD error = standin::ReadUtf8File(path, text);
    if (error != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(error);
    return m_file.Parse(text, problem) ? S_OK : E_FAIL;
}

HRESULT ConfReader::Reserved4()
{
    standin::Log(L"TarnisConf Reserved4 -> 0x%08lX", E_NOTIMPL);
    return E_NOTIMPL;
}

HRESULT ConfReader::Reserved5()
{
    standin::Log(L"TarnisConf Reserved5 -> 0x%08lX", E_NOTIMPL);
    return E_NOTIMPL;
}

HRESULT ConfReader::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def, wchar_t* buffer,
                              int length)
{
    HRESULT hr = E_INVALIDARG;
    if (buffer && length > 0) {
        const std::wstring* value = m_file.Find(section, key);
        // A null section or key counts as not found and leads to the default too.
        const wchar_t* text = value ? value->c_str() : (def ? def : L"");
        // Cuts the text to leave room for the terminator: with length 4, "hello" becomes "hel".
        // The result code does not tell that the text was cut.
        const size_t n = std::min(std::wcslen(text), static_cast<size_t>(length - 1));
        // def may be the caller's own buffer.
        std::wmemmove(buffer, text, n);
        buffer[n] = L'\0';
        // S_FALSE marks the default, so a caller can tell it from a value in the file.
        hr = value ? S_OK : S_FALSE;
    }
    standin::Log(L"TarnisConf GetString %ls %ls -> 0x%08lX", Text(section), Text(key), hr);
    return hr;
}

int ConfReader::GetInt(const wchar_t* section, const wchar_t* key, int def)
{
    int result = def;
    const std::wstring* value = m_file.Find(section, key);
    // Text that is no plain int, such as "12px" or "0x10", gives the default as well.
    if (!value || !ParseDecimal(*value, result))
        result = def;
    standin::Log(L"TarnisConf GetInt %ls %ls -> %d", Text(section), Text(key), result);
    return result;
}

HRESULT CreateReader(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    HRESULT forced = S_OK;
    const bool isForced = ForcedResult(L"Create", forced);
    if (isForced && FAILED(forced))
        return forced;
    // Comes after a forced failure but before a forced success, so a wrong interface id is refused
    // even when a success is set.
    if (!IsEqualIID(iid, IID_ITarnisConfReader))
        return E_NOINTERFACE;
    auto* reader = new (std::nothrow) ConfReader();
    if (!reader)
        return E_OUTOFMEMORY;
    const HRESULT hr = reader->QueryInterface(iid, out);
    return isForced ? forced : hr;
}

} // namespace tconf
