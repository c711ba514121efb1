/*
 * Clears and fills cards in bulk, updating the numbers and the index by number together.
 */
#include "Board.h"

#include <algorithm>

namespace gorv {

Board::Board() {
    for (auto& card : where_)
        card.fill(-1);
}

void Board::clearAll() {
    number_.fill(0);
    stars_ = 0;
    marked_.fill(0);
    notOpen_.fill(0);
    for (auto& card : where_)
        card.fill(-1);
}

void Board::clearCard(Card card) {
    const int base = baseOf(card);
    std::fill_n(number_.begin() + base, 25, std::int16_t{0});
    marked_[index(card)] = 0;
    notOpen_[index(card)] = 0;
    where_[index(card)].fill(-1);
}

CardNumbers Board::numbers(Card card) const {
    CardNumbers numbers;
    std::copy_n(number_.begin() + baseOf(card), 25, numbers.begin());
    return numbers;
}

// Marks and stars stay as they were. A number outside 1..25 is stored but cannot be looked up, and
// of duplicates the last cell is found.
void Board::setCard(Card card, const CardNumbers& numbers) {
    const int base = baseOf(card);
    auto& where = where_[index(card)];
    where.fill(-1);
    for (int i = 0; i < 25; ++i) {
        const std::int16_t n = numbers[i];
        number_[base + i] = n;
        if (n >= 1 && n <= 25) where[n] = static_cast<std::int8_t>(base + i);
    }
}

} // namespace gorv
