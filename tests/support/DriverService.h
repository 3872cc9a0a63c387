#pragma once
// The self-protection driver stand-in as a kernel-driver service of the test
// prefix, started in the running Wine server (its device host loads it).
// What it answers is set per process id in the service's Parameters key.
#include <windows.h>

#include <string>
#include <vector>

namespace vntest {

extern const wchar_t kDriverServiceName[];

// Installs (or points at this build's file) and starts the driver; waits
// until its device opens. why receives the reason of a failure.
bool StartSelfProtectionDriver(std::wstring* why);
// Stops the driver; waits until its device is gone.
bool StopSelfProtectionDriver(std::wstring* why);
// TRUE when \\.\TarnisSelfProtection opens.
bool SelfProtectionDeviceOpens();

// For one scope, the driver answers `answer` for process pid.
class DriverAnswer {
public:
    DriverAnswer(DWORD pid, DWORD answer);
    ~DriverAnswer();
    DriverAnswer(const DriverAnswer&) = delete;
    DriverAnswer& operator=(const DriverAnswer&) = delete;

private:
    std::wstring m_name;
};

// For one scope, the driver fails every request about process pid.
class DriverRefusal {
public:
    explicit DriverRefusal(DWORD pid);
    ~DriverRefusal();
    DriverRefusal(const DriverRefusal&) = delete;
    DriverRefusal& operator=(const DriverRefusal&) = delete;

private:
    std::wstring m_name;
};

// The driver's log lines about process pid ("SelfProtection query pid=...").
std::vector<std::string> DriverLogLines(DWORD pid);

} // namespace vntest
