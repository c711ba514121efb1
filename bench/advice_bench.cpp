// Prints how much the coach's advice is worth: at NORMAL and HARD, 3 to 5
// lines, each game played twice from the same cards and seed, once by the
// simulator's greedy player and once by a player who calls the coach's best
// call (the highest score) at every turn; the advised player's lead over the
// greedy one in points of result (a win 1, a draw ½), with its 95 % interval,
// for each model of the coach.
// Not a test: the figures are for reading.
// Usage: advice_bench [games a row (200)] [playouts a candidate (600)]
#include "analysis/Calibration.h"
#include "computer/MoveSelection.h"
#include "sim/Arguments.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace gorv;
using namespace gorv::analysis;

namespace {

double valueOf(const Verdict& v) {
    return v ? chanceOf(*v) : 0;
}

// The game simulatedGame plays from `seed`, with the coach's best call at every turn.
double advisedGame(Level level, std::int16_t lines, std::uint64_t seed, const Settings& settings) {
    return valueOf(playedGame(level, lines, seed,
                              [&](const GameRecord& record, const Board& board, Random& random) {
                                  const std::optional<Decision> d =
                                      analyseNext(record, 1, settings);
                                  return d ? board.cellOf(Card::Player, d->best().number)
                                           : simulatedPlayerCell(board, random, true);
                              })
                       .result);
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const long long playouts = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 600;
    std::printf("%d games a row, %lld playouts a candidate; the advised player's lead over the "
                "greedy one, in points\n",
                games, playouts);
    for (const Level level : {Level::Normal, Level::Hard})
        for (std::int16_t lines = 3; lines <= 5; ++lines)
            for (const Model model : {kModel, Model::FreshCard}) {
                Settings settings;
                settings.playouts = playouts;
                settings.model = model;
                settings.jobs = sim::usableCores();
                double sum = 0, squares = 0, greedy = 0;
                for (int g = 0; g < games; ++g) {
                    const std::uint64_t seed = splitmix64(std::uint64_t(g) + 1000003ULL * lines);
                    const double plain = valueOf(simulatedGame(level, lines, seed).result);
                    const double lead = advisedGame(level, lines, seed, settings) - plain;
                    greedy += plain;
                    sum += lead;
                    squares += lead * lead;
                }
                const double mean = sum / games;
                const double sd = std::sqrt(std::max(0.0, (squares - sum * mean) / (games - 1)));
                std::printf("%-6s %d lines, model %d: greedy %.1f, lead %+.1f ± %.1f\n",
                            std::string(levelInfo(level).caption).c_str(), lines,
                            static_cast<int>(model), 100 * greedy / games, 100 * mean,
                            100 * 1.96 * sd / std::sqrt(double(games)));
                std::fflush(stdout);
            }
}
