#include "MoveSelection.h"

#include "cards/Cards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

namespace gorv {
namespace {

constexpr int kCentre = 37;

std::int16_t markOnComputer(Board& board, int cell) {
    const std::int16_t n = board.number(cell);
    Set_Mark(board, Card::Computer, n);
    return n;
}

} // namespace

std::int16_t Sel_Random(Board& board, Random& random) {
    random.reseed();
    for (int attempt = 0; attempt < 25; ++attempt) {
        const auto n = static_cast<std::int16_t>(random.drawInt(25));
        const int cell = board.cellOf(Card::Computer, n);
        if (cell >= 0 && board.isOpen(cell)) {
            board.setState(cell, CellState::Marked); // Set_Mark, its cell found
            return n;
        }
    }
    // After 25 misses the first open cell in card order is taken. With one cell left, even draws
    // would all miss about 36% of the time ((24/25)^25), so late calls often end here.
    for (int cell = kComputerBase; cell < kCellCount; ++cell) {
        if (board.isOpen(cell)) return markOnComputer(board, cell);
    }
    return 0;
}

std::int16_t Sel_Normal(Board& board, Random& random, Level level) {
    if (levelInfo(level).centreFirst && (!board.isMarked(kCentre) || !Is_AnyMarked(board)))
        return markOnComputer(board, kCentre);
    if (const std::int16_t n = Sel_Line(board); n != 0) return n;
    return Sel_Random(board, random);
}

// The line scan counts the marks of twelve lines at every call it chooses:
// with the CPU's own count where it has one (x86-64's baseline has none).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
int lineChoiceCell(const Board& board, Card card) {
    const int base = baseOf(card);
    const std::uint32_t marked = board.markedBits(card);
    int chosen = -1;
    int best = 0;
    for (std::size_t k = 0; k < kScanOrder.size(); ++k) {
        const int line = kScanOrder[k];
        const int marks = bitCount(marked & kLineBits[line]);
        if (marks >= 5) continue;
        // The first line scanned (the main diagonal) is taken even at 0 marks;
        // later lines need strictly more.
        if (k == 0 || marks > best) {
            chosen = line;
            best = marks;
        }
    }
    if (chosen < 0) return -1;
    for (const std::int8_t cell : kLines[chosen]) {
        if (board.isOpen(base + cell)) return base + cell;
    }
    return -1;
}

int simulatedPlayerCell(const Board& board, Random& random, bool greedy) {
    if (greedy) {
        if (!board.isMarked(12)) return 12;
        if (const int cell = lineChoiceCell(board, Card::Player); cell >= 0) return cell;
    }
    // The n-th open cell, found on the bit set of the card rather than by a scan.
    std::uint32_t open = ~board.markedBits(Card::Player) & ((1u << 25) - 1);
    const int count = bitCount(open);
    if (count == 0) return -1;
    // Each pass clears the lowest open bit: with cells 3, 8 and 20 open and n = 2, 3 and 8 go and
    // 20 is returned.
    for (int n = random.drawPos(count); n > 0; --n)
        open &= open - 1;
    return std::countr_zero(open);
}

std::int16_t Sel_Line(Board& board) {
    const int cell = lineChoiceCell(board, Card::Computer);
    return cell < 0 ? 0 : markOnComputer(board, cell);
}

bool Is_AnyMarked(const Board& board) {
    return board.markedBits(Card::Computer) != 0;
}

namespace {
constexpr std::int16_t kHardTurns[5][5] = {
    {5, 5, 6, 6, 7},      {9, 9, 10, 10, 11},   {12, 13, 13, 14, 15},
    {14, 15, 15, 16, 17}, {17, 18, 18, 19, 20},
};
} // namespace

bool isHardTurn(std::int16_t winLine, std::int16_t turn) {
    if (winLine < 1 || winLine > 5) return false;
    const auto& row = kHardTurns[winLine - 1];
    return std::find(std::begin(row), std::end(row), turn) != std::end(row);
}

std::int16_t Get_HardTurn(Random& random, std::int16_t winLine) {
    static constexpr const auto& kTable = kHardTurns;
    random.reseed();
    const int r = random.drawInt(100);
    if (winLine < 1 || winLine > 5) return 0;
    // The bands take 10, 10, 55, 20 and 5 of the 100 draws. For 3 lines, r = 60 falls in band 2
    // and gives 13; band 1 holds 13 too, so it comes up 65 times in 100.
    const int band = r <= 10 ? 0 : r <= 20 ? 1 : r <= 75 ? 2 : r <= 95 ? 3 : 4;
    return kTable[winLine - 1][band];
}

std::int16_t chooseEasy(Board& board, Random& random, std::int16_t, std::int16_t) {
    return Sel_Random(board, random);
}

std::int16_t chooseNormal(Board& board, Random& random, std::int16_t, std::int16_t) {
    return Sel_Normal(board, random, Level::Normal);
}

// At random until the switch-over count, then as NORMAL without its centre rule.
std::int16_t chooseHard(Board& board, Random& random, std::int16_t count, std::int16_t hardTurn) {
    // The switch-over count itself already plays by lines: with hardTurn 13, counts up to 12 are
    // random.
    if (count < hardTurn) return Sel_Random(board, random);
    return Sel_Normal(board, random, Level::Hard);
}

} // namespace gorv
