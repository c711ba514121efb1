/*
 * Checks the rearranging of the computer's card: called numbers are laid onto chosen lines so that
 * the card ends one complete line short of the winning count, and open numbers fill what is left.
 * Most tests start from a fixture whose numbers equal their list position plus one, so the number
 * in a cell tells which position was put there. The order is fixed: the lists are filled, the
 * lines are placed and marked, and then Put_Rest fills the open cells. Expected cells are written
 * out as tables, and one sweep over the plans checks the rules common to them.
 */
#include "computer/Rebuild.h"

#include "cards/Cards.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace gorv;

namespace {

// A cleared computer's card and lists whose called position p holds number p + 1
// and whose open position i holds k + 1 + i, as after Get_Numbers.
struct Fixture {
    Board board;
    RebuildLists lists;
    int k;

    explicit Fixture(std::int16_t winLine) : k(triggerCount(winLine)) {
        // Both sizes are one more than the numbers held, leaving a 0 at the end as Get_Numbers
        // does. For one winning line k is 4: calledSize is 5 for the numbers 1 to 4, and openSize
        // is 22 for the 21 numbers 5 to 25.
        lists.calledSize = k + 1;
        lists.openSize = 26 - k;
        for (int p = 0; p < k; ++p)
            lists.g_CalledNo[p] = static_cast<std::int16_t>(p + 1);
        for (int i = 0; i < 25 - k; ++i)
            lists.g_OpenNo[i] = static_cast<std::int16_t>(k + 1 + i);
    }
    // The cell holding called position p, or -1.
    int cellOfPosition(int p) const {
        // The mark is required as well as the number, so a called number written to a cell that
        // was left open counts as not placed.
        for (int c = 25; c < 50; ++c)
            if (board.number(c) == p + 1 && board.isMarked(c)) return c;
        return -1;
    }
    int markedCount() const {
        int n = 0;
        for (int c = 25; c < 50; ++c)
            n += board.isMarked(c);
        return n;
    }
};

// Runs the placing step alone, without Put_Rest, so the open cells have no numbers yet. Five
// winning lines go through Put_Line5, which takes no P3. For the others Put_Lines returns the plan
// it really used, whose P3 can differ from the one passed in; `adjusted` hands that back.
Fixture placed(std::int16_t winLine, int P1, int P2, int P3, LinePlan* adjusted = nullptr) {
    Fixture f(winLine);
    LinePlan plan{static_cast<std::int16_t>(P1), static_cast<std::int16_t>(P2),
                  static_cast<std::int16_t>(P3)};
    if (winLine == 5)
        Put_Line5(f.board, f.lists, plan.P1, plan.P2);
    else
        plan = Put_Lines(f.board, f.lists, winLine, plan);
    if (adjusted) *adjusted = plan;
    return f;
}

// Indexed by P1 - 1, with each line's cells in the order they are filled, which matters: the fifth
// is the one left open when a single line wins. Both diagonals start on the right, the main one at
// the bottom, so for P1 = 2 the open cell is 25.
const std::array<std::array<int, 5>, 12> kFirstLines = {{
    {29, 33, 37, 41, 45},
    {49, 43, 37, 31, 25},
    {25, 26, 27, 28, 29},
    {30, 31, 32, 33, 34},
    {35, 36, 37, 38, 39},
    {40, 41, 42, 43, 44},
    {45, 46, 47, 48, 49},
    {25, 30, 35, 40, 45},
    {26, 31, 36, 41, 46},
    {27, 32, 37, 42, 47},
    {28, 33, 38, 43, 48},
    {29, 34, 39, 44, 49},
}};

// Takes the board by value, so whatever Cnt_Line changes while counting stays in the copy.
int completeLines(Board b) {
    return Cnt_Line(b, Card::Computer);
}

int linesWithMarks(const Board& b, int marks) {
    int n = 0;
    for (const auto& line : kLines) {
        int m = 0;
        // The cells in kLines count from 0 within a card; adding 25 moves them to the computer's
        // card.
        for (auto c : line)
            m += b.isMarked(25 + c);
        n += m == marks;
    }
    return n;
}

} // namespace

