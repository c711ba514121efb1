#include "GameRules.h"
#include "cards/Cards.h"
#include "computer/Rebuild.h"
#include "game/GameRecord.h"
#include "game/GorvGame.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace gorv;
using namespace gorv::testing;
using Kind = Information::Kind;

namespace {

// One object is both the view the game waits on and an observer of its events. The lists are not
// cleared between games, so a test that plays several counts on from the earlier sizes.
struct Recorder : TurnView, GameObserver {
    const GorvGame* game = nullptr;
    std::vector<float> waits;
    std::vector<Information> infoAtWait;
    std::vector<Verdict> recorded;
    std::vector<std::pair<bool, std::int16_t>> calls; // by computer, count
    std::vector<std::int16_t> rebuildCounts;
    bool answer = false;
    int questions = 0;
    int settingsResets = 0;

    int quitAtWait = 0; // 1 or 2: that wait reports the program going away
    void waitTime(float s, std::function<void()> then) override {
        waits.push_back(s);
        infoAtWait.push_back(game->screen().information);
        // The size already includes this wait, so waits count from 1 and a quitAtWait of 0 never
        // matches. Skipping the continuation leaves the game stopped in mid-turn.
        if (static_cast<int>(waits.size()) != quitAtWait) then();
    }
    bool confirmSettingsReset() override {
        ++questions;
        return answer;
    }
    void settingsReset() override { ++settingsResets; }
    // refresh is virtual, so a derived recorder such as Checker sees the final screen as soon as
    // the verdict is stored.
    void showDecided(const GameRecord& record) override {
        recorded.push_back(record.result);
        refresh();
    }
    void numberCalled(bool byComputer, std::int16_t, std::int16_t count) override {
        calls.emplace_back(byComputer, count);
    }
    void cardRebuilt(const LinePlan&) override { rebuildCounts.push_back(game->state().g_Count); }
};

// The view follows the game it shows, as the window does; then the start-up.
void startUp(GorvGame& game, Recorder& view) {
    // The pointer is set before the game runs, because the callbacks read the game through it
    // without a check. Being the constructor's view is separate from being an observer, hence the
    // explicit registration.
    view.game = &game;
    game.addObserver(&view);
    game.setUp();
}

// Members are built in declaration order, so view and random exist before game takes them, and
// game is destroyed first.
struct Table : ::testing::Test {
    Recorder view;
    Random random = Random::seeded(11);
    GorvGame game{view, random};

    void SetUp() override { startUp(game, view); }
    // Lays out the cards by hand: cell i of each card shows the given number.
    void layOut(const std::array<int, 25>& player, const std::array<int, 25>& computer) {
        // Cells 0 to 24 are the player's card and 25 to 49 the computer's, row by row, so the two
        // centres are cells 12 and 37.
        for (int i = 0; i < 25; ++i) {
            game.editBoard().setNumber(i, static_cast<std::int16_t>(player[i]));
            game.editBoard().setNumber(25 + i, static_cast<std::int16_t>(computer[i]));
        }
    }
    // Numbers called earlier, marked on both cards.
    void premark(std::initializer_list<int> numbers) {
        // Marks and g_Count move together, as in real calls. With {1} premarked, the player's next
        // call is count 2 and the reply count 3.
        for (int n : numbers) {
            Set_Mark(game.editBoard(), Card::Computer, static_cast<std::int16_t>(n));
            Set_Mark(game.editBoard(), Card::Player, static_cast<std::int16_t>(n));
            game.editState().g_Count++;
        }
    }
    // The click must come first: it highlights the cell and stores its number, and a double click
    // on a different number is refused.
    void call(int cell) {
        game.lblPanel_Click(static_cast<std::int16_t>(cell));
        game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
    }
};

// Row 0 holds 1 to 5 and the centre, cell 12, holds 13, so tests can work out a number from its
// cell.
std::array<int, 25> ordered() {
    std::array<int, 25> a{};
    for (int i = 0; i < 25; ++i)
        a[i] = i + 1;
    return a;
}

// Cell 0 holds 25 and cell 24 holds 1. Next to an ordered card, the same number lies in mirrored
// cells, and 13 is the centre of both.
std::array<int, 25> reversed() {
    std::array<int, 25> a{};
    for (int i = 0; i < 25; ++i)
        a[i] = 25 - i;
    return a;
}

// Numbers 2 to 25 sit one cell earlier than in ordered and 1 wraps to the end: cell 23 gives 25,
// cell 24 gives 25 % 25 + 1 = 1. A row of the ordered card is therefore split over two rows here.
std::array<int, 25> shiftedByOne() {
    std::array<int, 25> a{};
    for (int i = 0; i < 25; ++i)
        a[i] = (i + 1) % 25 + 1;
    return a;
}

// A layout on which none of the test's called sets forms a line.
std::array<int, 25> scattered() {
    // The numbers 1 to 5 lie in cells 12, 14, 22, 20 and 24, two in row 2 and three in row 4, so
    // calling all five completes nothing. Moving an entry means checking the called sets again.
    return {11, 21, 25, 22, 24, 6,  23, 14, 17, 10, 12, 18, 1,
            8,  2,  7,  13, 20, 15, 16, 4,  9,  3,  19, 5};
}

} // namespace

