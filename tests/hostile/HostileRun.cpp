#include "HostileRun.h"

#include "MessagePump.h"
#include "StandinEnv.h"
#include "SuiteTest.h"

#include <cstdio>
#include <sstream>

namespace vntest {

namespace {

QueueWatch* g_watch = nullptr;

const DWORD kHostileMs = 120000;

} // namespace

std::wstring HostileSenderPath()
{
    std::wstring suite = SuiteDir(); // with its trailing backslash
    suite.pop_back();
    return suite.substr(0, suite.find_last_of(L'\\') + 1) + L"hostile\\HostileSender.exe";
}

QueueWatch::QueueWatch(HWND timerWindow)
    : m_timerWindow(timerWindow), m_sentinelMessage(::RegisterWindowMessageW(L"VarnolithHostileSentinel"))
{
    g_watch = this;
    m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &QueueWatch::Hook, nullptr, ::GetCurrentThreadId());
}

QueueWatch::~QueueWatch()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    if (g_watch == this)
        g_watch = nullptr;
}

void QueueWatch::ArmFirstTicks(const std::set<UINT_PTR>& ids, std::function<void(UINT_PTR)> fn)
{
    m_armed = ids;
    m_onFirstTick = std::move(fn);
}

LRESULT CALLBACK QueueWatch::Hook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && wp == PM_REMOVE && g_watch)
        g_watch->Take(*reinterpret_cast<const MSG*>(lp));
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

void QueueWatch::Take(const MSG& msg)
{
    if (msg.message == m_sentinelMessage && m_sentinelMessage) {
        ++m_sentinels;
        m_posting = false;
        if (m_onSentinel)
            m_onSentinel();
        return;
    }
    if (msg.message != WM_TIMER || msg.hwnd != m_timerWindow || !msg.lParam)
        return;
    m_procedures.emplace(msg.wParam, msg.lParam);
    if (!m_posting && m_armed.erase(msg.wParam) && m_onFirstTick) {
        m_posting = true;
        m_onFirstTick(msg.wParam);
    }
}

HostileRun::HostileRun(std::wstring exe, std::wstring reportPath, QueueWatch& watch)
    : m_exe(std::move(exe)), m_reportPath(std::move(reportPath)), m_watch(watch)
{
}

bool HostileRun::Start(ChildProcess& process, HWND sentinel, const std::vector<std::wstring>& actions)
{
    const void* section = SharedSectionOf(::GetModuleHandleW(LibraryPath().c_str()));
    std::wstring args = L"--pid " + std::to_wstring(::GetCurrentProcessId()) + L" --library " +
                        QuoteArg(LibraryPath()) + L" --host-section " +
                        std::to_wstring(reinterpret_cast<UINT_PTR>(section)) + L" --sentinel " +
                        std::to_wstring(reinterpret_cast<UINT_PTR>(sentinel)) + L" --report " +
                        QuoteArg(m_reportPath);
    for (const std::wstring& action : actions)
        args += L" " + QuoteArg(action);
    // Its own exceptions are not the host's.
    return process.Start(m_exe, args, {{L"WINEDEBUG", L"-all"}});
}

bool HostileRun::Answering(HWND sentinel, const std::vector<std::wstring>& actions)
{
    const int before = m_watch.Sentinels();
    ChildProcess process;
    if (!Start(process, sentinel, actions))
        return false;
    const DWORD start = ::GetTickCount();
    HANDLE handle = process.Handle();
    while (::MsgWaitForMultipleObjects(1, &handle, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0) {
        DrainQueue();
        if (::GetTickCount() - start > kHostileMs)
            return false;
    }
    return PumpUntil([&] { return m_watch.Sentinels() > before; }, kHostileMs);
}

bool HostileRun::Held(HWND sentinel, const std::vector<std::wstring>& actions)
{
    ChildProcess process;
    DWORD code = 0;
    return Start(process, sentinel, actions) && process.Wait(kHostileMs, &code) && code == 0;
}

std::vector<std::string> HostileRun::Report() const
{
    std::vector<std::string> lines;
    std::istringstream text(ReadFileText(m_reportPath));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool HostileRun::Reported(const std::string& line) const
{
    for (const std::string& reported : Report())
        if (reported == line)
            return true;
    return false;
}

std::vector<std::wstring> TickActions(HWND hwnd, const std::map<UINT_PTR, LPARAM>& procedures, int count)
{
    std::vector<std::wstring> actions;
    for (const auto& [id, procedure] : procedures)
        actions.push_back(L"timer=" + std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd)) + L"," + std::to_wstring(id) +
                          L"," + std::to_wstring(static_cast<UINT_PTR>(procedure)) + L"," + std::to_wstring(count));
    return actions;
}

std::string HandleText(const void* handle)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(handle)));
    return text;
}

const void* SharedSectionOf(HMODULE library)
{
    if (!library)
        return nullptr;
    auto* base = reinterpret_cast<const BYTE*>(library);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::string(reinterpret_cast<const char*>(section->Name), 8).compare(0, 8, "varnolit") == 0)
            return base + section->VirtualAddress;
    }
    return nullptr;
}

bool HostChecks::That(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++m_failures;
    return ok;
}

} // namespace vntest
