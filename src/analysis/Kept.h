// An analysis as it is kept: the counts of each candidate of each of the
// player's calls, from which the analysis makes its figures again. The
// analysis defines it; the history stores it and knows nothing else of it.
#pragma once

#include <cstdint>
#include <vector>

namespace gorv::analysis {

// A game's analysis as the history keeps it: each candidate of each of the
// player's calls with its counts (the analysis's own figures are made from them).
struct StoredScore {
    std::int16_t steps = 0, count = 0, called = 0, number = 0; // the decision, the candidate
    long long wins = 0, draws = 0, done = 0;                   // of `done` playouts
    bool best = false;                                         // one of the decision's best calls
    bool operator==(const StoredScore&) const = default;
};
struct StoredAnalysis {
    std::int16_t model = 1; // the analysis's model that made it (files before it: 1)
    std::uint64_t seed = 0;
    long long playouts = 0; // asked for each candidate, at least
    std::vector<StoredScore> scores;
    // A check of the whole with its game (made and read by the analysis):
    // rows edited, or left by another game under the same id, fail it.
    std::uint64_t digest = 0;
    bool operator==(const StoredAnalysis&) const = default;
};

} // namespace gorv::analysis
