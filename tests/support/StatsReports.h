#pragma once
// What the statistics stand-in (Tallyrex.dll) was asked to send, read back
// from the stand-ins' log: one report per ProcessStats call.
#include "StandinEnv.h"

#include <string>
#include <vector>

namespace vntest {

struct StatsReport {
    std::string status; // "&status=" up to the next "&"
    std::string src;    // "&src=" up to the next "&", still percent-encoded
    std::string from;   // everything after "&from=", "<none>" without it
};

std::vector<StatsReport> ReadStatsReports(const StandinEnv& standins);

} // namespace vntest
