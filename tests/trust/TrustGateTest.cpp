// The trust decision: driver, base library (missing, unsigned, signed in each
// way), its ratings, the path rule. Every case runs in a child process of its
// own, inside a private suite, because the base library is loaded once per
// process whatever the outcome.
#include "ChildProcess.h"
#include "DriverService.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"

#include "TarnisBase.h"
#include "atl/UniqueHandle.h"
#include "core/sign/ZrCheckCertificate.h"
#include "core/trust/FileTrust.h"
#include "core/trust/GuardedLoad.h"
#include "core/trust/TarnisPublicDLLHelper.h"
#include "core/trust/TrustedLoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const wchar_t kTarget[] = L"C:\\suite-files\\Target.dll";

// Child: IsFileTrusted on the target, twice; 0 (FALSE) or 1 (TRUE), 2 when
// the two answers differ, 3 when the child could not be set up.
VN_CHILD_CASE(Trust)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest) || rest.size() != 1)
        return 3;
    bool first = varnolith::IsFileTrusted(rest[0].c_str());
    bool second = varnolith::IsFileTrusted(rest[0].c_str());
    return first != second ? 2 : first ? 1 : 0;
}

// What HeldFileProbe.dll found in its DllMain, inside LoadLibraryW: the
// error of opening its own file to write and to delete (0: it opened).
struct ProbeFindings {
    DWORD write = 0xFFFFFFFF;
    DWORD remove = 0xFFFFFFFF;
};

ProbeFindings ReadProbe(HMODULE probe)
{
    using Getter = DWORD (*)();
    auto get = [probe](const char* name) {
        auto fn = reinterpret_cast<Getter>(reinterpret_cast<void*>(::GetProcAddress(probe, name)));
        return fn ? fn() : 0xFFFFFFFF;
    };
    return {get("HeldFileWriteError"), get("HeldFileDeleteError")};
}

std::wstring ProbePath()
{
    return vntest::SuiteDir() + L"TrustFixtures\\HeldFileProbe.dll";
}

// Child: LoadTrustedLibrary on the target, a copy of the probe; 1 when it
// was loaded and could be neither written nor deleted while it was mapped,
// 0 when it could, 4 when it was not loaded, 5 when the child could not be
// set up.
VN_CHILD_CASE(HeldLoad)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest) || rest.size() != 1)
        return 5;
    atl::UniqueModule module(varnolith::LoadTrustedLibrary(rest[0].c_str()));
    if (!module)
        return 4;
    ProbeFindings found = ReadProbe(module.get());
    return found.write == ERROR_SHARING_VIOLATION && found.remove == ERROR_SHARING_VIOLATION ? 1 : 0;
}

enum class Base { None, Suite, Unsigned, NoInitLibs, NoCreateObject, Resource, Container, Expired, Overlaid };
enum class Where { Short, Length255, Length256, Share };

struct Setting {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* value;
};

struct TrustCase {
    const char* name;
    Base base;
    bool preload; // the host loaded TarnisBase.dll before the library asked
    bool vouch;   // the driver vouches for the child
    std::vector<Setting> settings;
    bool trusted;
    bool rated; // the base library was asked about the file
    Where where = Where::Short;
    bool probe = false; // HeldLoad on a copy of the probe instead of Trust
};

const wchar_t* VariantOf(Base base)
{
    switch (base) {
    case Base::Unsigned:       return L"TarnisBase.unsigned";
    case Base::NoInitLibs:     return L"TarnisBase.noinitlibs";
    case Base::NoCreateObject: return L"TarnisBase.nocreateobject";
    case Base::Resource:       return L"TarnisBase.resource";
    case Base::Container:      return L"TarnisBase.container";
    case Base::Expired:        return L"TarnisBase.expired";
    case Base::Overlaid:       return L"TarnisBase.overlaid";
    default:                   return nullptr;
    }
}

// A suite folder below the private folder whose TarnisBase.dll path has
// exactly `length` characters.
std::wstring SuiteFolderFor(const vntest::PrivateSuite& suite, size_t length)
{
    const size_t fixed = suite.Dir().size() + std::wstring(L"\\TarnisBase.dll").size();
    return length > fixed ? std::wstring(length - fixed, L'L') + L"\\" : std::wstring();
}

