/*
 * Plays a health check against the library from start to end and prints what came of it.
 * RunExamDemo gets the plug-in through its factory, sets up the log and the host window, and runs
 * RunPlugin under a watchdog. RunPlugin examines, ignores the first finding, fixes the rest, and
 * then shows the registry marks and the statistics lines as evidence. A second examination and an
 * empty fix request follow, and the log tells whether the suite was started. The result is 0 on
 * success, 2 without a plug-in, and 3 for a missing or refused configuration or a failed
 * examination.
 */
#include "ExamDemo.h"

#include "HostMainWindow.h"
#include "HostOutput.h"
#include "Watchdog.h"

#include "TarnisExamin.h"
#include "VarnolithExports.h"

#include <cstring>
#include <string>
#include <vector>

namespace host {

namespace {

const wchar_t kMarkKey[] = L"SOFTWARE\\Corvane\\wareboss\\fd";
const int kActionFix = 1; // any action but ignore queues a finding for cleaning
const DWORD kExamTimeoutMs = 120000;

// The process id in the name keeps runs at the same time from sharing a log.
std::wstring TempLogPath()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"VarnolithHost-exam-" + std::to_wstring(::GetCurrentProcessId()) + L".log";
}

// The statistics and suite stand-ins write what they were asked to a log;
// the demo reads it back to show what the library sent.
class StandinLog {
public:
    StandinLog()
    {
        wchar_t existing[MAX_PATH] = {};
        // A log the caller has already set up is used and left in place; m_own stays false, so the
        // destructor touches neither the variable nor the file.
        if (::GetEnvironmentVariableW(L"VARNOLITH_STANDIN_LOG", existing, MAX_PATH) && existing[0]) {
            m_path = existing;
            return;
        }
        m_path = TempLogPath();
        // The variable is set in this process's environment, which programs started from it
        // inherit by default.
        m_own = true;
        ::SetEnvironmentVariableW(L"VARNOLITH_STANDIN_LOG", m_path.c_str());
    }
    ~StandinLog()
    {
        if (m_own) {
            ::SetEnvironmentVariableW(L"VARNOLITH_STANDIN_LOG", nullptr);
            ::DeleteFileW(m_path.c_str());
        }
    }
    // A copy with m_own set would delete the log while the first object still uses it.
    StandinLog(const StandinLog&) = delete;
    StandinLog& operator=(const StandinLog&) = delete;

    // The lines that begin with prefix, as UTF-16.
    std::vector<std::wstring> Lines(const char* prefix) const
    {
        std::vector<std::wstring> lines;
        // Opened afresh on each call, so lines added since the last one are seen. Sharing write
        // access lets the log be read while a writer has it open. A log that does not exist yet
        // gives no lines.
        HANDLE file = ::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lines;
        std::string text;
        char buf[4096];
        DWORD n = 0;
        while (::ReadFile(file, buf, sizeof(buf), &n, nullptr) && n)
            text.append(buf, n);
        ::CloseHandle(file);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // The last line counts even without a line feed.
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.compare(0, std::strlen(prefix), prefix) == 0)
                lines.push_back(FromUtf8(line));
            start = end + 1;
        }
        return lines;
    }

private:
    static std::wstring FromUtf8(const std::string& s)
    {
        // The first call measures and the second converts. The length is passed in, so no
        // terminator is counted.
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
        std::wstring w(static_cast<size_t>(n), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
        return w;
    }

    std::wstring m_path;
    bool m_own = false;
};

std::wstring ReadMark(const std::wstring& id)
{
    wchar_t data[64] = {};
    // Holds back one character of the zeroed buffer, which leaves 63 for the value. A longer
    // value, one that is not a string and a missing one all read as "(none)".
    DWORD size = sizeof(data) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kMarkKey, id.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return L"(none)";
    return data;
}

// The name on the line already begun, then the description and the action.
void PrintRecord(const ExaminItemInfo& r)
{
    Print(L"%ls\n      description: %ls\n      action:      %ls\n", r.Name, r.DescSafe, r.ActionSafe);
}

std::vector<ExaminItemInfo> SubItems(ITarnisExaminPlugin* plugin, const ExaminItemInfo& item)
{
    std::vector<ExaminItemInfo> subs(static_cast<size_t>(plugin->GetSubItemCount(&item)));
    for (size_t i = 0; i < subs.size(); ++i)
        plugin->GetSubItem(&item, static_cast<int>(i), &subs[i]);
    return subs;
}

// The suite program starts in a process of its own: give it a moment.
std::vector<std::wstring> WaitForLines(const StandinLog& log, const char* prefix, size_t count)
{
    std::vector<std::wstring> lines;
    // Looks before it sleeps, so lines that are already there cost no wait. After 100 rounds of
    // 100 ms, about 10 seconds, it returns what it has, perhaps nothing.
    for (int i = 0; i < 100 && (lines = log.Lines(prefix)).size() < count; ++i)
        ::Sleep(100);
    return lines;
}

