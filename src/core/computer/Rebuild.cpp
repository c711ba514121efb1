#include "Rebuild.h"

#include <algorithm>
#include <utility>

namespace gorv {
namespace {

void place(Board& board, int cell, const RebuildLists& lists, int p) {
    board.setNumber(cell, lists.g_CalledNo[p]);
    board.setState(cell, CellState::Marked);
}

bool onCard(int cell) {
    return cell >= kComputerBase && cell < kCellCount;
}

// Places positions first..last along a line from `start` by `step`, passing over
// cells already marked (the crossings with earlier lines). Returns the next position.
int walkLine(Board& board, const RebuildLists& lists, int start, int step, int first, int last) {
    int cursor = start;
    for (int p = first; p <= last; ++p) {
        while (onCard(cursor) && board.isMarked(cursor))
            cursor += step;
        if (!onCard(cursor))
            return p; // cannot happen under the plans' ranges; never write off the card
        place(board, cursor, lists, p);
        cursor += step;
    }
    return last + 1;
}

struct LineStart {
    int cell;
    int step;
};

LineStart firstLine(int P1) {
    if (P1 == 1) return {29, 4};
    if (P1 == 2) return {49, -6};
    if (P1 <= 7) return {25 + 5 * (P1 - 3), 1};
    return {25 + (P1 - 8), 5};
}

LineStart rowStart(int row) {
    return {20 + 5 * row, 1};
}
LineStart columnStart(int column) {
    return {24 + column, 5};
}

} // namespace

std::int16_t triggerCount(std::int16_t winLine) {
    static constexpr std::int16_t kTrigger[5] = {4, 8, 11, 13, 16};
    return (winLine >= 1 && winLine <= 5) ? kTrigger[winLine - 1] : 0;
}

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
    for (int step = 0; step < 50; ++step) {
        int i = static_cast<int>(c * random.draw());
        int j = static_cast<int>(c * random.draw());
        std::swap(lists.g_CalledNo[i], lists.g_CalledNo[j]);
        i = static_cast<int>(o * random.draw());
        j = static_cast<int>(o * random.draw());
        std::swap(lists.g_OpenNo[i], lists.g_OpenNo[j]);
    }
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

void Put_Lines(Board& board, const RebuildLists& lists, std::int16_t winLine, LinePlan& plan) {
    const int k = triggerCount(winLine);
    if (k == 0 || winLine > 4 || plan.P1 < 1 || plan.P1 > 12) return;

    // Phase 1: the first line, on an empty card.
    const LineStart first = firstLine(plan.P1);
    const int firstLast = std::min(4, k - 1);
    for (int p = 0; p <= firstLast; ++p)
        place(board, first.cell + p * first.step, lists, p);
    if (winLine == 1) return;

    // Phase 2: the second line, crossing the first (always a diagonal here).
    if (plan.P2 < 1 || plan.P2 > 10 || plan.P1 > 2) return;
    const bool secondIsRow = plan.P2 <= 5;
    const LineStart second = secondIsRow ? rowStart(plan.P2) : columnStart(plan.P2 - 5);
    walkLine(board, lists, second.cell, second.step, 5, winLine == 2 ? 7 : 8);
    if (winLine == 2) return;

    // Phase 3: the third line across the second, kept off the first crossing.
    int crossing;
    if (plan.P1 == 1)
        crossing = secondIsRow ? 6 - plan.P2 : 11 - plan.P2;
    else
        crossing = secondIsRow ? plan.P2 : plan.P2 - 5;
    if (plan.P3 == crossing) plan.P3 = plan.P3 == 5 ? 4 : plan.P3 + 1;
    if (plan.P3 < 1 || plan.P3 > 5) return;
    const LineStart third = secondIsRow ? columnStart(plan.P3) : rowStart(plan.P3);
    walkLine(board, lists, third.cell, third.step, 9, winLine == 3 ? 10 : 11);
    if (winLine == 3) return;

    // Phase 4: one number on the diagonal that is not the first line.
    const LineStart other = plan.P1 == 1 ? LineStart{49, -6} : LineStart{29, 4};
    walkLine(board, lists, other.cell, other.step, 12, 12);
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
        place(board, 20 + 5 * rowA + p, lists, p);
    for (int p = 0; p < 5; ++p)
        place(board, 20 + 5 * rowB + p, lists, 5 + p);
    walkLine(board, lists, 24 + columnC, 5, 10, 12);
    walkLine(board, lists, 24 + columnD, 5, 13, 15);
}

void Put_Rest(Board& board, const RebuildLists& lists, std::int16_t winLine) {
    const int stop = 26 - triggerCount(winLine);
    int i = 0;
    for (int cell = kComputerBase; cell < kCellCount; ++cell) {
        if (i == stop || i >= lists.openSize) return;
        if (board.isOpen(cell)) {
            board.setNumber(cell, lists.g_OpenNo[i]);
            ++i;
        }
    }
}

bool rebuildComputerCard(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                         std::int16_t winLine, LinePlan* planOut) {
    const int k = triggerCount(winLine);
    if (k == 0 || count != k) return false;
    int marked = 0;
    for (int cell = kComputerBase; cell < kCellCount; ++cell)
        marked += board.isMarked(cell) ? 1 : 0;
    if (marked != k) return false;

    for (int star = 12; star < kStarCount; ++star)
        board.setStar(star, false);
    Get_Numbers(board, random, lists, winLine);
    for (int cell = kComputerBase; cell < kCellCount; ++cell) {
        board.setNumber(cell, 0);
        board.setState(cell, CellState::Open);
    }
    LinePlan plan = Get_LinePlan(random, winLine);
    if (planOut) *planOut = plan;
    if (winLine == 5)
        Put_Line5(board, lists, plan.P1, plan.P2);
    else
        Put_Lines(board, lists, winLine, plan);
    Put_Rest(board, lists, winLine);
    return true;
}

} // namespace gorv
