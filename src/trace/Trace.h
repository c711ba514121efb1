// The JSON Lines format of games, written and read here alone: the
// simulator's --trace, gorvgorv --history and --import-history, the games
// waiting beside the history, and the analysis lines of gorvsim --analyse.
//
// A run line, then each game: its start, each call and rebuild, its verdict,
// and where the game was weighed an "analysis" line a decision and a
// "summary". The lines written here are read back by a reader without a
// general parser; any other valid JSON is read too (see readTrace).
#pragma once

#include "game/GameRecord.h"

#include <QDateTime>
#include <QIODevice>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gorv::history {

// {"event":"run","games":N,"seed":S or null,"player":"..."}
std::string runLine(long long games, std::optional<std::uint64_t> seed, std::string_view player);
// The run line of an analysis: {"event":"run","seed":S,"playouts":N,"model":M}
std::string analysisRunLine(std::uint64_t seed, long long playouts, int model);

// The record as JSON Lines, one event a line (start, call, rebuild, verdict),
// each naming game `id`; `played`, when given, goes into the start event.
void appendTrace(const GameRecord& record, long long id, std::string& out,
                 const std::string& played = {});

// A decision's "analysis" line: each candidate with its counts.
struct TracedCall {
    std::int16_t number = 0;
    long long wins = 0, draws = 0, playouts = 0;
    bool best = false; // one of the decision's best calls
};
struct TracedDecision {
    std::int16_t model = 0, count = 0, called = 0;
    std::int16_t best = 0; // the number of the highest score
    double before =
        0; // the chance before the call: the highest score (written; a reader makes it again)
    std::vector<TracedCall> calls;
};
void appendAnalysisLine(const TracedDecision& decision, long long game, std::string& out);
// The game's "summary" after its analysis lines: what the player's calls lost
// against the best, in all and at the call that lost the most; for a decided
// game, its result split into the chance at the start, skill and luck.
struct SummarySplit {
    double start = 0, result = 0, skill = 0, luck = 0;
};
void appendSummaryLine(long long game, std::size_t decisions, double lost, std::int16_t worstCount,
                       double worstLost, const std::optional<SummarySplit>& split,
                       std::string& out);

// A game as the history holds it.
struct PlayedGame {
    qint64 id = 0;
    QDateTime played; // UTC
    GameRecord record;
};

// A game read from JSON Lines (the simulator's trace, `--history`).
struct TracedGame {
    PlayedGame game;
    bool timed = false; // its start named the time played
    long long line = 0; // the line its start stood on, from 1
    // The "analysis" lines that followed its verdict, as written (an import
    // keeps the analysis they make, once analysis::fromTraced has checked them).
    std::vector<TracedDecision> analysis{};
};
// The games of a trace, each replayed by the rules; `refused` takes the start
// line (or the first line that names the game) of every game that is not whole
// and sound.
std::vector<TracedGame> readTrace(QIODevice& in, std::vector<long long>& refused);
// The longest line a trace may hold: far past any game's, short enough to hold.
inline constexpr qint64 kMaxTraceLine = 1 << 20;
struct TraceReading {
    std::vector<long long> refused; // as above
    long long tooLong = 0;          // the line, over kMaxTraceLine, the reading stopped at
};
// The same, each game given to `take` as it is read (none held): for input of
// any size. `take` returns false to stop.
void readTrace(QIODevice& in, TraceReading& reading, const std::function<bool(TracedGame&&)>& take);

// The whole history as JSON Lines, in the events and fields of the
// simulator's trace, each game's start event with the time it was played.
std::string historyTrace(const std::vector<PlayedGame>& games);
// Its pieces, for writing it as it is read: the first line, and one game.
std::string historyRunLine(long long games);
void appendHistoryTrace(const PlayedGame& game, std::string& out);

} // namespace gorv::history
