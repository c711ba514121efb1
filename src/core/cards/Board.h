// The cell model of both cards and the 24 line stars.
//
// Cells are indexed like lblPanel: 0..24 the player's card, 25..49 the
// computer's, row r and column k at 25 x card + 5r + k. Stars are indexed like
// lblGetLine: 0..11 the player's, 12..23 the computer's. Number 0 means the cell
// shows no text (between clearing and the next layout). Every rule reads and
// writes this model; windows only show it.
#pragma once

#include <array>
#include <cstdint>

namespace gorv {

enum class CellState : std::uint8_t { Open, Highlighted, Marked };

inline constexpr int kCellCount = 50;
inline constexpr int kStarCount = 24;
inline constexpr int kComputerBase = 25;

// The numbers of one card, cell 0 to 24.
using CardNumbers = std::array<std::int16_t, 25>;

// Which card.
enum class Card : std::uint8_t { Player, Computer };
constexpr int baseOf(Card card) {
    return card == Card::Player ? 0 : kComputerBase;
}
constexpr Card cardOf(int cell) {
    return cell < kComputerBase ? Card::Player : Card::Computer;
}

// The bits set in a card's cell set. Written out: Debian's baseline has no
// popcount instruction, and std::popcount calls a library routine for it.
constexpr int bitCount(std::uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}
static_assert(bitCount(0) == 0 && bitCount(0x1FFFFFFu) == 25 && bitCount(0x80000001u) == 2);

class Board {
  public:
    Board();

    std::int16_t number(int cell) const { return number_[cell]; }
    CellState state(int cell) const {
        if (isMarked(cell)) return CellState::Marked;
        return isOpen(cell) ? CellState::Open : CellState::Highlighted;
    }
    bool isMarked(int cell) const { return (marked_[cardIndex(cell)] >> bitOf(cell)) & 1u; }
    bool isOpen(int cell) const { return !((notOpen_[cardIndex(cell)] >> bitOf(cell)) & 1u); }

    void setNumber(int cell, std::int16_t n) {
        auto& where = where_[cardIndex(cell)];
        const std::int16_t old = number_[cell];
        if (old >= 1 && old <= 25 && where[old] == cell) where[old] = -1;
        number_[cell] = n;
        if (n >= 1 && n <= 25) where[n] = static_cast<std::int8_t>(cell);
    }
    void setState(int cell, CellState s) {
        const int card = cardIndex(cell);
        const std::uint32_t bit = 1u << bitOf(cell);
        // Without branches: cell states are as unpredictable as the draws behind them.
        const std::uint32_t marked = 0u - static_cast<std::uint32_t>(s == CellState::Marked);
        const std::uint32_t notOpen = 0u - static_cast<std::uint32_t>(s != CellState::Open);
        marked_[card] = (marked_[card] & ~bit) | (bit & marked);
        notOpen_[card] = (notOpen_[card] & ~bit) | (bit & notOpen);
    }
    // The cells of a card as bits 0..24: marked, and not open.
    std::uint32_t markedBits(Card card) const { return marked_[index(card)]; }
    std::uint32_t notOpenBits(Card card) const { return notOpen_[index(card)]; }
    // Every cell of both cards without text and open, every star hidden.
    void clearAll();
    // Every cell of the card without text and open; its stars stay.
    void clearCard(Card card);
    // Writes a whole card at once: cheaper than 25 setNumber calls.
    void setCard(Card card, const CardNumbers& numbers);
    CardNumbers numbers(Card card) const;

    // The cell of the card that shows n, or -1.
    int cellOf(Card card, std::int16_t n) const {
        return (n >= 1 && n <= 25) ? where_[index(card)][n] : -1;
    }

    bool star(int i) const { return (stars_ >> i) & 1u; }
    // Shows the stars of bits 0..23 (as star(i)); hides none.
    void showStars(std::uint32_t stars) { stars_ |= stars; }
    // Hides every star of the card.
    void hideStars(Card card) { stars_ &= card == Card::Player ? 0xFFF000u : 0xFFFu; }

  private:
    static constexpr int index(Card card) { return card == Card::Player ? 0 : 1; }
    static constexpr int cardIndex(int cell) { return cell < kComputerBase ? 0 : 1; }
    static constexpr int bitOf(int cell) {
        return cell < kComputerBase ? cell : cell - kComputerBase;
    }

    // Each cell's number is kept twice: by cell and, in the index below, by
    // number. A game's cost is its line tests and number lookups, which the
    // bit sets and the index make single operations. Every write goes through
    // setNumber, setCard, clearCard and clearAll, which keep both in step.
    std::array<std::int16_t, kCellCount> number_{};
    std::uint32_t stars_ = 0; // bit i: star i shown
    // The cells' states as bit sets per card, so that lines are tested at once:
    // marked, or highlighted (not open and not marked), or else open.
    std::array<std::uint32_t, 2> marked_{};
    std::array<std::uint32_t, 2> notOpen_{};
    // Per card, the cell showing each number 1..25; kept in step with number_
    // so that lookups by number do not scan.
    std::array<std::array<std::int8_t, 26>, 2> where_{};
};

} // namespace gorv
