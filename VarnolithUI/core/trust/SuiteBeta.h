#pragma once
// Whether the installed suite is a beta build.
namespace varnolith {

// 1 for a beta build, and whenever the version library cannot answer;
// otherwise what the version library says.
int IsSuiteBeta();

} // namespace varnolith
