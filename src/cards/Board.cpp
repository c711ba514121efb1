/*
 * Writes cell numbers and keeps the lookup from number to cell in step.
 */
#include "Board.h"

namespace gorv {

Board::Board() {
    for (auto& card : where_)
        card.fill(-1);
}

void Board::setNumber(int cell, std::int16_t n) {
    auto& where = where_[cell < kComputerBase ? 0 : 1];
    const std::int16_t old = number_[cell];
    // Swapping 3 and 7 first gives 7 to cell a; writing b must then leave that newer entry alone.
    if (old >= 1 && old <= 25 && where[old] == cell) where[old] = -1;
    number_[cell] = n;
    if (n >= 1 && n <= 25) where[n] = static_cast<std::int8_t>(cell);
}

void Board::swapNumbers(int a, int b) {
    if (a == b) return;
    const std::int16_t na = number_[a];
    const std::int16_t nb = number_[b];
    setNumber(a, nb);
    setNumber(b, na);
}

} // namespace gorv
