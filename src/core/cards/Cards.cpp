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

} // namespace gorv
