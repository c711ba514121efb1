// What each of the player's calls was worth: at every moment the player was
// to call, each open cell of their card weighed by playouts, as its chance of
// winning plus half its chance of a draw.
//
// What the player could know stays as it was: their card and marks, every
// number called and by whom, the level, the lines to win and the count. What
// they could not know is drawn afresh in each playout: the computer's card
// (shuffled by the rules' own layout, the called numbers marked; once the
// count has passed the rebuild's, rebuilt afresh by the rebuild's own rule
// from the numbers called by then), HARD's switch-over turn, and every later
// draw. A computer's card that would already hold the winning lines is no card
// of this game, and is drawn again. The playout then calls the candidate and
// plays on by the rules: the computer by its level, the player as the
// simulator's greedy player. Where the computer's own calls hint its numbers
// stand is left aside.
#pragma once

#include "game/GameRecord.h"
#include "history/History.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gorv::analysis {

struct CandidateScore {
    std::int16_t number = 0;
    long long wins = 0, draws = 0, playouts = 0;
    double win() const { return playouts ? double(wins) / double(playouts) : 0; }
    double draw() const { return playouts ? double(draws) / double(playouts) : 0; }
    double score() const { return win() + draw() / 2; }
};

// One moment the player was to call.
struct Decision {
    std::size_t steps = 0;                  // the record's steps before it
    std::int16_t count = 0;                 // the count of the call about to be made
    std::int16_t called = 0;                // the number the player called
    std::vector<CandidateScore> candidates; // every open number of the player's card, ascending
    const CandidateScore& best() const;
    const CandidateScore* find(std::int16_t number) const;
};

struct Settings {
    // Per candidate: 2401 gives every score a 95 % interval of at most ±2 points.
    long long playouts = 2401;
    std::uint64_t seed = 1;
    int jobs = 1;
    // Set by another thread: the analysis stops at its next playout (its
    // figures are then partial).
    const std::atomic<bool>* stop = nullptr;
    // Candidates weighed so far, counted up as each is done (of the total
    // that candidates() gives).
    std::atomic<std::size_t>* done = nullptr;
};

// The candidates a whole analysis weighs: every open number at every decision.
std::size_t candidates(const GameRecord& game);

// Every decision of a sound game (see playable), in order. The figures depend
// on the seed, the game and the settings' playouts only, not on the jobs.
std::vector<Decision> analyse(const GameRecord& game, long long gameId, const Settings& settings);
// The one decision after `steps` steps, weighed as analyse weighs it; none
// when the player was not to call there.
std::optional<Decision> analyseAt(const GameRecord& game, long long gameId,
                                  const Settings& settings, std::size_t steps);

// The decisions as JSON Lines (an "analysis" line each), then the game's
// "summary": the score the player's calls lost against the best, in all and
// at the call that lost the most.
void appendAnalysis(const std::vector<Decision>& decisions, long long gameId, std::string& out);

// The analysis as the history keeps it, and back: none unless the kept one is
// whole for `game` (every decision and candidate the game has, and no other).
history::StoredAnalysis stored(const std::vector<Decision>& decisions, const Settings& settings);
std::optional<std::vector<Decision>> fromStored(const GameRecord& game,
                                                const history::StoredAnalysis& kept);

// The mean score a kept analysis's calls lost against the best call of each
// decision; none for an analysis without a decision.
std::optional<double> lossPerCall(const history::StoredAnalysis& kept);

} // namespace gorv::analysis