TEST_F(Table, StartUpIsReadyWithBothCardsShuffled) {
    const Screen& s = game.screen();
    EXPECT_EQ(s.information, (Information{Kind::StartHint}));
    EXPECT_TRUE(s.ready());
    EXPECT_TRUE(s.randomEnabled());
    EXPECT_TRUE(s.startEnabled());
    EXPECT_FALSE(s.resetEnabled());
    EXPECT_FALSE(s.playerCardEnabled);
    EXPECT_FALSE(s.computerCardShown);
    EXPECT_EQ(game.state().g_Level, Level::Normal);
    EXPECT_EQ(game.state().g_WinLine, 5);
    EXPECT_EQ(game.state().g_Count, 0);
    EXPECT_EQ(game.menus().title, QString::fromUtf8("GORV × GORV → 5LINES(NORMAL)"));
    // A set drops duplicates, so a size of 25 means that no number repeats on a card. One unlike
    // cell is enough for differ.
    std::set<int> p, c;
    bool differ = false;
    for (int i = 0; i < 25; ++i) {
        p.insert(game.board().number(i));
        c.insert(game.board().number(25 + i));
        differ |= game.board().number(i) != game.board().number(25 + i);
    }
    EXPECT_EQ(p.size(), 25u);
    EXPECT_EQ(c.size(), 25u);
    EXPECT_TRUE(differ);
}

TEST_F(Table, StartEntersPlayingAndLocksTheOptions) {
    game.cmdStart_Click();
    const Screen& s = game.screen();
    EXPECT_EQ(s.information, (Information{Kind::AfterStart}));
    EXPECT_FALSE(s.ready());
    EXPECT_FALSE(s.modeMenuEnabled);
    EXPECT_FALSE(s.settingsResetEnabled);
    EXPECT_TRUE(s.playerCardEnabled);
    EXPECT_FALSE(s.cmdOKEnabled);
    EXPECT_TRUE(s.resetEnabled());
    EXPECT_EQ(game.state().g_HardTurn, 0); // drawn in HARD only

    // The options are out of reach; Start, Random and the settings reset do nothing.
    const auto numbers = game.board().number(0);
    game.cmdRandom_Click();
    EXPECT_EQ(game.board().number(0), numbers);
    // A yes is prepared in advance, so zero questions shows that the reset is refused before it
    // asks.
    view.answer = true;
    game.mSReset_Click();
    EXPECT_EQ(view.questions, 0);
}

TEST_F(Table, HardStartDrawsTheSwitchOverAndKeepsTheTitle) {
    // Each pair holds a line count and the values g_HardTurn may take for it. The value is drawn,
    // so the test checks membership: one line must give 5, 6 or 7.
    const std::pair<int, std::vector<int>> allowed[] = {{1, {5, 6, 7}},
                                                        {2, {9, 10, 11}},
                                                        {3, {12, 13, 14, 15}},
                                                        {4, {14, 15, 16, 17}},
                                                        {5, {17, 18, 19, 20}}};
    game.mCompLevel_Click(Level::Hard);
    for (const auto& [lines, values] : allowed) {
        // The choice is made while the game is ready, a state that the reset at the end of the
        // previous pass brings back.
        game.mWinLine_Click(static_cast<std::int16_t>(lines));
        const QString title = game.menus().title;
        game.cmdStart_Click();
        EXPECT_EQ(game.menus().title, title);
        EXPECT_EQ(game.state().g_WinLine, lines);
        EXPECT_NE(std::find(values.begin(), values.end(), game.state().g_HardTurn), values.end());
        game.cmdReset_Click();
    }
}

