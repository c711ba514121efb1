// Prints what weighing a whole game's calls costs: playouts per second and
// the time of one game's analysis (every call, every candidate) on 1, 2, 4
// and every thread, for a HARD game of 5 lines and an EASY game of 1 line,
// and of 20 greedy HARD games of 5 lines on 4 threads; then, per level, how often two seeds name
// the same best calls, over the decisions of greedy games of 1 to 5 lines. Not a test: the figures
// are for reading. Usage: analysis_bench [playouts per candidate (2401)] [decisions a level (500)]
#include "BenchGames.h"
#include "analysis/Analysis.h"
#include "analysis/Calibration.h"
#include "sim/Arguments.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace gorv;

int main(int argc, char** argv) {
    const long long playouts = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 2401;
    const int wanted = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    // The first HARD game of 5 lines and EASY game of 1 line that playGames makes.
    const std::vector<GameRecord> games = bench::playGames(15);
    const GameRecord* picked[2] = {nullptr, nullptr};
    for (const GameRecord& g : games) {
        if (g.level == Level::Hard && g.lines == 5 && !picked[0]) picked[0] = &g;
        if (g.level == Level::Easy && g.lines == 1 && !picked[1]) picked[1] = &g;
    }
    const int all = sim::usableCores();
    std::vector<int> jobs = {1, 2, 4, all};
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](int j) { return j > all; }),
               jobs.end());
    jobs.erase(std::unique(jobs.begin(), jobs.end()), jobs.end());
    std::printf("%lld playouts per candidate, %d usable cores\n", playouts, all);
    for (const GameRecord* g : picked) {
        if (!g) continue;
        for (const int j : jobs) {
            analysis::Settings s;
            s.playouts = playouts;
            s.jobs = j;
            const auto t0 = bench::Clock::now();
            const auto decisions = analysis::analyse(*g, 1, s);
            const double took = bench::seconds(t0);
            long long done = 0;
            for (const auto& d : decisions)
                for (const auto& c : d.candidates)
                    done += c.playouts;
            std::printf("%-6s %d lines, %2zu calls: %2d threads %.3f s, %.0f playouts/s (%.0f per "
                        "thread)\n",
                        g->level == Level::Hard ? "HARD" : "EASY", g->lines, decisions.size(), j,
                        took, done / took, done / took / j);
        }
    }
    // Whole HARD games of 5 lines on 4 threads (or fewer where there are not 4).
    {
        std::vector<double> times;
        for (std::uint64_t seed = 1; times.size() < 20; ++seed) {
            const GameRecord g = analysis::simulatedGame(Level::Hard, 5, seed * 104729);
            analysis::Settings s;
            s.playouts = playouts;
            s.jobs = std::min(4, all);
            const auto t0 = bench::Clock::now();
            if (analysis::analyse(g, 1, s).empty()) continue;
            times.push_back(bench::seconds(t0));
        }
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (const double t : times)
            sum += t;
        std::printf("HARD   5 lines, %zu greedy games on %d threads: mean %.3f s, median %.3f s, "
                    "slowest %.3f s\n",
                    times.size(), std::min(4, all), sum / double(times.size()),
                    times[times.size() / 2], times.back());
    }
    // The same decisions weighed with seeds 1 and 2.
    for (const LevelInfo& level : kLevels) {
        int decisions = 0, same = 0;
        double bests = 0, work = 0, took = 0;
        int played = 0;
        for (std::uint64_t seed = 1; decisions < wanted; ++seed) {
            const GameRecord g =
                analysis::simulatedGame(level.level, static_cast<std::int16_t>(1 + seed % 5), seed);
            analysis::Settings s;
            s.playouts = playouts;
            s.jobs = all;
            const auto t0 = bench::Clock::now();
            const auto one = analysis::analyse(g, 1, s);
            took += bench::seconds(t0);
            ++played;
            s.seed = 2;
            const auto two = analysis::analyse(g, 1, s);
            for (std::size_t d = 0; d < one.size() && decisions < wanted; ++d) {
                bool alike = true;
                for (std::size_t c = 0; c < one[d].candidates.size(); ++c) {
                    alike = alike && one[d].candidates[c].best == two[d].candidates[c].best;
                    bests += one[d].candidates[c].best;
                    work += double(one[d].candidates[c].playouts);
                }
                same += alike;
                ++decisions;
            }
        }
        std::printf("%-6s %d decisions: the same best calls with two seeds in %.1f %%; %.2f best "
                    "calls and %.0f playouts a decision; %.3f s a game on %d threads\n",
                    std::string(level.caption).c_str(), decisions, 100.0 * same / decisions,
                    bests / decisions, work / decisions, took / played, all);
    }
    // How a greedy and a random player's calls fall in the grades, per level.
    std::printf("calls by grade (best, under 5 points, 疑問手 5, 悪手 10, 大悪手 20) and 敗着 "
                "over lost games, %d games a level and player\n",
                wanted / 10);
    for (const LevelInfo& level : kLevels)
        for (const bool greedy : {true, false}) {
            std::array<int, 5> grades{};
            int calls = 0, lost = 0, losing = 0;
            for (int g = 1; g <= wanted / 10; ++g) {
                const GameRecord game =
                    analysis::simulatedGame(level.level, static_cast<std::int16_t>(1 + g % 5),
                                            std::uint64_t(g) * 7919, greedy);
                analysis::Settings s;
                s.playouts = playouts;
                s.jobs = all;
                double worst = 0;
                for (const auto& d : analysis::analyse(game, g, s)) {
                    const double points = 100 * d.lost();
                    const bool best = d.find(d.called)->best;
                    ++grades[best ? 0 : points < 5 ? 1 : points < 10 ? 2 : points < 20 ? 3 : 4];
                    ++calls;
                    worst = std::max(worst, points);
                }
                if (game.result == Result::Lost) ++lost, losing += worst >= 5;
            }
            std::printf("%-6s %-6s", std::string(level.caption).c_str(),
                        greedy ? "greedy" : "random");
            for (const int n : grades)
                std::printf(" %5.1f %%", 100.0 * n / std::max(calls, 1));
            std::printf("  敗着 in %.0f %% of %d lost games\n", 100.0 * losing / std::max(lost, 1),
                        lost);
        }
}
