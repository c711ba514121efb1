#include "Simulator.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"

#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdlib>

namespace gorv::sim {
namespace {

const char* levelName(int level) {
    switch (level) {
    case 1:
        return "easy";
    case 2:
        return "normal";
    default:
        return "hard";
    }
}

bool parseWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::strtoll(text.c_str(), nullptr, 10);
    return out >= low && out <= high;
}

} // namespace

// The view of a simulated game: no waits, no questions, and the trace.
class SimView final : public TurnView {
  public:
    TraceWriter* trace = nullptr;
    const GorvGame* game = nullptr;
    long long gameNumber = 0;
    bool decided = false;
    std::int16_t status = 0;
    long long calls = 0;

    bool waitTime(float) override { return true; }
    bool askYesNo(const QString&, const QString&) override { return false; }

    void gameStarted() override {
        decided = false;
        calls = 0;
        if (!trace) return;
        const GameState& s = game->state();
        put("{\"game\":%lld,\"event\":\"start\",\"level\":%d,\"lines\":%d,\"hardTurn\":%d,"
            "\"player\":",
            gameNumber, s.g_Level, s.g_WinLine, s.g_HardTurn);
        writeNumbers(0);
        line_ += ",\"computer\":";
        writeNumbers(kComputerBase);
        endLine();
    }

    void numberCalled(bool byComputer, std::int16_t number, std::int16_t count) override {
        ++calls;
        if (!trace) return;
        put("{\"game\":%lld,\"event\":\"call\",\"by\":\"%s\",\"number\":%d,\"count\":%d",
            gameNumber, byComputer ? "computer" : "player", number, count);
        endLine();
    }

    void cardRebuilt(const LinePlan& plan) override {
        if (!trace) return;
        put("{\"game\":%lld,\"event\":\"rebuild\",\"count\":%d,\"plan\":[%d,%d,%d],\"computer\":",
            gameNumber, game->state().g_Count, plan.P1, plan.P2, plan.P3);
        writeNumbers(kComputerBase);
        line_ += ",\"marked\":";
        writeMarks(kComputerBase);
        endLine();
    }

    void verdictReached(std::int16_t s, std::int16_t p, std::int16_t c) override {
        decided = true;
        status = s;
        if (!trace) return;
        put("{\"game\":%lld,\"event\":\"verdict\",\"status\":%d,\"playerLines\":%d,"
            "\"computerLines\":%d,\"computer\":",
            gameNumber, s, p, c);
        writeNumbers(kComputerBase);
        line_ += ",\"computerMarked\":";
        writeMarks(kComputerBase);
        endLine();
    }

  private:
    template <typename... Args> void put(const char* format, Args... args) {
        char text[256];
        const int n = std::snprintf(text, sizeof text, format, args...);
        line_.append(text, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof text) - 1)));
    }
    void endLine() {
        line_ += "}\n";
        trace->add(line_);
        line_.clear();
    }
    void writeNumbers(int base) {
        line_ += '[';
        for (int i = 0; i < 25; ++i)
            put(i ? ",%d" : "%d", game->board().number(base + i));
        line_ += ']';
    }
    void writeMarks(int base) {
        line_ += '[';
        for (int i = 0; i < 25; ++i) {
            if (i) line_ += ',';
            line_ += game->board().isMarked(base + i) ? "true" : "false";
        }
        line_ += ']';
    }
    std::string line_;
};

