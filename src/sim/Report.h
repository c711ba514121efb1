// What a run prints: the results (the same for a seed, whatever the threads)
// and, apart, the timing figures.
#pragma once

#include "sim/Simulator.h"

#include <string>

namespace gorv::sim {

// A header, a row per level and number of lines, the games and the seed, and
// whether the run was interrupted.
std::string formatTable(const RunResult& result);
// The same as one JSON object.
std::string formatJson(const RunResult& result);
// Seconds and games per second: a line, or one JSON object.
std::string formatTiming(const RunResult& result, bool json);

} // namespace gorv::sim
