#include "Report.h"

#include "computer/Level.h"

#include <cinttypes>
#include <cstdio>

namespace gorv::sim {
namespace {

const char* levelName(Level level) {
    return levelInfo(level).simName.data();
}

} // namespace

namespace {

// A row has no games when a run stops before reaching it; 0 then stands in for 0/0, whose NaN is
// not valid JSON. 3 wins in 8 games give 0.375, which the table shows as 37.50.
double rate(long long part, long long whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

double gamesPerSecond(const RunResult& r) {
    return r.seconds > 0 ? r.games / r.seconds : 0.0;
}

} // namespace

std::string formatTable(const RunResult& result) {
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
    std::snprintf(line, sizeof line, "games %lld (seed %" PRIu64 ")\n", result.games, result.seed);
    out += line;
    if (result.interrupted) {
        std::snprintf(line, sizeof line, "interrupted after %lld of %lld game%s\n", result.games,
                      result.planned, result.planned == 1 ? "" : "s");
        out += line;
    }
    return out;
}

std::string formatJson(const RunResult& result) {
    std::string out = "{\"rows\":[";
    char item[320];
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const Row& row = result.rows[i];
        // The comma comes before every item but the first, so no rows still give a valid empty
        // array.
        std::snprintf(item, sizeof item,
                      "%s{\"level\":\"%s\",\"lines\":%d,\"games\":%lld,\"wins\":%lld,"
                      "\"losses\":%lld,\"draws\":%lld,\"meanCalls\":%.6f}",
                      i ? "," : "", levelName(row.level), row.lines, row.games, row.wins,
                      row.losses, row.draws, rate(row.calls, row.games));
        out += item;
    }
    // The line feed ends the object, so the whole output is one line.
    std::snprintf(item, sizeof item,
                  "],\"games\":%lld,\"planned\":%lld,\"seed\":%" PRIu64 ",\"interrupted\":%s}\n",
                  result.games, result.planned, result.seed, result.interrupted ? "true" : "false");
    out += item;
    return out;
}

std::string formatTiming(const RunResult& result, bool json) {
    char line[256];
    if (json)
        std::snprintf(line, sizeof line, "{\"seconds\":%.6f,\"gamesPerSecond\":%.3f,\"jobs\":%d}\n",
                      result.seconds, gamesPerSecond(result), result.jobs);
    else
        std::snprintf(line, sizeof line,
                      "%lld game%s in %.3f s: %.0f games per second on %d thread%s\n", result.games,
                      result.games == 1 ? "" : "s", result.seconds, gamesPerSecond(result),
                      result.jobs, result.jobs == 1 ? "" : "s");
    return line;
}

} // namespace gorv::sim
