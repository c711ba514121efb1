// How the HARD rebuild lays the computer's card out again.
//
// Its goal: the numbers already called stand on lines, so that the card ends
// one line short of a win: w - 1 complete lines and one more at 4 of its 5
// (for 4 winning lines, 3 complete lines).
//
// The computer's card, by cell index (row r, column c from the top left:
// cellAt(r, c) = 25 + 5r + c):
//
//          c0  c1  c2  c3  c4
//     r0   25  26  27  28  29
//     r1   30  31  32  33  34
//     r2   35  36  37  38  39
//     r3   40  41  42  43  44
//     r4   45  46  47  48  49
//
// Once a game, when the call count reaches the trigger count k of the winning
// lines (4, 8, 11, 13, 16 for 1..5), the k numbers called so far (g_CalledNo)
// and the open ones (g_OpenNo) are each shuffled, the card is emptied, and the
// called numbers are laid back on lines, position by position of g_CalledNo:
//
//   lines  P1                      P2                        P3
//   1      1..12: the one line     -                         -
//   2      1..2: a diagonal        1..5 a row, 6..10 a col   -
//   3      1..2: a diagonal        as for 2                  1..5: a column across a row
//                                                            (a row across a column),
//                                                            moved off the first crossing
//   4      1..2: a diagonal        1..5: a row               as for 3
//   5      1..10: a pair of rows   1..10: a pair of columns  -
//
//   P1 for one line: 1 the anti-diagonal (29 down to 45), 2 the diagonal (49
//   up to 25), 3..7 the rows r0..r4, 8..12 the columns c0..c4. P2 and P3
//   count from 1 as well: a row 1..5 is r0..r4, a column 6..10 (P3: 1..5) c0..c4.
//
// Phases for 1..4 lines: (1) positions 0..4 (fewer when k < 5) along the first
// line on the empty card; (2) positions 5..7 (2 lines) or 5..8 along the second,
// passing over the crossing already marked; (3) 9..10 (3 lines) or 9..11 along
// the third; (4, four lines) position 12 on the other diagonal. For 5 lines,
// positions 0..4 and 5..9 fill the two rows, 10..12 and 13..15 go down the two
// columns past their crossings. Put_Rest then fills every open cell, in cell
// order, from g_OpenNo.
#include "Rebuild.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace gorv {
namespace {

constexpr int cellAt(int row, int column) {
    return kComputerBase + 5 * row + column;
}

void place(Board& board, int cell, const RebuildLists& lists, int p) {
    board.setNumber(cell, lists.g_CalledNo[p]);
    board.setState(cell, CellState::Marked);
}

// Where a line starts and the step from one of its cells to the next.
struct LineStart {
    int cell;
    int step;
};
constexpr LineStart kAntiDiagonal{cellAt(0, 4), 4}; // top right, down to the left
constexpr LineStart kDiagonalUp{cellAt(4, 4), -6};  // bottom right, up to the left
constexpr LineStart row(int r) {
    return {cellAt(r, 0), 1};
}
constexpr LineStart column(int c) {
    return {cellAt(0, c), 5};
}

// Places positions first..last along a line, passing over cells already marked
// (the crossings with earlier lines). Returns the next position. It never
// leaves the line's five cells: a full line (which the plans' ranges never
// give) takes no more.
int walkLine(Board& board, const RebuildLists& lists, LineStart line, int first, int last) {
    int along = 0; // cells of the line passed so far
    for (int p = first; p <= last; ++p) {
        while (along < 5 && board.isMarked(line.cell + along * line.step))
            ++along;
        if (along == 5) return p;
        place(board, line.cell + along * line.step, lists, p);
        ++along;
    }
    return last + 1;
}

LineStart firstLine(int P1) {
    if (P1 == 1) return kAntiDiagonal;
    if (P1 == 2) return kDiagonalUp;
    if (P1 <= 7) return row(P1 - 3);
    return column(P1 - 8);
}

} // namespace

void Get_Numbers(const Board& board, Random& random, RebuildLists& lists, std::int16_t winLine) {
    random.reseed();
    const int k = triggerCount(winLine);
    lists = RebuildLists{};
    lists.calledSize = k + 1;
    lists.openSize = 26 - k;
    int c = 0;
    int o = 0;
    for (int cell = kComputerBase; cell < kCellCount; ++cell) {
        if (board.isMarked(cell)) {
            if (c < lists.calledSize) lists.g_CalledNo[c] = board.number(cell);
            ++c;
        } else {
            if (o < lists.openSize) lists.g_OpenNo[o] = board.number(cell);
            ++o;
        }
    }
    // Shuffle only what was filled, so the top positions stay 0.
    c = std::min(c, lists.calledSize);
    o = std::min(o, lists.openSize);
    random.burst([&](auto draw) {
        for (int step = 0; step < 50; ++step) {
            auto i = static_cast<std::ptrdiff_t>(draw(c));
            auto j = static_cast<std::ptrdiff_t>(draw(c));
            std::swap(lists.g_CalledNo[i], lists.g_CalledNo[j]);
            i = static_cast<std::ptrdiff_t>(draw(o));
            j = static_cast<std::ptrdiff_t>(draw(o));
            std::swap(lists.g_OpenNo[i], lists.g_OpenNo[j]);
        }
    });
}

