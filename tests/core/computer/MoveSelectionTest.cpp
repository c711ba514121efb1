/*
 * Checks how the computer picks the number it calls, from the line choice and the random choice up
 * to the dispatch by level and turn count. The cases run on one ordered card, where a cell and its
 * number differ by a fixed offset, so an expected number can be read as a cell. Chance is replaced
 * by scripted draws handed to Random, which makes each outcome exact. The choosers mark the cell
 * they call on the board passed in, so the loops that run them build a new board for each case.
 */
#include "computer/MoveSelection.h"

#include "cards/Cards.h"

#include <gtest/gtest.h>
#include <vector>

using namespace gorv;

namespace {

// The computer's card laid out 1..25 row by row: cell 25 + i shows i + 1.
Board orderedBoard() {
    Board b;
    // Both cards get the same layout: cells 0 to 24 are the player's, 25 to 49 the computer's.
    // Cell 45 shows 45 % 25 + 1 = 21.
    for (int i = 0; i < 50; ++i)
        b.setNumber(i, static_cast<std::int16_t>(i % 25 + 1));
    return b;
}

void mark(Board& b, std::initializer_list<int> cells) {
    for (int c : cells)
        b.setState(c, CellState::Marked);
}

double drawFor(int n, int range) {
    // The middle of the n-th of `range` equal slices of 0..1, so rounding cannot tip a draw into
    // its neighbour: 9 of 25 gives 8.5 / 25 = 0.34, and 0.34 * 25 lies halfway between 8 and 9.
    return (n - 1 + 0.5) / range;
}

} // namespace

TEST(SelLine, ChoosesByScanOrderStrictlyGreaterAndSkipsCompleteLines) {
    struct Case {
        const char* what;
        std::vector<int> marked;
        int calledCell; // -1: returns 0
    };
    const Case cases[] = {
        {"no marks: main diagonal, top left", {}, 25},
        {"marks at 25 and 31: main diagonal's next open cell", {25, 31}, 37},
        {"anti-diagonal and row 2 at 3 marks: the anti-diagonal", {29, 41, 45, 30, 31, 32}, 33},
        {"complete row 1 never chosen; column 1 at 4 marks", {25, 26, 27, 28, 29, 30, 35, 40}, 45},
        {"main diagonal at 2 ties row 1 at 2: main diagonal stays", {31, 43, 26, 27}, 25},
        {"column 5 at 2 marks: walked from its top", {34, 44}, 29},
        {"every cell marked",
         {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
          38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49},
         -1},
    };
    for (const Case& c : cases) {
        Board b = orderedBoard();
        for (int cell : c.marked)
            b.setState(cell, CellState::Marked);
        const std::int16_t n = Sel_Line(b);
        if (c.calledCell < 0) {
            EXPECT_EQ(n, 0) << c.what;
            continue;
        }
        // Cell 25 shows 1, so a cell's number is the cell less 24: the 45 expected for column 1
        // means a call of 21.
        EXPECT_EQ(n, c.calledCell - 24) << c.what;
        EXPECT_TRUE(b.isMarked(c.calledCell)) << c.what;
    }
}

TEST(SelLine, WorksOnThePlayersCardForTheGreedyPlayer) {
    Board b = orderedBoard();
    mark(b, {0, 1, 2, 3});
    // The result here is a cell of the player's card, not a number: 0 to 3 are marked in the top
    // row, which leaves 4, a cell that shows 5.
    EXPECT_EQ(lineChoiceCell(b, Card::Player), 4);
}

// Cells of the computer's card in rising order without `open`. Passing -1 matches no cell and so
// yields the full card.
std::vector<int> allComputerCellsBut(int open) {
    std::vector<int> cells;
    for (int c = 25; c < 50; ++c)
        if (c != open) cells.push_back(c);
    return cells;
}

