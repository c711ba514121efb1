// Prints how well the coach's figures foretell real results: greedy games at
// every level and number of lines, each call made weighed as the review
// weighs it, against the result of its game (played with the very hidden
// card the figures could not see). For each row and model: the mean score and
// the mean result at the calls reached by 250 games or more, the largest gap
// between them, the calibration error over ten bins and the Brier score.
// Not a test: the figures are for reading.
// Usage: calibration_bench [games per row (1000)] [playouts a call (400)]
#include "analysis/Calibration.h"
#include "sim/Arguments.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace gorv;
using namespace gorv::analysis;

namespace {

Calibration measure(Level level, std::int16_t lines, int games, const Settings& settings) {
    std::atomic<int> next{0};
    const int jobs = std::max(1, std::min(games, sim::usableCores()));
    // A tally a game, summed in the games' order: the same figures for any jobs.
    std::vector<Calibration> each(static_cast<std::size_t>(games));
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back([&] {
            Settings one = settings;
            one.jobs = 1;
            for (int g; (g = next.fetch_add(1)) < games;) {
                const std::uint64_t seed = splitmix64(
                    std::uint64_t(g) * 16 + std::uint64_t(level) * 5 + std::uint64_t(lines));
                each[std::size_t(g)].addGame(simulatedGame(level, lines, seed), g + 1, one);
            }
        });
    for (std::thread& t : threads)
        t.join();
    Calibration all;
    for (const Calibration& c : each)
        all.merge(c);
    return all;
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const long long playouts = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 400;
    const int enough = std::min(250, games);
    std::printf("%d greedy games a row, %lld playouts a call; score/result in points at each call "
                "reached by %d games or more\n",
                games, playouts, enough);
    for (const LevelInfo& level : kLevels)
        for (std::int16_t lines = 1; lines <= 5; ++lines)
            for (const Model model : {kModel, Model::FreshCard}) {
                Settings settings;
                settings.playouts = playouts;
                settings.model = model;
                const Calibration c = measure(level.level, lines, games, settings);
                std::printf("%-6s %d lines, model %d:", std::string(level.caption).c_str(), lines,
                            static_cast<int>(model));
                double worst = 0;
                for (std::size_t call = 0; call < c.byCall.size(); ++call) {
                    const Calibration::Tally& t = c.byCall[call];
                    if (t.n < enough) continue;
                    std::printf(" %zu:%.0f/%.0f", call + 1, 100 * t.score(), 100 * t.result());
                    worst = std::max(worst, std::abs(t.score() - t.result()));
                }
                std::printf("  | largest gap %.1f, calibration error %.3f, Brier %.3f\n",
                            100 * worst, c.error(), c.brier());
                std::fflush(stdout);
            }
}
