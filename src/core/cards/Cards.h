// Laying out, shuffling and marking the cards; counting lines; the verdict rule.
#pragma once

#include "Board.h"
#include "Random.h"
#include "cards/Result.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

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

// The lines of a card's cells not open (bits 0..24), every row, column and
// diagonal tested at once, not line by line. A 64-bit word holds both cards,
// the player's in bits 0..24 and the computer's in 32..56, and is tested as
// two: no shift below reads a cell of the other card into a bit kept.
template <typename Word> struct LineTests {
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
    // A mask of one card's cells, for each card the word holds.
    static constexpr Word each(std::uint32_t mask) {
        return sizeof(Word) == 8 ? (Word{mask} << 32 | mask) : Word{mask};
    }
    explicit constexpr LineTests(Word x) {
        // Each step doubles the cells a bit stands for.
        Word t = x & (x >> 1);
        rows = t & (t >> 2) & (x >> 4) & each(0x108421u);
        t = x & (x >> 5);
        columns = t & (t >> 10) & (x >> 20) & each(0x1Fu);
        t = x & (x >> 6);
        down = t & (t >> 12) & (x >> 24) & each(1u);
        t = x & (x >> 4);
        up = t & (t >> 8) & (x >> 16) & each(0x10u);
    }
    Word rows;    // bit 5r: row r full
    Word columns; // bit c: column c full
    Word down;    // bit 0: the main diagonal full
    Word up;      // bit 4: the anti-diagonal full

    // Whether any line is complete.
    constexpr bool any() const { return (rows | columns | down | up) != 0; }
    // The complete lines as bits by star.
    constexpr Word stars() const {
        // Row r's bit 5r to bit r: no other row's bit lands in 0..4.
        Word r = rows | rows >> 4;
        r = (r | r >> 8 | rows >> 16) & each(0x1Fu);
        return r | up << 1 | columns << 6 | down << 11;
    }
    // The complete lines as bits in no particular order, bits 0..27.
    constexpr Word unordered() const { return rows | up << 23 | columns << 21 | down << 26; }
};

// The complete lines of a card as bits by star (or of both cards in one
// word, in bits 0..11 and 32..43).
template <typename Word> constexpr Word completeLines(Word x) {
    return LineTests<Word>(x).stars();
}

// How many lines each card completes, the player's and the computer's.
constexpr std::pair<int, int> lineCounts(const LineTests<std::uint64_t>& both) {
    std::uint64_t x = both.unordered();
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = ((x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu) * 0x01010101u; // byte 3 + 4k: bytes 4k..4k + 3
    return {static_cast<int>((x >> 24) & 0xFF), static_cast<int>((x >> 56) & 0xFF)};
}

// Both cards' cells not open in one word, as LineTests takes them.
inline std::uint64_t bothCards(const Board& board) {
    return board.notOpenBits(Card::Player) | std::uint64_t{board.notOpenBits(Card::Computer)} << 32;
}

// The fewest cells of a card that complete w lines, by w = 0..12.
inline constexpr std::array<std::int8_t, 13> kFewestCells = [] {
    std::array<std::int8_t, 13> fewest{};
    fewest.fill(25);
    for (std::uint32_t set = 0; set < (1u << 12); ++set) {
        std::uint32_t cells = 0;
        for (std::size_t line = 0; line < 12; ++line)
            if (set >> line & 1u) cells |= kLineBits[line];
        auto& least = fewest[static_cast<std::size_t>(bitCount(set))];
        least = std::min(least, static_cast<std::int8_t>(bitCount(cells)));
    }
    return fewest;
}();
// As the table; more cells than a card holds for any other w.
constexpr int fewestCellsFor(int w) {
    return (w >= 0 && w <= 12) ? kFewestCells[static_cast<std::size_t>(w)] : 26;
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