TEST_F(Table, SingleClicksMoveTheHighlightAndMarkedCellsTakeNone) {
    layOut(ordered(), reversed());
    game.cmdStart_Click();
    // On the ordered card number 1 is cell 0, which gives the test its marked cell and brings
    // g_Count to 1.
    premark({1});
    game.lblPanel_Click(3);
    EXPECT_EQ(game.board().state(3), CellState::Highlighted);
    EXPECT_EQ(game.state().g_SelNo, 4);
    EXPECT_EQ(game.state().g_SelOn, true);
    EXPECT_TRUE(game.screen().cmdOKEnabled);
    // Moving on to cell 5 must reopen cell 3, so that a single cell is highlighted, and stores
    // number 6.
    game.lblPanel_Click(5);
    EXPECT_EQ(game.board().state(3), CellState::Open);
    EXPECT_EQ(game.board().state(5), CellState::Highlighted);

    // A click on a marked cell removes the highlight but leaves OK enabled; OK then does nothing.
    game.lblPanel_Click(0);
    EXPECT_EQ(game.board().state(5), CellState::Open);
    EXPECT_TRUE(game.board().isMarked(0));
    EXPECT_TRUE(game.screen().cmdOKEnabled);
    // The stored number outlives the highlight, so neither g_SelNo nor the enabled button is
    // enough for a call. The count staying at the premarked 1 shows that none was made.
    EXPECT_EQ(game.state().g_SelNo, 6);
    game.cmdOK_Click();
    EXPECT_EQ(game.state().g_Count, 1);
    EXPECT_TRUE(view.waits.empty());
}

TEST_F(Table, DoubleClickGuards) {
    layOut(ordered(), reversed());
    game.cmdStart_Click();
    premark({1});
    // Number 4 is now highlighted. The next three double clicks must each be turned away for a
    // different reason, without an event.
    game.lblPanel_Click(3);
    game.lblPanel_DblClick(7);  // another number than the highlighted one
    game.lblPanel_DblClick(0);  // marked
    game.lblPanel_DblClick(30); // not the player's card
    EXPECT_EQ(game.state().g_Count, 1);
    EXPECT_TRUE(view.calls.empty());
    // A double click on another cell comes after that cell's own single click.
    call(7);
    // The premarked number, the player's 8 and the computer's reply make 3. g_LastNo keeps the
    // player's number and not the reply.
    EXPECT_EQ(game.state().g_Count, 3);
    EXPECT_EQ(game.state().g_LastNo, 8);
}

TEST_F(Table, OneTurnMarksBothCardsThenJudgesThenReplies) {
    layOut(ordered(), ordered());
    game.cmdStart_Click();
    game.lblPanel_Click(0);
    game.cmdOK_Click(); // OK confirms the highlighted cell
    // NORMAL takes the centre: number 13.
    EXPECT_EQ(view.waits, (std::vector<float>{1.5f, 0.5f}));
    ASSERT_EQ(view.infoAtWait.size(), 2u);
    EXPECT_EQ(view.infoAtWait[0], (Information{Kind::Thinking}));
    EXPECT_EQ(view.infoAtWait[1], (Information{Kind::Announcement, 13}));
    EXPECT_EQ(game.screen().information, (Information{Kind::YourTurn, 13}));
    EXPECT_EQ(view.calls, (std::vector<std::pair<bool, std::int16_t>>{{false, 1}, {true, 2}}));
    EXPECT_EQ(game.state().g_Count, 2);
    EXPECT_EQ(game.state().g_LastNo, 1);
    EXPECT_EQ(game.state().g_SelOn, false);
    EXPECT_FALSE(game.screen().cmdOKEnabled);
    EXPECT_TRUE(game.screen().mainEnabled);
    // A number goes on both cards whichever side called it; the player's 1 and the computer's 13
    // must therefore appear in both sets.
    EXPECT_EQ(markedNumbers(game.board(), Card::Player), (std::set<int>{1, 13}));
    EXPECT_EQ(markedNumbers(game.board(), Card::Computer), (std::set<int>{1, 13}));
    EXPECT_TRUE(view.recorded.empty());
}

