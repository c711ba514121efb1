// The game as values: its phase, its record, positions set up from any step of
// a record and played on by the same rules, undo and the hint.
#include "GameRules.h"
#include "TestStore.h"
#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "game/GorvGame.h"
#include "game/Playout.h"
#include "records/Recording.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace gorv;
using namespace gorv::testing;

namespace {

// No waits; the phase the game stood in at each wait, and its verdicts.
struct Quiet : TurnView, GameObserver {
    const GorvGame* game = nullptr;
    Store* store = nullptr;
    std::vector<Phase> atWaits;
    QStringList verdicts; // what each side saw of the store at the verdict
    void waitTime(float, std::function<void()> then) override {
        atWaits.push_back(game->phase());
        then();
    }
    bool confirmSettingsReset() override { return false; }
    QString stored() const {
        return store ? store->read("WinLose", "11Lose", "none") + "/" +
                           store->read("WinLose", "11Win", "none")
                     : QString();
    }
    void gameDecided(const GameRecord&) override { verdicts << "follower " + stored(); }
    void showDecided(const GameRecord& record) override {
        verdicts << "view " + stored();
        EXPECT_EQ(game->phase(), Phase::Decided);
        EXPECT_EQ(&record, &game->record());
        EXPECT_EQ(record.result, game->record().result);
    }
};

// Start-up, the options, Start.
void start(GorvGame& game, Level level, std::int16_t lines) {
    game.setUp();
    game.mCompLevel_Click(level);
    game.mWinLine_Click(lines);
    game.cmdStart_Click();
}

void call(GorvGame& game, int cell) {
    game.lblPanel_Click(static_cast<std::int16_t>(cell));
    game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
}

} // namespace

// The player's calls of `played` from step `from` on, made on a playout, to
// its verdict.
void callAsPlayed(Playout& p, const GameRecord& played, std::size_t from, Random& random) {
    Verdict verdict;
    for (std::size_t i = from; !verdict && i < played.steps.size(); ++i)
        if (played.steps[i].playersCall())
            verdict = p.call(p.board.cellOf(Card::Player, played.steps[i].number), random);
}

// From every position the player called from, a game set up there with the
// draws it had then, and the same calls of the player, is the same game: on
// the window's turn cycle, and on the playouts' loop, from Start as well; for
// a random player, and for a greedy one, whose games run longer lines and
// reach HARD's rebuild in more ways.
TEST(Positions, AGamePlayedOnFromAnyOfItsStepsWithTheSameDrawsEndsAsItDid) {
    std::uint64_t seed = 1;
    int positions = 0;
    for (const Level level : kEveryLevel)
        for (std::int16_t lines = 1; lines <= 5; ++lines)
            for (int g = 0; g < 24; ++g) {
                const bool greedy = g >= 12;
                Random random = Random::seeded(seed++), player = Random::seeded(seed++);
                Quiet view;
                GorvGame game(view, random);
                view.game = &game;
                game.setUp();
                game.mCompLevel_Click(level);
                game.mWinLine_Click(lines);
                EXPECT_EQ(game.phase(), Phase::Ready);
                Playout whole;
                whole.board = game.board();
                whole.state = game.state();
                Random wholeRandom = random;
                game.cmdStart_Click();
                struct Moment {
                    std::size_t steps;
                    Random random;
                };
                std::vector<Moment> moments;
                while (game.phase() != Phase::Decided) {
                    ASSERT_EQ(game.phase(), Phase::PlayerToCall);
                    moments.push_back({game.record().steps.size(), random});
                    view.atWaits.clear();
                    if (greedy)
                        call(game, simulatedPlayerCell(game.board(), player, true));
                    else
                        callRandomCell(game, player);
                    if (game.phase() != Phase::Decided) {
                        EXPECT_EQ(view.atWaits, (std::vector<Phase>{Phase::ComputerThinking,
                                                                    Phase::ComputerAnnouncing}));
                    }
                }
                const GameRecord played = game.record();
                GameRecord lean;
                whole.record = &lean;
                whole.start(wholeRandom);
                callAsPlayed(whole, played, 0, wholeRandom);
                EXPECT_EQ(lean, played) << "level " << level << ", " << lines << " lines";
                EXPECT_EQ(whole.state.g_Count, game.state().g_Count);
                EXPECT_EQ(static_cast<std::size_t>(whole.calls()), played.calls());
                // Its counts skip what cannot decide; the verdict shows every star.
                for (int star = 0; star < kStarCount; ++star)
                    EXPECT_EQ(whole.board.star(star), game.board().star(star)) << star;
                for (const Moment& m : moments) {
                    Random leanRandom = m.random;
                    Playout from;
                    GameRecord fromRecord = played;
                    fromRecord.steps.resize(m.steps);
                    fromRecord.result.reset();
                    ASSERT_TRUE(callingPosition(played, m.steps, from.board, from.state));
                    from.record = &fromRecord;
                    callAsPlayed(from, played, m.steps, leanRandom);
                    EXPECT_EQ(fromRecord, played) << "playout from step " << m.steps;
                    Random again = m.random;
                    Quiet other;
                    GorvGame replay(other, again);
                    other.game = &replay;
                    ASSERT_TRUE(replay.setUpAt(played, m.steps)) << m.steps;
                    EXPECT_EQ(replay.phase(), Phase::PlayerToCall);
                    const Board at = positionAfter(played, m.steps);
                    for (const Card card : {Card::Player, Card::Computer}) {
                        EXPECT_EQ(replay.board().numbers(card), at.numbers(card));
                        EXPECT_EQ(replay.board().markedBits(card), at.markedBits(card));
                    }
                    for (std::size_t i = m.steps; replay.phase() == Phase::PlayerToCall; ++i) {
                        while (played.steps[i].rebuild || played.steps[i].byComputer)
                            ++i;
                        call(replay, replay.board().cellOf(Card::Player, played.steps[i].number));
                    }
                    EXPECT_EQ(replay.record(), played)
                        << "level " << level << ", " << lines << " lines, from step " << m.steps;
                    ++positions;
                }
            }
    EXPECT_GT(positions, 2000);
}