LinePlan Get_LinePlan(Random& random, std::int16_t winLine) {
    random.reseed();
    LinePlan plan;
    auto drawTo = [&random](int m) { return static_cast<std::int16_t>(random.drawInt(m)); };
    switch (winLine) {
    case 1:
        plan.P1 = drawTo(12);
        break;
    case 2:
        plan.P1 = drawTo(2);
        plan.P2 = drawTo(10);
        break;
    case 3:
        plan.P1 = drawTo(2);
        plan.P2 = drawTo(10);
        plan.P3 = drawTo(5);
        break;
    case 4:
        plan.P1 = drawTo(2);
        plan.P2 = drawTo(5);
        plan.P3 = drawTo(5);
        break;
    case 5:
        plan.P1 = drawTo(10);
        plan.P2 = drawTo(10);
        break;
    default:
        break;
    }
    return plan;
}

LinePlan Put_Lines(Board& board, const RebuildLists& lists, std::int16_t winLine, LinePlan plan) {
    const int k = triggerCount(winLine);
    if (k == 0 || winLine > 4 || plan.P1 < 1 || plan.P1 > 12) return plan;

    // Phase 1: the first line, on an empty card.
    const LineStart first = firstLine(plan.P1);
    const int firstLast = std::min(4, k - 1);
    for (int p = 0; p <= firstLast; ++p)
        place(board, first.cell + p * first.step, lists, p);
    if (winLine == 1) return plan;

    // Phase 2: the second line, crossing the first (always a diagonal here).
    if (plan.P2 < 1 || plan.P2 > 10 || plan.P1 > 2) return plan;
    const bool secondIsRow = plan.P2 <= 5;
    const LineStart second = secondIsRow ? row(plan.P2 - 1) : column(plan.P2 - 6);
    walkLine(board, lists, second, 5, winLine == 2 ? 7 : 8);
    if (winLine == 2) return plan;

    // Phase 3: the third line across the second, kept off the first crossing:
    // the row or column (1..5) where the second line meets the first diagonal.
    int crossing;
    if (plan.P1 == 1)
        crossing = secondIsRow ? 6 - plan.P2 : 11 - plan.P2;
    else
        crossing = secondIsRow ? plan.P2 : plan.P2 - 5;
    // Through the crossing the third line would start on a cell marked already:
    // the next row or column instead, the fourth where the crossing is the
    // fifth (there is no sixth).
    if (plan.P3 == crossing) plan.P3 = plan.P3 == 5 ? 4 : plan.P3 + 1;
    if (plan.P3 < 1 || plan.P3 > 5) return plan;
    const LineStart third = secondIsRow ? column(plan.P3 - 1) : row(plan.P3 - 1);
    walkLine(board, lists, third, 9, winLine == 3 ? 10 : 11);
    if (winLine == 3) return plan;

    // Phase 4: one number on the diagonal that is not the first line.
    const LineStart other = plan.P1 == 1 ? kDiagonalUp : kAntiDiagonal;
    walkLine(board, lists, other, 12, 12);
    return plan;
}

void Put_Line5(Board& board, const RebuildLists& lists, std::int16_t P1, std::int16_t P2) {
    static constexpr int kPairs[10][2] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3},
                                          {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
    if (P1 < 1 || P1 > 10 || P2 < 1 || P2 > 10) return;
    const int rowA = kPairs[P1 - 1][0];
    const int rowB = kPairs[P1 - 1][1];
    const int columnC = kPairs[P2 - 1][0];
    const int columnD = kPairs[P2 - 1][1];
    for (int p = 0; p < 5; ++p)
        place(board, cellAt(rowA - 1, p), lists, p);
    for (int p = 0; p < 5; ++p)
        place(board, cellAt(rowB - 1, p), lists, 5 + p);
    walkLine(board, lists, column(columnC - 1), 10, 12);
    walkLine(board, lists, column(columnD - 1), 13, 15);
}

void Put_Rest(Board& board, const RebuildLists& lists, std::int16_t winLine) {
    const int stop = std::min(26 - triggerCount(winLine), lists.openSize);
    // The open cells in cell order, from the card's bit set.
    std::uint32_t open = ~board.notOpenBits(Card::Computer) & 0x1FFFFFFu;
    for (int i = 0; i < stop && open != 0; ++i, open &= open - 1)
        board.setNumber(kComputerBase + std::countr_zero(open), lists.g_OpenNo[i]);
}

bool rebuildComputerCard(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                         std::int16_t winLine, LinePlan* planOut) {
    const int k = triggerCount(winLine);
    if (k == 0 || count != k) return false;
    if (bitCount(board.markedBits(Card::Computer)) != k) return false;

    board.hideStars(Card::Computer);
    Get_Numbers(board, random, lists, winLine);
    board.clearCard(Card::Computer);
    LinePlan plan = Get_LinePlan(random, winLine);
    if (planOut) *planOut = plan;
    // The plan reported is the one drawn, before Put_Lines moves P3 off the crossing.
    if (winLine == 5)
        Put_Line5(board, lists, plan.P1, plan.P2);
    else
        Put_Lines(board, lists, winLine, plan);
    Put_Rest(board, lists, winLine);
    return true;
}

} // namespace gorv
