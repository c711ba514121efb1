// A game played to its verdict in one loop: the main window's turn cycle
// (GorvGame's) without its waits, screen and followers. The same rules, the
// same draws in the same order and the same record, so that the simulator
// and the analysis's playouts, which play millions of games, play exactly the
// games the window would.
#pragma once

#include "cards/Board.h"
#include "cards/Random.h"
#include "computer/Rebuild.h"
#include "game/GameRecord.h"
#include "game/GameState.h"

#include <cstdint>

namespace gorv {

// Chk_Winner's count: the lines of both cards (their stars shown) against the
// winning lines; once decided, the end of the game goes into `record`.
Verdict countLines(Board& board, std::int16_t winLine, GameRecord* record);

// Chg_ComPanel: the HARD rebuild, at its trigger count only; a rebuild done
// is a step of `record`. Returns whether the card was rebuilt.
bool rebuildIfDue(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                  std::int16_t winLine, GameRecord* record);

// The position the player calls from after the first `steps` steps of
// `record`: both cards as they stood and the state (its level, lines, count,
// last call and HARD turn). False, touching nothing, when the player was not
// to call there: mid-move, decided, or past the record.
bool callingPosition(const GameRecord& record, std::size_t steps, Board& board, GameState& state);

class Playout {
  public:
    // With no screen to show them, its stars are shown only by the count
    // that decides: all of them then.
    Board board;
    GameState state;
    // Where the game is written, as the window's game keeps it; none by default.
    GameRecord* record = nullptr;

    // Start: the switch-over turn drawn for a level that draws it; the record
    // begins with both cards as they are laid out.
    void start(Random& random);
    // The player calls the number of cell (0..24) and, unless that decides
    // the game, the computer replies. Returns the verdict once decided. A
    // marked cell takes no call.
    Verdict call(int cell, Random& random);
    // Calls both sides have made since Start.
    int calls() const { return calls_; }

  private:
    void note(bool byComputer, std::int16_t number) {
        ++calls_;
        if (record) noteStep(byComputer, number);
    }
    void noteStep(bool byComputer, std::int16_t number);
    // Chk_Winner's count.
    Verdict count();
    RebuildLists lists_;
    int calls_ = 0;
};

} // namespace gorv
