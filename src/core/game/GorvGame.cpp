#include "GorvGame.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "game/Playout.h"

#include <bit>

namespace gorv {

using Kind = Information::Kind;

GorvGame::GorvGame(TurnView& view, Random& random) : view_(view), random_(random) {
    lean_.record = &record_;
    lean_.showsStars = true;
}

void GorvGame::setUp() {
    state_.g_Level = kDefaultLevel;
    state_.g_WinLine = kDefaultWinLine;
    state_.g_Count = 0;
    state_.g_HardTurn = 0;
    phase_ = Phase::Ready;
    Clr_Panel();
    Set_ReadyMode();
    screen_.information = {Kind::StartHint};
    layOutBothCards();
    Clr_Count();
    view_.refresh();
}

void GorvGame::layOutBothCards() {
    Set_Panel(board_, random_, Card::Player);
    Set_Panel(board_, random_, Card::Computer);
}

void GorvGame::Clr_Panel() {
    screen_.information = {Kind::Empty};
    board_.clearAll();
    screen_.playerCardEnabled = false;
}

void GorvGame::Set_ReadyMode() {
    screen_.commandState = CommandState::Ready;
    screen_.cmdOKEnabled = false;
}

void GorvGame::Set_PlayMode() {
    screen_.commandState = CommandState::Playing;
    screen_.cmdOKEnabled = false;
}

void GorvGame::cmdReset_Click() {
    if (computerReplying() || !screen_.resetEnabled()) return;
    leavePractice();
    phase_ = Phase::Ready;
    record_.practice = false;
    screen_.computerCardShown = false;
    Clr_Panel();
    Set_ReadyMode();
    screen_.information = {Kind::StartHint};
    layOutBothCards();
    Clr_Count();
    screen_.mainEnabled = true;
    screen_.modeMenuEnabled = true;
    screen_.settingsResetEnabled = true;
    view_.refresh();
}

void GorvGame::cmdRandom_Click() {
    if (computerReplying() || !screen_.randomEnabled()) return;
    layOutBothCards();
    view_.refresh();
}

void GorvGame::cmdStart_Click() {
    if (computerReplying() || !screen_.startEnabled()) return;
    leavePractice();
    // Start empties the label and sets it again with nothing shown between: only the text shows.
    screen_.information = {Kind::AfterStart};
    screen_.modeMenuEnabled = false;
    screen_.settingsResetEnabled = false;
    screen_.playerCardEnabled = true;
    // Re-selecting the checked 5 lines leaves options and title as they were.
    if (levelInfo(state_.g_Level).drawsTurn && menus_.winLineChecked[5]) mWinLine_Click(5);
    lean_.start(random_);
    Set_PlayMode();
    phase_ = Phase::PlayerToCall;
    tell([](GameObserver& o) { o.gameStarted(); });
    view_.refresh();
}

void GorvGame::lblPanel_Click(std::int16_t index) {
    if (index < 0 || index >= kComputerBase || !cardTakesClicks()) return;
    // Unmarked cells go back to open: only a highlighted one can differ.
    for (std::uint32_t lit = board_.notOpenBits(Card::Player) & ~board_.markedBits(Card::Player);
         lit != 0; lit &= lit - 1)
        board_.setState(std::countr_zero(lit), CellState::Open);
    if (!board_.isMarked(index)) {
        board_.setState(index, CellState::Highlighted);
        state_.g_SelNo = board_.number(index);
        state_.g_SelOn = true;
        screen_.cmdOKEnabled = true;
    }
    view_.refresh();
}

void GorvGame::cmdOK_Click() {
    if (computerReplying() || screen_.ready() || !screen_.cmdOKEnabled) return;
    for (std::int16_t cell = 0; cell < kComputerBase; ++cell) {
        if (board_.state(cell) == CellState::Highlighted) {
            lblPanel_DblClick(cell);
            return;
        }
    }
}

void GorvGame::lblPanel_DblClick(std::int16_t index) {
    if (index < 0 || index >= kComputerBase || !cardTakesClicks()) return;
    if (state_.g_SelOn && board_.number(index) != state_.g_SelNo) return;
    if (board_.isMarked(index)) return;

    // The player's call.
    phase_ = Phase::ComputerThinking;
    screen_.mainEnabled = false;
    screen_.cmdOKEnabled = false;
    const Verdict verdict = lean_.playerCalls(index, random_);
    if (Chk_Winner(verdict)) return;
    computerCall();
}

// The computer's reply, in three steps with a wait between each: it thinks,
// then chooses and announces its number, then marks it.
void GorvGame::computerCall() {
    screen_.information = {Kind::Thinking};
    lean_.computerThinks();
    view_.refresh();
    view_.waitTime(1.5f, [this] { computerChooses(); });
}

void GorvGame::computerChooses() {
    const std::int16_t n = lean_.computerChooses(random_);
    phase_ = Phase::ComputerAnnouncing;
    screen_.information = {Kind::Announcement, n};
    view_.refresh();
    view_.waitTime(0.5f, [this, n] { computerMarks(n); });
}

void GorvGame::computerMarks(std::int16_t n) {
    const Verdict verdict = lean_.computerMarks(n, random_);
    if (Chk_Winner(verdict)) return;
    screen_.information = {Kind::YourTurn, n};
    screen_.mainEnabled = true;
    phase_ = Phase::PlayerToCall;
    view_.refresh();
}

bool GorvGame::Chk_Winner(Verdict verdict) {
    if (!verdict) return false;
    Show_Result(*verdict);
    phase_ = Phase::Decided;
    tell([&](GameObserver& o) { o.gameDecided(record_); });
    view_.showDecided(record_);
    return true;
}

void GorvGame::Show_Result(Result result) {
    screen_.mainEnabled = true;
    screen_.information = {result == Result::Lost  ? Kind::Lose
                           : result == Result::Won ? Kind::Win
                                                   : Kind::Draw};
    screen_.playerCardEnabled = false;
    screen_.computerCardShown = true;
}

void GorvGame::mCompLevel_Click(Level level) {
    applyLevel(menus_, level);
    state_.g_Level = level;
    if (chosen_) chosen_->level = level; // the player's choice, practice or not
    view_.refresh();
}

void GorvGame::mWinLine_Click(std::int16_t index) {
    if (applyWinLine(menus_, index)) {
        state_.g_WinLine = index;
        if (chosen_) chosen_->lines = index;
    }
    view_.refresh();
}

void GorvGame::setOptions(Level level, std::int16_t lines) {
    if (!menus_.compLevelChecked[static_cast<std::size_t>(numberOf(level))]) {
        applyLevel(menus_, level);
        state_.g_Level = level;
    }
    if (!menus_.winLineChecked[static_cast<std::size_t>(lines)] && applyWinLine(menus_, lines))
        state_.g_WinLine = lines;
}

void GorvGame::leavePractice() {
    if (!chosen_) return;
    const Chosen chosen = *chosen_;
    chosen_.reset();
    setOptions(chosen.level, chosen.lines);
}

void GorvGame::mSReset_Click() {
    if (!screen_.settingsResetEnabled || computerReplying()) return;
    if (!view_.confirmSettingsReset()) return;
    mWinLine_Click(5);
    mCompLevel_Click(kDefaultLevel);
    menus_.winLoseChecked = false;
    view_.settingsReset();
    view_.refresh();
}

bool GorvGame::setUpAt(const GameRecord& record, std::size_t steps) {
    Board board;
    GameState state = state_;
    if (!callingPosition(record, steps, board, state)) return false;
    // The options as the menus hold them (a playout sets up the same ones again and again).
    setOptions(record.level, record.lines);
    board_ = board;
    state_ = state;
    // The computer's last call, which the label names (a rebuild may follow it).
    const GameRecord::Step* last = lastCallBefore(record, steps);
    const Information shown =
        last ? Information{Kind::YourTurn, last->number} : Information{Kind::AfterStart};
    if (&record != &record_) {
        const bool practising = record_.practice;
        record_ = record;
        record_.practice = practising;
    }
    record_.steps.resize(steps);
    record_.result.reset();
    record_.playerLines = record_.computerLines = 0;
    record_.computerAtEnd = {};
    record_.computerMarksAtEnd = 0;
    // As after Start, or after the computer's reply.
    phase_ = Phase::PlayerToCall;
    Set_PlayMode();
    screen_.mainEnabled = true;
    screen_.playerCardEnabled = true;
    screen_.computerCardShown = false;
    screen_.modeMenuEnabled = false;
    screen_.settingsResetEnabled = false;
    screen_.information = shown;
    view_.refresh();
    return true;
}

bool GorvGame::practiseFrom(const GameRecord& record, std::size_t steps) {
    if (computerReplying()) return false;
    const Chosen chosen = chosen_.value_or(Chosen{state_.g_Level, state_.g_WinLine});
    if (!setUpAt(record, steps)) return false;
    chosen_ = chosen;
    record_.practice = true;
    view_.refresh();
    return true;
}

bool GorvGame::undoLastCall() {
    if (phase_ != Phase::PlayerToCall) return false;
    // The player's last call: the position before it is the player's to call from.
    for (std::size_t i = record_.steps.size(); i-- > 0;)
        if (record_.steps[i].playersCall()) return setUpAt(record_, i);
    return false;
}

int GorvGame::hintCell() const {
    return phase_ == Phase::PlayerToCall ? lineChoiceCell(board_, Card::Player) : -1;
}

} // namespace gorv
