#include "exam/ExamSession.h"

#include "atl/CString.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"

#include <algorithm>
#include <cwchar>

namespace varnolith {

namespace {

const wchar_t kWindowSection[] = L"lastwnd";
const wchar_t kWindowKey[] = L"wnd";
const wchar_t kIgnoreSection[] = L"ignoresoft";
const wchar_t kIgnoreKey[] = L"id";

// The handle as the file holds it: its value as a signed decimal.
int WindowValue(HWND window)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(window));
}

} // namespace

HWND FindHostMainWindow()
{
    return ::FindWindowW(L"CorvaneMainClass", nullptr);
}

bool IsNewHostSession()
{
    const atl::CString path = GetCleanLogExamIniPath();
    const atl::CString stored = ReadIniString(path.c_str(), kWindowSection, kWindowKey);
    return _wtoi(stored.c_str()) != WindowValue(FindHostMainWindow());
}

void ResetExamSession()
{
    const atl::CString path = GetCleanLogExamIniPath();
    WriteIniString(path.c_str(), kWindowSection, kWindowKey, L"");
    WriteIniString(path.c_str(), kIgnoreSection, kIgnoreKey, L"");
}

void IgnoreExamItem(int id)
{
    const atl::CString path = GetCleanLogExamIniPath();
    const atl::CString window = atl::FormatString(L"%d", WindowValue(FindHostMainWindow()));
    WriteIniString(path.c_str(), kWindowSection, kWindowKey, window.c_str());
    atl::CString ids = ReadIniString(path.c_str(), kIgnoreSection, kIgnoreKey);
    ids.AppendFormat(L"%d;", id);
    WriteIniString(path.c_str(), kIgnoreSection, kIgnoreKey, ids.c_str());
}

void UnignoreExamItem(int id)
{
    std::vector<int> ids = ReadExamIgnoreIds();
    const auto kept = std::remove(ids.begin(), ids.end(), id);
    if (kept == ids.end())
        return;
    ids.erase(kept, ids.end());
    atl::CString text;
    for (int other : ids)
        text.AppendFormat(L"%d;", other);
    const atl::CString path = GetCleanLogExamIniPath();
    WriteIniString(path.c_str(), kIgnoreSection, kIgnoreKey, text.c_str());
}

std::vector<int> ReadExamIgnoreIds()
{
    std::vector<int> ids;
    if (IsNewHostSession())
        return ids;
    const atl::CString path = GetCleanLogExamIniPath();
    const atl::CString text = ReadIniString(path.c_str(), kIgnoreSection, kIgnoreKey);
    const wchar_t* p = text.c_str();
    while (*p) {
        const wchar_t* end = std::wcschr(p, L';');
        if (!end)
            end = p + std::wcslen(p);
        if (end != p)
            ids.push_back(static_cast<int>(std::wcstol(p, nullptr, 10)));
        p = *end ? end + 1 : end;
    }
    return ids;
}

} // namespace varnolith