std::variant<Config, std::string> parseArguments(const std::vector<std::string>& args) {
    Config config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long number = 0;
        if (name == "--json") {
            config.json = true;
        } else if (name == "--games") {
            if (!value(v) || !parseWhole(v, 1, 1000000000000LL, number))
                return "gorvsim: --games needs a whole number from 1 to 10^12";
            config.games = number;
        } else if (name == "--level") {
            if (!value(v)) return "gorvsim: --level needs easy, normal, hard or all";
            if (v == "easy")
                config.levels = {1};
            else if (v == "normal")
                config.levels = {2};
            else if (v == "hard")
                config.levels = {3};
            else if (v == "all")
                config.levels = {1, 2, 3};
            else
                return "gorvsim: --level needs easy, normal, hard or all, not '" + v + "'";
        } else if (name == "--lines") {
            if (!value(v)) return "gorvsim: --lines needs 1 to 5 or all";
            if (v == "all")
                config.lines = {1, 2, 3, 4, 5};
            else if (parseWhole(v, 1, 5, number))
                config.lines = {static_cast<std::int16_t>(number)};
            else
                return "gorvsim: --lines needs 1 to 5 or all, not '" + v + "'";
        } else if (name == "--seed") {
            if (!value(v) || !parseWhole(v, 0, 999999999999999999LL, number))
                return "gorvsim: --seed needs a whole number from 0 to 10^18 - 1";
            config.seed = static_cast<std::uint64_t>(number);
        } else if (name == "--player") {
            if (!value(v)) return "gorvsim: --player needs random or greedy";
            if (v == "random")
                config.player = PlayerKind::Random;
            else if (v == "greedy")
                config.player = PlayerKind::Greedy;
            else
                return "gorvsim: --player needs random or greedy, not '" + v + "'";
        } else if (name == "--store") {
            if (!value(v) || v.empty()) return "gorvsim: --store needs a file name";
            config.storePath = v;
        } else if (name == "--trace") {
            if (!value(v) || v.empty()) return "gorvsim: --trace needs a file name";
            config.tracePath = v;
        } else {
            return "gorvsim: unknown argument '" + name + "'";
        }
    }
    if (config.games >
        1000000000000LL / static_cast<long long>(config.levels.size() * config.lines.size()))
        return "gorvsim: --games is too large for that many rows";
    return config;
}

int playerChoice(const Board& board, Random& random, PlayerKind kind) {
    if (kind == PlayerKind::Greedy) {
        if (!board.isMarked(12)) return 12;
        if (const int cell = lineChoiceCell(board, 0); cell >= 0) return cell;
    }
    // The n-th open cell, found on the bit set of the card rather than by a scan.
    std::uint32_t open = ~board.markedBits(0) & ((1u << 25) - 1);
    const int count = std::popcount(open);
    if (count == 0) return -1;
    for (int n = random.drawPos(count); n > 0; --n)
        open &= open - 1;
    return std::countr_zero(open);
}

Simulation::Simulation(Random& gameRandom, Random& playerRandom, PlayerKind kind,
                       TraceWriter* trace, Store* store)
    : view_(std::make_unique<SimView>()), playerRandom_(playerRandom), kind_(kind) {
    game_ = std::make_unique<GorvGame>(*view_, gameRandom, store);
    view_->trace = trace;
    view_->game = game_.get();
    game_->Form_Load();
}

Simulation::~Simulation() = default;

void Simulation::setOptions(std::int16_t level, std::int16_t lines) {
    game_->mCompLevel_Click(level);
    game_->mWinLine_Click(lines);
}

long long Simulation::lastCalls() const {
    return view_->calls;
}

std::int16_t Simulation::playOne() {
    view_->gameNumber = ++played_;
    game_->cmdStart_Click();
    // 25 calls mark every number, which decides any game; the bound only
    // guards against a fault looping forever.
    for (int call = 0; call < 25 && !view_->decided; ++call) {
        const int cell = playerChoice(game_->board(), playerRandom_, kind_);
        if (cell < 0) break;
        game_->lblPanel_Click(static_cast<std::int16_t>(cell));
        game_->lblPanel_DblClick(static_cast<std::int16_t>(cell));
    }
    const std::int16_t status = view_->decided ? view_->status : kUndecided;
    game_->cmdReset_Click();
    return status;
}

std::string checkFiles(const Config& config) {
    if (!config.storePath.empty()) {
        const QFileInfo file(QString::fromStdString(config.storePath));
        const QFileInfo folder(file.absolutePath());
        // A device, fifo or folder (or a link to one) is never a store: writing
        // one would replace it by a regular file.
        if (file.exists() && !file.isFile())
            return "gorvsim: --store: '" + config.storePath + "' is not a regular file";
        if (!folder.isDir() || !folder.isWritable() || (file.exists() && !file.isWritable()))
            return "gorvsim: --store: cannot write '" + config.storePath + "'";
    }
    if (!config.storePath.empty() && !config.tracePath.empty()) {
        auto where = [](const std::string& path) {
            const QFileInfo f(QString::fromStdString(path));
            return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
        };
        if (where(config.storePath) == where(config.tracePath))
            return "gorvsim: --trace and --store name the same file '" + config.tracePath + "'";
    }
    return {};
}

