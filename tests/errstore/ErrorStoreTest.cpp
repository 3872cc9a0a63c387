// Modules of one process that carry the error unit find one store through
// the process's atom table and share each thread's record; the last one to
// go leaves no atom and no mutex behind. This executable carries no error
// unit of its own: only the modules it loads attach.
#include "ErrStoreProbe.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace vntest;

namespace {

std::wstring AtomPrefix()
{
    wchar_t prefix[160];
    _snwprintf(prefix, ARRAYSIZE(prefix) - 1,
               L"{A0972F10-452C-4cd1-904E-B50E394EDE34}-%lu-1830B7BD-F7A3-4c4d-989B-C004DE465EDE:",
               ::GetCurrentProcessId());
    prefix[ARRAYSIZE(prefix) - 1] = L'\0';
    return prefix;
}

std::wstring MutexName()
{
    return L"1830B7BD-F7A3-4c4d-989B-C004DE465EDE " + std::to_wstring(::GetCurrentProcessId());
}

// The store atoms of this process, by name.
std::vector<std::wstring> StoreAtoms()
{
    std::wstring prefix = AtomPrefix();
    std::vector<std::wstring> names;
    for (UINT atom = 0xC000; atom <= 0xFFFF; ++atom) {
        wchar_t name[256];
        UINT n = ::GetAtomNameW(static_cast<ATOM>(atom), name, ARRAYSIZE(name));
        if (n > prefix.size() && wcsncmp(name, prefix.c_str(), prefix.size()) == 0)
            names.emplace_back(name, n);
    }
    return names;
}

std::wstring Hex(const void* p)
{
    wchar_t text[16];
    _snwprintf(text, ARRAYSIZE(text) - 1, L"%x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
    text[ARRAYSIZE(text) - 1] = L'\0';
    return text;
}

bool MutexExists()
{
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, MutexName().c_str());
    if (mutex)
        ::CloseHandle(mutex);
    return mutex != nullptr;
}

struct Probe {
    explicit Probe(const wchar_t* name) : module(SuiteDir() + name) {}
    ThreadErrorStore* Store() const { return module.Export<PFN_ProbeStore>("ProbeStore")(); }
    THREADERRORTYPE SetAppError(int code, const wchar_t* text) const
    {
        return module.Export<PFN_ProbeSetAppError>("ProbeSetAppError")(code, text);
    }
    std::wstring FormatLine(int* code) const
    {
        return module.Export<PFN_ProbeFormatLine>("ProbeFormatLine")(code);
    }
    LoadedModule module;
};

class ErrorStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StoreAtoms().empty()) << "a store is left from an earlier test"; }
    void TearDown() override
    {
        EXPECT_TRUE(StoreAtoms().empty());
        EXPECT_FALSE(MutexExists());
    }
};

} // namespace

TEST_F(ErrorStore, ModulesShareOneStoreAndEachThreadsRecord)
{
    auto a = std::make_unique<Probe>(L"ErrStoreProbeA.dll");
    ASSERT_TRUE(a->module) << a->module.LoadError();
    ThreadErrorStore* store = a->Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->users, 1);
    std::vector<std::wstring> atoms = StoreAtoms();
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0], AtomPrefix() + Hex(store)) << Narrow(atoms[0]);

    auto library = std::make_unique<LoadedModule>(LibraryPath());
    ASSERT_TRUE(*library);
    EXPECT_EQ(store->users, 2);
    auto b = std::make_unique<Probe>(L"ErrStoreProbeB.dll");
    ASSERT_TRUE(b->module);
    EXPECT_EQ(b->Store(), store);
    EXPECT_EQ(store->users, 3);
    EXPECT_EQ(StoreAtoms().size(), 1u);

    // Raised in one module, read in the other, on this thread only.
    EXPECT_EQ(a->SetAppError(42, L"raised in A"), ERRTYPE_APP);
    int code = 0;
    std::wstring line = b->FormatLine(&code);
    EXPECT_EQ(code, 42);
    EXPECT_NE(line.find(L"|ErrStoreProbe.cpp|"), std::wstring::npos) << Narrow(line);
    EXPECT_EQ(line.substr(line.find(L"||APP|")), L"||APP|42|raised in A");
    struct Other {
        const Probe* probe = nullptr;
        int code = -1;
        std::wstring line;
    } other;
    other.probe = b.get();
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* p) WINAPI -> DWORD {
            auto o = static_cast<Other*>(p);
            o->line = o->probe->FormatLine(&o->code);
            return 0;
        },
        &other, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    EXPECT_EQ(other.code, 0);
    EXPECT_NE(other.line.find(L"|NON|0|"), std::wstring::npos) << Narrow(other.line);

    library.reset();
    EXPECT_EQ(store->users, 2);
    b.reset();
    EXPECT_EQ(store->users, 1);
    EXPECT_EQ(StoreAtoms().size(), 1u);
    a.reset(); // the last user: atom and store go
}

TEST_F(ErrorStore, StoreOutlivesTheModuleThatMadeIt)
{
    auto library = std::make_unique<LoadedModule>(LibraryPath());
    ASSERT_TRUE(*library);
    std::vector<std::wstring> atoms = StoreAtoms();
    ASSERT_EQ(atoms.size(), 1u);

    Probe a(L"ErrStoreProbeA.dll");
    ASSERT_TRUE(a.module);
    ThreadErrorStore* store = a.Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(atoms[0], AtomPrefix() + Hex(store));
    EXPECT_EQ(store->users, 2);

    library.reset();
    EXPECT_EQ(store->users, 1);
    EXPECT_EQ(a.SetAppError(7, L"after the maker left"), ERRTYPE_APP);
    int code = 0;
    std::wstring line = a.FormatLine(&code);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(line.substr(line.find(L"||APP|")), L"||APP|7|after the maker left");
    a.module.Free();
}

TEST_F(ErrorStore, LibraryAloneLeavesNothingBehind)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoadedModule library(LibraryPath());
        ASSERT_TRUE(library);
        EXPECT_EQ(StoreAtoms().size(), 1u);
        EXPECT_TRUE(MutexExists());
        library.Free();
        EXPECT_TRUE(StoreAtoms().empty());
        EXPECT_FALSE(MutexExists());
    }
}
