// The self-protection driver stand-in, loaded by Wine's device host, and the
// library's query of it. This test also leaves the driver running for the
// tests that need it (the CTest fixture SelfProtectionDriver).
#include "DriverService.h"
#include "SuiteTest.h"

#include "core/trust/SelfProtectionDriver.h"

#include <gtest/gtest.h>

namespace {

using varnolith::DoesDriverVouchForProcess;
using varnolith::QuerySelfProtectionDriver;

TEST(SelfProtectionDriver, AbsentDriverAnswersZero)
{
    std::wstring why;
    ASSERT_TRUE(vntest::StopSelfProtectionDriver(&why)) << vntest::Narrow(why);
    ASSERT_FALSE(vntest::SelfProtectionDeviceOpens());
    vntest::DriverAnswer answer(::GetCurrentProcessId(), 7);
    EXPECT_EQ(0u, QuerySelfProtectionDriver(::GetCurrentProcessId()));
    EXPECT_FALSE(DoesDriverVouchForProcess());
}

TEST(SelfProtectionDriver, AnswersPerProcess)
{
    std::wstring why;
    ASSERT_TRUE(vntest::StartSelfProtectionDriver(&why)) << vntest::Narrow(why);
    const DWORD self = ::GetCurrentProcessId();

    // Unknown processes get 0: the driver does not vouch for them.
    EXPECT_EQ(0u, QuerySelfProtectionDriver(self));
    EXPECT_FALSE(DoesDriverVouchForProcess());
    {
        vntest::DriverAnswer answer(self, 0x5A);
        EXPECT_EQ(0x5Au, QuerySelfProtectionDriver(self));
        EXPECT_TRUE(DoesDriverVouchForProcess());
        // The answer belongs to the process id the request carries.
        EXPECT_EQ(0u, QuerySelfProtectionDriver(self + 4));
    }
    {
        vntest::DriverAnswer answer(self, 1);
        vntest::DriverRefusal refusal(self);
        EXPECT_EQ(0u, QuerySelfProtectionDriver(self)) << "a failed request is no answer";
        EXPECT_FALSE(DoesDriverVouchForProcess());
    }
    EXPECT_EQ(0u, QuerySelfProtectionDriver(self));

    std::vector<std::string> log = vntest::DriverLogLines(self);
    const std::string pid = std::to_string(self);
    std::vector<std::string> expected = {
        "SelfProtection query pid=" + pid + " -> 0",       "SelfProtection query pid=" + pid + " -> 0",
        "SelfProtection query pid=" + pid + " -> 90",      "SelfProtection query pid=" + pid + " -> 90",
        "SelfProtection query pid=" + pid + " -> refused", "SelfProtection query pid=" + pid + " -> refused",
        "SelfProtection query pid=" + pid + " -> 0",
    };
    ASSERT_GE(log.size(), expected.size());
    log.erase(log.begin(), log.end() - static_cast<long>(expected.size()));
    EXPECT_EQ(expected, log);
}

} // namespace
