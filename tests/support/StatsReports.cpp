#include "StatsReports.h"

namespace vntest {

namespace {

std::string Between(const std::string& line, const std::string& start, const char* end)
{
    const size_t a = line.find(start);
    if (a == std::string::npos)
        return "<none>";
    const size_t from = a + start.size();
    const size_t b = end ? line.find(end, from) : std::string::npos;
    return line.substr(from, b == std::string::npos ? std::string::npos : b - from);
}

} // namespace

std::vector<StatsReport> ReadStatsReports(const StandinEnv& standins)
{
    std::vector<StatsReport> reports;
    for (const std::string& line : standins.LogLines("Tallyrex ProcessStats")) {
        reports.push_back(
            {Between(line, "&status=", "&"), Between(line, "&src=", "&"), Between(line, "&from=", nullptr)});
    }
    return reports;
}

} // namespace vntest