// A folder that Wine shows as \\localhost\vnshare (its dosdevices\unc tree).
std::wstring ShareRoot()
{
    wchar_t prefix[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"WINEPREFIX", prefix, ARRAYSIZE(prefix));
    std::wstring unix = prefix;
    for (wchar_t& c : unix)
        if (c == L'/')
            c = L'\\';
    return L"Z:" + unix + L"\\dosdevices\\unc\\localhost\\vnshare";
}

class TrustGate : public ::testing::Test {
protected:
    void RunTable(const std::vector<TrustCase>& cases);

    // Lays out the case's suite and runs the child; returns its exit code.
    DWORD Run(const TrustCase& c, vntest::StandinEnv& standins)
    {
        std::unique_ptr<vntest::PrivateSuite> suite;
        if (c.where == Where::Share) {
            EXPECT_TRUE(vntest::MakeFolders(ShareRoot()));
            suite = std::make_unique<vntest::PrivateSuite>(L"trust", ShareRoot());
        } else {
            suite = std::make_unique<vntest::PrivateSuite>(L"trust");
        }
        EXPECT_TRUE(suite->Ok());
        std::wstring folder;
        if (c.where == Where::Length255 || c.where == Where::Length256)
            folder = SuiteFolderFor(*suite, c.where == Where::Length255 ? 255 : 256);
        // The host stays on a short local path; only the library moves.
        vntest::PrivateSuite hostFolder(L"trusthost");
        std::wstring host = hostFolder.AddSelf(L"TrustGateTest.exe");
        std::wstring library = suite->Path(folder + L"Varnolith\\Varnolith.dll");
        EXPECT_TRUE(suite->CopyIn(vntest::LibraryPath(), folder + L"Varnolith\\Varnolith.dll"));
        EXPECT_FALSE(host.empty());
        EXPECT_FALSE(library.empty());
        if (c.base == Base::Suite) {
            EXPECT_TRUE(suite->CopyIn(vntest::SuiteDir() + L"TarnisBase.dll", folder + L"TarnisBase.dll"));
        } else if (const wchar_t* variant = VariantOf(c.base)) {
            EXPECT_TRUE(suite->CopyIn(vntest::VariantPath(variant, L"TarnisBase.dll"), folder + L"TarnisBase.dll"));
        }

        for (const Setting& s : c.settings)
            standins.Set(s.section, s.key, s.value);
        // On the share the library is loaded by its share name.
        if (c.where == Where::Share)
            library = L"\\\\localhost\\vnshare" + library.substr(ShareRoot().size());
        std::vector<std::wstring> args = {vntest::LibraryArg(library)};
        if (c.preload)
            args.push_back(vntest::PreloadArg(suite->Path(folder + L"TarnisBase.dll")));
        if (c.probe) {
            EXPECT_TRUE(suite->CopyIn(ProbePath(), folder + L"HeldFileProbe.dll"));
            args.push_back(suite->Path(folder + L"HeldFileProbe.dll"));
        } else {
            args.push_back(kTarget);
        }

        vntest::ChildProcess child;
        EXPECT_TRUE(child.StartCase(host, c.probe ? L"HeldLoad" : L"Trust", args, standins.Vars(), true))
            << child.StartError();
        std::optional<vntest::DriverAnswer> vouch;
        if (c.vouch)
            vouch.emplace(child.Pid(), 1);
        child.Resume();
        DWORD code = 0xFFFF;
        EXPECT_TRUE(child.Wait(60000, &code));
        return code;
    }
};

