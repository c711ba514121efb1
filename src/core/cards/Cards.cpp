#include "Cards.h"

#include <bit>
#include <utility>

namespace gorv {

const std::array<CardLine, 12> kCountedLines = {{
    {{0, 1, 2, 3, 4}, 0},
    {{5, 6, 7, 8, 9}, 1},
    {{10, 11, 12, 13, 14}, 2},
    {{15, 16, 17, 18, 19}, 3},
    {{20, 21, 22, 23, 24}, 4},
    {{0, 5, 10, 15, 20}, 6},
    {{1, 6, 11, 16, 21}, 7},
    {{2, 7, 12, 17, 22}, 8},
    {{3, 8, 13, 18, 23}, 9},
    {{4, 9, 14, 19, 24}, 10},
    {{0, 6, 12, 18, 24}, 11},
    {{4, 8, 12, 16, 20}, 5},
}};

void Set_Panel(Board& board, Random& random, std::int16_t card) {
    random.reseed();
    std::array<std::int16_t, 25> numbers;
    for (int i = 0; i < 25; ++i)
        numbers[i] = static_cast<std::int16_t>(i + 1);
    for (int step = 0; step < 200; ++step) {
        const double u1 = random.draw();
        const double u2 = random.draw();
        std::swap(numbers[static_cast<int>(25 * u1)], numbers[static_cast<int>(25 * u2)]);
    }
    board.setCard(card == 0 ? 0 : kComputerBase, numbers);
}

void Set_Mark(Board& board, std::int16_t side, std::int16_t number) {
    const int cell = board.cellOf(side == 0 ? kComputerBase : 0, number);
    if (cell >= 0) board.setState(cell, CellState::Marked);
}

std::int16_t Cnt_Line(Board& board, std::int16_t side) {
    const int base = side == 0 ? kComputerBase : 0;
    const int starBase = side == 0 ? 12 : 0;
    // A line is complete when none of its cells is open.
    static const auto kLineBits = [] {
        std::array<std::uint32_t, 12> bits{};
        for (int i = 0; i < 12; ++i)
            bits[i] = kCountedLines[i].bits();
        return bits;
    }();
    const std::uint32_t notOpen = board.notOpenBits(base);
    std::uint32_t complete = 0;
    for (int i = 0; i < 12; ++i)
        complete |= static_cast<std::uint32_t>((notOpen & kLineBits[i]) == kLineBits[i]) << i;
    // Stars are shown, never hidden, by counting.
    for (std::uint32_t m = complete; m != 0; m &= m - 1)
        board.setStar(starBase + kCountedLines[std::countr_zero(m)].star, true);
    const auto count = static_cast<std::int16_t>(std::popcount(complete));
    return count;
}

std::int16_t decideResult(int p, int c, int w) {
    if (p >= w && c >= w) return kDraw;
    if (p >= w) return kPlayerWon;
    if (c >= w) return kPlayerLost;
    return kUndecided;
}

} // namespace gorv