// Only a position the player calls from can be set up; anything else leaves
// the game as it was.
// At every number of lines: where the rebuild follows the computer's call
// (1, 2 and 5 lines) the step before it is mid-move all the same.
TEST(Positions, WhatIsNoPlayersPositionIsRefused) {
    for (std::int16_t lines = 1; lines <= 5; ++lines) {
        Random random = Random::seeded(3), player = Random::seeded(4);
        Quiet view;
        GorvGame game(view, random);
        view.game = &game;
        start(game, Level::Hard, lines);
        while (game.phase() != Phase::Decided)
            callRandomCell(game, player);
        const GameRecord played = game.record();
        std::size_t rebuild = 0;
        for (std::size_t i = 0; i < played.steps.size(); ++i)
            if (played.steps[i].rebuild) rebuild = i;
        ASSERT_GT(rebuild, 0u) << "HARD rebuilds once a game";
        EXPECT_EQ(played.steps[rebuild - 1].byComputer, lines != 3 && lines != 4) << lines;
        const std::size_t refused[] = {1, rebuild, played.steps.size(), played.steps.size() + 1};
        for (const std::size_t steps : refused) {
            const Board before = game.board();
            // mid-move, decided, past the end
            EXPECT_FALSE(game.setUpAt(played, steps)) << lines << " lines, " << steps;
            EXPECT_EQ(game.phase(), Phase::Decided);
            EXPECT_EQ(game.board().numbers(Card::Computer), before.numbers(Card::Computer));
        }
    }
}

// Undo takes back the player's call with the computer's reply (and a rebuild
// in between), back to the start; there is nothing to take back before the
// first call or after the verdict.
TEST(Positions, UndoTakesBackEachCallWithItsReply) {
    Random random = Random::seeded(8), player = Random::seeded(9);
    Quiet view;
    GorvGame game(view, random);
    view.game = &game;
    start(game, Level::Hard, 5);
    EXPECT_FALSE(game.undoLastCall());
    struct Before {
        Board board;
        std::size_t steps;
        std::int16_t count;
    };
    std::vector<Before> before;
    bool rebuilt = false;
    while (!rebuilt && game.phase() == Phase::PlayerToCall) {
        before.push_back({game.board(), game.record().steps.size(), game.state().g_Count});
        callRandomCell(game, player);
        for (const GameRecord::Step& s : game.record().steps)
            rebuilt = rebuilt || s.rebuild;
    }
    ASSERT_TRUE(rebuilt) << "a HARD game of 5 lines rebuilds before it ends";
    ASSERT_EQ(game.phase(), Phase::PlayerToCall);
    while (!before.empty()) {
        ASSERT_TRUE(game.undoLastCall());
        const Before& b = before.back();
        for (const Card card : {Card::Player, Card::Computer}) {
            EXPECT_EQ(game.board().numbers(card), b.board.numbers(card));
            EXPECT_EQ(game.board().markedBits(card), b.board.markedBits(card));
        }
        EXPECT_EQ(game.record().steps.size(), b.steps);
        EXPECT_EQ(game.state().g_Count, b.count);
        EXPECT_EQ(game.phase(), Phase::PlayerToCall);
        before.pop_back();
    }
    EXPECT_FALSE(game.undoLastCall());
    // Played on to the verdict from the start, by the same rules.
    while (game.phase() != Phase::Decided)
        callRandomCell(game, player);
    EXPECT_FALSE(game.undoLastCall());
    EXPECT_TRUE(playable(game.record()));
}