TEST_F(TrustGate, DecisionTable)
{
    const std::vector<TrustCase> cases = {
        // No base library: nothing is trusted, whoever vouches.
        {"no base", Base::None, false, false, {}, false, false},
        {"no base, driver vouches", Base::None, false, true, {}, false, false},
        // An unsigned base library is only loaded when the driver vouches
        // or the host loaded it already.
        {"unsigned base", Base::Unsigned, false, false, {}, false, false},
        {"unsigned base, driver vouches", Base::Unsigned, false, true,
         {{L"TarnisBase.Levels", L"Target.dll", L"3"}}, true, false},
        {"preloaded, level 1", Base::Unsigned, true, false, {{L"TarnisBase.Levels", L"Target.dll", L"1"}}, true, true},
        {"preloaded, level 3", Base::Unsigned, true, false, {{L"TarnisBase.Levels", L"Target.dll", L"3"}}, false, true},
        {"preloaded, level 4", Base::Unsigned, true, false, {{L"TarnisBase.Levels", L"Target.dll", L"4"}}, true, true},
        {"preloaded, level 7", Base::Unsigned, true, false, {{L"TarnisBase.Levels", L"Target.dll", L"7"}}, true, true},
        {"preloaded, rating fails", Base::Unsigned, true, false,
         {{L"TarnisBase.Levels", L"Target.dll", L"fail"}}, false, true},
        {"preloaded, driver vouches over level 3", Base::Unsigned, true, true,
         {{L"TarnisBase.Levels", L"Target.dll", L"3"}}, true, false},
        {"InitLibs fails", Base::Unsigned, true, false, {{L"TarnisBase", L"InitLibs", L"5"}}, false, false},
        // Without table entry 11 the file-information object rates.
        {"short table, property 4 signed", Base::Unsigned, true, false,
         {{L"TarnisBase", L"Count", L"10"}, {L"TarnisBase.File:Target.dll", L"P4", L"0x3000"}}, true, true},
        {"no InitLibs, property 4 nibble 2", Base::NoInitLibs, true, false,
         {{L"TarnisBase.File:Target.dll", L"P4", L"0xF2FFF"}}, true, true},
        {"no InitLibs, property 5 known", Base::NoInitLibs, true, false,
         {{L"TarnisBase.File:Target.dll", L"P4", L"0x1000"}, {L"TarnisBase.File:Target.dll", L"P5", L"0x30000"}},
         true, true},
        {"no InitLibs, property 3 refused", Base::NoInitLibs, true, false,
         {{L"TarnisBase.File:Target.dll", L"P3", L"0x300"}}, false, true},
        {"no InitLibs, property 3 other", Base::NoInitLibs, true, false,
         {{L"TarnisBase.File:Target.dll", L"P3", L"0x200"}}, false, true},
        {"no InitLibs, no properties", Base::NoInitLibs, true, false, {}, false, true},
        {"no InitLibs, Open fails", Base::NoInitLibs, true, false,
         {{L"TarnisBase.File:Target.dll", L"Open", L"0"}, {L"TarnisBase.File:Target.dll", L"P4", L"0x3000"}},
         false, true},
        {"entry 11 unset, property 4 signed", Base::Unsigned, true, false,
         {{L"TarnisBase", L"Entry11", L"0"}, {L"TarnisBase.File:Target.dll", L"P4", L"0x2000"}}, true, true},
        // Neither entry 11 nor CreateObject: nothing can rate, nothing is called.
        {"no CreateObject, short table", Base::NoCreateObject, true, false, {{L"TarnisBase", L"Count", L"5"}},
         false, false},
        {"no CreateObject, level 4", Base::NoCreateObject, true, false,
         {{L"TarnisBase.Levels", L"Target.dll", L"4"}}, true, true},
        // The base library's path must be short and begin with a drive.
        {"base path of 255 characters", Base::Unsigned, true, true, {}, true, false, Where::Length255},
        {"base path of 256 characters", Base::Unsigned, true, true, {}, false, false, Where::Length256},
        {"suite on a share", Base::Unsigned, true, true, {}, false, false, Where::Share},
    };
    RunTable(cases);
}

// What the library's own signature check lets in: any verified trailer or
// container, expired or not; never the resource block alone.
TEST_F(TrustGate, SignedBaseLibrary)
{
#ifndef VARNOLITH_TEST_SIGNED_STANDINS
    FAIL() << "the key set cannot sign: the stand-ins are unsigned";
#endif
    const std::vector<TrustCase> cases = {
        {"trailer, level 1", Base::Suite, false, false, {{L"TarnisBase.Levels", L"Target.dll", L"1"}}, true, true},
        {"trailer, level 3", Base::Suite, false, false, {{L"TarnisBase.Levels", L"Target.dll", L"3"}}, false, true},
        {"container", Base::Container, false, false, {}, true, true},
        {"expired container", Base::Expired, false, false, {{L"TarnisBase.Levels", L"Target.dll", L"4"}}, true,
         true},
        {"resource block only", Base::Resource, false, false, {}, false, false},
        // Its container still verifies, but the table lies over changed code.
        {"container table over the code", Base::Overlaid, false, false, {}, false, false},
        {"resource block only, driver vouches", Base::Resource, false, true, {}, true, false},
        {"trailer, no InitLibs, property 5 known", Base::NoInitLibs, false, false,
         {{L"TarnisBase.File:Target.dll", L"P5", L"0x30000"}}, true, true},
        {"trailer, base path of 256 characters", Base::Suite, false, false, {}, false, false, Where::Length256},
    };
    RunTable(cases);
}

