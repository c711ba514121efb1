// What each of the player's calls was worth: at every moment the player was
// to call, each open cell of their card weighed by playouts, as its chance of
// winning plus half its chance of a draw.
//
// What the player could know stays as it was: their card and marks, every
// number called and by whom, the level, the lines to win and the count. What
// they could not know is drawn in each playout from what they saw: the
// computer's card is one that would have made every call the computer made
// (each of its calls is put where its own chooser, on the card drawn so far,
// would have found it; the player's calls fall where they may), HARD's
// switch-over turn is drawn as the game draws it, and HARD's rebuild is made
// again by its own rule when the record reaches it. A card that would already
// hold the winning lines is no card of this game, and is drawn again. The
// playout then calls the candidate and plays on by the rules: the computer by
// its level, the player as the simulator's greedy player.
//
// Every candidate of a decision is weighed on the same draws, and the
// candidates near the top are weighed again until each is shown within two
// points of the best or further (or the work allowed is spent): all those
// within it are the best calls.
#pragma once

#include "analysis/Kept.h"
#include "game/GameRecord.h"
#include "trace/Trace.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gorv::analysis {

// Which model the figures come from; a kept analysis names its own.
enum class Model : std::int16_t {
    // The computer's card drawn afresh with the called numbers marked, whatever
    // its calls said of it: far off at NORMAL and after HARD's turn. Kept only
    // to be measured against.
    FreshCard = 1,
    // The computer's card drawn among those that would have made its calls;
    // the best calls those within 2 points of the highest.
    Consistent = 2,
    // As Consistent, the best calls reaching up to 3.5 points below the
    // highest where the figures part, and those at their edge weighed longer.
    Grouped = 3,
    // As Grouped, and where another parting is as wide within the noise, the
    // calls at the ends of both weighed again until one stands apart; a call
    // weighed again doubles its own playouts; the gaps measured from the
    // highest score less three of its standard errors, not from a call weighed
    // little that came out on top by chance. The computer's card is drawn by
    // a uniform shuffle: the game's own 200 swaps are uniform to far less
    // than any number of playouts can tell.
    Raced = 4,
};
inline constexpr Model kModel = Model::Raced;

// The doublings of the playouts a candidate at the edge of the best may get.
constexpr int raceRounds(Model model) {
    return model == Model::Grouped || model == Model::Raced ? 6 : 4;
}

struct CandidateScore {
    std::int16_t number = 0;
    long long wins = 0, draws = 0, playouts = 0;
    bool best = false; // among the decision's best calls (see bestCallsEdge), as far as shown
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
    // The highest score (ties to the lowest number); one of the best calls.
    const CandidateScore& best() const;
    const CandidateScore* find(std::int16_t number) const;
    // What a candidate, or the call made, loses against the best: nothing for
    // one of the best calls.
    double lostBy(const CandidateScore& c) const;
    double lost() const;
};

struct Settings {
    // Per candidate at least: 2401 gives every score a 95 % interval of at
    // most ±2 points. Those still near the best are weighed again, up to
    // raceRounds doublings.
    long long playouts = 2401;
    // Doublings for the candidates near the best, 0 to raceRounds (0: every
    // candidate the playouts above, none weighed again; below 0 the model's own).
    int rounds = -1;
    Model model = kModel;
    std::uint64_t seed = 1;
    int jobs = 1;
    // Set by another thread: the analysis stops at its next playout (its
    // figures are then partial).
    const std::atomic<bool>* stop = nullptr;
    // Set by another thread: while it holds, the analysis waits between its
    // stretches of playouts (its figures are the same as without the wait).
    // The setter notifies when it clears it, and clears it to stop a paused one.
    const std::atomic<bool>* paused = nullptr;
    // Candidates weighed so far, counted up as each is done (of the total
    // that candidates() gives).
    std::atomic<std::size_t>* done = nullptr;
    // Told, on the analysis's own threads, each time `done` is counted up: a
    // window posts it to its own thread.
    std::function<void(std::size_t done)> progressed;
};

