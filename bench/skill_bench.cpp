// Prints how much sooner the score rate without luck tells a better player
// from a worse one than the score rate itself: greedy and random players'
// games at every level and number of lines, each analysed as the review
// analyses it. For each row and player: the mean score rate and the mean
// without luck (the start plus what the calls gave up), each with its 95 %
// band and variance; then the games either figure needs to tell the greedy
// player from the random one at the same confidence, and their ratio. The
// real results are the check: a player's two means differ by the mean luck,
// which true figures keep near 0.
// Not a test: the figures are for reading.
// Usage: skill_bench [games per row and player (1000)] [playouts a candidate (400)]
#include "analysis/Calibration.h"
#include "analysis/Coach.h"
#include "sim/Arguments.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace gorv;
using namespace gorv::analysis;

namespace {

struct Figures {
    Tally raw, adjusted;
};

double variance(const Mean& m) {
    return m.band ? std::pow(*m.band / 1.96, 2) * m.games : 0;
}

// Every game analysed on one thread of its own, the tallies added in the
// games' order: the same figures for any number of cores.
Figures measure(Level level, std::int16_t lines, bool greedy, int games, const Settings& settings) {
    std::vector<std::pair<double, double>> each(static_cast<std::size_t>(games));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    const int jobs = std::max(1, std::min(games, sim::usableCores()));
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back([&] {
            Settings one = settings;
            one.jobs = 1;
            for (int g; (g = next.fetch_add(1)) < games;) {
                const std::uint64_t seed =
                    splitmix64(std::uint64_t(g) * 32 + std::uint64_t(level) * 10 +
                               std::uint64_t(lines) * 2 + greedy);
                const GameRecord game = simulatedGame(level, lines, seed, greedy);
                const auto decisions = analyse(game, g + 1, one);
                const auto adjusted = luckAdjusted(decisions, game.result);
                each[std::size_t(g)] = {chanceOf(*game.result), adjusted.value_or(0)};
            }
        });
    for (std::thread& t : threads)
        t.join();
    Figures f;
    for (const auto& [raw, adjusted] : each) {
        f.raw.add(raw);
        f.adjusted.add(adjusted);
    }
    return f;
}

// The games a figure needs to tell two players apart: the sum of their
// variances over the square of the difference of their means (the same
// confidence for any figure, so only the ratio is read).
double gamesNeeded(const Mean& a, const Mean& b) {
    const double gap = a.mean - b.mean;
    return gap == 0 ? INFINITY : (variance(a) + variance(b)) / (gap * gap);
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const long long playouts = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 400;
    std::printf("%d games a row and player, %lld playouts a candidate; means in points with "
                "their 95 %% bands, variances in points²\n",
                games, playouts);
    for (const LevelInfo& level : kLevels)
        for (std::int16_t lines = 1; lines <= 5; ++lines) {
            Settings settings;
            settings.playouts = playouts;
            Mean raw[2], adjusted[2];
            for (const bool greedy : {true, false}) {
                const Figures f = measure(level.level, lines, greedy, games, settings);
                raw[greedy ? 0 : 1] = f.raw.mean();
                adjusted[greedy ? 0 : 1] = f.adjusted.mean();
            }
            std::printf("%-6s %d lines:", std::string(level.caption).c_str(), lines);
            for (int p = 0; p < 2; ++p)
                std::printf(" %s rate %.1f±%.1f (var %.0f) without luck %.1f±%.1f (var %.0f);",
                            p == 0 ? "greedy" : "random", 100 * raw[p].mean,
                            100 * raw[p].band.value_or(0), 1e4 * variance(raw[p]),
                            100 * adjusted[p].mean, 100 * adjusted[p].band.value_or(0),
                            1e4 * variance(adjusted[p]));
            const double needRaw = gamesNeeded(raw[0], raw[1]),
                         needAdjusted = gamesNeeded(adjusted[0], adjusted[1]);
            std::printf(" games to tell them apart: rate %.2f, without luck %.2f, ratio %.1f\n",
                        needRaw, needAdjusted, needRaw / needAdjusted);
            std::fflush(stdout);
        }
}