void TrustGate::RunTable(const std::vector<TrustCase>& cases)
{
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.name);
        vntest::StandinEnv standins;
        DWORD code = Run(c, standins);
        EXPECT_EQ(c.trusted ? 1u : 0u, code);
        bool rated = !standins.LogLines("TarnisBase TrustLevel").empty() ||
                     !standins.LogLines("TarnisBase Open").empty();
        EXPECT_EQ(c.rated, rated);
        // One load attempt per process, whatever its outcome.
        EXPECT_LE(standins.LogLines("TarnisBase InitLibs").size(), 1u);
    }
}

// The rating asks about the file it was given, in both ways.
TEST_F(TrustGate, RatingSeesThePath)
{
    vntest::StandinEnv standins;
    Run({"entry 11", Base::Unsigned, true, false, {}, true, true}, standins);
    std::vector<std::string> lines = standins.LogLines("TarnisBase TrustLevel");
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("TarnisBase TrustLevel C:\\suite-files\\Target.dll -> 1", lines[0]);

    standins.Reset();
    Run({"object", Base::NoInitLibs, true, false, {{L"TarnisBase.File:*", L"P4", L"0x3000"}}, true, true}, standins);
    lines = standins.LogLines("TarnisBase ");
    std::vector<std::string> expected = {
        "TarnisBase CreateObject ITarnisFileInfo", "TarnisBase Open C:\\suite-files\\Target.dll 0 -> 1",
        "TarnisBase GetProperty 4 -> 0x3000",     "TarnisBase FileInfo released",
    };
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ(expected, std::vector<std::string>(lines.begin(), lines.begin() + 4));
}

// The file the base library rated is the file loaded: nobody can write or
// delete it until LoadLibraryW has mapped it.
TEST_F(TrustGate, TrustedLibraryIsHeldUntilMapped)
{
    vntest::StandinEnv standins;
    TrustCase c{"rated and loaded", Base::Unsigned, true, false, {}, true, true};
    c.probe = true;
    EXPECT_EQ(1u, Run(c, standins));
    std::vector<std::string> rated = standins.LogLines("TarnisBase TrustLevel");
    ASSERT_EQ(1u, rated.size());
    EXPECT_NE(std::string::npos, rated[0].find("HeldFileProbe.dll -> 1")) << rated[0];
}

// A module already in the process is loaded again without any check; one
// that is not is refused without the driver or a signature.
TEST(GuardedLoadLibrary, AlreadyLoadedModuleNeedsNoCheck)
{
    vntest::PrivateSuite suite(L"guarded");
    ASSERT_TRUE(suite.AddVariant(L"TarnisBase.unsigned", L"TarnisBase.dll"));
    ASSERT_TRUE(suite.CopyIn(vntest::VariantPath(L"TarnisBase.unsigned", L"TarnisBase.dll"), L"Other\\TarnisBase.dll"));
    const std::wstring path = suite.Path(L"TarnisBase.dll");

    ::SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, varnolith::GuardedLoadLibrary(path.c_str()));
    EXPECT_EQ(nullptr, ::GetModuleHandleW(path.c_str())) << "a refused library must not be loaded";

    vntest::LoadedModule host(path);
    ASSERT_TRUE(host);
    HMODULE again = varnolith::GuardedLoadLibrary(path.c_str());
    EXPECT_EQ(host.Get(), again);
    // The second load holds a reference of its own.
    ::FreeLibrary(again);
    EXPECT_EQ(host.Get(), ::GetModuleHandleW(path.c_str()));

    // Another file of the same name is not the loaded module.
    EXPECT_EQ(nullptr, varnolith::GuardedLoadLibrary(suite.Path(L"Other\\TarnisBase.dll").c_str()));
    EXPECT_EQ(nullptr, varnolith::GuardedLoadLibrary(nullptr));
    EXPECT_EQ(nullptr, varnolith::GuardedLoadLibrary(L""));
}