// Where the best calls end below the highest score, for the figures `below`
// it (one for each call, the highest's 0): at the widest parting of them
// between kEqual and kGroup, if one is kPart wide, else at kGroup, so that no
// group of nearly equal calls is split where the noise happens to fall. A call
// at most `at` below is among the best; its standing is weighed from `weighedFrom`.
inline constexpr double kEqual = 0.02, kGroup = 0.035, kPart = 0.005;
struct Edge {
    double at, weighedFrom;
};
Edge bestCallsEdge(const std::vector<double>& below);
// The calls whose figures decide which parting bestCallsEdge takes, to be
// weighed again: the ends of the widest, where another is as wide within
// `sure[c]` of each end's standard error (`errors`, of each call's figure in
// `below`; the ends of both then), or where the widest is kPart wide only
// within them. An end clipped to kEqual or kGroup is none.
std::vector<std::size_t> contestedEnds(const std::vector<double>& below,
                                       const std::vector<double>& errors,
                                       const std::vector<double>& sure);

// The cores this process may run on (its affinity mask, not the machine's).
int usableCores();

// The candidates a whole analysis weighs: every open number at every decision.
std::size_t candidates(const GameRecord& game);

// Every decision of a sound game (see playable), in order. The figures depend
// on the seed, the game and the settings' playouts only, not on the jobs.
std::vector<Decision> analyse(const GameRecord& game, long long gameId, const Settings& settings);
// Every decision with the call made alone weighed, on the playouts every
// candidate gets first in analyse (its figures before any further round).
std::vector<Decision> analyseCalls(const GameRecord& game, long long gameId,
                                   const Settings& settings);
// The decision at the end of a game still being played, the player to call
// next, weighed as analyse weighs a decision; its `called` is 0. None when
// the player is not to call there.
std::optional<Decision> analyseNext(const GameRecord& game, long long gameId,
                                    const Settings& settings);
// The one decision after `steps` steps, weighed as analyse weighs it; none
// when the player was not to call there.
std::optional<Decision> analyseAt(const GameRecord& game, long long gameId,
                                  const Settings& settings, std::size_t steps);

// What one playout of the decision after `steps` steps draws of what the
// player could not see, as it stands there: the computer's card, its marked
// cells (bits 0..24) and HARD's turn. None when no card of this game was drawn.
struct Hidden {
    CardNumbers computer{};
    std::uint32_t marks = 0;
    std::int16_t hardTurn = 0;
};
std::optional<Hidden> drawHidden(const GameRecord& game, std::size_t steps, std::uint64_t seed,
                                 Model model = kModel);

// The decisions as JSON Lines (an "analysis" line each, naming its model),
// then the game's "summary": the score the player's calls lost against the
// best, in all and at the call that lost the most, and for a decided game
// (`result`) its split into the chance at the start, skill and luck.
void appendAnalysis(const std::vector<Decision>& decisions, long long gameId,
                    std::optional<Result> result, std::string& out, Model model = kModel);

// The analysis as the history keeps it, with its check against `game`, and
// back: none unless the kept one is whole for `game` (its check, every
// decision and candidate the game has and no other, every count within its
// bounds); whatever model made it (the caller compares kept.model).
StoredAnalysis stored(const GameRecord& game, const std::vector<Decision>& decisions,
                      const Settings& settings);
std::uint64_t digestOf(const GameRecord& game, const StoredAnalysis& kept);
std::optional<std::vector<Decision>> fromStored(const GameRecord& game, const StoredAnalysis& kept);
// Whether a kept analysis is this model's: another's is weighed again, never shown.
inline bool ofThisModel(const StoredAnalysis& kept) {
    return kept.model == static_cast<std::int16_t>(kModel);
}

// The analysis lines written after a game (as appendAnalysis writes them),
// as the history keeps an analysis: none unless they are whole for `game`.
std::optional<StoredAnalysis> fromTraced(const GameRecord& game,
                                         const std::vector<history::TracedDecision>& lines);

// The mean score a kept analysis's calls lost against the best call of each
// decision; none unless it is whole for `game` (see fromStored).
std::optional<double> lossPerCall(const GameRecord& game, const StoredAnalysis& kept);
// The mean score the calls of `decisions` lost against the best (none: 0).
double meanLoss(const std::vector<Decision>& decisions);

} // namespace gorv::analysis
