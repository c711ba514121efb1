// Whole games without a display: the computer at a level and a number of winning
// lines against a simulated player, through the very turn cycle the main window
// drives (a view that never waits). It shows how strong each level is, and it
// is the core's benchmark.
#pragma once

#include "app/GorvGame.h"
#include "sim/TraceWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gorv::sim {

enum class PlayerKind { Random, Greedy };

struct Config {
    long long games = 10000;
    std::vector<std::int16_t> levels{1, 2, 3};
    std::vector<std::int16_t> lines{1, 2, 3, 4, 5};
    std::optional<std::uint64_t> seed;
    PlayerKind player = PlayerKind::Random;
    bool json = false;
    std::string tracePath;
    std::string storePath; // records every game in this store file
};

// Either a configuration or the one line that names the bad argument.
std::variant<Config, std::string> parseArguments(const std::vector<std::string>& args);

struct Row {
    std::int16_t level = 0;
    std::int16_t lines = 0;
    long long games = 0, wins = 0, losses = 0, draws = 0, calls = 0;
};

struct Result {
    std::vector<Row> rows;
    long long games = 0;
    double seconds = 0;
    std::uint64_t seed = 0;
};

// The cell the simulated player calls next: random, a uniformly random open
// cell; greedy, the centre while open, then the line choice on its own card.
int playerChoice(const Board& board, Random& random, PlayerKind kind);

class SimView;

// One game and its simulated player. Games follow each other as a player plays
// them: Start, calls until the verdict, Reset.
class Simulation {
  public:
    Simulation(Random& gameRandom, Random& playerRandom, PlayerKind kind, TraceWriter* trace,
               Store* store = nullptr);
    ~Simulation();

    // Sets the options through the menus (the game must be ready).
    void setOptions(std::int16_t level, std::int16_t lines);
    // Plays one whole game; returns its result status. Calls of the game: lastCalls().
    std::int16_t playOne();
    long long lastCalls() const;

    const GorvGame& game() const { return *game_; }

  private:
    std::unique_ptr<SimView> view_;
    std::unique_ptr<GorvGame> game_;
    Random& playerRandom_;
    PlayerKind kind_;
    long long played_ = 0;
};

Result run(const Config& config, TraceWriter* trace, Store* store = nullptr);

// The one line that rejects the --store and --trace files, or empty when they can be used.
std::string checkFiles(const Config& config);
// The trace's first line: the run's options.
std::string traceHeader(const Config& config);

std::string formatTable(const Result& result);
std::string formatJson(const Result& result);

} // namespace gorv::sim
