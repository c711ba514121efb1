// Laying out, shuffling and marking the cards; counting lines; the verdict rule.
#pragma once

#include "Board.h"
#include "Random.h"
#include "computer/Level.h"

#include <array>
#include <cstdint>

namespace gorv {

// The 12 lines of a card, numbered as the stars that mark them (lblGetLine
// 0..11, add 12 for the computer's): rows 0..4, the anti-diagonal, columns
// 0..4, the main diagonal. Cells are the player's indices in walking order
// (add 25 for the computer's card).
inline constexpr std::array<std::array<std::int8_t, 5>, 12> kLines = {{
    {0, 1, 2, 3, 4},      // row 0 ... row 4
    {5, 6, 7, 8, 9},      //
    {10, 11, 12, 13, 14}, //
    {15, 16, 17, 18, 19}, //
    {20, 21, 22, 23, 24}, //
    {4, 8, 12, 16, 20},   // top right to bottom left
    {0, 5, 10, 15, 20},   // column 0 ... column 4
    {1, 6, 11, 16, 21},   //
    {2, 7, 12, 17, 22},   //
    {3, 8, 13, 18, 23},   //
    {4, 9, 14, 19, 24},   //
    {0, 6, 12, 18, 24},   // top left to bottom right
}};
// The cells of each line as a bit set of a card.
inline constexpr std::array<std::uint32_t, 12> kLineBits = [] {
    std::array<std::uint32_t, 12> bits{};
    for (std::size_t line = 0; line < kLines.size(); ++line)
        for (const auto cell : kLines[line])
            bits[line] |= 1u << cell;
    return bits;
}();
// The order Sel_Line visits the lines in (its ties go to the earliest).
inline constexpr std::array<std::int8_t, 12> kScanOrder = {11, 5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10};

// The complete lines of a card's cells not open (bits 0..24), as bits by
// star: every row, column and diagonal tested at once, not line by line.
constexpr std::uint32_t completeLines(std::uint32_t x) {
    // Bit 5r: row r full; bit c: column c full.
    const std::uint32_t rows = x & (x >> 1) & (x >> 2) & (x >> 3) & (x >> 4) & 0x108421u;
    const std::uint32_t columns = x & (x >> 5) & (x >> 10) & (x >> 15) & (x >> 20) & 0x1Fu;
    // Bits 0, 5, .. 20 to 20..24: the five shifted copies never overlap.
    const std::uint32_t rowStars = ((rows * 0x111110u) >> 20) & 0x1Fu;
    const auto full = [x](std::size_t line) {
        return static_cast<std::uint32_t>((x & kLineBits[line]) == kLineBits[line]);
    };
    return rowStars | full(5) << 5 | columns << 6 | full(11) << 11;
}

// Each rule names its card by its own number (Set_Panel 0 the player's,
// Set_Mark and Cnt_Line 0 the computer's); here all three take a Card.

// Writes 1..25 row by row, then makes 200 exchanges of two drawn cells.
void Set_Panel(Board& board, Random& random, Card card);

// Marks the cell of the card that shows `number`, if any.
inline void Set_Mark(Board& board, Card card, std::int16_t number) {
    const int cell = board.cellOf(card, number);
    if (cell >= 0) board.setState(cell, CellState::Marked);
}

// Shows the star of every complete line of the card (never hides one) and
// returns the number of complete lines.
inline std::int16_t Cnt_Line(Board& board, Card card) {
    // A line is complete when none of its cells is open.
    const std::uint32_t complete = completeLines(board.notOpenBits(card));
    // Stars are shown, never hidden, by counting.
    board.showStars(card == Card::Computer ? complete << 12 : complete);
    return static_cast<std::int16_t>(bitCount(complete));
}

// The verdict for p player lines and c computer lines against w winning
// lines; none while the game goes on.
inline Verdict decideResult(int p, int c, int w) {
    if (p >= w && c >= w) return Result::Draw;
    if (p >= w) return Result::Won;
    if (c >= w) return Result::Lost;
    return std::nullopt;
}

} // namespace gorv
