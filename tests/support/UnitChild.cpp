#include "UnitChild.h"

#include "Module.h"

namespace vntest {

namespace {

const wchar_t kLibrary[] = L"--library=";
const wchar_t kPreload[] = L"--preload=";

bool TakeOption(const std::wstring& arg, const wchar_t* name, std::wstring* value)
{
    size_t n = wcslen(name);
    if (arg.compare(0, n, name) != 0)
        return false;
    *value = arg.substr(n);
    return true;
}

} // namespace

std::wstring LibraryArg(const std::wstring& libraryPath)
{
    return kLibrary + libraryPath;
}

std::wstring PreloadArg(const std::wstring& path)
{
    return kPreload + path;
}

bool PrepareUnitChild(std::vector<std::wstring>& args)
{
    std::vector<std::wstring> rest;
    for (const std::wstring& arg : args) {
        std::wstring value;
        if (TakeOption(arg, kLibrary, &value)) {
            HMODULE library = ::LoadLibraryW(value.c_str());
            if (!library)
                return false;
            g_hModule = library;
        } else if (TakeOption(arg, kPreload, &value)) {
            if (!::LoadLibraryW(value.c_str()))
                return false;
        } else {
            rest.push_back(arg);
        }
    }
    args.swap(rest);
    return true;
}

} // namespace vntest
