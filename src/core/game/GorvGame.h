// The game behind the main window: its state, both cards, the option menus and
// the turn cycle: a call marks both cards, then the verdict, then the computer's
// reply (think, announce, mark, verdict again), in that order. The window drives it
// with clicks and commands and renders what it holds; the waits, questions and
// effects on screen go through a TurnView.
#pragma once

#include "cards/Board.h"
#include "cards/Random.h"
#include "computer/Rebuild.h"
#include "game/GameRecord.h"
#include "game/GameState.h"
#include "game/Options.h"
#include "game/Playout.h"
#include "game/Screen.h"
#include "game/TurnView.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gorv {

// Where the turn cycle stands.
enum class Phase : std::uint8_t {
    Ready,              // before Start, and after Reset
    PlayerToCall,       // the player's card takes clicks
    ComputerThinking,   // the player has called; the computer's reply waits
    ComputerAnnouncing, // the computer has chosen and shows its number
    Decided,            // the verdict stands until Reset
};

class GorvGame {
  public:
    // It writes nothing: the records and the history are its followers.
    GorvGame(TurnView& view, Random& random);

    // The main window's start-up steps from the state variables to Clr_Count
    // (the records window and the stored settings come after them).
    void setUp();

    // Commands. Each acts only where the window would let it through: a hidden
    // or disabled button, a disabled card or a disabled window takes no input.
    // Named after the window's controls; in the game they are:
    void cmdStart_Click();                      // Start: the player's first call is next
    void lblPanel_Click(std::int16_t index);    // the player picks cell `index` (0..24)
    void lblPanel_DblClick(std::int16_t index); // the player calls the number of that cell
    void cmdOK_Click();                         // the player calls the number picked
    void cmdReset_Click();                      // the game ends; new cards, ready for Start
    void cmdRandom_Click();                     // new cards before Start

    // Option menus; also the setters of the options (start-up, reset, Start).
    void mCompLevel_Click(Level level);      // the computer's level
    void mWinLine_Click(std::int16_t index); // the lines that win, 1..5
    void mSReset_Click();                    // the settings back to their defaults, if confirmed
    void setWinLoseChecked(bool checked) { menus_.winLoseChecked = checked; }
    // A follower told of every start, call, rebuild and verdict, after those
    // added before it; none by default. It must outlive the game or its games.
    void addObserver(GameObserver* observer) { lean_.followers.push_back(observer); }

    // A position of a game played so far, set up to play on from: the game of
    // `record` after its first `steps` steps, both cards as they stood then,
    // with its level, lines, count and HARD turn, the player to call. Draws
    // after it are fresh. false (nothing changed) when that is not a position
    // the player calls from: mid-move, decided, or past the record.
    bool setUpAt(const GameRecord& record, std::size_t steps);
    // Practice: sets up that position (see setUpAt) as a game that the
    // records do not count, until Reset or the next Start. Not while the
    // computer replies.
    bool practiseFrom(const GameRecord& record, std::size_t steps);
    bool practice() const { return record_.practice; }
    // The level and lines the player chose: during practice (to its Reset, or
    // the Start after its verdict) the game's own stand in for them, and
    // leaving it brings them back; what End stores.
    Level chosenLevel() const { return chosen_ ? chosen_->level : state_.g_Level; }
    std::int16_t chosenLines() const { return chosen_ ? chosen_->lines : state_.g_WinLine; }
    // Takes back the player's last call and the computer's reply to it (a
    // rebuild in between included): false when there is none to take back.
    bool undoLastCall();
    // The cell (0..24) of the player's card the computer's line choice would
    // call there, or -1; only while the player is to call.
    int hintCell() const;

    Phase phase() const { return phase_; }
    // The game so far: how it began, each call and rebuild, and once decided its end.
    const GameRecord& record() const { return record_; }
    const GameState& state() const { return state_; }
    const Board& board() const { return board_; }
    const Screen& screen() const { return screen_; }
    const OptionMenus& menus() const { return menus_; }

    // For tests and tools that set up a position by hand.
    GameState& editState() { return state_; }
    Board& editBoard() { return board_; }

  private:
    void Clr_Panel();
    void Clr_Count() { state_.g_Count = 0; }
    void Set_ReadyMode();
    void Set_PlayMode();
    // Whether the count found the game decided: then shown and told.
    bool Chk_Winner(Verdict verdict);
    void Show_Result(Result result);

    // The options as the menus hold them, set for the game and not as the
    // player's choice.
    void setOptions(Level level, std::int16_t lines);
    void leavePractice();

    bool cardTakesClicks() const { return phase_ == Phase::PlayerToCall; }
    // While the computer replies, the window takes no input.
    bool computerReplying() const {
        return phase_ == Phase::ComputerThinking || phase_ == Phase::ComputerAnnouncing;
    }
    void layOutBothCards();
    void computerCall();
    void computerChooses();
    void computerMarks(std::int16_t number);

    TurnView& view_;
    template <typename Tell> void tell(Tell&& what) {
        for (GameObserver* o : lean_.followers)
            what(*o);
    }
    Random& random_;
    struct Chosen {
        Level level;
        std::int16_t lines;
    };
    std::optional<Chosen> chosen_; // the player's, while a practice stands in for them
    // The turn cycle's own game: both cards and the state, which the window
    // renders, played in its half-moves between the waits.
    Playout lean_;
    GameState& state_ = lean_.state;
    Board& board_ = lean_.board;
    Screen screen_;
    OptionMenus menus_;
    Phase phase_ = Phase::Ready;
    GameRecord record_;
};

} // namespace gorv