// The two choosers on the ordered card: what is marked first, the draws given,
// the number called and the cell it marks (-1: none).
TEST(Choosers, NormalAndRandomOnTheirCases) {
    enum class Chooser { Normal, Hard, Random };
    struct Case {
        const char* what;
        Chooser chooser;
        std::vector<int> marked = {};
        std::vector<double> draws = {};
        std::int16_t called = 0;
        int calledCell = -1;
        int unmarked = -1; // a cell that must stay open
    };
    const Case cases[] = {
        {.what = "NORMAL, centre open: the centre's number",
         .chooser = Chooser::Normal,
         .called = 13,
         .calledCell = 37},
        {.what = "NORMAL, centre marked by the player: the line choice (main diagonal)",
         .chooser = Chooser::Normal,
         .marked = {37},
         .called = 1,
         .calledCell = 25},
        {.what = "HARD never takes the centre by the centre rule",
         .chooser = Chooser::Hard,
         .called = 1,
         .calledCell = 25},
        {.what = "line choice finds nothing on a full card; random finds nothing either",
         .chooser = Chooser::Hard,
         .marked = allComputerCellsBut(-1),
         .draws = std::vector<double>(25, 0.1),
         .called = 0,
         .calledCell = -1},
        {.what = "random: one draw of an open number",
         .chooser = Chooser::Random,
         .draws = {drawFor(9, 25)},
         .called = 9,
         .calledCell = 33},
        {.what = "random: 25 tries of a marked number, then the first open cell",
         .chooser = Chooser::Random,
         .marked = allComputerCellsBut(44),
         .draws = std::vector<double>(25, 0.0),
         .called = 20,
         .calledCell = 44},
        {.what = "random: 25 tries of marked numbers, then the first open cell from the top left",
         .chooser = Chooser::Random,
         .marked =
             [] {
                 // Cells 30 and 44 both stay open. Every 0.0 draws number 1, whose cell 25 is
                 // marked, so the tries run out and the scan must stop at 30 (number 6) before it
                 // reaches 44.
                 std::vector<int> cells = allComputerCellsBut(30);
                 std::erase(cells, 44);
                 return cells;
             }(),
         .draws = std::vector<double>(25, 0.0),
         .called = 6,
         .calledCell = 30,
         .unmarked = 44},
        {.what = "random on a full card: none",
         .chooser = Chooser::Random,
         .marked = allComputerCellsBut(-1),
         .draws = std::vector<double>(25, 0.5),
         .called = 0,
         .calledCell = -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b = orderedBoard();
        for (int cell : c.marked)
            b.setState(cell, CellState::Marked);
        // A draw past the end of a script throws, as the Get_Numbers test expects, so the cases
        // without draws also show that the centre rule and a successful line choice use no chance.
        Random r = Random::scripted(c.draws);
        const std::int16_t n =
            c.chooser == Chooser::Random
                ? Sel_Random(b, r)
                : Sel_Normal(b, r, c.chooser == Chooser::Normal ? Level::Normal : Level::Hard);
        EXPECT_EQ(n, c.called);
        // A calledCell or unmarked of -1 makes its check pass by the left-hand side, which also
        // keeps -1 from being used as a cell index.
        EXPECT_TRUE(c.calledCell < 0 || b.isMarked(c.calledCell));
        EXPECT_TRUE(c.unmarked < 0 || !b.isMarked(c.unmarked));
        // Sel_Random reseeds once per call, not once per try: the count is 1 after a single draw,
        // after 25 failed tries and on a full card alike.
        EXPECT_TRUE(c.chooser != Chooser::Random || r.reseeds() == 1u);
    }
}

TEST(IsAnyMarked, LooksAtTheComputersCardOnly) {
    Board b = orderedBoard();
    // 0 and 24 are the two ends of the player's card, and 24 borders the computer's first cell, so
    // a scan starting one cell early would be caught. 49 does the same for a scan that ends too
    // soon.
    mark(b, {0, 24});
    EXPECT_FALSE(Is_AnyMarked(b));
    mark(b, {49});
    EXPECT_TRUE(Is_AnyMarked(b));
}

TEST(GetHardTurn, EveryDrawOfEveryLineCount) {
    // Drawn 1..100 at both edges of each band (1-10, 11-20, 21-75, 76-95, 96-100).
    struct Case {
        int lines, r, expected;
    };
    // The rows show that the bands are not split alike: for 1 and 2 lines the result changes after
    // 20 and 95, for 3 and 5 lines after 10, 75 and 95. Line counts outside 1 to 5 give 0.
    const Case cases[] = {
        {1, 1, 5},   {1, 10, 5},  {1, 11, 5},  {1, 20, 5},  {1, 21, 6},  {1, 75, 6},   {1, 76, 6},
        {1, 95, 6},  {1, 96, 7},  {1, 100, 7}, {2, 10, 9},  {2, 11, 9},  {2, 20, 9},   {2, 21, 10},
        {2, 95, 10}, {2, 96, 11}, {3, 10, 12}, {3, 11, 13}, {3, 75, 13}, {3, 76, 14},  {3, 95, 14},
        {3, 96, 15}, {4, 10, 14}, {4, 11, 15}, {4, 75, 15}, {4, 76, 16}, {4, 100, 17}, {5, 1, 17},
        {5, 10, 17}, {5, 11, 18}, {5, 75, 18}, {5, 76, 19}, {5, 95, 19}, {5, 96, 20},  {5, 100, 20},
        {0, 50, 0},  {6, 50, 0},  {-1, 1, 0},
    };
    for (const Case& c : cases) {
        Random rnd = Random::scripted({drawFor(c.r, 100)});
        EXPECT_EQ(Get_HardTurn(rnd, static_cast<std::int16_t>(c.lines)), c.expected)
            << "lines " << c.lines << " r " << c.r;
    }
    // The drawn thresholds at the very edges of their bands.
    Random edge =
        Random::scripted({0.0999999, 0.1000001, 0.7499999, 0.7500001, 0.9499999, 0.9500001});
    const int edges[] = {17, 18, 18, 19, 19, 20};
    for (int e : edges)
        EXPECT_EQ(Get_HardTurn(edge, 5), e);
}

TEST(ChooseComputerNumber, ChooserByLevelAndCount) {
    // Ordered card, nothing marked: Sel_Random drawing 23 gives 23, the centre
    // rule gives 13, the line choice gives 1 (cell 25).
    struct Case {
        Level level;
        std::int16_t count, hardTurn;
        std::int16_t expected;
    };
    constexpr Level E = Level::Easy, N = Level::Normal, H = Level::Hard;
    // Each chooser gives a different number, so the result names the chooser. HARD calls at random
    // while count is below hardTurn and uses the line choice from there on: with hardTurn 6, count
    // 4 gives 23 and count 6 already gives 1.
    const Case cases[] = {
        {E, 2, 0, 23}, {E, 20, 5, 23}, {N, 2, 0, 13}, {N, 2, 30, 13}, {H, 2, 6, 23},
        {H, 4, 6, 23}, {H, 6, 6, 1},   {H, 8, 6, 1},  {H, 4, 5, 23},  {H, 6, 5, 1},
    };
    for (const Case& c : cases) {
        Board b = orderedBoard();
        Random r = Random::scripted({drawFor(23, 25)});
        EXPECT_EQ(chooseComputerNumber(b, r, c.level, c.count, c.hardTurn), c.expected)
            << "level " << numberOf(c.level) << " count " << c.count << " hardTurn " << c.hardTurn;
        EXPECT_TRUE(b.isMarked(b.cellOf(Card::Computer, c.expected)));
    }
}