// Answers 0 or the exit code, so that callers can pass a failure straight on.
int Examine(ITarnisExaminPlugin* plugin, ExaminItemInfo& item)
{
    const HRESULT hr = plugin->Examine(0, 0, &item);
    if (FAILED(hr)) {
        Print(L"error: the examination failed (0x%08lX)\n", hr);
        return 3;
    }
    return 0;
}

int RunPlugin(ITarnisExaminPlugin* plugin, const std::wstring& config, const StandinLog& log)
{
    const HRESULT init = plugin->Init(config.c_str());
    if (FAILED(init)) {
        Print(L"error: the plug-in refused the configuration %ls (0x%08lX)\n", config.c_str(), init);
        return 3;
    }
    Print(L"health check with %ls ...\n", config.c_str());
    ExaminItemInfo item = {};
    if (int rc = Examine(plugin, item))
        return rc;
    Print(L"check item [%d] ", item.id);
    PrintRecord(item);
    // Copies taken before the fixes, so the names and ids can still be printed once the plug-in
    // has dealt with the findings.
    const std::vector<ExaminItemInfo> findings = SubItems(plugin, item);
    Print(L"findings: %u\n", static_cast<unsigned>(findings.size()));
    for (const ExaminItemInfo& f : findings) {
        Print(L"  [%d] ", f.id);
        PrintRecord(f);
    }
    if (findings.empty())
        return 0;

    // The user ignores the first finding and fixes the others.
    std::vector<std::wstring> fixed;
    for (size_t i = 0; i < findings.size(); ++i) {
        // Fix takes a pointer it may write through, so it gets a copy and findings keeps its
        // values.
        ExaminItemInfo record = findings[i];
        const bool ignore = i == 0;
        plugin->Fix(TRUE, &record, 0, ignore ? EXAM_ACTION_IGNORE : kActionFix);
        // The id as decimal text is the name of the registry value that ReadMark looks up.
        if (!ignore)
            fixed.push_back(std::to_wstring(record.id));
    }
    Print(L"ignored: %ls (%d)\n", findings[0].Name, findings[0].id);
    Print(L"cleaned:\n");
    for (size_t i = 1; i < findings.size(); ++i)
        Print(L"  %ls (%d)\n", findings[i].Name, findings[i].id);
    Print(L"registry marks under HKLM\\%ls:\n", kMarkKey);
    for (const std::wstring& id : fixed)
        Print(L"  %ls = %ls\n", id.c_str(), ReadMark(id).c_str());
    Print(L"statistics sent:\n");
    // The prefix is 21 characters long; substr(22) drops it together with the character that
    // follows.
    for (const std::wstring& line : log.Lines("Tallyrex ProcessStats"))
        Print(L"  %ls\n", line.substr(22).c_str());

    // Examined again in the same host run: the cleaned programs are gone and
    // the ignored one stays out, so a fix request opens the suite instead.
    if (int rc = Examine(plugin, item))
        return rc;
    Print(L"examined again: %d findings left (%ls)\n", plugin->GetSubItemCount(&item), item.DescSafe);
    // An all-zero record stands for a request that names no finding.
    ExaminItemInfo none = {};
    plugin->Fix(TRUE, &none, 0, kActionFix);
    const std::vector<std::wstring> started = WaitForLines(log, "Corvane started", 1);
    Print(L"nothing left to fix: %ls\n", started.empty() ? L"the suite was not started" : started[0].c_str());
    return 0;
}

} // namespace

int RunExamDemo(HMODULE library)
{
    const std::wstring suite = ExeFolder();
    const std::wstring config = suite + L"Config\\VarnolithExam.conf";
    if (::GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Print(L"error: cannot find the health check's configuration %ls\n", config.c_str());
        return 3;
    }
    auto create = reinterpret_cast<PFN_CreatePluginFactory>(
        reinterpret_cast<void*>(::GetProcAddress(library, "CreatePluginFactory")));
    ITarnisExaminPluginFactory* factory = create ? create() : nullptr;
    ITarnisExaminPlugin* plugin = nullptr;
    // Without the export, factory is null and CreatePlugin is not reached. A factory that made no
    // plug-in is still released below.
    if (!factory || FAILED(factory->CreatePlugin(0, &plugin)) || !plugin) {
        Print(L"error: the library handed out no health-check plug-in\n");
        if (factory)
            factory->Release();
        return 2;
    }
    // Outlives the host window and both Release calls, so a log of its own is deleted last.
    StandinLog log;
    HostMainWindow hostWindow; // this run of the suite
    int rc = 0;
    {
        // The block ends the watchdog before the releases, so the limit covers RunPlugin alone,
        // including its wait for the suite.
        Watchdog watchdog(L"the health check", kExamTimeoutMs);
        rc = RunPlugin(plugin, config, log);
    }
    plugin->Release();
    factory->Release();
    return rc;
}

} // namespace host
