#pragma once
// A private copy of (parts of) the suite folder in a temporary folder, so a
// test can swap in a stand-in variant or run a child in a suite laid out its
// own way without disturbing tests that run in parallel. Removed with all
// its contents when the object goes.
#include <string>

namespace vntest {

class PrivateSuite {
public:
    // A new folder below %TEMP% (or below root when given), named after tag;
    // subPath (may be deep or long) is appended to it as the suite folder.
    explicit PrivateSuite(const std::wstring& tag, const std::wstring& root = L"",
                          const std::wstring& subPath = L"");
    ~PrivateSuite();
    PrivateSuite(const PrivateSuite&) = delete;
    PrivateSuite& operator=(const PrivateSuite&) = delete;

    bool Ok() const { return m_ok; }
    // The suite folder, with a trailing backslash.
    const std::wstring& Dir() const { return m_dir; }
    std::wstring Path(const std::wstring& relative) const { return m_dir + relative; }

    // Copies a file to Dir() + relative, making the folders on the way.
    bool CopyIn(const std::wstring& from, const std::wstring& relative);
    // A module of the built suite folder (e.g. L"TarnisBase.dll") into the
    // same place here.
    bool AddFromSuite(const std::wstring& relative);
    // A built variant (<suite>\StandinVariants\<variant>\<file>) as Dir() + file.
    bool AddVariant(const std::wstring& variant, const std::wstring& file);
    // The built Varnolith.dll as Dir() + "Varnolith\Varnolith.dll"; returns
    // that path, empty on failure.
    std::wstring AddLibrary();
    // The running test executable as Dir() + relative; returns that path,
    // empty on failure.
    std::wstring AddSelf(const std::wstring& relative);

private:
    std::wstring m_top;
    std::wstring m_dir;
    bool m_ok = false;
};

// <suite>\StandinVariants\<variant>\<file>: a stand-in built another way.
std::wstring VariantPath(const std::wstring& variant, const std::wstring& file);
// A folder and its contents, gone; TRUE when nothing is left.
bool RemoveTree(const std::wstring& folder);
// Makes a folder and its missing parents.
bool MakeFolders(const std::wstring& folder);
// %TEMP% with a trailing backslash.
std::wstring TempDir();

} // namespace vntest
