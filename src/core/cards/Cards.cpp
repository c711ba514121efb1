#include "Cards.h"

#include <bit>
#include <utility>

namespace gorv {

void Set_Panel(Board& board, Random& random, Card card) {
    random.reseed();
    CardNumbers numbers;
    for (int i = 0; i < 25; ++i)
        numbers[i] = static_cast<std::int16_t>(i + 1);
    for (int step = 0; step < 200; ++step) {
        const double u1 = random.draw();
        const double u2 = random.draw();
        std::swap(numbers[static_cast<int>(25 * u1)], numbers[static_cast<int>(25 * u2)]);
    }
    board.setCard(card, numbers);
}

void Set_Mark(Board& board, Card card, std::int16_t number) {
    const int cell = board.cellOf(card, number);
    if (cell >= 0) board.setState(cell, CellState::Marked);
}

std::int16_t Cnt_Line(Board& board, Card card) {
    const int starBase = card == Card::Computer ? 12 : 0;
    // A line is complete when none of its cells is open. Bit `line` of
    // `complete` is the line whose star is `line`.
    const std::uint32_t notOpen = board.notOpenBits(card);
    std::uint32_t complete = 0;
    for (const std::int8_t line : kCountOrder)
        complete |= static_cast<std::uint32_t>((notOpen & kLineBits[line]) == kLineBits[line])
                    << line;
    // Stars are shown, never hidden, by counting.
    for (std::uint32_t m = complete; m != 0; m &= m - 1)
        board.setStar(starBase + std::countr_zero(m), true);
    const auto count = static_cast<std::int16_t>(bitCount(complete));
    return count;
}

Verdict decideResult(int p, int c, int w) {
    if (p >= w && c >= w) return Result::Draw;
    if (p >= w) return Result::Won;
    if (c >= w) return Result::Lost;
    return std::nullopt;
}

} // namespace gorv