TEST_F(Table, QuittingDuringAWaitStopsTheTurnAndTouchesNothingAfterIt) {
    // Each case states what must remain when that wait never resumes, with both cards ordered and
    // the player calling 1.
    struct Case {
        int quitAtWait;
        Information information;      // as the wait left it
        std::set<int> computerMarked; // the chooser marks its card before the second wait
        std::vector<float> waits;
    };
    const Case cases[] = {
        {1, {Kind::Thinking}, {1}, {1.5f}},
        {2, {Kind::Announcement, 13}, {1, 13}, {1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quitAtWait);
        // Each case gets a new view and game, because a stopped turn leaves the window disabled.
        Recorder v;
        v.quitAtWait = c.quitAtWait;
        Random r = Random::seeded(11);
        GorvGame g(v, r);
        startUp(g, v);
        for (int i = 0; i < 25; ++i) {
            g.editBoard().setNumber(i, static_cast<std::int16_t>(i + 1));
            g.editBoard().setNumber(25 + i, static_cast<std::int16_t>(i + 1));
        }
        g.cmdStart_Click();
        g.lblPanel_Click(0);
        g.lblPanel_DblClick(0);
        EXPECT_EQ(v.waits, c.waits);
        EXPECT_EQ(g.screen().information, c.information);
        EXPECT_EQ(markedNumbers(g.board(), Card::Player),
                  (std::set<int>{1})); // n never reaches the player
        EXPECT_EQ(markedNumbers(g.board(), Card::Computer), c.computerMarked);
        // The count is 2 in both cases: the computer's call is counted before the first wait,
        // ahead of its mark appearing on its card.
        EXPECT_EQ(g.state().g_Count, 2);
        EXPECT_FALSE(g.screen().mainEnabled); // nothing re-enables the window
        EXPECT_TRUE(v.rebuildCounts.empty());
        EXPECT_TRUE(v.recorded.empty());
    }
}

TEST_F(Table, VerdictAfterThePlayersCall) {
    struct Case {
        const char* what;
        std::array<int, 25> computer;
        int winLine;
        std::initializer_list<int> earlier;
        int cell;
        Result result;
        Kind verdict;
    };
    // The player's card is ordered. In the first two cases cell 4 is number 5 and completes row 0;
    // the draw comes from the computer holding the same card. In the third, 11, 12, 14, 15 and 3,
    // 8, 18, 23 leave row 2 and column 2 waiting for 13.
    const Case cases[] = {
        {"win", scattered(), 1, {1, 2, 3, 4}, 4, Result::Won, Kind::Win},
        {"draw on the same call", ordered(), 1, {1, 2, 3, 4}, 4, Result::Draw, Kind::Draw},
        // Centre completes row 2 and column 2 at once: 2 lines against W = 1.
        {"two lines at once",
         scattered(),
         1,
         {11, 12, 14, 15, 3, 8, 18, 23},
         12,
         Result::Won,
         Kind::Win},
    };
    for (const Case& c : cases) {
        Recorder v;
        Random r = Random::seeded(5);
        GorvGame g(v, r);
        startUp(g, v);
        g.mWinLine_Click(static_cast<std::int16_t>(c.winLine));
        g.cmdStart_Click();
        for (int i = 0; i < 25; ++i) {
            g.editBoard().setNumber(i, static_cast<std::int16_t>(i + 1));
            g.editBoard().setNumber(25 + i, static_cast<std::int16_t>(c.computer[i]));
        }
        // Unlike premark, this leaves g_Count alone; none of the checks below reads it.
        for (int n : c.earlier) {
            Set_Mark(g.editBoard(), Card::Computer, static_cast<std::int16_t>(n));
            Set_Mark(g.editBoard(), Card::Player, static_cast<std::int16_t>(n));
        }
        g.lblPanel_Click(static_cast<std::int16_t>(c.cell));
        g.lblPanel_DblClick(static_cast<std::int16_t>(c.cell));
        // A deciding call by the player ends the turn before the first wait, so no thinking text
        // is shown.
        EXPECT_TRUE(v.waits.empty()) << c.what; // the computer never calls
        EXPECT_EQ(v.calls.size(), 1u) << c.what;
        EXPECT_EQ(v.recorded, std::vector<Verdict>{c.result}) << c.what;
        EXPECT_EQ(g.screen().information, (Information{c.verdict})) << c.what;
        EXPECT_TRUE(g.screen().computerCardShown);
        EXPECT_FALSE(g.screen().playerCardEnabled);
        EXPECT_TRUE(g.screen().mainEnabled);
        EXPECT_FALSE(g.screen().ready()); // the command state stays Playing
        EXPECT_TRUE(g.screen().resetEnabled());
    }
}

TEST_F(Table, VerdictAfterTheComputersCallAndNothingActsUntilReset) {
    // Computer's row 3 waits for its centre (13); the player's copy of those numbers lies apart.
    layOut(shiftedByOne(), ordered());
    game.mWinLine_Click(1);
    game.cmdStart_Click();
    // On the computer's card 11 to 15 are cells 10 to 14, all of row 2. On the player's they are
    // cells 9 to 13, split over rows 1 and 2, so 13 completes a line for the computer alone.
    premark({11, 12, 14, 15});
    call(0); // number 2; NORMAL answers with its open centre
    EXPECT_EQ(view.recorded, std::vector<Verdict>{Result::Lost});
    EXPECT_EQ(game.screen().information, (Information{Kind::Lose}));
    // Stars 0 to 11 belong to the player and 12 to 23 to the computer, one for each of the twelve
    // lines on a card.
    EXPECT_TRUE(game.board().star(12 + 2)); // computer's row 3 (index 2)
    const auto count = game.state().g_Count;
    // Cell 1 is number 3 and still open, so a running game would accept this call. After the
    // verdict neither way of calling may change the count.
    call(1);
    game.cmdOK_Click();
    EXPECT_EQ(game.state().g_Count, count);
    EXPECT_EQ(view.recorded.size(), 1u);

    game.cmdReset_Click();
    EXPECT_TRUE(game.screen().ready());
    EXPECT_FALSE(game.screen().computerCardShown);
    EXPECT_EQ(game.screen().information, (Information{Kind::StartHint}));
    for (int s = 0; s < 24; ++s)
        EXPECT_FALSE(game.board().star(s));
}

TEST_F(Table, ResetAbandonsAGameWithoutRecording) {
    game.cmdStart_Click();
    // The call and its reply are complete here, so the reset drops a game that already has marks
    // on the board.
    call(0);
    std::array<int, 50> before{};
    for (int i = 0; i < 50; ++i)
        before[i] = game.board().number(i);
    game.cmdReset_Click();
    EXPECT_TRUE(view.recorded.empty());
    EXPECT_TRUE(game.screen().ready());
    EXPECT_TRUE(game.screen().modeMenuEnabled);
    EXPECT_TRUE(game.screen().settingsResetEnabled);
    EXPECT_FALSE(game.screen().computerCardShown);
    EXPECT_EQ(game.state().g_Count, 0);
    EXPECT_EQ(game.screen().information.kind, Kind::StartHint);
    bool changed = false;
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(game.board().isOpen(i));
        // The reset deals new numbers as well as opening the cells; one changed number among the
        // 50 is enough to show it.
        changed |= game.board().number(i) != before[i];
    }
    EXPECT_TRUE(changed);
    game.cmdReset_Click(); // Reset is not available when ready: nothing happens
    EXPECT_TRUE(game.screen().ready());
}

