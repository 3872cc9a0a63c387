#pragma once
// The programs the engine beside the library reports, read by the demo
// host itself (with an engine object of its own) so it can name the
// programs the scanner counted.
#include <map>
#include <string>

namespace host {

struct ProgramInfo {
    std::wstring name;
    bool rogue = false;
    bool promotion = false; // bundle-installed as a promotion
    bool plugin = false;    // class "22"
    bool examItem = false;  // a finding of the health check
};

// Key -> program; FALSE with a reason when the engine cannot be had.
bool ReadProgramList(const std::wstring& enginePath, std::map<std::wstring, ProgramInfo>& programs,
                     std::wstring& error);

} // namespace host
