/*
 * Builds and removes temporary suite folders. The constructor makes the folder, the Add methods
 * work out a source and a target and copy through CopyIn, and the destructor deletes the tree from
 * m_top. m_top is the uniquely named folder and m_dir the suite folder in it; they are the same
 * place unless a subPath was given.
 */
#include "PrivateSuite.h"

#include "ChildProcess.h"
#include "SuiteTest.h"

#include <windows.h>

#include <vector>

namespace vntest {

namespace {

std::wstring WithSlash(std::wstring path)
{
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

} // namespace

std::wstring TempDir()
{
    wchar_t buf[MAX_PATH + 1] = {};
    DWORD n = ::GetTempPathW(ARRAYSIZE(buf), buf);
    return WithSlash(std::wstring(buf, n));
}

bool MakeFolders(const std::wstring& folder)
{
    std::wstring path = folder;
    // With a trailing backslash left on, FolderOf would return this same folder as its own parent.
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    if (path.empty())
        return false;
    DWORD attrs = ::GetFileAttributesW(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES)
        return (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::wstring parent = FolderOf(path);
    // Parents are made from the top down: for C:\a\b the recursion makes C:\a first and goes no
    // higher, because its parent C: is a drive.
    if (!parent.empty() && parent.size() < path.size() && parent.back() != L':' && parent != L"\\" &&
        !MakeFolders(parent))
        return false;
    // Another process may make the folder between the check above and this call, so an existing
    // one counts as success.
    return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool RemoveTree(const std::wstring& folder)
{
    std::wstring base = WithSlash(folder);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((base + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = base + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The result is ignored here: anything left behind makes the final
                // RemoveDirectoryW fail.
                RemoveTree(path);
            } else {
                ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    return ::RemoveDirectoryW(folder.c_str()) || ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::wstring VariantPath(const std::wstring& variant, const std::wstring& file)
{
    return SuiteDir() + L"StandinVariants\\" + variant + L"\\" + file;
}

PrivateSuite::PrivateSuite(const std::wstring& tag, const std::wstring& root, const std::wstring& subPath)
{
    // Counts the suites of this process, so two with the same tag get different folders; the
    // process id separates parallel processes.
    static LONG counter = 0;
    std::wstring base = root.empty() ? TempDir() : WithSlash(root);
    wchar_t name[96];
    _snwprintf(name, ARRAYSIZE(name), L"vn-%ls-%lu-%ld", tag.c_str(), ::GetCurrentProcessId(),
               ::InterlockedIncrement(&counter));
    // _snwprintf writes no terminator when the text fills the buffer.
    name[ARRAYSIZE(name) - 1] = L'\0';
    m_top = base + name;
    // Process ids are reused, so a folder of this name may be left from an earlier run.
    RemoveTree(m_top);
    m_dir = WithSlash(subPath.empty() ? m_top : WithSlash(m_top) + subPath);
    m_ok = MakeFolders(m_dir);
}

PrivateSuite::~PrivateSuite()
{
    if (m_top.empty())
        return;
    // A child that just ended may still hold its image for a moment.
    for (int i = 0; i < 50 && !RemoveTree(m_top); ++i)
        ::Sleep(100);
}

bool PrivateSuite::CopyIn(const std::wstring& from, const std::wstring& relative)
{
    std::wstring to = m_dir + relative;
    if (!MakeFolders(FolderOf(to)))
        return false;
    // FALSE lets the copy overwrite, so a variant added after the standard module takes its place.
    return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

bool PrivateSuite::AddFromSuite(const std::wstring& relative)
{
    return CopyIn(SuiteDir() + relative, relative);
}

bool PrivateSuite::AddVariant(const std::wstring& variant, const std::wstring& file)
{
    return CopyIn(VariantPath(variant, file), file);
}

std::wstring PrivateSuite::AddLibrary()
{
    const std::wstring relative = L"Varnolith\\Varnolith.dll";
    return CopyIn(LibraryPath(), relative) ? m_dir + relative : std::wstring();
}

std::wstring PrivateSuite::AddSelf(const std::wstring& relative)
{
    return CopyIn(SelfPath(), relative) ? m_dir + relative : std::wstring();
}

} // namespace vntest