TEST_F(Table, RandomReshufflesBothCardsAndKeepsTheText) {
    std::array<int, 50> before{};
    for (int i = 0; i < 50; ++i)
        before[i] = game.board().number(i);
    const Information info = game.screen().information;
    game.cmdRandom_Click();
    // Each card has its own flag, since a combined one would also pass if a single card were
    // shuffled.
    bool playerChanged = false, computerChanged = false;
    for (int i = 0; i < 25; ++i) {
        playerChanged |= game.board().number(i) != before[i];
        computerChanged |= game.board().number(25 + i) != before[25 + i];
    }
    EXPECT_TRUE(playerChanged);
    EXPECT_TRUE(computerChanged);
    EXPECT_EQ(game.screen().information, info);
}

TEST_F(Table, SettingsResetAsksAndRestoresTheDefaults) {
    game.mCompLevel_Click(Level::Hard);
    game.mWinLine_Click(2);
    game.setWinLoseChecked(true);
    view.answer = false;
    game.mSReset_Click();
    // Declining must keep the chosen level and line count and must not reach settingsReset.
    EXPECT_EQ(view.questions, 1);
    EXPECT_EQ(game.state().g_Level, Level::Hard);
    EXPECT_EQ(game.menus().title, QString::fromUtf8("GORV × GORV → 2LINES(HARD)"));
    EXPECT_EQ(view.settingsResets, 0);

    view.answer = true;
    game.mSReset_Click();
    EXPECT_EQ(game.state().g_Level, Level::Normal);
    EXPECT_EQ(game.state().g_WinLine, 5);
    EXPECT_EQ(game.menus().title, QString::fromUtf8("GORV × GORV → 5LINES(NORMAL)"));
    // The level array is indexed by the level's number, where Normal is 2, and the line array by
    // the line count.
    EXPECT_TRUE(game.menus().compLevelChecked[2]);
    EXPECT_TRUE(game.menus().winLineChecked[5]);
    EXPECT_FALSE(game.menus().winLoseChecked);
    EXPECT_EQ(view.settingsResets, 1);
}

