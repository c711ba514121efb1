/*
 * Shuffles a card in a local array, then writes it to the board once.
 */
#include "Cards.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace gorv {

void Set_Panel(Board& board, Random& random, Card card) {
    random.reseed();
    CardNumbers numbers;
    for (int i = 0; i < 25; ++i)
        numbers[i] = static_cast<std::int16_t>(i + 1);
    random.burst([&](auto draw) {
        // Swaps only reorder, so each number 1..25 stays on the card once; equal positions change
        // nothing.
        for (int step = 0; step < 200; ++step) {
            const auto i = static_cast<std::ptrdiff_t>(draw(25));
            const auto j = static_cast<std::ptrdiff_t>(draw(25));
            std::swap(numbers[i], numbers[j]);
        }
    });
    board.setCard(card, numbers);
}

} // namespace gorv
