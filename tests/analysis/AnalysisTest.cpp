// The analysis's figures against what they must be: a winning call, a late
// position worked out exactly, and the same figures for any number of threads.
#include "analysis/Analysis.h"

#include "GameRules.h"
#include "analysis/Calibration.h"
#include "analysis/Coach.h"
#include "cards/Cards.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <thread>

using namespace gorv;
using namespace gorv::testing;
using gorv::analysis::analyse;
using gorv::analysis::Decision;
using gorv::analysis::Model;
using gorv::analysis::Settings;
using gorv::analysis::simulatedGame;
using gorv::analysis::Split;
using gorv::analysis::splitOf;

namespace {

// A played game that meets `wanted`, from seeded players.
template <typename Wanted> GameRecord gameWhere(Level level, std::int16_t lines, Wanted wanted) {
    Games games;
    for (int i = 0; i < 5000; ++i)
        if (const GameRecord& g = games.play(level, lines); wanted(g)) return g;
    ADD_FAILURE() << "no such game in 5000";
    return {};
}

// The binomial 95 % half-width of a score of n playouts, at its worst.
double halfWidth(long long n) {
    return 1.96 * std::sqrt(0.25 / static_cast<double>(n));
}

} // namespace

// The player's call that completes the winning lines scores 1: a win, or a
// draw where the computer's drawn card completes them with it.
TEST(Analysis, TheWinningCallScoresOneAndIsTheBest) {
    const struct {
        Level level;
        std::int16_t lines;
    } cases[] = {{Level::Easy, 1},
                 {Level::Easy, 3},
                 {Level::Hard, 5}}; // HARD rebuilds before a win at 5 lines
    for (const auto [level, lines] : cases) {
        const GameRecord g = gameWhere(level, lines, [](const GameRecord& r) {
            return r.result == Result::Won && !r.steps.back().byComputer;
        });
        Settings settings;
        settings.playouts = 400;
        settings.rounds = 0; // the winning call's figure alone is asked
        const std::vector<Decision> decisions = analyse(g, 1, settings);
        ASSERT_FALSE(decisions.empty());
        const Decision& last = decisions.back();
        EXPECT_EQ(last.called, g.steps.back().number);
        const auto* called = last.find(last.called);
        ASSERT_NE(called, nullptr);
        EXPECT_EQ(called->wins + called->draws, called->playouts) << level << "/" << lines;
        EXPECT_EQ(called->playouts, 400);
        EXPECT_GE(called->score(), last.best().score());
    }
}

// Late in an EASY game of 5 lines, three numbers open: every placement of
// them on the computer's card is counted (the rest of its card is marked),
// with EASY's own way of calling one of two, and the player's last call.
TEST(Analysis, ALatePositionAgreesWithItsExactChances) {
    const GameRecord g = gameWhere(Level::Easy, 5, [](const GameRecord& r) {
        // The player's call with three numbers open: count 23.
        for (const GameRecord::Step& s : r.steps)
            if (!s.byComputer && s.count == 23) return true;
        return false;
    });
    std::size_t steps = 0;
    while (g.steps[steps].byComputer || g.steps[steps].count != 23)
        ++steps;
    const Board at = positionAfter(g, steps);
    std::vector<std::int16_t> open;
    for (int cell = 0; cell < 25; ++cell)
        if (!at.isMarked(cell)) open.push_back(at.number(cell));
    ASSERT_EQ(open.size(), 3u);

    // Sel_Random draws 25 numbers at most; past them, the first open cell.
    const double fallback = std::pow(23.0 / 25.0, 25.0);
    const auto lines = [](const std::set<int>& openCells) {
        Board b;
        for (int cell = 0; cell < 25; ++cell)
            if (!openCells.count(cell)) b.setState(cell, CellState::Marked);
        return Cnt_Line(b, Card::Player);
    };
    const auto playerLines = [&](const std::set<std::int16_t>& called) {
        std::set<int> cells;
        for (int cell = 0; cell < 25; ++cell)
            if (!at.isMarked(cell) && !called.count(at.number(cell))) cells.insert(cell);
        return lines(cells);
    };
    Settings settings;
    settings.playouts = 20000;
    settings.rounds = 0; // every candidate's own figure, at its interval
    settings.seed = 5;
    settings.jobs = 4;
    const std::optional<Decision> d = gorv::analysis::analyseAt(g, 1, settings, steps);
    ASSERT_TRUE(d.has_value());
    for (const std::int16_t x : open) {
        double weight = 0, score = 0;
        // Cells of the three open numbers on the computer's card, in the order of `open`.
        for (int a = 0; a < 25; ++a)
            for (int b = 0; b < 25; ++b)
                for (int c = 0; c < 25; ++c) {
                    if (a == b || a == c || b == c) continue;
                    const int cellOf[3] = {a, b, c};
                    std::set<int> computerOpen{a, b, c};
                    if (lines(computerOpen) >= 5) continue; // no card of this game
                    weight += 1;
                    const auto index = [&](std::int16_t n) {
                        return static_cast<std::size_t>(std::find(open.begin(), open.end(), n) -
                                                        open.begin());
                    };
                    const auto verdict = [&](const std::set<std::int16_t>& called) {
                        std::set<int> still = computerOpen;
                        for (const std::int16_t n : called)
                            still.erase(cellOf[index(n)]);
                        return decideResult(playerLines(called), lines(still), 5);
                    };
                    const auto value = [](Verdict v) { return v ? chanceOf(*v) : 0.0; };
                    if (const Verdict v = verdict({x})) {
                        score += value(v);
                        continue;
                    }
                    std::vector<std::int16_t> rest;
                    for (const std::int16_t n : open)
                        if (n != x) rest.push_back(n);
                    for (int k = 0; k < 2; ++k) {
                        const std::int16_t y = rest[k], z = rest[1 - k];
                        const bool lower = cellOf[index(y)] < cellOf[index(z)];
                        const double p = (1 - fallback) / 2 + (lower ? fallback : 0);
                        Verdict v = verdict({x, y});
                        if (!v) v = verdict({x, y, z});
                        score += p * value(v);
                    }
                }
        const double exact = score / weight;
        const auto* measured = d->find(x);
        ASSERT_NE(measured, nullptr);
        EXPECT_NEAR(measured->score(), exact, 2 * halfWidth(measured->playouts))
            << "calling " << x << " of " << open[0] << ", " << open[1] << ", " << open[2];
    }
}