// Whole games at every level and line count, checked after every completed call.
struct Checker : Recorder {
    std::vector<int> called;
    int rebuilds = 0;
    bool decided = false;
    int checks = 0;
    int lastChecked = 0; // calls checked so far

    void numberCalled(bool byComputer, std::int16_t number, std::int16_t count) override {
        Recorder::numberCalled(byComputer, number, count);
        called.push_back(number);
        // With this number added, the length must equal the reported count, so calls run 1, 2, 3
        // without gaps, the computer's included.
        EXPECT_EQ(static_cast<int>(called.size()), count);
        EXPECT_FALSE(decided) << "a call after the verdict";
    }
    void cardRebuilt(const LinePlan& plan) override {
        Recorder::cardRebuilt(plan);
        ++rebuilds;
        EXPECT_EQ(game->state().g_Count, triggerCount(game->state().g_WinLine));
        EXPECT_EQ(game->state().g_Level, Level::Hard);
    }
    void gameDecided(const GameRecord&) override { decided = true; }
    void refresh() override {
        const Kind kind = game->screen().information.kind;
        // After a player's call (thinking), after a computer's call (your turn), or at the verdict.
        // (A click's refresh comes between calls, with a highlighted cell: not a checkpoint.)
        if (static_cast<int>(called.size()) == lastChecked) return;
        // The Announcement text is left out on purpose: the computer's number is then on its own
        // card but not yet on the player's, and the comparison of marks would fail.
        if (kind == Kind::Thinking || kind == Kind::YourTurn || kind == Kind::Win ||
            kind == Kind::Lose || kind == Kind::Draw) {
            // Remembering the size keeps a later refresh with the same text from checking this
            // call twice.
            lastChecked = static_cast<int>(called.size());
            check(kind == Kind::Win || kind == Kind::Lose || kind == Kind::Draw);
        }
    }
    void check(bool atVerdict) {
        ++checks;
        const Board& b = game->board();
        const CardNumbers player = b.numbers(Card::Player);
        const CardNumbers computer = b.numbers(Card::Computer);
        ASSERT_TRUE(isPermutation(player));
        ASSERT_TRUE(isPermutation(computer));
        const std::set<int> calledSet(called.begin(), called.end());
        // Compared before the marks, because the set alone would hide a repeated number.
        ASSERT_EQ(calledSet.size(), called.size()) << "a number called twice";
        ASSERT_EQ(markedNumbers(b, Card::Player), calledSet);
        ASSERT_EQ(markedNumbers(b, Card::Computer), calledSet);
        const int p = completeLines(player, calledSet);
        const int c = completeLines(computer, calledSet);
        const int w = game->state().g_WinLine;
        // The verdict must appear exactly when a card reaches w. With w = 5, lines of 4 and 5
        // require it, while 4 and 4 forbid it.
        EXPECT_EQ(atVerdict, p >= w || c >= w) << "the game ends at the first deciding call";
        // The record so far, replayed by the rules, gives this very position.
        const GameRecord& record = game->record();
        ASSERT_EQ(record.calls(), called.size());
        // Replays up to the last step, so after a rebuild the record must also lead to the
        // computer's new numbers.
        const Board replay = positionAfter(record, record.steps.size());
        EXPECT_EQ(replay.numbers(Card::Player), player);
        EXPECT_EQ(replay.numbers(Card::Computer), computer);
        for (const Card card : {Card::Player, Card::Computer})
            EXPECT_EQ(replay.markedBits(card), b.markedBits(card));
        for (int star = 0; star < kStarCount; ++star)
            EXPECT_EQ(replay.star(star), b.star(star)) << "star " << star;
    }
};

