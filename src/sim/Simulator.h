// Whole games without a display: the computer at a level and a number of winning
// lines against a simulated player, in the lean game whose half-moves the main
// window's game plays too. It shows how strong each level is, and it is the
// core's benchmark.
//
// Every game draws from streams of its own, derived from the run's seed and
// the game's place in the run, so a run gives the same games whatever the
// number of threads that play them, and in whatever order they are reached.
#pragma once

#include "computer/MoveSelection.h"
#include "game/GameRecord.h"
#include "game/Playout.h"
#include "settings/Store.h"
#include "sim/Arguments.h"
#include "sim/TraceWriter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gorv::sim {

struct Row {
    Level level = Level::Normal;
    std::int16_t lines = 0;
    long long games = 0, wins = 0, losses = 0, draws = 0, calls = 0;
};

struct RunResult {
    std::vector<Row> rows;
    long long games = 0; // played and counted
    long long planned = 0;
    double seconds = 0;
    std::uint64_t seed = 0;
    int jobs = 1;
    bool interrupted = false; // a stop request ended the run early
    bool traceFailed = false; // a trace write failed: the run stopped there
    bool storeFailed = false; // a store write failed (its lock held, say): the run stopped there
    long long stored = 0;     // games on disk in the store
};

// The cell the simulated player calls next: random, a uniformly random open
// cell; greedy, the centre while open, then the line choice on its own card.
inline int playerChoice(const Board& board, Random& random, PlayerKind kind) {
    return simulatedPlayerCell(board, random, kind == PlayerKind::Greedy);
}

// Games of one run, one after the other, as a player plays them: Start, calls
// until the verdict, Reset. Game `index` (0-based, in run order) draws only
// from the streams of (seed, index).
class Simulation {
  public:
    Simulation(std::uint64_t seed, PlayerKind kind, std::string* trace = nullptr);
    ~Simulation();
    // The level and lines of the games from the next Start on.
    void setOptions(Level level, std::int16_t lines);
    // Lays out the cards of game `index` (the first game a Simulation plays).
    void prepare(long long index);
    // Plays game `index`, laid out before; returns its verdict. When `next`
    // is not negative, the Reset after it lays out game `next`.
    Verdict play(long long index, long long next);
    long long lastCalls() const { return game_.calls(); }

  private:
    void seedFor(long long index);
    // Reset's new cards: both laid out on a cleared board, the count at 0.
    void layOut();
    std::uint64_t seed_;
    Random gameRandom_, playerRandom_;
    Playout game_;
    GameRecord record_;
    std::string* trace_;
    PlayerKind kind_;
};

struct RunHooks {
    // Asked between games: true ends the run after the games in hand.
    const std::atomic<bool>* stop = nullptr;
    // Told now and then how many games are done.
    std::function<void(long long done, long long planned)> progress;
};

// Plays every row of `config` on config.jobs threads (0: every usable core).
// The trace and the store see the games in run order, from this thread.
RunResult run(const Config& config, TraceWriter* trace, Store* store = nullptr,
              const RunHooks& hooks = {});

// Why the --store and --trace files cannot be used, in one line, or status 0 when they can.
struct FileCheck {
    int status = 0; // 1: a file that cannot be used, 2: arguments that contradict
    std::string why;
};
FileCheck checkFiles(const Config& config);
// The trace's first line: the run's options.
std::string traceHeader(const Config& config);

} // namespace gorv::sim
