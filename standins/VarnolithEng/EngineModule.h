#pragma once
// What the stand-in knows about the module it was loaded as.
#include <windows.h>

#include <string>

namespace eng {

HMODULE ThisModule();
// "VarnolithEng.dll" or "VarnolithEngExam.dll": the file name it was loaded by.
const std::wstring& ModuleFileName();
// The folder of the module, with a trailing backslash.
std::wstring ModuleFolder();
// True for the private copy the health check loads.
bool IsExamCopy();

// An environment variable, empty when unset.
std::wstring EnvText(const wchar_t* name);

// A module reference for a worker thread, given back by
// FreeLibraryAndExitThread, so the code stays mapped until the worker ends.
HMODULE AddModuleRef();

} // namespace eng
