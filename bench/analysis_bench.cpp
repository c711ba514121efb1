// Prints what weighing a whole game's calls costs: playouts per second and
// the time of one game's analysis (every call, every candidate) on 1, 2, 4
// and every thread, for a HARD game of 5 lines and an EASY game of 1 line.
// Not a test: the figures are for reading.
// Usage: analysis_bench [playouts per candidate] (default 2401)
#include "BenchGames.h"
#include "analysis/Analysis.h"
#include "sim/Arguments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace gorv;

int main(int argc, char** argv) {
    const long long playouts = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 2401;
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
}