TEST(WholeGames, EveryLevelAndLineCountKeepsTheRules) {
    Random random = Random::seeded(2024);
    Random player = Random::seeded(99);
    for (const Level level : kEveryLevel) {
        for (std::int16_t lines = 1; lines <= 5; ++lines) {
            for (int g = 0; g < 60; ++g) {
                Checker v;
                GorvGame game(v, random);
                startUp(game, v);
                // A second observer, which checks the record at the moment it is handed over. Its
                // decided function must be assigned before a game ends, as calling an empty
                // std::function throws.
                struct : GameObserver {
                    std::function<void(const GameRecord&)> decided;
                    void gameDecided(const GameRecord& r) override { decided(r); }
                } recorder;
                game.addObserver(&recorder);
                int decidedRecords = 0;
                recorder.decided = [&](const GameRecord& r) {
                    ++decidedRecords;
                    EXPECT_EQ(r.level, level);
                    EXPECT_EQ(r.lines, lines);
                    EXPECT_EQ(r.hardTurn, game.state().g_HardTurn);
                    EXPECT_EQ(r.calls(), v.called.size());
                    EXPECT_EQ(r.playerLines, Cnt_Line(game.editBoard(), Card::Player));
                    EXPECT_EQ(r.result, decideResult(r.playerLines, r.computerLines, lines));
                    // Step 0 is the starting position. The player's numbers stay in place all game
                    // and must match the live card; the computer's are not compared, because a
                    // rebuild can replace them.
                    EXPECT_EQ(positionAfter(r, 0).numbers(Card::Player),
                              game.board().numbers(Card::Player));
                };
                game.mCompLevel_Click(level);
                game.mWinLine_Click(lines);
                game.cmdStart_Click();
                // A call and its reply use two of the 25 numbers, so 13 calls by the player
                // exhaust them. The bound of 25 stops a game that fails to end.
                for (int turn = 0; turn < 25 && !v.decided; ++turn) {
                    callRandomCell(game, player);
                    // An ASSERT inside Checker leaves just that function, so the test has to look
                    // for the failure itself.
                    if (::testing::Test::HasFatalFailure()) return;
                }
                ASSERT_TRUE(v.decided);
                ASSERT_EQ(v.recorded.size(), 1u);
                EXPECT_EQ(decidedRecords, 1);
                // Checker makes at most one check per call, so this bound demands exactly one for
                // each.
                EXPECT_GE(v.checks, static_cast<int>(v.called.size()));
                const int k = triggerCount(lines);
                const bool reached = static_cast<int>(v.called.size()) >= k;
                // Below HARD no rebuild may happen; in HARD there is exactly one once the trigger
                // count is reached.
                EXPECT_EQ(v.rebuilds, level == Level::Hard && reached ? 1 : 0)
                    << "level " << numberOf(level) << " lines " << lines;
                if (level == Level::Hard) {
                    EXPECT_TRUE(reached) << "no HARD game ends before its trigger count";
                }
                // The computer's first call comes at count 2.
                if (v.calls.size() >= 2) {
                    EXPECT_EQ(v.calls[1], std::make_pair(true, std::int16_t{2}));
                }
            }
        }
    }
}

TEST(WholeGames, HardRebuildComesAtItsCallSiteAndStarsFollow) {
    // Trigger counts 4, 8, 16 fall on a computer's call, 11 and 13 on a player's.
    const bool byComputer[] = {true, true, false, false, true};
    const int computerStarsAfter[] = {0, 1, 2, 3, 4};
    Random random = Random::seeded(7);
    Random player = Random::seeded(8);
    for (std::int16_t lines = 1; lines <= 5; ++lines) {
        struct StarWatch : Recorder {
            int starsAfterRebuild = -1;
            bool pending = false;
            bool rebuiltAfterComputersCall = false;
            void cardRebuilt(const LinePlan& plan) override {
                Recorder::cardRebuilt(plan);
                rebuiltAfterComputersCall = calls.back().first;
                int shown = 0;
                for (int s = 12; s < 24; ++s)
                    shown += game->board().star(s);
                EXPECT_EQ(shown, 0) << "stars are hidden by the rebuild";
                pending = true;
            }
            void refresh() override {
                if (!pending) return;
                pending = false;
                starsAfterRebuild = 0;
                for (int s = 12; s < 24; ++s)
                    starsAfterRebuild += game->board().star(s);
            }
        } v;
        GorvGame game(v, random);
        startUp(game, v);
        game.mCompLevel_Click(Level::Hard);
        game.mWinLine_Click(lines);
        game.cmdStart_Click();
        while (v.rebuildCounts.empty() && v.recorded.empty()) {
            int cell = 0;
            do
                cell = player.drawPos(25);
            while (game.board().isMarked(cell));
            game.lblPanel_Click(static_cast<std::int16_t>(cell));
            game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
        }
        ASSERT_EQ(v.rebuildCounts.size(), 1u);
        EXPECT_EQ(v.rebuildCounts[0], triggerCount(lines));
        EXPECT_EQ(v.rebuiltAfterComputersCall, byComputer[lines - 1]) << "lines " << lines;
        EXPECT_EQ(v.starsAfterRebuild, computerStarsAfter[lines - 1]) << "lines " << lines;
    }
}

