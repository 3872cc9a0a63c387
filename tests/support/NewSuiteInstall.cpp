#include "NewSuiteInstall.h"

namespace vntest {

NewSuiteInstall::NewSuiteInstall()
    : m_root(L"Software\\VarnolithTests\\HKLM_" + std::to_wstring(::GetCurrentProcessId()))
{
    // The third call lands in the private key only because the second has already redirected
    // HKEY_LOCAL_MACHINE, so the order is fixed.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, m_root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          m_machine.put(), nullptr) != ERROR_SUCCESS ||
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine.get()) != ERROR_SUCCESS ||
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane", 0,
                          nullptr, 0, KEY_ALL_ACCESS, nullptr, m_uninstall.put(), nullptr) != ERROR_SUCCESS)
        return;
    ::Sleep(1100); // the key must be at least a second old
    m_ok = true;
}

NewSuiteInstall::~NewSuiteInstall()
{
    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    m_uninstall.reset();
    m_machine.reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_root.c_str());
}

} // namespace vntest