std::string traceHeader(const Config& config) {
    std::string line = "{\"event\":\"run\",\"games\":" + std::to_string(config.games) +
                       ",\"seed\":" + (config.seed ? std::to_string(*config.seed) : "null") +
                       ",\"player\":\"" +
                       (config.player == PlayerKind::Greedy ? "greedy" : "random") + "\"}\n";
    return line;
}

Result run(const Config& config, TraceWriter* trace, Store* store) {
    Result result;
    result.seed = config.seed ? *config.seed : steadyNanos();
    // With a seed the run is reproducible, so the clock is left out of the draws.
    Random gameRandom =
        config.seed ? Random::seeded(result.seed) : Random::withClock(result.seed, steadyNanos);
    Random playerRandom = Random::seeded(result.seed ^ 0x5DEECE66DULL);
    Simulation simulation(gameRandom, playerRandom, config.player, trace, store);

    const auto started = std::chrono::steady_clock::now();
    const auto traceFailed = [trace] { return trace && trace->failed(); };
    for (const std::int16_t level : config.levels) {
        for (const std::int16_t lines : config.lines) {
            if (traceFailed()) break;
            simulation.setOptions(level, lines);
            Row row;
            row.level = level;
            row.lines = lines;
            for (long long g = 0; g < config.games; ++g) {
                const std::int16_t status = simulation.playOne();
                ++row.games;
                row.calls += simulation.lastCalls();
                row.wins += status == kPlayerWon;
                row.losses += status == kPlayerLost;
                row.draws += status == kDraw;
                if (traceFailed()) break; // stop at once: nothing more can be traced
            }
            result.games += row.games;
            result.rows.push_back(row);
        }
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

namespace {

double rate(long long part, long long whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

double gamesPerSecond(const Result& r) {
    return r.seconds > 0 ? r.games / r.seconds : 0.0;
}

} // namespace

std::string formatTable(const Result& result) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-7s %5s %10s %10s %10s %10s %7s %7s %7s %10s\n", "level",
                  "lines", "games", "wins", "losses", "draws", "win%", "loss%", "draw%",
                  "meanCalls");
    out += line;
    for (const Row& row : result.rows) {
        std::snprintf(line, sizeof line,
                      "%-7s %5d %10lld %10lld %10lld %10lld %7.2f %7.2f %7.2f %10.3f\n",
                      levelName(row.level), row.lines, row.games, row.wins, row.losses, row.draws,
                      100 * rate(row.wins, row.games), 100 * rate(row.losses, row.games),
                      100 * rate(row.draws, row.games), rate(row.calls, row.games));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "games %lld in %.3f s: %.0f games per second (seed %" PRIu64 ")\n", result.games,
                  result.seconds, gamesPerSecond(result), result.seed);
    out += line;
    return out;
}

std::string formatJson(const Result& result) {
    std::string out = "{\"rows\":[";
    char item[320];
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const Row& row = result.rows[i];
        std::snprintf(item, sizeof item,
                      "%s{\"level\":\"%s\",\"lines\":%d,\"games\":%lld,\"wins\":%lld,"
                      "\"losses\":%lld,\"draws\":%lld,\"meanCalls\":%.6f}",
                      i ? "," : "", levelName(row.level), row.lines, row.games, row.wins,
                      row.losses, row.draws, rate(row.calls, row.games));
        out += item;
    }
    std::snprintf(item, sizeof item,
                  "],\"games\":%lld,\"seconds\":%.6f,\"gamesPerSecond\":%.3f,\"seed\":%" PRIu64
                  "}\n",
                  result.games, result.seconds, gamesPerSecond(result), result.seed);
    out += item;
    return out;
}

} // namespace gorv::sim
