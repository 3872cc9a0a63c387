#pragma once
// The suite's record of the programs the health check fixed: one string
// value "1" per program id under HKLM\SOFTWARE\Corvane\wareboss\fd.
namespace varnolith {

extern const wchar_t* const kFixedSoftKey; // "SOFTWARE\Corvane\wareboss\fd"

// TRUE when the value was written.
bool MarkFixedInRegistry(const wchar_t* id);

} // namespace varnolith
