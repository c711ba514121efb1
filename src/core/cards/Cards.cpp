#include "Cards.h"

#include <bit>
#include <utility>

namespace gorv {

void Set_Panel(Board& board, Random& random, Card card) {
    random.reseed();
    CardNumbers numbers;
    for (int i = 0; i < 25; ++i)
        numbers[i] = static_cast<std::int16_t>(i + 1);
    random.burst([&](auto draw) {
        for (int step = 0; step < 200; ++step) {
            const double u1 = draw();
            const double u2 = draw();
            std::swap(numbers[static_cast<int>(25 * u1)], numbers[static_cast<int>(25 * u2)]);
        }
    });
    board.setCard(card, numbers);
}

std::int16_t Cnt_Line(Board& board, Card card) {
    // A line is complete when none of its cells is open. Bit `line` of
    // `complete` is the line whose star is `line`; the order lines are
    // visited in changes nothing of what is shown or counted.
    const std::uint32_t complete = completeLines(board.notOpenBits(card));
    // Stars are shown, never hidden, by counting.
    board.showStars(card == Card::Computer ? complete << 12 : complete);
    return static_cast<std::int16_t>(bitCount(complete));
}

} // namespace gorv
