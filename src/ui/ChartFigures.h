// The figures the review's charts draw, kept as the games come.
#pragma once

#include "computer/Level.h"
#include "history/History.h"

#include <array>
#include <vector>

namespace gorv::ui {

// The player's figures over time, oldest game first, at most `points` points a
// line (a long history is thinned evenly; the last game always stands).
// Win rate: for each level (index level - 1), at each of its games (its place
// among all games, 1, 2, ...), wins / (wins + losses) in percent over that
// level's last `window` games, as the records window counts it: draws take no
// part, and no win is 0 %.
struct RatePoint {
    int game = 0;
    double percent = 0;
    bool operator==(const RatePoint&) const = default;
};

// The figures kept as the games come: each game adds to running sums, so that
// the figures of any window, at any number of points, cost the same at any
// size of history.
class RollingFigures {
  public:
    void add(const history::GameSummary& game);
    std::size_t games() const { return calls_.size(); }
    long long callsInAll() const { return calls_.empty() ? 0 : calls_.back(); }
    std::array<std::vector<RatePoint>, kLevels.size()> winRates(int window, int points) const;
    // The calls each game took, as the mean of the last `window` games.
    std::vector<RatePoint> calls(int window, int points) const;

  private:
    struct Sums {
        int game = 0;             // its place among all games, from 1
        int wins = 0, losses = 0; // the level's, up to this game and with it
    };
    std::array<std::vector<Sums>, kLevels.size()> levels_;
    std::vector<long long> calls_; // every game's, up to each game and with it
};

} // namespace gorv::ui
