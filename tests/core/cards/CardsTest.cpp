#include "cards/Cards.h"

#include "computer/Rebuild.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace gorv;

namespace {

std::vector<int> cardNumbers(const Board& b, int base) {
    std::vector<int> v;
    for (int i = 0; i < 25; ++i)
        v.push_back(b.number(base + i));
    return v;
}

bool holdsOneToTwentyFive(const Board& b, int base) {
    auto v = cardNumbers(b, base);
    std::sort(v.begin(), v.end());
    for (int i = 0; i < 25; ++i)
        if (v[i] != i + 1) return false;
    return true;
}

} // namespace

TEST(SetPanel, LaysOutEachNumberOnceAndKeepsStates) {
    Board b;
    Random r = Random::seeded(7);
    b.setState(3, CellState::Marked);
    b.setState(30, CellState::Highlighted);
    Set_Panel(b, r, Card::Player);
    Set_Panel(b, r, Card::Computer);
    EXPECT_TRUE(holdsOneToTwentyFive(b, 0));
    EXPECT_TRUE(holdsOneToTwentyFive(b, 25));
    EXPECT_EQ(b.state(3), CellState::Marked);
    EXPECT_EQ(b.state(30), CellState::Highlighted);
    EXPECT_NE(cardNumbers(b, 0), cardNumbers(b, 25));
    // Lookups by number follow the shuffle.
    for (Card card : {Card::Player, Card::Computer})
        for (int cell = baseOf(card); cell < baseOf(card) + 25; ++cell)
            EXPECT_EQ(b.cellOf(card, b.number(cell)), cell);
}

TEST(SetPanel, MakesExactly200ExchangesOfTwoDrawsEach) {
    // First exchange: cells floor(25 x 0) and floor(25 x 0.99), then 199 no-ops.
    std::vector<double> draws(400, 0.0);
    draws[1] = 0.99;
    Random r = Random::scripted(draws);
    Board b;
    Set_Panel(b, r, Card::Computer);
    std::vector<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected.push_back(i);
    std::swap(expected[0], expected[24]);
    EXPECT_EQ(cardNumbers(b, 25), expected);
    EXPECT_EQ(r.reseeds(), 1u);
    EXPECT_THROW(r.draw(), std::logic_error); // all 400 used, none more

    Random tooFew = Random::scripted(std::vector<double>(399, 0.5));
    EXPECT_THROW(Set_Panel(b, tooFew, Card::Player), std::logic_error);
}

TEST(SetPanel, TwoShufflesInTheSameClockTickDiffer) {
    Random r = Random::withClock(42, [] { return std::uint64_t{1000}; });
    Board b;
    Set_Panel(b, r, Card::Player);
    const auto first = cardNumbers(b, 0);
    Set_Panel(b, r, Card::Player);
    EXPECT_NE(cardNumbers(b, 0), first);
}

TEST(SetMark, TheCardIsChosenAndOnlyTheHoldingCellChanges) {
    struct Case {
        Card side;
        std::int16_t number;
        int markedCell; // -1: nothing changes
    };
    // Both cards laid out 1..25 in order.
    const Case cases[] = {{Card::Computer, 7, 31}, {Card::Player, 7, 6},    {Card::Player, 25, 24},
                          {Card::Player, 1, 0},    {Card::Computer, 0, -1}, {Card::Player, 26, -1}};
    for (const Case& c : cases) {
        Board b;
        for (int i = 0; i < 50; ++i)
            b.setNumber(i, static_cast<std::int16_t>(i % 25 + 1));
        Set_Mark(b, c.side, c.number);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(b.isMarked(i), i == c.markedCell)
                << "card " << int(c.side) << " number " << c.number;
    }
}

TEST(SetMark, HighlightedBecomesMarkedAndMarkedStays) {
    Board b;
    for (int i = 0; i < 50; ++i)
        b.setNumber(i, static_cast<std::int16_t>(i % 25 + 1));
    b.setState(4, CellState::Highlighted);
    Set_Mark(b, Card::Player, 5);
    EXPECT_TRUE(b.isMarked(4));
    Set_Mark(b, Card::Player, 5);
    EXPECT_TRUE(b.isMarked(4));
}

TEST(CntLine, EachLineShowsItsOwnStarOnEitherCard) {
    // line cells (player indices) -> player's star
    struct Case {
        std::vector<int> cells;
        int star;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 0},      {{5, 6, 7, 8, 9}, 1},      {{10, 11, 12, 13, 14}, 2},
        {{15, 16, 17, 18, 19}, 3}, {{20, 21, 22, 23, 24}, 4}, {{4, 8, 12, 16, 20}, 5},
        {{0, 5, 10, 15, 20}, 6},   {{1, 6, 11, 16, 21}, 7},   {{2, 7, 12, 17, 22}, 8},
        {{3, 8, 13, 18, 23}, 9},   {{4, 9, 14, 19, 24}, 10},  {{0, 6, 12, 18, 24}, 11},
    };
    for (const Case& c : cases) {
        for (const Card side : {Card::Player, Card::Computer}) {
            Board b;
            const int base = baseOf(side);
            for (int cell : c.cells)
                b.setState(base + cell, CellState::Marked);
            EXPECT_EQ(Cnt_Line(b, side), 1);
            for (int s = 0; s < 24; ++s)
                EXPECT_EQ(b.star(s), s == c.star + (side == Card::Player ? 0 : 12))
                    << "star " << s << " card " << int(side);
        }
    }
}

