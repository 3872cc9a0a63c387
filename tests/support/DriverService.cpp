#include "DriverService.h"

#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TarnisSelfProtection.h"

#include <sstream>

namespace vntest {

const wchar_t kDriverServiceName[] = L"TarnisSelfProtection";

namespace {

const wchar_t kParametersKey[] = L"SYSTEM\\CurrentControlSet\\Services\\TarnisSelfProtection\\Parameters";

class ServiceHandle {
public:
    explicit ServiceHandle(SC_HANDLE h) : m_h(h) {}
    ~ServiceHandle()
    {
        if (m_h)
            ::CloseServiceHandle(m_h);
    }
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;
    SC_HANDLE get() const { return m_h; }

private:
    SC_HANDLE m_h;
};

std::wstring DriverFile()
{
    return SuiteDir() + L"TarnisSelfProtection.sys";
}

// The driver appends to this file; it lives in the build tree next to the suite.
std::wstring DriverLogFile()
{
    return SuiteDir() + L"TarnisSelfProtection.log";
}

bool Fail(std::wstring* why, const wchar_t* what)
{
    if (why) {
        wchar_t buf[128];
        _snwprintf(buf, ARRAYSIZE(buf), L"%ls failed, error %lu", what, ::GetLastError());
        buf[ARRAYSIZE(buf) - 1] = L'\0';
        *why = buf;
    }
    return false;
}

bool WaitForDevice(bool present)
{
    for (int i = 0; i < 200; ++i) {
        if (SelfProtectionDeviceOpens() == present)
            return true;
        ::Sleep(50);
    }
    return false;
}

void SetParameter(const std::wstring& name, DWORD type, const void* data, DWORD bytes)
{
    ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kParametersKey, name.c_str(), type, data, bytes);
}

void DeleteParameter(const std::wstring& name)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kParametersKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueW(key, name.c_str());
    ::RegCloseKey(key);
}

} // namespace

bool SelfProtectionDeviceOpens()
{
    HANDLE h = ::CreateFileW(TARNIS_SELFPROTECTION_DEVICE, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

bool StartSelfProtectionDriver(std::wstring* why)
{
    ServiceHandle scm(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!scm.get())
        return Fail(why, L"OpenSCManager");
    const std::wstring file = DriverFile();
    ServiceHandle service(::CreateServiceW(scm.get(), kDriverServiceName, kDriverServiceName, SERVICE_ALL_ACCESS,
                                           SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                           file.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    SC_HANDLE handle = service.get();
    ServiceHandle existing(handle ? nullptr : ::OpenServiceW(scm.get(), kDriverServiceName, SERVICE_ALL_ACCESS));
    if (!handle) {
        handle = existing.get();
        if (!handle)
            return Fail(why, L"CreateService and OpenService");
        // The prefix may have met another build tree's driver before.
        if (!::ChangeServiceConfigW(handle, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                    file.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            return Fail(why, L"ChangeServiceConfig");
    }
    const std::wstring log = L"\\??\\" + DriverLogFile();
    SetParameter(L"LogFile", REG_SZ, log.c_str(), static_cast<DWORD>((log.size() + 1) * sizeof(wchar_t)));
    if (!::StartServiceW(handle, 0, nullptr) && ::GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
        return Fail(why, L"StartService");
    if (!WaitForDevice(true))
        return Fail(why, L"opening the started driver's device");
    return true;
}

bool StopSelfProtectionDriver(std::wstring* why)
{
    ServiceHandle scm(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!scm.get())
        return Fail(why, L"OpenSCManager");
    ServiceHandle service(::OpenServiceW(scm.get(), kDriverServiceName, SERVICE_ALL_ACCESS));
    if (!service.get())
        return ::GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST || Fail(why, L"OpenService");
    SERVICE_STATUS status = {};
    if (!::ControlService(service.get(), SERVICE_CONTROL_STOP, &status) &&
        ::GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
        return Fail(why, L"ControlService(STOP)");
    if (!WaitForDevice(false))
        return Fail(why, L"waiting for the device to go");
    return true;
}

DriverAnswer::DriverAnswer(DWORD pid, DWORD answer) : m_name(std::to_wstring(pid))
{
    SetParameter(m_name, REG_DWORD, &answer, sizeof(answer));
}

DriverAnswer::~DriverAnswer()
{
    DeleteParameter(m_name);
}

DriverRefusal::DriverRefusal(DWORD pid) : m_name(L"Refuse" + std::to_wstring(pid))
{
    DWORD one = 1;
    SetParameter(m_name, REG_DWORD, &one, sizeof(one));
}

DriverRefusal::~DriverRefusal()
{
    DeleteParameter(m_name);
}

std::vector<std::string> DriverLogLines(DWORD pid)
{
    const std::string prefix = "SelfProtection query pid=" + std::to_string(pid) + " ";
    std::vector<std::string> lines;
    std::istringstream in(ReadFileText(DriverLogFile()));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace vntest
