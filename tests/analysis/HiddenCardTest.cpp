// The computer's card as the analysis draws it, against every placement of
// the called numbers that could have made the game so far, counted exactly:
// the player's calls anywhere, each of the computer's where its own chooser
// would have found it, HARD's rebuild by each plan and order, and no card
// that already holds the winning lines.
#include "GameRules.h"
#include "analysis/Analysis.h"
#include "cards/Cards.h"
#include "computer/MoveSelection.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

using namespace gorv;
using namespace gorv::testing;
using gorv::analysis::Model;

namespace {

// A played game with a player's call at `count`, and the steps before it.
std::pair<GameRecord, std::size_t> gameCallingAt(Level level, std::int16_t lines,
                                                 std::int16_t count) {
    Games games;
    for (int i = 0; i < 20000; ++i) {
        const GameRecord& g = games.play(level, lines);
        for (std::size_t s = 0; s < g.steps.size(); ++s)
            if (g.steps[s].playersCall() && g.steps[s].count == count) return {g, s};
    }
    ADD_FAILURE() << "no such game";
    return {};
}

// The chance of each computer cell being marked, and of each HARD turn.
struct Spread {
    std::array<double, 25> marked{};
    std::map<int, double> turns;
    double weight = 0;
    void add(std::uint32_t marks, int turn, double w) {
        for (int c = 0; c < 25; ++c)
            marked[std::size_t(c)] += w * double(marks >> c & 1u);
        turns[turn] += w;
        weight += w;
    }
};

// Where `number` stands: moved to `cell`, the number there where it stood.
void place(Board& b, std::int16_t number, int cell) {
    const int from = b.cellOf(Card::Computer, number);
    const std::int16_t other = b.number(cell);
    b.setNumber(cell, number);
    b.setNumber(from, other);
}

// The chance that the computer's chooser calls `number` from board `b` at `count`.
double chance(const Board& b, const GameRecord& g, std::int16_t turn, std::int16_t count,
              std::int16_t number) {
    const bool random = g.level == Level::Easy || (g.level == Level::Hard && count < turn);
    if (!random) {
        Board probe = b;
        Random unused = Random::seeded(0);
        return chooseComputerNumber(probe, unused, g.level, count, turn) == number ? 1 : 0;
    }
    // Sel_Random: 25 drawn numbers at most, then the first open cell.
    const int marked = bitCount(b.markedBits(Card::Computer));
    const double fallback = std::pow(marked / 25.0, 25);
    int first = kComputerBase;
    while (b.isMarked(first))
        ++first;
    return (1 - fallback) / (25 - marked) + (b.number(first) == number ? fallback : 0);
}

// Every placement, step by step from `i`, with its weight.
void enumerate(const GameRecord& g, std::size_t steps, std::size_t i, Board b, std::int16_t turn,
               double w, Spread& exact) {
    if (w == 0) return;
    if (i == steps) {
        const int lines =
            bitCount(LineTests<std::uint32_t>(b.markedBits(Card::Computer)).unordered());
        if (lines < g.lines) exact.add(b.markedBits(Card::Computer), turn, w);
        return;
    }
    const GameRecord::Step& s = g.steps[i];
    if (s.rebuild) return enumerate(g, steps, i + 1, b, turn, w, exact);
    const auto rebuildDue = [&] {
        return g.level == Level::Hard && s.count == triggerCount(g.lines) &&
               (s.byComputer || s.count < turn);
    };
    // Before HARD's rebuild, where the calls stood makes no difference to it:
    // they stay where the record's card has them.
    const bool beforeRebuild = g.level == Level::Hard && s.count <= triggerCount(g.lines);
    const std::uint32_t open = ~b.markedBits(Card::Computer) & ((1u << 25) - 1);
    for (int c = 0; c < 25; ++c) {
        if (!(open >> c & 1u)) continue;
        if (beforeRebuild && kComputerBase + c != b.cellOf(Card::Computer, s.number)) continue;
        Board next = b;
        place(next, s.number, kComputerBase + c);
        const double p = beforeRebuild
                             ? 1.0
                             : (s.byComputer ? chance(next, g, turn, s.count, s.number) : 1.0) /
                                   double(bitCount(open));
        Set_Mark(next, Card::Computer, s.number);
        if (!rebuildDue()) {
            enumerate(g, steps, i + 1, next, turn, w * p, exact);
            continue;
        }
        // The rebuild: every plan, and every order of the called numbers (their
        // order after its shuffle is as likely any as another).
        RebuildLists lists;
        const int k = triggerCount(g.lines);
        std::vector<std::int16_t> called, rest;
        for (int cell = kComputerBase; cell < kCellCount; ++cell)
            (next.isMarked(cell) ? called : rest).push_back(next.number(cell));
        std::sort(called.begin(), called.end());
        const double orders = std::tgamma(double(k) + 1);
        do {
            for (std::int16_t plan = 1; plan <= 12; ++plan) {
                lists = {};
                std::copy(called.begin(), called.end(), lists.g_CalledNo.begin());
                std::copy(rest.begin(), rest.end(), lists.g_OpenNo.begin());
                lists.calledSize = k + 1;
                lists.openSize = 26 - k;
                Board rebuilt = next;
                rebuilt.clearCard(Card::Computer);
                Put_Lines(rebuilt, lists, g.lines, {plan, 0, 0});
                Put_Rest(rebuilt, lists, g.lines);
                enumerate(g, steps, i + 1, rebuilt, turn, w * p / 12 / orders, exact);
            }
        } while (std::next_permutation(called.begin(), called.end()));
    }
}

// The drawn cards' spread over `n` draws.
Spread drawn(const GameRecord& g, std::size_t steps, int n, Model model) {
    Spread s;
    for (int i = 0; i < n; ++i)
        if (const auto h = analysis::drawHidden(g, steps, splitmix64(std::uint64_t(i)), model))
            s.add(h->marks, h->hardTurn, 1);
    return s;
}

// The largest gap between the drawn and exact chances of a cell's mark and
// of a turn, in standard errors of the drawn.
double largestGap(const Spread& exact, const Spread& sample) {
    double worst = 0;
    const auto gap = [&](double e, double s) {
        const double p = e / exact.weight, q = s / sample.weight;
        const double error = std::sqrt(std::max(p * (1 - p), 1e-4) / sample.weight);
        worst = std::max(worst, std::abs(p - q) / error);
    };
    for (std::size_t c = 0; c < 25; ++c)
        gap(exact.marked[c], sample.marked[c]);
    for (const auto& [turn, w] : exact.turns)
        gap(w, sample.turns.count(turn) ? sample.turns.at(turn) : 0);
    for (const auto& [turn, w] : sample.turns)
        gap(exact.turns.count(turn) ? exact.turns.at(turn) : 0, w);
    return worst;
}

} // namespace