// Greedy games at NORMAL, their hidden cards the ones they were played with:
// the figures foretell the results, where a model that ignores what the
// computer's calls say of its card foretells wins that do not come.
TEST(Analysis, TheFiguresForetellTheResultsAndABlindModelsDoNot) {
    const auto bias = [](Model model) {
        analysis::Calibration c;
        Settings settings;
        settings.playouts = 100;
        settings.model = model;
        settings.jobs = 4;
        for (std::uint64_t g = 1; g <= 300; ++g)
            c.addGame(analysis::simulatedGame(Level::Normal, 3, g), static_cast<long long>(g),
                      settings);
        double gap = 0;
        for (const auto& bin : c.bins)
            gap += bin.scores - bin.results;
        return std::pair{gap / double(c.decisions()), c.error()};
    };
    const auto [consistent, consistentError] = bias(Model::Consistent);
    EXPECT_LT(std::abs(consistent), 0.06);
    EXPECT_LT(consistentError, 0.08);
    const auto [fresh, freshError] = bias(Model::FreshCard);
    EXPECT_GT(fresh, 0.15) << "the blind model's wins are not there";
    EXPECT_GT(freshError, 0.15);
}

// The figures depend on the seed alone, not on how many threads work.
TEST(Analysis, TheSameSeedGivesTheSameFiguresOnAnyNumberOfThreads) {
    const GameRecord g = gameWhere(Level::Hard, 4, [](const GameRecord&) { return true; });
    Settings settings;
    settings.playouts = 50;
    settings.seed = 11;
    std::string one, many;
    settings.jobs = 1;
    gorv::analysis::appendAnalysis(analyse(g, 3, settings), 3, g.result, one);
    settings.jobs = 5;
    gorv::analysis::appendAnalysis(analyse(g, 3, settings), 3, g.result, many);
    EXPECT_EQ(one, many);
    // One decision weighed alone is that decision of the whole analysis.
    const std::vector<Decision> whole = analyse(g, 3, settings);
    ASSERT_GE(whole.size(), 2u);
    const auto alone = gorv::analysis::analyseAt(g, 3, settings, whole[1].steps);
    ASSERT_TRUE(alone.has_value());
    ASSERT_EQ(alone->candidates.size(), whole[1].candidates.size());
    for (std::size_t i = 0; i < alone->candidates.size(); ++i)
        EXPECT_EQ(alone->candidates[i].wins, whole[1].candidates[i].wins);
    EXPECT_FALSE(gorv::analysis::analyseAt(g, 3, settings, whole[1].steps + 1).has_value())
        << "the computer's turn is no decision";
    settings.seed = 12;
    std::string other;
    gorv::analysis::appendAnalysis(analyse(g, 3, settings), 3, g.result, other);
    EXPECT_NE(one, other);
}