TEST(PutLines, OneLineFillsFourCellsOfEveryFirstLine) {
    for (int P1 = 1; P1 <= 12; ++P1) {
        Fixture f = placed(1, P1, 0, 0);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(f.cellOfPosition(p), kFirstLines[P1 - 1][p]) << "P1 " << P1;
        EXPECT_FALSE(f.board.isMarked(kFirstLines[P1 - 1][4])) << "P1 " << P1;
        EXPECT_EQ(f.markedCount(), 4);
    }
}

TEST(PutLines, SecondLineTable) {
    struct Row {
        int P1, P2;
        std::array<int, 4> cells;
    };
    // P2 1 to 5 are rows and 6 to 10 columns. Each list is that line without the cell it shares
    // with the first diagonal, which is already marked: for 1/2, row 30 to 34 loses 33. Filling it
    // again would waste a called number and leave the card one mark short.
    const Row rows[] = {
        {1, 1, {25, 26, 27, 28}},  {1, 2, {30, 31, 32, 34}},  {1, 3, {35, 36, 38, 39}},
        {1, 4, {40, 42, 43, 44}},  {1, 5, {46, 47, 48, 49}},  {1, 6, {25, 30, 35, 40}},
        {1, 7, {26, 31, 36, 46}},  {1, 8, {27, 32, 42, 47}},  {1, 9, {28, 38, 43, 48}},
        {1, 10, {34, 39, 44, 49}}, {2, 1, {26, 27, 28, 29}},  {2, 2, {30, 32, 33, 34}},
        {2, 3, {35, 36, 38, 39}},  {2, 4, {40, 41, 42, 44}},  {2, 5, {45, 46, 47, 48}},
        {2, 6, {30, 35, 40, 45}},  {2, 7, {26, 36, 41, 46}},  {2, 8, {27, 32, 42, 47}},
        {2, 9, {28, 33, 38, 48}},  {2, 10, {29, 34, 39, 44}},
    };
    for (const Row& r : rows) {
        // Two winning lines use the first three cells; the fourth stays open.
        Fixture two = placed(2, r.P1, r.P2, 0);
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(two.cellOfPosition(p), kFirstLines[r.P1 - 1][p]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(two.cellOfPosition(5 + i), r.cells[i]) << r.P1 << "/" << r.P2;
        EXPECT_FALSE(two.board.isMarked(r.cells[3])) << r.P1 << "/" << r.P2;
        EXPECT_EQ(two.markedCount(), 8);
        // Three winning lines use all four.
        Fixture three = placed(3, r.P1, r.P2, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(three.cellOfPosition(5 + i), r.cells[i]) << r.P1 << "/" << r.P2;
    }
}

TEST(PutLines, ThirdLineTableAllHundredCases) {
    struct Third {
        int line;
        std::array<int, 3> cells;
    };
    struct Row {
        int P1, P2;
        std::array<Third, 5> byP3;
    };
    const Row rows[] = {
        {1,
         1,
         {{{1, {30, 35, 40}},
           {2, {31, 36, 46}},
           {3, {32, 42, 47}},
           {4, {38, 43, 48}},
           {4, {38, 43, 48}}}}},
        {1,
         2,
         {{{1, {25, 35, 40}},
           {2, {26, 36, 46}},
           {3, {27, 42, 47}},
           {5, {39, 44, 49}},
           {5, {39, 44, 49}}}}},
        {1,
         3,
         {{{1, {25, 30, 40}},
           {2, {26, 31, 46}},
           {4, {28, 43, 48}},
           {4, {28, 43, 48}},
           {5, {34, 44, 49}}}}},
        {1,
         4,
         {{{1, {25, 30, 35}},
           {3, {27, 32, 47}},
           {3, {27, 32, 47}},
           {4, {28, 38, 48}},
           {5, {34, 39, 49}}}}},
        {1,
         5,
         {{{2, {26, 31, 36}},
           {2, {26, 31, 36}},
           {3, {27, 32, 42}},
           {4, {28, 38, 43}},
           {5, {34, 39, 44}}}}},
        {1, 6, {{{1, {26, 27}}, {2, {31, 32}}, {3, {36, 38}}, {4, {42, 43}}, {4, {42, 43}}}}},
        {1, 7, {{{1, {25, 27}}, {2, {30, 32}}, {3, {35, 38}}, {5, {47, 48}}, {5, {47, 48}}}}},
        {1, 8, {{{1, {25, 26}}, {2, {30, 31}}, {4, {40, 43}}, {4, {40, 43}}, {5, {46, 48}}}}},
        {1, 9, {{{1, {25, 26}}, {3, {35, 36}}, {3, {35, 36}}, {4, {40, 42}}, {5, {46, 47}}}}},
        {1, 10, {{{2, {30, 31}}, {2, {30, 31}}, {3, {35, 36}}, {4, {40, 42}}, {5, {46, 47}}}}},
        {2,
         1,
         {{{2, {36, 41, 46}},
           {2, {36, 41, 46}},
           {3, {32, 42, 47}},
           {4, {33, 38, 48}},
           {5, {34, 39, 44}}}}},
        {2,
         2,
         {{{1, {35, 40, 45}},
           {3, {27, 42, 47}},
           {3, {27, 42, 47}},
           {4, {28, 38, 48}},
           {5, {29, 39, 44}}}}},
        {2,
         3,
         {{{1, {30, 40, 45}},
           {2, {26, 41, 46}},
           {4, {28, 33, 48}},
           {4, {28, 33, 48}},
           {5, {29, 34, 44}}}}},
        {2,
         4,
         {{{1, {30, 35, 45}},
           {2, {26, 36, 46}},
           {3, {27, 32, 47}},
           {5, {29, 34, 39}},
           {5, {29, 34, 39}}}}},
        {2,
         5,
         {{{1, {30, 35, 40}},
           {2, {26, 36, 41}},
           {3, {27, 32, 42}},
           {4, {28, 33, 38}},
           {4, {28, 33, 38}}}}},
        {2, 6, {{{2, {32, 33}}, {2, {32, 33}}, {3, {36, 38}}, {4, {41, 42}}, {5, {46, 47}}}}},
        {2, 7, {{{1, {27, 28}}, {3, {35, 38}}, {3, {35, 38}}, {4, {40, 42}}, {5, {45, 47}}}}},
        {2, 8, {{{1, {26, 28}}, {2, {30, 33}}, {4, {40, 41}}, {4, {40, 41}}, {5, {45, 46}}}}},
        {2, 9, {{{1, {26, 27}}, {2, {30, 32}}, {3, {35, 36}}, {5, {45, 46}}, {5, {45, 46}}}}},
        {2, 10, {{{1, {26, 27}}, {2, {30, 32}}, {3, {35, 36}}, {4, {40, 41}}, {4, {40, 41}}}}},
    };
    int cases = 0;
    for (const Row& r : rows) {
        const bool secondIsRow = r.P2 <= 5;
        for (int P3 = 1; P3 <= 5; ++P3) {
            const Third& t = r.byP3[P3 - 1];
            LinePlan plan;
            Fixture three = placed(3, r.P1, r.P2, P3, &plan);
            EXPECT_EQ(plan.P3, t.line) << r.P1 << "/" << r.P2 << "/" << P3;
            EXPECT_EQ(three.cellOfPosition(9), t.cells[0]) << r.P1 << "/" << r.P2 << "/" << P3;
            EXPECT_EQ(three.cellOfPosition(10), t.cells[1]) << r.P1 << "/" << r.P2 << "/" << P3;
            // The third line runs across the second and keeps 4 of 5 marked.
            const int start = secondIsRow ? 24 + t.line : 20 + 5 * t.line;
            const int step = secondIsRow ? 5 : 1;
            int marks = 0;
            for (int i = 0; i < 5; ++i)
                marks += three.board.isMarked(start + i * step);
            // Two marks come from the crossings with the first and second line, two from positions
            // 9 and 10. The fifth cell stays open, so the line is one call from complete.
            EXPECT_EQ(marks, 4) << r.P1 << "/" << r.P2 << "/" << P3;
            if (secondIsRow) { // four winning lines: the second line is a row
                Fixture four = placed(4, r.P1, r.P2, P3);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(four.cellOfPosition(9 + i), t.cells[i])
                        << r.P1 << "/" << r.P2 << "/" << P3;
            }
            ++cases;
        }
    }
    EXPECT_EQ(cases, 100);
}

TEST(PutLines, PositionTwelveAllFiftyCases) {
    // Position 12 goes on the diagonal that P1 did not take, to the first cell still unmarked: 49,
    // 43, 31 for P1 = 1 and 29, 33, 41 for P1 = 2. For 1/4/5 column 5 already holds 49 and row 4
    // holds 43, so 31 is used.
    const int table[10][5] = {
        {49, 49, 49, 49, 49}, {49, 49, 49, 43, 43}, {49, 49, 49, 49, 43}, {49, 49, 49, 49, 31},
        {43, 43, 43, 31, 43}, {33, 33, 33, 41, 33}, {29, 29, 29, 29, 41}, {29, 29, 29, 29, 33},
        {29, 29, 29, 33, 33}, {29, 29, 29, 29, 29},
    };
    for (int row = 0; row < 10; ++row) {
        const int P1 = row < 5 ? 1 : 2;
        const int P2 = row % 5 + 1;
        for (int P3 = 1; P3 <= 5; ++P3) {
            Fixture f = placed(4, P1, P2, P3);
            EXPECT_EQ(f.cellOfPosition(12), table[row][P3 - 1]) << P1 << "/" << P2 << "/" << P3;
            EXPECT_EQ(f.markedCount(), 13);
            // Twelve marks complete the three lines. The thirteenth must not complete a fourth,
            // which would already be a win.
            EXPECT_EQ(completeLines(f.board), 3) << P1 << "/" << P2 << "/" << P3;
        }
    }
}

TEST(PutLine5, ExamplesAndColumnsFromTheTop) {
    struct Row {
        int P1, P2;
        std::array<int, 16> cells;
    };
    // P1 picks a pair of rows and P2 a pair of columns, numbered 1-2, 1-3, 1-4, 1-5, 2-3 and so on
    // to 4-5 as 10. The rows take positions 0 to 9. Each column then adds the three cells off
    // those rows, from the top: 3/7 is rows 1 and 4 with columns 2 and 5, so column 2 adds 31, 36
    // and 46.
    const Row rows[] = {
        {1, 1, {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 40, 45, 36, 41, 46}},
        {10, 10, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 28, 33, 38, 29, 34, 39}},
        {4, 5, {25, 26, 27, 28, 29, 45, 46, 47, 48, 49, 31, 36, 41, 32, 37, 42}},
        {3, 7, {25, 26, 27, 28, 29, 40, 41, 42, 43, 44, 31, 36, 46, 34, 39, 49}},
        {6, 2, {30, 31, 32, 33, 34, 40, 41, 42, 43, 44, 25, 35, 45, 27, 37, 47}},
    };
    for (const Row& r : rows) {
        Fixture f = placed(5, r.P1, r.P2, 0);
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ(f.cellOfPosition(p), r.cells[p]) << r.P1 << "/" << r.P2 << " position " << p;
    }
}

TEST(PutLine5, DiagonalsDependOnThePairs) {
    struct Case {
        int P1, P2, mainMarks, antiMarks;
        std::vector<int> open;
    };
    // Two rows and two columns mark 16 cells, and a diagonal gets what they happen to cover. With
    // rows 1 and 2 and columns 1 and 2 the main diagonal has just 25 and 31, while the other has
    // 29, 33, 41 and 45. Neither may reach five, as that would be a fifth line.
    const Case cases[] = {
        {1, 1, 2, 4, {37, 38, 39, 42, 43, 44, 47, 48, 49}},
        {4, 5, 4, 4, {}},
        {1, 10, 4, 2, {35, 36, 37, 40, 41, 42, 45, 46, 47}},
    };
    for (const Case& c : cases) {
        Fixture f = placed(5, c.P1, c.P2, 0);
        int mainMarks = 0, antiMarks = 0;
        for (int i = 0; i < 5; ++i) {
            mainMarks += f.board.isMarked(25 + 6 * i);
            antiMarks += f.board.isMarked(29 + 4 * i);
        }
        EXPECT_EQ(mainMarks, c.mainMarks);
        EXPECT_EQ(antiMarks, c.antiMarks);
        for (int cell : c.open)
            EXPECT_TRUE(f.board.isOpen(cell)) << cell;
    }
}

TEST(Rebuild, InvariantsOverEveryPlan) {
    struct Ranges {
        int w, p1, p2, p3;
    };
    // The top of each plan value by winning lines; 0 stands for a value the plan does not use.
    const Ranges ranges[] = {
        {1, 12, 0, 0}, {2, 2, 10, 0}, {3, 2, 10, 5}, {4, 2, 5, 5}, {5, 10, 10, 0}};
    for (const Ranges& r : ranges) {
        for (int P1 = 1; P1 <= r.p1; ++P1)
            for (int P2 = std::min(1, r.p2); P2 <= r.p2; ++P2)
                for (int P3 = std::min(1, r.p3); P3 <= r.p3; ++P3) {
                    const auto w = static_cast<std::int16_t>(r.w);
                    Fixture f = placed(w, P1, P2, P3);
                    const std::string plan = std::to_string(r.w) + ":" + std::to_string(P1) + "/" +
                                             std::to_string(P2) + "/" + std::to_string(P3);
                    ASSERT_EQ(f.markedCount(), f.k) << plan;
                    for (int p = 0; p < f.k; ++p)
                        ASSERT_GE(f.cellOfPosition(p), 25) << plan << " position " << p;
                    // Has to come after the placing: it fills the cells that are still open, and
                    // the checks below need all 25 cells numbered.
                    Put_Rest(f.board, f.lists, w);
                    std::vector<int> seen(26, 0);
                    int open = 0;
                    for (int c = 25; c < 50; ++c) {
                        ++seen[f.board.number(c)];
                        open += f.board.isOpen(c);
                    }
                    // A cell that was never given a number would show up as 0 here. Together with
                    // the loop below this makes the card a permutation of 1 to 25.
                    EXPECT_EQ(seen[0], 0) << plan;
                    for (int n = 1; n <= 25; ++n)
                        EXPECT_EQ(seen[n], 1) << plan << " number " << n;
                    EXPECT_EQ(open, 25 - f.k) << plan;
                    // Always one short of the win, so the rebuild itself can never decide the
                    // game.
                    EXPECT_EQ(completeLines(f.board), r.w - 1) << plan;
                    if (r.w <= 3) {
                        EXPECT_GE(linesWithMarks(f.board, 4), 1) << plan;
                    }
                }
    }
}

TEST(PutRest, OpenNumbersFillOpenCellsInIndexOrder) {
    Fixture f = placed(1, 2, 0, 0); // marks 49, 43, 37, 31
    Put_Rest(f.board, f.lists, 1);
    std::vector<int> openNumbers;
    for (int c = 25; c < 50; ++c)
        if (!f.board.isMarked(c)) openNumbers.push_back(f.board.number(c));
    std::vector<int> expected;
    for (int n = 5; n <= 25; ++n)
        expected.push_back(n);
    // The four marked cells are skipped without using up a number: cells 25 to 30 get 5 to 10, 31
    // is marked, and 32 goes on with 11.
    EXPECT_EQ(openNumbers, expected);
}

TEST(GetNumbers, SplitsByStateAndShufflesOnlyWhatItFilled) {
    Board b;
    for (int i = 0; i < 25; ++i)
        b.setNumber(25 + i, static_cast<std::int16_t>(i + 1));
    for (int c : {26, 30, 44, 49})
        b.setState(c, CellState::Marked);
    // Step 1 swaps the first and last filled position of each list; the other 49 steps do nothing.
    std::vector<double> draws(200, 0.0);
    draws[1] = 0.99;
    draws[3] = 0.99;
    Random r = Random::scripted(draws);
    RebuildLists lists;
    Get_Numbers(b, r, lists, 1);
    EXPECT_EQ(r.reseeds(), 1u);
    EXPECT_THROW(r.draw(), std::logic_error); // exactly 200 draws
    EXPECT_EQ(lists.calledSize, 5);
    EXPECT_EQ(lists.openSize, 22);
    // In cell order the called numbers are 2, 6, 20 and 25; the swap exchanges 2 and 25. The 0
    // stays last because the shuffle spans the 4 filled entries: 0.99 * 4 picks index 3, where
    // 0.99 * 5 would pick index 4 and bring the 0 into the list.
    const std::array<std::int16_t, 5> called{25, 6, 20, 2, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lists.g_CalledNo[i], called[i]);
    EXPECT_EQ(lists.g_OpenNo[0], 24);
    EXPECT_EQ(lists.g_OpenNo[1], 3);
    EXPECT_EQ(lists.g_OpenNo[20], 1);
    EXPECT_EQ(lists.g_OpenNo[21], 0);
}

TEST(Rebuild, TriggerPlanDrawsAndGuards) {
    const std::int16_t triggers[] = {0, 4, 8, 11, 13, 16, 0};
    for (int w = 0; w <= 6; ++w)
        EXPECT_EQ(triggerCount(static_cast<std::int16_t>(w)), triggers[w]);

    // Draw ranges by lines, with the top of every range.
    struct Case {
        std::int16_t w;
        LinePlan plan;
    };
    const Case tops[] = {{1, {12, 0, 0}}, {2, {2, 10, 0}},  {3, {2, 10, 5}},
                         {4, {2, 5, 5}},  {5, {10, 10, 0}}, {6, {0, 0, 0}}};
    for (const Case& c : tops) {
        // A draw just under 1 lands on the top value of whatever range it is scaled to. Six lines
        // have no plan, so all three values stay 0.
        Random r = Random::scripted({0.9999, 0.9999, 0.9999});
        const LinePlan plan = Get_LinePlan(r, c.w);
        EXPECT_EQ(plan.P1, c.plan.P1);
        EXPECT_EQ(plan.P2, c.plan.P2);
        EXPECT_EQ(plan.P3, c.plan.P3);
    }

    Board b;
    Random seeded = Random::seeded(3);
    Set_Panel(b, seeded, Card::Computer);
    for (int c : {25, 30, 31, 40})
        b.setState(c, CellState::Marked);
    // A lit star is a witness for the guards: a successful rebuild puts it out, so it must still
    // be lit after both refusals.
    b.showStars(1u << 15);
    const Board before = b;
    RebuildLists lists;
    EXPECT_FALSE(rebuildComputerCard(b, seeded, lists, 3, 1)); // not the trigger count
    EXPECT_FALSE(rebuildComputerCard(b, seeded, lists, 8, 2)); // 4 marks where 8 are due
    for (int c = 25; c < 50; ++c) {
        EXPECT_EQ(b.number(c), before.number(c));
        EXPECT_EQ(b.state(c), before.state(c));
    }
    EXPECT_TRUE(b.star(15));

    // Taken before the rebuild, because afterwards the same numbers sit in other cells.
    std::vector<int> calledNumbers;
    for (int c : {25, 30, 31, 40})
        calledNumbers.push_back(b.number(c));
    LinePlan plan;
    ASSERT_TRUE(rebuildComputerCard(b, seeded, lists, 4, 1, &plan));
    EXPECT_FALSE(b.star(15));
    EXPECT_GE(plan.P1, 1);
    std::vector<int> markedNow;
    for (int c = 25; c < 50; ++c)
        if (b.isMarked(c)) markedNow.push_back(b.number(c));
    // Sorted because shuffling and placing change the order. What must survive is the set: a
    // number already called stays marked, and no uncalled number becomes marked.
    std::sort(calledNumbers.begin(), calledNumbers.end());
    std::sort(markedNow.begin(), markedNow.end());
    EXPECT_EQ(markedNow, calledNumbers);
}