// NORMAL, four calls each made: its calls took the centre and built on lines,
// so its marks stand where its chooser put them, not anywhere. Drawn from
// the game's own shuffle and from the uniform one, alike.
TEST(HiddenCard, AtNormalTheDrawnCardsAreTheCardsThatMadeTheCalls) {
    const auto [g, steps] = gameCallingAt(Level::Normal, 2, 9);
    Board start;
    start.setCard(Card::Computer, g.computer);
    Spread exact;
    enumerate(g, steps, 0, start, g.hardTurn, 1, exact);
    ASSERT_GT(exact.weight, 0);
    for (const Model model : {Model::Consistent, Model::Raced})
        EXPECT_LT(largestGap(exact, drawn(g, steps, 40000, model)), 4.5)
            << "model " << static_cast<int>(model);
    const double fresh = largestGap(exact, drawn(g, steps, 4000, Model::FreshCard));
    EXPECT_GT(fresh, 20)
        << "cards drawn afresh do not hold the computer's marks where its calls put them";
}

// HARD, 1 line, called at count 7: the rebuild laid four of a line and the
// computer's call after it did not finish the line, so it was still calling
// at random: its turn can only be 7.
TEST(HiddenCard, AtHardTheRebuildAndTheTurnAreDrawnAsTheGameShowsThem) {
    const auto [g, steps] = gameCallingAt(Level::Hard, 1, 7);
    Spread exact;
    for (const auto& [turn, p] : {std::pair<std::int16_t, double>{5, 0.2}, {6, 0.75}, {7, 0.05}}) {
        Board start;
        start.setCard(Card::Computer, g.computer);
        enumerate(g, steps, 0, start, turn, p, exact);
    }
    ASSERT_GT(exact.weight, 0);
    EXPECT_NEAR(exact.turns[7] / exact.weight, 1, 1e-12);
    for (const Model model : {Model::Consistent, Model::Raced}) {
        SCOPED_TRACE(static_cast<int>(model));
        const Spread sample = drawn(g, steps, 20000, model);
        EXPECT_EQ(sample.turns.size(), 1u);
        EXPECT_LT(largestGap(exact, sample), 4.5);
    }
}