// Paused, an analysis weighs nothing until it is let go, and then gives the
// figures it gives unpaused; a stop ends it even while paused.
TEST(Analysis, APausedAnalysisWaitsAndGivesTheSameFigures) {
    const GameRecord g = gameWhere(Level::Normal, 3, [](const GameRecord&) { return true; });
    Settings settings;
    settings.playouts = 50;
    settings.jobs = 3;
    std::string free, held;
    gorv::analysis::appendAnalysis(analyse(g, 3, settings), 3, g.result, free);
    std::atomic<bool> paused{true}, stop{false};
    std::atomic<int> weighedWhilePaused{0};
    std::atomic<std::size_t> done{0};
    settings.paused = &paused;
    settings.done = &done;
    settings.progressed = [&](std::size_t) {
        if (paused.load()) ++weighedWhilePaused;
    };
    std::vector<Decision> result;
    std::thread worker([&] { result = analyse(g, 3, settings); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // room to go wrong
    paused.store(false);
    paused.notify_all();
    worker.join();
    EXPECT_EQ(weighedWhilePaused.load(), 0);
    EXPECT_EQ(done.load(), gorv::analysis::candidates(g));
    gorv::analysis::appendAnalysis(result, 3, g.result, held);
    EXPECT_EQ(held, free);
    // Stopped while paused: it ends once woken, whatever the pause says then.
    paused.store(true);
    settings.stop = &stop;
    std::thread stopped([&] { analyse(g, 3, settings); });
    stop.store(true);
    paused.store(false);
    paused.notify_all();
    stopped.join();
}

// The best calls end at the widest parting of the gaps below the highest
// between 2 and 3.5 points, half a point wide at least, else at 3.5.
TEST(Analysis, TheBestCallsEndWhereTheFiguresPart) {
    const struct {
        std::vector<double> below; // in points, the highest's 0 among them
        double at;                 // where the best calls end
        const char* why;
    } cases[] = {
        {{0, 0.5, 1, 6, 8}, 2, "apart from 1 to 6: the best end at 2"},
        {{0, 2.1, 2.4, 2.6, 6}, 2.6, "a group across 2 is not split"},
        {{0, 1.5, 3, 5}, 2, "the parting from 1.5 to 3 is wider than from 3 to 3.5"},
        {{0, 2, 2.3, 2.6, 2.9, 3.2, 3.5, 3.8}, 3.5, "no parting half a point wide: 3.5"},
        {{0, 2.2, 2.5, 9}, 2.5, "a parting that runs past 3.5 counts up to 3.5"},
        {{0}, 3.5, "the highest alone"},
    };
    for (const auto& c : cases) {
        std::vector<double> below;
        for (const double points : c.below)
            below.push_back(points / 100);
        const gorv::analysis::Edge edge = gorv::analysis::bestCallsEdge(below);
        EXPECT_NEAR(100 * edge.at, c.at, 1e-9) << c.why;
        EXPECT_GE(edge.weighedFrom, edge.at) << c.why;
    }
}

// Where the parting the best calls end at is not yet apart from another as
// wide, or from half a point, within the noise, the calls at its ends are
// weighed again; clipped ends never are.
TEST(Analysis, TheCallsThatDecideTheEdgeAreWeighedAgain) {
    const struct {
        std::vector<double> below; // in points, the reference's 0 among them
        double error, sure;        // each figure's standard error, in points; how many
        std::vector<std::size_t> ends;
        const char* why;
    } cases[] = {
        {{0, 1, 2.6, 6}, 0.1, 3, {2}, "2 to 2.6 against 2.6 to 3.5: as wide within the noise"},
        {{0, 1, 2.6, 6}, 0.05, 3, {}, "the same, measured closely: 2.6 to 3.5 is wider"},
        {{0, 1, 2.6, 6}, 0.1, 1, {}, "the same, late: one standard error"},
        {{0, 1, 2.3, 2.85, 3.3, 6}, 0.05, 3, {2, 3, 4}, "half a point within the noise"},
        {{0, 1, 9}, 0.5, 3, {}, "both ends clipped: from 2 to 3.5 whatever the noise"},
        {{0}, 0.5, 3, {}, "the reference alone"},
    };
    for (const auto& c : cases) {
        std::vector<double> below, errors(c.below.size(), c.error / 100),
            sure(c.below.size(), c.sure);
        for (const double points : c.below)
            below.push_back(points / 100);
        std::vector<std::size_t> ends = gorv::analysis::contestedEnds(below, errors, sure);
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, c.ends) << c.why;
    }
}

// Every analysed game splits into its start, skill and luck, which add up to
// its result; its summary line carries them as they are, and each call's line
// the chance before it.
TEST(Analysis, EveryGamesSummarySplitsItsResult) {
    Settings settings;
    settings.playouts = 60;
    settings.jobs = 3;
    int games = 0;
    for (const Level level : {Level::Easy, Level::Normal, Level::Hard})
        for (const bool greedy : {true, false}) {
            const GameRecord g = simulatedGame(level, 3, 40 + games, greedy);
            const std::vector<Decision> decisions = analyse(g, 5, settings);
            const std::optional<Split> split = splitOf(decisions, g.result);
            ASSERT_TRUE(split) << games;
            EXPECT_NEAR(split->start + split->skill + split->luck, split->result, 1e-9) << games;
            EXPECT_LE(split->skill, 0.0) << games;
            std::string out;
            gorv::analysis::appendAnalysis(decisions, 5, g.result, out);
            const QList<QByteArray> lines = QByteArray::fromStdString(out).trimmed().split('\n');
            ASSERT_EQ(lines.size(), static_cast<qsizetype>(decisions.size() + 1)) << games;
            // Each call's line with the chance before it.
            for (std::size_t d = 0; d < decisions.size(); ++d)
                EXPECT_NEAR(QJsonDocument::fromJson(lines[static_cast<qsizetype>(d)])
                                .object()
                                .value("before")
                                .toDouble(),
                            decisions[d].best().score(), 0.00005)
                    << games << " " << d;
            const QJsonObject read = QJsonDocument::fromJson(lines.last()).object();
            EXPECT_EQ(read.value("event").toString(), "summary") << games;
            for (const auto& [name, value] :
                 {std::pair{"start", split->start}, std::pair{"result", split->result},
                  std::pair{"skill", split->skill}, std::pair{"luck", split->luck}})
                EXPECT_NEAR(read.value(name).toDouble(), value, 0.00005) << name << " " << games;
            ++games;
        }
    std::string undecided;
    gorv::analysis::appendAnalysis({}, 5, std::nullopt, undecided);
    EXPECT_EQ(undecided.find("\"luck\""), std::string::npos) << "no split without a result";
}

// A kept analysis comes back only whole for its game: the loss a call is then
// the mean of each decision's loss against its best; rows edited (plausibly or
// past any bound) or kept for another game under the same id are refused.
TEST(Analysis, AKeptAnalysisIsCheckedAsAWholeWithItsGame) {
    const GameRecord g = gameWhere(Level::Normal, 3, [](const GameRecord&) { return true; });
    const GameRecord other =
        gameWhere(Level::Normal, 3, [&g](const GameRecord& r) { return r.player != g.player; });
    Settings settings;
    settings.playouts = 30;
    settings.rounds = 0;
    const std::vector<Decision> decisions = analyse(g, 1, settings);
    ASSERT_FALSE(decisions.empty());
    const analysis::StoredAnalysis kept = analysis::stored(g, decisions, settings);
    const auto back = analysis::fromStored(g, kept);
    ASSERT_TRUE(back.has_value());
    double lost = 0;
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        EXPECT_EQ((*back)[i].candidates.size(), decisions[i].candidates.size());
        lost += decisions[i].lost();
    }
    EXPECT_NEAR(*analysis::lossPerCall(g, kept), lost / double(decisions.size()), 1e-12);

    struct Case {
        const char* what;
        std::function<void(analysis::StoredAnalysis&)> edit;
    };
    const std::vector<Case> cases = {
        {"every call made 0 %",
         [](analysis::StoredAnalysis& a) {
             for (auto& s : a.scores)
                 if (s.number == s.called) s.wins = s.draws = 0;
         }},
        {"more wins than playouts", [](analysis::StoredAnalysis& a) { a.scores[0].wins *= 3; }},
        {"a row gone", [](analysis::StoredAnalysis& a) { a.scores.pop_back(); }},
        {"another best", [](analysis::StoredAnalysis& a) { a.scores[1].best = !a.scores[1].best; }},
        {"no check (kept before it)", [](analysis::StoredAnalysis& a) { a.digest = 0; }},
    };
    for (const Case& c : cases) {
        analysis::StoredAnalysis edited = kept;
        c.edit(edited);
        EXPECT_FALSE(analysis::fromStored(g, edited)) << c.what;
        EXPECT_FALSE(analysis::lossPerCall(g, edited)) << c.what;
    }
    EXPECT_FALSE(analysis::fromStored(other, kept)) << "another game under the same id";
}

// The coach keeps to the cores it is given (taskset, a container's share),
// not the machine's count.
TEST(Analysis, WorksOnTheCoresItIsGiven) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(analysis::usableCores(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(analysis::usableCores(), 1);
    sched_setaffinity(0, sizeof all, &all);
}
