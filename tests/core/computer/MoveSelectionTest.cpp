#include "computer/MoveSelection.h"

#include "cards/Cards.h"

#include <gtest/gtest.h>
#include <vector>

using namespace gorv;

namespace {

// The computer's card laid out 1..25 row by row: cell 25 + i shows i + 1.
Board orderedBoard() {
    Board b;
    for (int i = 0; i < 50; ++i)
        b.setNumber(i, static_cast<std::int16_t>(i % 25 + 1));
    return b;
}

void mark(Board& b, std::initializer_list<int> cells) {
    for (int c : cells)
        b.setState(c, CellState::Marked);
}

double drawFor(int n, int range) {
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
        EXPECT_EQ(n, c.calledCell - 24) << c.what;
        EXPECT_TRUE(b.isMarked(c.calledCell)) << c.what;
    }
}

TEST(SelLine, WorksOnThePlayersCardForTheGreedyPlayer) {
    Board b = orderedBoard();
    mark(b, {0, 1, 2, 3});
    EXPECT_EQ(lineChoiceCell(b, Card::Player), 4);
}

TEST(SelNormal, CentreRuleThenLinesThenRandom) {
    { // NORMAL, centre open: the centre's number
        Board b = orderedBoard();
        Random r = Random::scripted({});
        EXPECT_EQ(Sel_Normal(b, r, 2), 13);
        EXPECT_TRUE(b.isMarked(37));
    }
    { // NORMAL, centre marked by the player: the line choice decides
        Board b = orderedBoard();
        mark(b, {37});
        Random r = Random::scripted({});
        EXPECT_EQ(Sel_Normal(b, r, 2), 1); // main diagonal at 1 mark, cell 25
    }
    { // HARD never takes the centre by the centre rule
        Board b = orderedBoard();
        Random r = Random::scripted({});
        EXPECT_EQ(Sel_Normal(b, r, 3), 1);
        EXPECT_FALSE(b.isMarked(37));
    }
    { // Line choice finds nothing (card full): falls back to random, which finds nothing
        Board b = orderedBoard();
        for (int c = 25; c < 50; ++c)
            b.setState(c, CellState::Marked);
        Random r = Random::scripted(std::vector<double>(25, 0.1));
        EXPECT_EQ(Sel_Normal(b, r, 3), 0);
    }
}

TEST(SelRandom, TwentyFiveTriesThenTheFirstOpenCell) {
    Board b = orderedBoard();
    for (int c = 25; c < 50; ++c)
        if (c != 44) b.setState(c, CellState::Marked);
    // 25 draws of number 1 (marked): every try fails, then cell 44 (number 20).
    Random r = Random::scripted(std::vector<double>(25, 0.0));
    EXPECT_EQ(Sel_Random(b, r), 20);
    EXPECT_TRUE(b.isMarked(44));
    EXPECT_EQ(r.reseeds(), 1u);

    Board open = orderedBoard();
    Random once = Random::scripted({drawFor(9, 25)});
    EXPECT_EQ(Sel_Random(open, once), 9);
    EXPECT_TRUE(open.isMarked(33));

    Board full = orderedBoard();
    for (int c = 25; c < 50; ++c)
        full.setState(c, CellState::Marked);
    Random none = Random::scripted(std::vector<double>(25, 0.5));
    EXPECT_EQ(Sel_Random(full, none), 0);
}

TEST(IsAnyMarked, LooksAtTheComputersCardOnly) {
    Board b = orderedBoard();
    mark(b, {0, 24});
    EXPECT_FALSE(Is_AnyMarked(b));
    mark(b, {49});
    EXPECT_TRUE(Is_AnyMarked(b));
}

TEST(GetHardTurn, EveryDrawOfEveryLineCount) {
    const int table[5][5] = {{5, 5, 6, 6, 7},
                             {9, 9, 10, 10, 11},
                             {12, 13, 13, 14, 15},
                             {14, 15, 15, 16, 17},
                             {17, 18, 18, 19, 20}};
    for (int lines = 0; lines <= 6; ++lines) {
        for (int r = 1; r <= 100; ++r) {
            const int band = r <= 10 ? 0 : r <= 20 ? 1 : r <= 75 ? 2 : r <= 95 ? 3 : 4;
            const int expected = (lines >= 1 && lines <= 5) ? table[lines - 1][band] : 0;
            Random rnd = Random::scripted({drawFor(r, 100)});
            EXPECT_EQ(Get_HardTurn(rnd, static_cast<std::int16_t>(lines)), expected)
                << "lines " << lines << " r " << r;
        }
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
        std::int16_t level, count, hardTurn;
        std::int16_t expected;
    };
    const Case cases[] = {
        {1, 2, 0, 23}, {1, 20, 5, 23}, {2, 2, 0, 13}, {2, 2, 30, 13}, {3, 2, 6, 23},
        {3, 4, 6, 23}, {3, 6, 6, 1},   {3, 8, 6, 1},  {3, 4, 5, 23},  {3, 6, 5, 1},
    };
    for (const Case& c : cases) {
        Board b = orderedBoard();
        Random r = Random::scripted({drawFor(23, 25)});
        EXPECT_EQ(chooseComputerNumber(b, r, c.level, c.count, c.hardTurn), c.expected)
            << "level " << c.level << " count " << c.count << " hardTurn " << c.hardTurn;
        EXPECT_TRUE(b.isMarked(b.cellOf(Card::Computer, c.expected)));
    }
}