// The hint is the computer's line choice on the player's card: the open cell
// of the line nearest to complete. None but when the player is to call.
TEST(Positions, TheHintCompletesTheLineNearestToDone) {
    GameRecord record;
    record.level = Level::Easy;
    record.lines = 1;
    for (std::int16_t i = 0; i < 25; ++i) {
        record.player[i] = static_cast<std::int16_t>(i + 1);
        record.computer[i] = static_cast<std::int16_t>(i * 8 % 25 + 1); // 1..5 on no line
    }
    // 1 to 4 called in turn: four of the player's first row; no line is complete.
    for (std::int16_t n = 1; n <= 4; ++n)
        record.steps.push_back({false, n % 2 == 0, n, n, {}, {}, 0});
    Random random = Random::seeded(1);
    Quiet view;
    GorvGame game(view, random);
    view.game = &game;
    EXPECT_EQ(game.hintCell(), -1);
    ASSERT_TRUE(game.setUpAt(record, 4));
    EXPECT_EQ(game.state().g_Count, 4);
    EXPECT_EQ(game.hintCell(), 4) << "the fifth cell of the first row";
    call(game, 4);
    EXPECT_EQ(game.phase(), Phase::Decided);
    EXPECT_EQ(game.record().result, Result::Won);
    EXPECT_EQ(game.hintCell(), -1);
}

// One verdict: each follower in the order added (one before the records
// keeper sees nothing counted yet), then the view, which sees the game
// decided and the store holding it. A practice is counted in no record.
TEST(Positions, AVerdictIsToldOnceFollowersInOrderThenTheView) {
    LogStore store;
    Random random = Random::seeded(21), player = Random::seeded(22);
    Quiet view;
    view.store = &store;
    GorvGame game(view, random);
    view.game = &game;
    RecordsKeeper records(store);
    game.addObserver(&view);
    game.addObserver(&records);
    start(game, Level::Easy, 1);
    while (game.phase() != Phase::Decided)
        callRandomCell(game, player);
    const bool won = game.record().result == Result::Won;
    ASSERT_NE(game.record().result, Result::Draw);
    EXPECT_EQ(view.verdicts,
              (QStringList{"follower none/none", won ? "view none/1" : "view 1/none"}));

    const GameRecord played = game.record();
    const QMap<QString, QString> counted = store.values;
    game.cmdReset_Click();
    ASSERT_TRUE(game.practiseFrom(played, 0));
    while (game.phase() != Phase::Decided)
        callRandomCell(game, player);
    EXPECT_TRUE(game.record().practice);
    EXPECT_EQ(store.values, counted);
}

namespace {

// A whole game of `level` and `lines` played by a random player.
GameRecord playedGame(Level level, std::int16_t lines, std::uint64_t seed) {
    Random random = Random::seeded(seed), player = Random::seeded(seed + 1);
    Quiet view;
    GorvGame game(view, random);
    view.game = &game;
    start(game, level, lines);
    while (game.phase() != Phase::Decided)
        callRandomCell(game, player);
    return game.record();
}

// The end of a record as its replay ends it, so that a row breaks its own
// rule and no other.
GameRecord settled(GameRecord r) {
    Board end = positionAfter(r, r.steps.size());
    r.playerLines = Cnt_Line(end, Card::Player);
    r.computerLines = Cnt_Line(end, Card::Computer);
    r.result = decideResult(r.playerLines, r.computerLines, r.lines).value_or(Result::Draw);
    r.computerAtEnd = end.numbers(Card::Computer);
    r.computerMarksAtEnd = end.markedBits(Card::Computer);
    return r;
}

std::size_t rebuildAt(const GameRecord& r) {
    for (std::size_t i = 0; i < r.steps.size(); ++i)
        if (r.steps[i].rebuild) return i;
    return 0;
}

} // namespace

