// The turn cycle, once: a game in half-moves (the player's call; the
// computer's reply, in the parts the window waits between), each marking,
// rebuilding and counting in the rules' order. The main window's game plays
// through it between its waits; the simulator and the analysis's playouts,
// which play millions of games, play it in one loop, with the same draws in
// the same order and the same record, so that they play exactly the games
// the window would.
#pragma once

#include "cards/Board.h"
#include "cards/Random.h"
#include "computer/Rebuild.h"
#include "game/GameRecord.h"
#include "game/GameState.h"
#include "game/TurnView.h"

#include <cstdint>
#include <vector>

namespace gorv {

// Chk_Winner's count: the lines of both cards (their stars shown) against the
// winning lines; once decided, the end of the game goes into `record`.
Verdict countLines(Board& board, std::int16_t winLine, GameRecord* record);

// Chg_ComPanel: the HARD rebuild, at its trigger count only; a rebuild done
// is a step of `record`. Returns whether the card was rebuilt.
bool rebuildIfDue(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                  std::int16_t winLine, GameRecord* record);

// The rebuild that may follow the call of `count`, marked on the computer's
// card, where rebuildDue says one follows.
bool rebuildAfterCall(Board& board, Random& random, RebuildLists& lists, Level level,
                      std::int16_t winLine, std::int16_t hardTurn, std::int16_t count,
                      bool byComputer, GameRecord* record);

// The position the player calls from after the first `steps` steps of
// `record`: both cards as they stood and the state (its level, lines, count,
// last call and HARD turn). False, touching nothing, when the player was not
// to call there: mid-move, decided, or past the record.
bool callingPosition(const GameRecord& record, std::size_t steps, Board& board, GameState& state);

class Playout {
  public:
    Board board;
    GameState state;
    // Where the game is written, as the window's game keeps it; none by default.
    GameRecord* record = nullptr;
    // Whether every count shows the stars, as a screen does; without one they
    // are shown only by the count that decides: all of them then.
    bool showsStars = false;
    // Told of each call and rebuild as it is made; none by default.
    std::vector<GameObserver*> followers;

    // Start: the switch-over turn drawn for a level that draws it; the record
    // begins with both cards as they are laid out.
    void start(Random& random);

    // The player's half-move: calls the number of cell (0..24), marks it on
    // both cards, rebuilds where due and counts. Returns the verdict once
    // decided. A marked cell takes no call.
    Verdict playerCalls(int cell, Random& random);
    // The computer's half-move, in the three parts the window waits between:
    // its call is counted (while it thinks), it chooses and marks its own
    // card (and announces it), then its rebuild where due, the player's card
    // marked and the count. Returns the verdict once decided.
    void computerThinks() { ++state.g_Count; }
    std::int16_t computerChooses(Random& random);
    Verdict computerMarks(std::int16_t number, Random& random);

    // The player calls the number of cell (0..24) and, unless that decides
    // the game, the computer replies: both half-moves.
    Verdict call(int cell, Random& random);
    // Calls both sides have made since Start.
    int calls() const { return calls_; }

  private:
    bool rebuildAfter(bool byComputer, Random& random);
    void note(bool byComputer, std::int16_t number) {
        ++calls_;
        if (record) noteStep(byComputer, number);
        for (GameObserver* o : followers)
            o->numberCalled(byComputer, number, state.g_Count);
    }
    void noteStep(bool byComputer, std::int16_t number);
    // Chk_Winner's count.
    Verdict count();
    RebuildLists lists_;
    int calls_ = 0;
};

} // namespace gorv
