// Laying out, shuffling and marking the cards; counting lines; the verdict rule.
#pragma once

#include "Board.h"
#include "Random.h"

#include <array>
#include <cstdint>

namespace gorv {

// The 12 lines of a card, in the order Cnt_Line checks them, as the player's
// cell indices in walking order (add 25 for the computer's card), with the
// player's star of each line (add 12 for the computer's).
struct CardLine {
    std::array<std::int8_t, 5> cells;
    std::int8_t star;
    std::uint32_t bits() const {
        std::uint32_t b = 0;
        for (const auto c : cells)
            b |= 1u << c;
        return b;
    }
};
extern const std::array<CardLine, 12> kCountedLines;

// card 0: the player's (cells 0..24); 1: the computer's (25..49).
// Writes 1..25 row by row, then makes 200 exchanges of two drawn cells.
void Set_Panel(Board& board, Random& random, std::int16_t card);

// side 0: the computer's card; any other side: the player's card.
void Set_Mark(Board& board, std::int16_t side, std::int16_t number);

// side 1: the player's card; 0: the computer's card. Shows the star of every
// complete line (never hides one) and returns the number of complete lines.
std::int16_t Cnt_Line(Board& board, std::int16_t side);

// Result status as the verdict passes it on.
inline constexpr std::int16_t kPlayerLost = 0;
inline constexpr std::int16_t kPlayerWon = 1;
inline constexpr std::int16_t kDraw = 2;
inline constexpr std::int16_t kUndecided = -1;

// The verdict for p player lines and c computer lines against w winning lines.
std::int16_t decideResult(int p, int c, int w);

} // namespace gorv