// Whether the rules could have played a record: each of its rules refuses
// the record that breaks it alone.
TEST(Playable, EachRuleRefusesTheRecordThatBreaksIt) {
    const GameRecord easy = playedGame(Level::Easy, 3, 41);
    const GameRecord hard = playedGame(Level::Hard, 2, 43);  // rebuilt after the computer's call
    const GameRecord hard3 = playedGame(Level::Hard, 3, 45); // after the player's
    ASSERT_GT(rebuildAt(hard), 0u);
    ASSERT_GT(rebuildAt(hard3), 0u);
    ASSERT_TRUE(hard.steps[rebuildAt(hard) - 1].byComputer);
    ASSERT_FALSE(hard3.steps[rebuildAt(hard3) - 1].byComputer);
    const auto with = [](GameRecord r, const std::function<void(GameRecord&)>& change) {
        change(r);
        return settled(r);
    };
    // A call of the first number again, where the number it stands for is
    // one the verdict does not need.
    GameRecord twice;
    for (std::size_t k = 2; k + 1 < easy.steps.size() && twice.steps.empty(); ++k) {
        GameRecord r = easy;
        r.steps[k].number = r.steps[0].number;
        Board end = positionAfter(r, r.steps.size()), before = positionAfter(r, r.steps.size() - 1);
        if (decideResult(Cnt_Line(end, Card::Player), Cnt_Line(end, Card::Computer), r.lines) &&
            !decideResult(Cnt_Line(before, Card::Player), Cnt_Line(before, Card::Computer),
                          r.lines))
            twice = settled(r);
    }
    ASSERT_FALSE(twice.steps.empty());
    const struct {
        const char* what;
        GameRecord record;
        bool playable;
    } rows[] = {
        {"an EASY game as played", easy, true},
        {"a HARD game as played", hard, true},
        {"a HARD 3-line game as played", hard3, true},
        {"the computer calls first",
         with(easy, [](GameRecord& r) { std::swap(r.steps[0].byComputer, r.steps[1].byComputer); }),
         false},
        {"a number called twice", twice, false},
        {"a count skipped",
         with(easy,
              [](GameRecord& r) {
                  for (std::size_t i = 2; i < r.steps.size(); ++i)
                      r.steps[i].count += 2;
              }),
         false},
        {"a call after the deciding one",
         with(easy,
              [](GameRecord& r) {
                  std::uint32_t called = 0;
                  for (const auto& s : r.steps)
                      called |= 1u << s.number;
                  const std::int16_t count = r.steps.back().count;
                  for (std::int16_t n = 1; n <= 25; ++n)
                      if (!(called >> n & 1u)) {
                          r.steps.push_back(
                              {false, count % 2 == 1, n, std::int16_t(count + 1), {}, {}, 0});
                          break;
                      }
              }),
         false},
        {"a rebuild in a level that rebuilds none",
         with(hard, [](GameRecord& r) { r.level = Level::Normal; }), false},
        {"no rebuild where one is due",
         with(hard, [](GameRecord& r) { r.steps.erase(r.steps.begin() + long(rebuildAt(r))); }),
         false},
        {"a rebuild after the wrong call",
         with(hard,
              [](GameRecord& r) {
                  const std::size_t at = rebuildAt(r);
                  GameRecord::Step rebuild = r.steps[at];
                  r.steps.erase(r.steps.begin() + long(at));
                  rebuild.count = r.steps[at].count;
                  r.steps.insert(r.steps.begin() + long(at) + 1, rebuild);
              }),
         false},
        {"a rebuild twice",
         with(hard,
              [](GameRecord& r) {
                  const std::size_t at = rebuildAt(r);
                  r.steps.insert(r.steps.begin() + long(at), r.steps[at]);
              }),
         false},
        {"a rebuild counted as another call",
         with(hard, [](GameRecord& r) { --r.steps[rebuildAt(r)].count; }), false},
        {"a rebuild after the player's call at the switch-over turn",
         with(hard3, [](GameRecord& r) { r.hardTurn = r.steps[rebuildAt(r) - 1].count; }), false},
        {"another end than the replay's",
         [&] {
             GameRecord r = easy;
             std::swap(r.computerAtEnd[0], r.computerAtEnd[1]);
             return r;
         }(),
         false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(playable(row.record), row.playable) << row.what;
}

// While the computer replies, practice is refused and changes nothing; the
// reply then goes on as it would have.
TEST(Positions, PracticeWaitsForTheComputersReply) {
    const GameRecord played = playedGame(Level::Normal, 3, 51);
    struct Holding : Quiet {
        std::function<void()> held;
        void waitTime(float, std::function<void()> then) override { held = std::move(then); }
    } view;
    Random random = Random::seeded(53);
    GorvGame game(view, random);
    view.game = &game;
    start(game, Level::Normal, 3);
    call(game, 0);
    for (const Phase replying : {Phase::ComputerThinking, Phase::ComputerAnnouncing}) {
        ASSERT_EQ(game.phase(), replying);
        const GameRecord before = game.record();
        const Board board = game.board();
        EXPECT_FALSE(game.practiseFrom(played, 0));
        EXPECT_FALSE(game.practice());
        EXPECT_EQ(game.record(), before);
        EXPECT_EQ(game.board().numbers(Card::Computer), board.numbers(Card::Computer));
        std::exchange(view.held, nullptr)();
    }
    EXPECT_EQ(game.phase(), Phase::PlayerToCall);
    EXPECT_TRUE(game.practiseFrom(played, 0));
    EXPECT_TRUE(game.practice());
}
