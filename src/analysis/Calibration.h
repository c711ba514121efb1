// How well the figures foretell what happens: the score of each call made,
// beside the real result of the game it was made in (a win 1, a draw ½, a
// loss 0), for games whose hidden card is the one they were played with.
#pragma once

#include "analysis/Analysis.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gorv::analysis {

struct Calibration {
    struct Tally {
        double scores = 0, results = 0;
        long long n = 0;
        double score() const { return n ? scores / double(n) : 0; }
        double result() const { return n ? results / double(n) : 0; }
    };
    std::vector<Tally> byCall;  // by the player's call, the first at 0
    std::array<Tally, 10> bins; // by the score, in tenths
    double squares = 0;         // of score − result

    void add(std::size_t call, double score, double result);
    // Every call of a decided game, weighed as analyseCalls weighs it.
    void addGame(const GameRecord& game, long long gameId, const Settings& settings);
    void merge(const Calibration& other);
    long long decisions() const;
    // The bins' |mean score − mean result|, weighed by their decisions.
    double error() const;
    // The mean of (score − result)²: a coin's is ¼ or less.
    double brier() const;
};

// A whole game against the computer from the cards and draws of `seed`,
// recorded as the window records it: at each turn the player calls the cell
// `choose` gives for the record so far and the board.
using Choice = std::function<int(const GameRecord&, const Board&, Random&)>;
GameRecord playedGame(Level level, std::int16_t lines, std::uint64_t seed, const Choice& choose);
// The same with the simulator's greedy (or random) player.
GameRecord simulatedGame(Level level, std::int16_t lines, std::uint64_t seed, bool greedy = true);

} // namespace gorv::analysis
