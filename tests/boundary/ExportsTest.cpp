// The library's boundary as the suite meets it: the exports, their argument
// rules, and what loading the library does to the process.
#include "ChildProcess.h"
#include "LibraryFaults.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"
#include "VarnolithExports.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vntest;

namespace {

const GUID kUnknownIid = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
void* const kMarker = reinterpret_cast<void*>(0xdeadbeef);

// DLL names the library imports, read from its import table without
// running it.
std::vector<std::string> ImportedDllNames(const std::wstring& path)
{
    std::vector<std::string> names;
    HMODULE image = ::LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!image)
        return names;
    auto base = reinterpret_cast<const BYTE*>(image);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
    for (; dir.VirtualAddress && desc->Name; ++desc)
        names.emplace_back(reinterpret_cast<const char*>(base + desc->Name));
    ::FreeLibrary(image);
    return names;
}

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lib) << "cannot load " << Narrow(LibraryPath()) << ", error " << m_lib.LoadError();
    }
    LoadedModule m_lib{LibraryPath()};
};

} // namespace

TEST_F(ExportsTest, OrdinalsAndNamesNameTheSameFunctions)
{
    struct Case {
        const char* name;
        WORD ordinal;
    } cases[] = {
        {"CreateVarnolithScanner", VARNOLITH_ORDINAL_CreateVarnolithScanner},
        {"CreateInterface", VARNOLITH_ORDINAL_CreateInterface},
        {"CreatePluginFactory", VARNOLITH_ORDINAL_CreatePluginFactory},
        {"CreateSiteUIPage", VARNOLITH_ORDINAL_CreateSiteUIPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* byName = m_lib.Export<void*>(c.name);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, m_lib.Export<void*>(c.ordinal));
    }
}

TEST_F(ExportsTest, CreateInterfaceArgumentRules)
{
    auto createInterface = m_lib.Export<PFN_CreateInterface>("CreateInterface");
    ASSERT_NE(createInterface, nullptr);

    // A null out-pointer is refused before the identifier is looked at.
    const GUID* anyIid[] = {&kUnknownIid, &IID_IUnknown, &IID_IVarnolithPopWndMgr, &IID_IVarnolithAttack};
    for (const GUID* iid : anyIid)
        EXPECT_EQ(createInterface(*iid, nullptr), E_INVALIDARG);

    // Identifiers the export does not hand out, not even IUnknown.
    const GUID* refused[] = {&kUnknownIid, &IID_IUnknown, &IID_IDispatch};
    for (const GUID* iid : refused) {
        void* out = kMarker;
        EXPECT_EQ(createInterface(*iid, &out), E_NOTIMPL);
        EXPECT_EQ(out, kMarker) << "the out-pointer must not be written";
    }

    // A REFIID travels as a pointer: a caller may pass a null one.
    using PFN_CreateInterfaceByPointer = HRESULT(VN_API*)(const GUID* iid, void** out);
    auto byPointer = m_lib.Export<PFN_CreateInterfaceByPointer>("CreateInterface");
    ASSERT_NE(byPointer, nullptr);
    void* out = kMarker;
    EXPECT_EQ(byPointer(nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(out, kMarker) << "nothing is written for a null identifier";
    EXPECT_EQ(byPointer(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(ExportsTest, CreateSiteUIPageRefusesMissingArguments)
{
    auto createPage = m_lib.Export<PFN_CreateSiteUIPage>("CreateSiteUIPage");
    ASSERT_NE(createPage, nullptr);
    IUnknown* host = reinterpret_cast<IUnknown*>(kMarker); // never touched: the engine is missing
    EXPECT_EQ(createPage(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(createPage(nullptr, host, 0), nullptr);
    EXPECT_EQ(createPage(reinterpret_cast<PaviloUI::Isite_engine*>(kMarker), nullptr, 0), nullptr);
}

namespace {

using PFN_CreateInterfaceByPointer = HRESULT(VN_API*)(const GUID* iid, void** out);
PFN_CreateInterfaceByPointer g_createInterface = nullptr;
bool g_timerCame = false;

// A timer procedure that hands the library an identifier at a freed heap's
// fill address: the library reads it and faults, inside a callback whose
// exception Wine swallows (as 64-bit Windows does for 32-bit processes).
void CALLBACK FaultingTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hwnd, id);
    g_timerCame = true;
    void* out = nullptr;
    g_createInterface(reinterpret_cast<const GUID*>(static_cast<UINT_PTR>(0xfeeefeee)), &out);
}

} // namespace

// Child: the fault above, in a timer procedure; answers 0 when the process
// went on past it.
VN_CHILD_CASE(LibraryFaultInATimerProcedure)
{
    LoadedModule lib(LibraryPath());
    g_createInterface = lib.Export<PFN_CreateInterfaceByPointer>("CreateInterface");
    if (!g_createInterface)
        return 2;
    if (!::SetTimer(nullptr, 0, 1, &FaultingTimer))
        return 3;
    MSG msg;
    while (!g_timerCame && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}

// The harness sees an access violation in the library even where Wine
// swallows it: the child case fails with its own code and names the place.
TEST(LibraryFaults, AnAccessViolationInTheLibraryFailsTheCaseThatRaisedIt)
{
    TempFolder folder;
    ChildProcess child;
    child.SetOutputFile(folder.Path() + L"child.txt");
    ASSERT_TRUE(child.StartCase(SelfPath(), L"LibraryFaultInATimerProcedure"));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(60000, &code));
    const std::string output = ReadFileText(folder.Path() + L"child.txt");
    EXPECT_EQ(code, static_cast<DWORD>(kLibraryFaultExit)) << output;
    EXPECT_NE(output.find("access violation at Varnolith.dll+0x"), std::string::npos) << output;
    EXPECT_NE(output.find("reading 0xfeeefeee"), std::string::npos) << output;
    EXPECT_NE(output.find(", in "), std::string::npos) << "the function, from the build's symbols: " << output;
}

// Loading the library runs nothing but its entry point and static
// initialisation: no other module arrives, and unloading leaves the process
// as it was.
TEST(LoadUnload, LoadsNoOtherModule)
{
    const std::wstring path = LibraryPath();
    std::vector<std::string> imports = ImportedDllNames(path);
    ASSERT_FALSE(imports.empty());
    std::vector<HMODULE> pinned;
    for (const std::string& dll : imports) {
        HMODULE m = ::LoadLibraryA(dll.c_str());
        ASSERT_NE(m, nullptr) << dll;
        pinned.push_back(m);
    }

    const std::set<std::wstring> before = LoadedModulePaths();
    {
        LoadedModule lib(path);
        ASSERT_TRUE(lib);
        std::set<std::wstring> during = LoadedModulePaths();
        std::vector<std::wstring> added;
        for (const std::wstring& m : during)
            if (!before.count(m))
                added.push_back(m);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0], Lower(path));
    }
    EXPECT_EQ(LoadedModulePaths(), before);
    for (HMODULE m : pinned)
        ::FreeLibrary(m);
}