// The lines tested all at once agree with testing each line against its
// cells, on every one of the 2^25 sets of cells.
TEST(CntLine, AllLinesAtOnceAgreeWithEachLineOnEverySetOfCells) {
    for (std::uint32_t cells = 0; cells < (1u << 25); ++cells) {
        std::uint32_t lineByLine = 0;
        for (std::size_t line = 0; line < kLines.size(); ++line) {
            bool full = true;
            for (const int cell : kLines[line])
                full = full && (cells >> cell & 1u);
            lineByLine |= static_cast<std::uint32_t>(full) << line;
        }
        ASSERT_EQ(completeLines(cells), lineByLine) << cells;
        // Beside another card in one word, as the player's and the computer's.
        const std::uint32_t other = (cells * 0x9E3779B1u) & 0x1FFFFFFu; // every set once
        const std::uint64_t both = cells | std::uint64_t{other} << 32;
        ASSERT_EQ(completeLines(both), lineByLine | std::uint64_t{completeLines(other)} << 32)
            << cells;
        ASSERT_EQ(lineCounts(LineTests<std::uint64_t>(both)),
                  std::pair(bitCount(lineByLine), bitCount(completeLines(other))))
            << cells;
    }
}

// Lines crossing each other in cells of their own, as far as they can: two
// lines in 9 cells, three in 12, a row, a column and both diagonals in 14,
// and two rows and two columns, or those four and a row, in 16.
TEST(CntLine, TheFewestCellsThatCompleteLines) {
    const std::pair<int, int> rows[] = {{0, 0},  {1, 5},   {2, 9},   {3, 12}, {4, 14},
                                        {5, 16}, {12, 25}, {-1, 26}, {13, 26}};
    for (const auto& [w, cells] : rows)
        EXPECT_EQ(fewestCellsFor(w), cells) << w;
    // The rebuild's lines: one short of a win, at its trigger count.
    for (std::int16_t w = 1; w <= 5; ++w)
        EXPECT_LE(triggerCount(w), fewestCellsFor(w)) << w;
}

TEST(CntLine, CountsSeveralLinesAndNeverHidesAStar) {
    Board b;
    for (int cell : {10, 11, 12, 13, 14, 2, 7, 17, 22, 0, 6, 18, 24, 4, 8, 16, 20})
        b.setState(cell, CellState::Marked);
    b.showStars(1u << 3); // shown earlier; not complete now
    EXPECT_EQ(Cnt_Line(b, Card::Player),
              4); // row 2, column 2, both diagonals: all through the centre
    EXPECT_TRUE(b.star(3));
    EXPECT_EQ(Cnt_Line(b, Card::Computer), 0);
}

TEST(DecideResult, ComparesWithAtLeast) {
    struct Case {
        int p, c, w;
        Verdict verdict;
    };
    const Case cases[] = {{5, 5, 5, Result::Draw},  {6, 5, 5, Result::Draw},
                          {2, 0, 1, Result::Won},   {4, 3, 5, std::nullopt},
                          {0, 1, 1, Result::Lost},  {12, 4, 5, Result::Won},
                          {1, 12, 5, Result::Lost}, {0, 0, 1, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(decideResult(c.p, c.c, c.w), c.verdict) << c.p << " " << c.c << " " << c.w;
}

TEST(Random, DrawsIntegersAndPositionsByFloor) {
    Random r = Random::scripted({0.0, 0.999999, 0.5, 0.0, 0.999999});
    EXPECT_EQ(r.drawInt(25), 1);
    EXPECT_EQ(r.drawInt(25), 25);
    EXPECT_EQ(r.drawInt(100), 51);
    EXPECT_EQ(r.drawPos(9), 0);
    EXPECT_EQ(r.drawPos(9), 8);

    Random seeded = Random::seeded(1);
    double low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = seeded.draw();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
}

// The shuffles draw n x u in one multiply: it must round as n x draw() does,
// bit for bit, or every seeded game would change.
TEST(Random, ScaledDrawsRoundAsTheProductOfTheDraw) {
    for (const double n : {0.0, 1.0, 2.0, 3.0, 12.0, 19.0, 24.0, 25.0, 100.0}) {
        Random twin = Random::seeded(7), scaled = Random::seeded(7), burst = Random::seeded(7);
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(scaled.scaled(n), n * twin.draw()) << "n " << n << ", draw " << i;
        twin.restart(7);
        burst.burst([&](auto draw) {
            for (int i = 0; i < 20000; ++i)
                ASSERT_EQ(draw(n), n * twin.draw()) << "n " << n << ", burst draw " << i;
        });
        ASSERT_EQ(burst.draw(), scaled.draw()) << "the burst left the source elsewhere";
    }
}
