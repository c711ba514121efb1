// How the computer chooses the number it calls. Every chooser reads only the
// computer's card (cells 25..49), never the player's: it does not block.
// A chooser returns the number called, or 0 when it finds none; a number it
// returns has already been marked on the computer's card.
#pragma once

#include "cards/Board.h"
#include "cards/Random.h"
#include "computer/Level.h"

#include <cstdint>

namespace gorv {

std::int16_t Sel_Random(Board& board, Random& random);
std::int16_t Sel_Normal(Board& board, Random& random, Level level);
std::int16_t Sel_Line(Board& board);
bool Is_AnyMarked(const Board& board);
// The HARD switch-over count for 1..5 winning lines; 0 for any other argument.
std::int16_t Get_HardTurn(Random& random, std::int16_t winLine);
// Whether Get_HardTurn can draw `turn` for `winLine` lines.
bool isHardTurn(std::int16_t winLine, std::int16_t turn);

// The line-building choice on a card: the incomplete line
// with the most marks (ties to the earliest in Sel_Line's scan order, the main
// diagonal chosen even at 0), and its first open cell in search order. Returns
// the cell, or -1. Also how a simulated greedy player plays its own card.
int lineChoiceCell(const Board& board, Card card);

// The cell a simulated player calls next: a random open cell of its card, or
// when greedy the centre while open, then the line choice on its card. -1
// when none is open.
int simulatedPlayerCell(const Board& board, Random& random, bool greedy);

// The chooser the turn cycle uses for a computer call at `count`.
inline std::int16_t chooseComputerNumber(Board& board, Random& random, Level level,
                                         std::int16_t count, std::int16_t hardTurn) {
    return levelInfo(level).choose(board, random, count, hardTurn);
}

} // namespace gorv