// A file the signature tests sign, good or bad.
std::wstring SignFixture(const wchar_t* name)
{
    return vntest::SuiteDir() + L"SignFixtures\\" + name + L".dll";
}

// The signatures the build put on the stand-ins and the signature tests'
// failing files, as the gate reads them.
TEST(GuardedLoadLibrary, SignatureKinds)
{
#ifndef VARNOLITH_TEST_SIGNED_STANDINS
    FAIL() << "the key set cannot sign: the stand-ins are unsigned";
#endif
    struct Case {
        const char* name;
        std::wstring path;
        bool valid;
        int kind;
        bool loads;
    };
    const Case cases[] = {
        {"trailer", vntest::SuiteDir() + L"TarnisBase.dll", true, SIGNKIND_TRAILER, true},
        {"container of kind 2", vntest::SuiteDir() + L"Tarnisutil.dll", true, SIGNKIND_CONTAINER_2, true},
        {"expired container of kind 3", vntest::VariantPath(L"TarnisBase.expired", L"TarnisBase.dll"), true,
         SIGNKIND_CONTAINER_3, true},
        {"resource block", vntest::VariantPath(L"TarnisBase.resource", L"TarnisBase.dll"), true, SIGNKIND_RESOURCE,
         false},
        {"unsigned", vntest::VariantPath(L"TarnisBase.unsigned", L"TarnisBase.dll"), false, -1, false},
        {"missing", vntest::SuiteDir() + L"Missing.dll", false, -1, false},
        // Signatures that are found and fail: a tampered library is refused.
        {"bad trailer", SignFixture(L"trailer_bad"), false, -1, false},
        {"bad trailer over a valid container", SignFixture(L"trailer_bad_container_valid"), false, -1, false},
        {"bad container", SignFixture(L"container_bad"), false, -1, false},
        {"bad container of kind 1", SignFixture(L"container_1"), false, -1, false},
        {"first of two containers bad", SignFixture(L"container_first_bad"), false, -1, false},
        {"container with a wrong checksum", SignFixture(L"container_checksum_wrong"), false, -1, false},
        {"bad resource block", SignFixture(L"resource_bad"), false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int kind = 77;
        EXPECT_EQ(c.valid, varnolith::IsFileSignatureValid(c.path.c_str(), &kind));
        EXPECT_EQ(c.kind, kind);
        HMODULE module = varnolith::GuardedLoadLibrary(c.path.c_str());
        EXPECT_EQ(c.loads, module != nullptr);
        if (module)
            ::FreeLibrary(module);
    }
}

// The file checked is the file loaded: nobody can write or delete it until
// LoadLibraryW has mapped it. Loaded the plain way, the same file can be
// opened for deleting while it is mapped.
TEST(GuardedLoadLibrary, FileIsHeldUntilMapped)
{
#ifndef VARNOLITH_TEST_SIGNED_STANDINS
    FAIL() << "the key set cannot sign: the probe is unsigned";
#endif
    vntest::PrivateSuite suite(L"held");
    ASSERT_TRUE(suite.CopyIn(ProbePath(), L"Guarded.dll"));
    ASSERT_TRUE(suite.CopyIn(ProbePath(), L"Plain.dll"));

    atl::UniqueModule guarded(varnolith::GuardedLoadLibrary(suite.Path(L"Guarded.dll").c_str()));
    ASSERT_TRUE(guarded);
    ProbeFindings held = ReadProbe(guarded.get());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), held.write);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), held.remove);

    vntest::LoadedModule plain(suite.Path(L"Plain.dll"));
    ASSERT_TRUE(plain) << plain.LoadError();
    EXPECT_EQ(0u, ReadProbe(plain.Get()).remove);
}

TEST(GuardedLoadLibrary, DriverVouchingLoadsUnsigned)
{
    vntest::PrivateSuite suite(L"guarded");
    ASSERT_TRUE(suite.AddVariant(L"TarnisBase.unsigned", L"TarnisBase.dll"));
    const std::wstring path = suite.Path(L"TarnisBase.dll");
    vntest::DriverAnswer vouch(::GetCurrentProcessId(), 0x10);
    HMODULE module = varnolith::GuardedLoadLibrary(path.c_str());
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(module, ::GetModuleHandleW(path.c_str()));
    ::FreeLibrary(module);
}

} // namespace