#include "TestStore.h"
#include "records/Recording.h"

TEST(TurnCycleStore, TheRecordsKeeperCountsEveryDecidedGameAndTheGameWritesNothing) {
    gorv::testing::LogStore store;
    Recorder view;
    Random random = Random::seeded(3);
    GorvGame game(view, random);
    RecordsKeeper records(store);
    game.addObserver(&records);
    startUp(game, view);
    game.mCompLevel_Click(Level::Easy);
    game.mWinLine_Click(1);
    for (int g = 0; g < 5; ++g) {
        game.cmdStart_Click();
        for (int cell = 0; cell < 25 && view.recorded.size() == static_cast<std::size_t>(g); ++cell)
            if (!game.board().isMarked(cell)) {
                game.lblPanel_Click(static_cast<std::int16_t>(cell));
                game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
            }
        game.cmdReset_Click();
    }
    ASSERT_EQ(view.recorded.size(), 5u);
    int total = 0;
    for (const char* key : {"WinLose/11Win", "WinLose/11Lose", "WinLose/11Draw"})
        total += store.values.value(key, "0").toInt();
    EXPECT_EQ(total, 5);
    EXPECT_EQ(store.syncs, 5);

    store.writes.clear();
    view.answer = true;
    game.mSReset_Click(); // the window puts the records window back; the game writes nothing
    EXPECT_TRUE(store.writes.isEmpty());
}

namespace {

// A follower that writes down what it is told.
struct EventLog : GameObserver {
    // Text entries let two logs be compared in one step. A first call of 7 by the player reads
    // "player calls 7 at 1", and the test searches for these fixed words.
    QStringList events;
    void gameStarted() override { events << "start"; }
    void numberCalled(bool byComputer, std::int16_t number, std::int16_t count) override {
        events << QString("%1 calls %2 at %3")
                      .arg(byComputer ? "computer" : "player")
                      .arg(number)
                      .arg(count);
    }
    void cardRebuilt(const LinePlan&) override { events << "rebuild"; }
    void gameDecided(const GameRecord& r) override {
        events << QString("verdict %1 (%2 to %3)")
                      .arg(statusOf(r.result))
                      .arg(r.playerLines)
                      .arg(r.computerLines);
    }
};

} // namespace

TEST(TurnCycleObservers, EveryFollowerIsToldTheWholeGame) {
    Recorder view;
    Random random = Random::seeded(5);
    GorvGame game(view, random);
    startUp(game, view);
    EventLog first, second;
    // These two join after setUp, so their first event comes from Start.
    game.addObserver(&first);
    game.addObserver(&second);
    game.mCompLevel_Click(Level::Hard);
    game.mWinLine_Click(5);
    game.cmdStart_Click();
    for (int cell = 0; cell < 25 && view.recorded.empty(); ++cell)
        if (!game.board().isMarked(cell)) {
            game.lblPanel_Click(static_cast<std::int16_t>(cell));
            game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
        }
    ASSERT_EQ(view.recorded.size(), 1u);
    EXPECT_EQ(first.events, second.events);
    // A start, a call and a verdict are the least a game gives. It is an ASSERT because front and
    // back need a non-empty list.
    ASSERT_GE(first.events.size(), 3);
    EXPECT_EQ(first.events.front(), "start");
    EXPECT_TRUE(first.events.back().startsWith("verdict"));
    EXPECT_TRUE(first.events.contains("rebuild")) << "HARD rebuilds once a game";
    EXPECT_EQ(first.events.filter(" calls ").size(), static_cast<qsizetype>(view.calls.size()));
}
