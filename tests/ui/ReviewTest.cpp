#include "GameRules.h"
#include "SqlConnection.h"
#include "UiFixture.h"
#include "analysis/Coach.h"
#include "cards/Cards.h"
#include "ui/Language.h"
#include "ui/Look.h"
#include "ui/frmReview.h"

#include <QAbstractAxis>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXYSeries>

using namespace gorv;
using namespace gorv::testing;

namespace {

struct ReviewWindow : UiFixture {
    QTemporaryDir dir;
    // The GorvGorv folder is not in a fresh QTemporaryDir and the fixture does not make it; that
    // is left to the code that opens the history.
    QString path() const { return dir.filePath("GorvGorv/history.sqlite"); }
    void SetUp() override {
        history = std::make_unique<history::History>(path());
        start();
    }

    // The position after each of the player's turns (the computer's reply
    // included, the waits being instant), with the calls made by then.
    struct Moment {
        // Calls made by both sides so far, 0 for the cards as dealt. It is matched later against
        // the count kept in each recorded step.
        std::int16_t count;
        Board board;
    };
    // `n` games after a Reset each, played to their verdict.
    void playGames(int n) {
        for (int i = 0; i < n; ++i) {
            action("mReset")->trigger();
            playToTheVerdict();
        }
    }
    std::vector<Moment> playToTheVerdict() {
        std::vector<Moment> moments{{0, window->game().board()}};
        QTest::keyClick(window.get(), Qt::Key_F1);
        for (int i = 0; i < 25 && !window->game().screen().computerCardShown; ++i)
            if (!window->game().board().isMarked(i)) {
                doubleClick(cell(i));
                moments.push_back({window->game().state().g_Count, window->game().board()});
            }
        EXPECT_TRUE(window->game().screen().computerCardShown);
        return moments;
    }
    // A NORMAL 2-line game decided, and the review open on it with its calls weighed.
    ui::frmReview* weighedReview() {
        action("mCompLevel_2")->trigger();
        action("mWinLine_2")->trigger();
        playToTheVerdict();
        ui::frmReview* review = openReview();
        if (review) review->finishAnalysis();
        return review;
    }
    ui::frmReview* openReview() {
        QTest::keyClick(window.get(), Qt::Key_F6);
        auto* review = dynamic_cast<ui::frmReview*>(window->review());
        EXPECT_NE(review, nullptr);
        if (review) {
            EXPECT_TRUE(review->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(review)) << "its keys need it active";
        }
        return review;
    }
    // The review's cells and stars show exactly `board` (numbers, marks, stars).
    static void expectShows(ui::frmReview& review, const Board& board, const std::string& where) {
        for (int i = 0; i < kCellCount; ++i) {
            auto* c = review.findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->text(), QString::number(board.number(i))) << where << " cell " << i;
            EXPECT_EQ(c->accessibleName().endsWith("呼ばれた番号"), board.isMarked(i))
                << where << " cell " << i << ": " << c->accessibleName().toStdString();
        }
        for (int i = 0; i < kStarCount; ++i)
            EXPECT_EQ(
                !review.findChild<QLabel*>(QStringLiteral("lblGetLine_%1").arg(i))->isHidden(),
                board.star(i))
                << where << " star " << i;
        // The lines each side holds, against the target.
        for (int c = 0; c < 2; ++c) {
            int lines = 0;
            for (int i = 0; i < 12; ++i)
                lines += board.star(c * 12 + i);
            EXPECT_EQ(review.findChild<QLabel*>(QStringLiteral("lblLines_%1").arg(c))->text(),
                      QStringLiteral("%1　%2／%3ライン")
                          .arg(c ? "相手" : "あなた", ui::digits(lines),
                               ui::digits(review.shownGame()->record.lines)))
                << where;
        }
    }
};

} // namespace

TEST_F(ReviewWindow, AGameInTheWindowIsKeptWholeAndReviewedStepByStep) {
    // With no game decided, F6 must open nothing at all, not an empty review.
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_EQ(window->review(), nullptr) << "nothing to look back at yet";
    action("mCompLevel_3")->trigger();
    action("mWinLine_3")->trigger();
    const std::vector<Moment> moments = playToTheVerdict();

    // Kept with every call, and the rebuild, before the records took the game.
    const std::vector<history::PlayedGame> kept =
        history::History(path(), history::History::Mode::Read).games();
    ASSERT_EQ(kept.size(), 1u);
    const GameRecord& record = kept[0].record;
    // An exact time can be expected because the game is stamped from the fixture's fixed clock,
    // not from the system's.
    EXPECT_EQ(kept[0].played, QDateTime(QDate(2026, 12, 20), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(record.level, Level::Hard);
    EXPECT_EQ(record.lines, 3);
    // calls() leaves the rebuild out, as g_Count does. The rebuild is a step of its own but no
    // call, so this record has one step more than it has calls.
    EXPECT_EQ(record.calls(), static_cast<std::size_t>(window->game().state().g_Count));
    EXPECT_EQ(std::count_if(record.steps.begin(), record.steps.end(),
                            [](const GameRecord::Step& s) { return s.rebuild; }),
              1);
    // Indexed by statusOf(): 0 lost, 1 won, 2 drawn. The key is 33, for level 3 and three lines,
    // followed by the word, such as 33Win, and it holds 1 after a first game.
    const char* word[] = {"Lose", "Win", "Draw"};
    EXPECT_EQ(ini.onDisk("WinLose", QStringLiteral("33") + word[statusOf(record.result)]), "1");

    // The review opens on the game just decided, at its end, and shows every
    // moment of it as the game had it, by keys alone.
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->shownGame(), nullptr);
    EXPECT_EQ(review->shownGame()->id, kept[0].id);
    // Steps run from 0, the cards as dealt, to stepCount(), the position after the last step. The
    // review opens at the latter.
    EXPECT_EQ(review->step(), review->stepCount());
    // The step buttons that would go nowhere are disabled: at the end, at the start.
    const auto enabled = [&] {
        // One character a button in the order first, back, on, last. At the end 1100 means that
        // only the two going back are enabled; at the start it is 0011 and in between 1111.
        std::string on;
        for (const char* name : {"cmdFirst", "cmdBack", "cmdOn", "cmdLast"})
            on += review->findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
        return on;
    };
    EXPECT_EQ(enabled(), "1100");
    // The end shows the verdict as the main window does: alone, large and italic.
    auto* information = review->findChild<QLabel*>("lblInformation");
    // Compared with the main window's own text, as the outcome depends on how the game went and is
    // not fixed here.
    EXPECT_EQ(information->text(), window->findChild<QLabel*>("lblInformation")->text());
    EXPECT_TRUE(information->font().italic());
    QTest::keyClick(review, Qt::Key_Home);
    EXPECT_EQ(review->step(), 0);
    EXPECT_EQ(enabled(), "0011");
    EXPECT_FALSE(information->font().italic());
    QTest::keyClick(review, Qt::Key_Right);
    EXPECT_EQ(enabled(), "1111");
    // Back to step 0, because the loop below only ever moves forward.
    QTest::keyClick(review, Qt::Key_Home);
    for (const Moment& m : moments) {
        // The review step that matches a moment is the number of recorded steps up to its count. A
        // rebuild carries the count of the call before it and so is taken in: at count 4 with a
        // rebuild just made, the four calls and the rebuild give step 5. The moment with count 0
        // gives step 0.
        const auto at = static_cast<int>(
            std::count_if(record.steps.begin(), record.steps.end(),
                          [&](const GameRecord::Step& s) { return s.count <= m.count; }));
        while (review->step() < at)
            QTest::keyClick(review, Qt::Key_Right);
        ASSERT_EQ(review->step(), at);
        expectShows(*review, m.board, "after call " + std::to_string(m.count));
        // The step's own call is marked on both cards, and nothing else.
        std::vector<int> marked;
        // A cell is taken as marked out when its accessible description is not empty. The numbers
        // are looked up in the moment's board, which the cells have just been shown to match.
        for (int i = 0; i < kCellCount; ++i)
            if (!review->findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i))
                     ->accessibleDescription()
                     .isEmpty())
                marked.push_back(m.board.number(i));
        // Step n shows the position after steps[n - 1]. Step 0 has no step behind it, hence the
        // null, and then nothing may be marked.
        const GameRecord::Step* step =
            at ? &record.steps[static_cast<std::size_t>(at - 1)] : nullptr;
        // A number stands on both cards, so a call is expected twice, once from each: after a call
        // of 7 the list is 7, 7. A rebuild calls no number and must mark nothing.
        if (step && !step->rebuild)
            EXPECT_EQ(marked, std::vector<int>(2, step->number)) << "step " << at;
        else
            EXPECT_TRUE(marked.empty()) << "step " << at;
    }
    QTest::keyClick(review, Qt::Key_Right);
    EXPECT_EQ(review->step(), review->stepCount()) << "the end holds";
    QTest::keyClick(review, Qt::Key_Left);
    EXPECT_EQ(review->step(), review->stepCount() - 1);
    // A screen reader hears the step with the slider.
    const QString said = review->findChild<QSlider*>("sldStep")->accessibleDescription();
    EXPECT_TRUE(said.startsWith(QStringLiteral("手順　"))) << said.toStdString();
    // Only the part before the first carriage return is compared: the step text may have a second
    // line, which the slider's description is not asked to repeat.
    EXPECT_TRUE(said.contains(ui::stepText(record, review->step()).section('\r', 0, 0)));
}

// The coach's line: the call made against the best, and for a call that
// completes the player's lines, what is left uncertain in words.
TEST(ReviewCoach, ACallThatDecidesTheGameSaysWhatIsLeftUncertain) {
    Board board;
    CardNumbers card{};
    for (int i = 0; i < 25; ++i)
        card[std::size_t(i)] = std::int16_t(i + 1);
    board.setCard(Card::Player, card);
    board.setCard(Card::Computer, card);
    for (int cell = 0; cell < 4; ++cell) // the first row but its last cell, 5
        board.setState(cell, CellState::Marked);
    const auto decision = [](std::int16_t called, long long draws) {
        analysis::Decision d;
        d.called = called;
        d.candidates = {{5, 60, draws, 100, true}, {6, 30, 0, 100, false}};
        return d;
    };
    const struct {
        std::int16_t called;
        long long draws;
        int lines;
        const char* text;
    } cases[] = {
        {5, 40, 1, "あなたの選択 5番でそろう（相手も同時なら引き分け 40%）"},
        {5, 0, 1, "あなたの選択 5番でそろって勝ち"},
        {5, 10, 2, "あなたの選択 5番 勝算 65%、最善の手"}, // two lines: not yet
        {6, 10, 1, "あなたの選択 6番 勝算 30%、最善 5番 65%"},
    };
    for (const auto& c : cases) {
        const analysis::Decision d = decision(c.called, c.draws);
        EXPECT_EQ(ui::coachLine(&d, board, c.lines), QString::fromUtf8(c.text)) << c.text;
    }
    EXPECT_EQ(ui::coachLine(nullptr, board, 1), QString());
}

// Checks the two wordings of a step, the long one under the cards and the short one in the list,
// on a record made by hand so that no game has to be played.
TEST_F(ReviewWindow, StepTexts) {
    GameRecord r;
    r.result = Result::Lost;
    // The first two flags are "a rebuild" and "by the computer", then come the number called and
    // the count of calls. The rebuild has number 0 and repeats count 2, since it is not a call.
    r.steps = {{false, false, 7, 1, {}, {}, 0},
               {false, true, 12, 2, {}, {}, 0},
               {true, true, 0, 2, {}, {}, 0}};
    // Step 3 is the last, so its long text gets the verdict as a second line after a carriage
    // return. In the list a call is numbered by its count, while the rebuild has no number, only
    // an indent.
    const struct {
        int step;
        const char* text;
        const char* list;
    } cases[] = {
        {0, "ゲーム開始時のカードです。\r→キーで一手ずつ進みます。", "ゲーム開始"},
        {1, "あなたは7番を選択しました。", "　１手目　あなた　　７番"},
        {2, "相手は12番を選択しました。", "　２手目　相手　　１２番"},
        {3, "相手がカードを組み替えました。\rYOU LOSE!!", "　　　相手のカードの組み替え"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::stepText(r, c.step), QString::fromUtf8(c.text)) << c.step;
        EXPECT_EQ(ui::stepListText(r, c.step), QString::fromUtf8(c.list)) << c.step;
    }
}

TEST_F(ReviewWindow, ADamagedHistoryIsKeptAsideAndTheGameGoesOn) {
    // SetUp() has already run for this test. The window goes first and then the history, so that
    // neither is still using the file when it is overwritten.
    window.reset();
    history.reset();
    QDir().mkpath(dir.filePath("GorvGorv"));
    {
        // The inner block closes the file, and with that writes it out, before SetUp() opens the
        // same path.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 7000 bytes of plain text: enough for a file of some size, but without the header that
        // every SQLite database starts with.
        f.write(QByteArray("damaged").repeated(1000));
    }
    // Run a second time by hand, now finding a file that is not a database. The damaged file has
    // to be moved aside and a new one begun in its place without stopping the game.
    SetUp();
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    // One game, the one just played: the new file works and takes nothing over from the damaged
    // one.
    EXPECT_EQ(history::History(path(), history::History::Mode::Read).games().size(), 1u);
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    auto* notice = review->findChild<QLabel*>("lblNotice");
    EXPECT_TRUE(notice->isVisible());
    // The label names the file without its folder, to stay short; the tool tip has the full path,
    // which is then used to check that the file is really there.
    EXPECT_TRUE(notice->text().contains("（history.sqlite.corrupt-"))
        << notice->text().toStdString();
    EXPECT_TRUE(notice->toolTip().startsWith(path() + ".corrupt-"));
    EXPECT_TRUE(QFile::exists(notice->toolTip()));
    ASSERT_EQ(review->gameCount(), 1u);
}

// A closed review does no work at a verdict: the game is shown first when it
// opens again.
// The review's module missing, or not one: F6 says so, and the game goes on.
TEST_F(ReviewWindow, AModuleThatCannotBeLoadedIsSaidAndTheGameGoesOn) {
    // Two ways to fail: no file in the program folder, which must be said as "not found", and a
    // file that is not a library, which must be said as "cannot be loaded".
    const struct {
        // A default QByteArray is null, which is how the first case is told from one with an empty
        // file; isNull() is therefore asked below, not isEmpty().
        QByteArray module; // none: no file
        const char* said;
    } cases[] = {{{}, "見つかりません"}, {"no module", "読み込めません"}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        // Set before start(), so that the new window looks for the module in this case's folder.
        programFolder = folder.path();
        if (!c.module.isNull()) {
            QFile file(folder.filePath("gorvgorv-review.so"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.module);
        }
        start();
        // Cleared before the game is played, so the single note counted below shows two things: F6
        // gave its message once, and the game itself gave none.
        notes.clear();
        playToTheVerdict();
        QTest::keyClick(window.get(), Qt::Key_F6);
        EXPECT_EQ(window->review(), nullptr);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains(QString::fromUtf8(c.said))) << notes[0].toStdString();
        // A game can still be begun after the failure, and the computer's card is covered again.
        action("mReset")->trigger();
        EXPECT_FALSE(window->game().screen().computerCardShown) << "a new game begins";
    }
}

TEST_F(ReviewWindow, AGameDecidedWhileTheReviewIsClosedIsShownWhenItOpens) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    // Closing hides the review but does not destroy it: the same object is expected back from
    // openReview() below.
    review->close();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("mReset")->trigger();
    playToTheVerdict();
    // Still one game although two are decided. The list is brought up to date on opening, not at
    // the verdict, while the review is closed.
    EXPECT_EQ(review->gameCount(), 1u) << "nothing done while closed";
    ASSERT_EQ(openReview(), review);
    ASSERT_EQ(review->gameCount(), 2u);
    ASSERT_NE(review->shownGame(), nullptr);
    // games() lists the oldest first, so back() is the newest. The review lists the other way
    // round, with its newest game in row 0.
    EXPECT_EQ(review->shownGame()->record,
              history::History(path(), history::History::Mode::Read).games().back().record);
}

// The review's place is stored at End beside the other windows' and taken at
// the next start; a file without it opens the review beside the main window.
TEST_F(ReviewWindow, ItsPlaceIsStoredAtEndAndTakenAtTheNextStart) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    ui::placeFrameTwips(review, 150, 300);
    // Kept on the (small) offscreen screen: where it stands is what is stored.
    const QPoint at(ui::frameLeftTwips(review), ui::frameTopTwips(review));
    action("mEnd")->trigger();
    EXPECT_EQ(ini.onDisk("WinPos", "ReviewLeft"), QString::number(at.x()));
    EXPECT_EQ(ini.onDisk("WinPos", "ReviewTop"), QString::number(at.y()));
    window.reset();
    start();
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    review = openReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(QPoint(ui::frameLeftTwips(review), ui::frameTopTwips(review)), at);
    // The player's leave to weigh past games with the review closed, the same
    // way: the review is then made at start, closed, to weigh them.
    EXPECT_FALSE(review->weighsAlways());
    review->findChild<QCheckBox*>("chkWeighAlways")->setChecked(true);
    action("mEnd")->trigger();
    EXPECT_EQ(ini.onDisk("WinOpt", "ReviewWeighing"), "Always");
    window.reset();
    ASSERT_TRUE(SqlConnection(path()).exec("DELETE FROM analyses")); // all left to weigh
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->review() != nullptr; }, 30000));
    EXPECT_FALSE(window->review()->isVisible());
    EXPECT_TRUE(window->review()->weighsAlways());
    auto* made = dynamic_cast<ui::frmReview*>(window->review());
    ASSERT_NE(made, nullptr);
    std::vector<qint64> ids;
    for (const history::PlayedGame& g : history->games())
        ids.push_back(g.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made->unweighedCount() == 0; }, 60000))
        << made->unweighedCount();
    EXPECT_EQ(history->analysedAs(static_cast<std::int16_t>(analysis::kModel), 1,
                                  analysis::Settings{}.playouts, ids.front(), ids.back()),
              ids);
}

// The past games are weighed in the background, newest first, after the
// shown one; the weighing waits while the main window's game waits on the
// computer's call, stops with the review closed unless the player allows it,
// and a later session goes on where this one stopped.
TEST_F(ReviewWindow, PastGamesAreWeighedNewestFirstButNeverDuringTheComputersCall) {
    action("mCompLevel_1")->trigger();
    action("mWinLine_1")->trigger();
    playGames(3);
    std::vector<qint64> ids;
    for (const history::PlayedGame& g :
         history::History(path(), history::History::Mode::Read).games())
        ids.push_back(g.id);
    ASSERT_EQ(ids.size(), 3u);
    const auto kept = [&] {
        return history::History(path(), history::History::Mode::Read)
            .analysedAs(static_cast<std::int16_t>(analysis::kModel), 1,
                        analysis::Settings{}.playouts, ids.front(), ids.back());
    };
    // Held throughout but where a game is let through, so that each step can be seen.
    ui::frmReview review(history.get());
    review.holdWeighing(true);
    review.reload(std::nullopt);
    // Closed before its analysis could start: nothing of it is left to start.
    review.show();
    review.close();
    QApplication::processEvents();
    review.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
    QApplication::processEvents();
    auto* left = review.findChild<QLabel*>("lblWeighing");
    ASSERT_NE(left, nullptr);
    // The shown game, the newest, is weighed first and not again; then the next newest.
    review.finishAnalysis();
    EXPECT_EQ(review.weighingGame(), ids[1]);
    EXPECT_TRUE(review.weighingWaits());
    EXPECT_EQ(review.unweighedCount(), 2u);
    EXPECT_EQ(left->text(), "過去のゲームの解析：残り2ゲーム（一時停止中）");
    review.holdWeighing(false);
    EXPECT_EQ(left->text(), "過去のゲームを解析しています：残り2ゲーム");
    review.finishWeighing();
    EXPECT_EQ(kept(), std::vector<qint64>({ids[1], ids[2]}));
    review.holdWeighing(true);
    QApplication::processEvents(); // the next game's weighing starts
    EXPECT_EQ(review.weighingGame(), ids[0]);
    EXPECT_EQ(left->text(), "過去のゲームの解析：残り1ゲーム（一時停止中）");

    // Closed, it goes on only if the player allows it.
    auto* always = review.findChild<QCheckBox*>("chkWeighAlways");
    ASSERT_NE(always, nullptr);
    always->setChecked(true);
    review.holdWeighing(false);
    review.close();
    EXPECT_EQ(review.weighingGame(), ids[0]);
    EXPECT_FALSE(review.weighingWaits());
    always->setChecked(false);
    EXPECT_EQ(review.weighingGame(), std::nullopt);
    EXPECT_EQ(review.unweighedCount(), 1u) << "stopped before its end: still to weigh";

    // The next session weighs only what is left.
    ui::frmReview later(history.get());
    later.holdWeighing(true);
    later.reload(std::nullopt);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    QApplication::processEvents();
    EXPECT_EQ(later.weighingGame(), ids[0]);
    EXPECT_EQ(later.unweighedCount(), 1u);
    later.holdWeighing(false);
    later.finishWeighing();
    EXPECT_EQ(kept(), ids);
    QApplication::processEvents();
    EXPECT_EQ(later.unweighedCount(), 0u);
    EXPECT_EQ(later.findChild<QLabel*>("lblWeighing")->text(), QString());
    later.close();

    // The main window holds its review's weighing through the computer's reply.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ui::frmReview* shown = openReview();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->weighingWaits());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("mReset")->trigger();
    QTest::keyClick(window.get(), Qt::Key_F1);
    std::vector<bool> waited;
    QTest::mouseClick(cell(12), Qt::LeftButton);
    duringWait = [&] { waited.push_back(shown->weighingWaits()); };
    QTest::mouseDClick(cell(12), Qt::LeftButton);
    EXPECT_EQ(waited, std::vector<bool>({true}));
    EXPECT_FALSE(shown->weighingWaits());
}

// A long history is checked for its analyses a part at a time, newest
// first: every game is counted once across the parts' edges, and the newest
// game without an analysis is weighed first.
TEST(Review, ALongHistoryIsCheckedForWhatIsLeftAPartAtATime) {
    QTemporaryDir dir;
    history::History kept(dir.filePath("history.sqlite"));
    Games games;
    std::vector<history::TracedGame> batch;
    for (int i = 0; i < 4100; ++i)
        batch.push_back(
            {{0, QDateTime::currentDateTimeUtc(), games.play(Level::Easy, 1)}, true, 0});
    ASSERT_EQ(kept.import(batch, QDateTime::currentDateTimeUtc()).added, 4100);
    const std::vector<history::GameSummary> summaries = kept.summaries();
    ASSERT_EQ(summaries.size(), 4100u);
    // Done inside the parts (2,000 a part from the newest), none at their edges.
    const history::StoredAnalysis made{static_cast<std::int16_t>(analysis::kModel),
                                       1,
                                       analysis::Settings{}.playouts,
                                       {{0, 1, 13, 13, 900, 100, 2401, true}},
                                       0};
    for (const std::size_t at : {1u, 50u, 2101u, 3000u})
        ASSERT_EQ(kept.keepAnalysis(summaries[at].id, made), history::Failure::None);
    ui::frmReview review(&kept);
    review.holdWeighing(true);
    review.reload(std::nullopt);
    review.showGame(1); // the newest but one shown: weighed in front, skipped when reached
    review.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.checkedAll(); }, 30000))
        << review.unweighedCount();
    EXPECT_EQ(review.unweighedCount(), 4100u - 4);
    ASSERT_NE(review.shownGame(), nullptr);
    EXPECT_EQ(review.shownGame()->id, summaries[4098].id);
    EXPECT_EQ(review.weighingGame(), summaries[4099].id);
}

// The review fits its screen at every scale (this test runs at 1x and 2x): it
// opens no larger than the screen, its whole content in reach by scrolling.
TEST_F(ReviewWindow, ItFitsItsScreen) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    // Checks the buttons' captions before the window's size, since a window made to fit by cutting
    // its buttons short would be no gain.
    expectButtonsFit(review);
    const QRect screen = review->screen()->availableGeometry();
    EXPECT_LE(review->width(), screen.width());
    EXPECT_LE(review->height(), screen.height());
    auto* scroll = review->findChild<QScrollArea*>("scrReview");
    ASSERT_NE(scroll, nullptr);
    // The size the content asks for, whatever the scroll area is showing of it now.
    const QSize whole = scroll->widget()->sizeHint();
    // The content counts as fitting only with 40 pixels of height to spare: on a screen 800 high,
    // content of 760 must need no sideways scrolling, while content of 761 is expected to scroll.
    if (whole.width() <= screen.width() && whole.height() + 40 <= screen.height()) {
        EXPECT_GE(scroll->viewport()->width(), whole.width()) << "room enough: no scrolling";
    } else {
        // One bar with a range is enough, as the content may be too large in one direction only.
        EXPECT_TRUE(scroll->horizontalScrollBar()->maximum() > 0 ||
                    scroll->verticalScrollBar()->maximum() > 0)
            << "what the screen cannot hold is scrolled to";
    }
}

// The past games can be listed by level and by lines.
TEST_F(ReviewWindow, ThePastGamesAreFilteredByLevelAndLines) {
    const struct {
        const char *level, *lines;
    } played[] = {{"mCompLevel_1", "mWinLine_1"},
                  {"mCompLevel_2", "mWinLine_1"},
                  {"mCompLevel_1", "mWinLine_2"}};
    for (const auto& p : played) {
        action(p.level)->trigger();
        action(p.lines)->trigger();
        playToTheVerdict();
        action("mReset")->trigger();
    }
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->gameCount(), 3u);
    auto* level = review->findChild<QComboBox*>("cboLevel");
    auto* lines = review->findChild<QComboBox*>("cboLines");
    const struct {
        int level, lines;
        std::vector<Level> levels; // of the games listed, newest first
    } cases[] = {{0, 0, {Level::Easy, Level::Normal, Level::Easy}},
                 {1, 0, {Level::Easy, Level::Easy}},
                 {2, 0, {Level::Normal}},
                 {3, 0, {}},
                 {0, 1, {Level::Normal, Level::Easy}},
                 {1, 2, {Level::Easy}}};
    for (const auto& c : cases) {
        level->setCurrentIndex(c.level);
        lines->setCurrentIndex(c.lines);
        std::vector<Level> listed;
        for (std::size_t row = 0; row < review->gameCount(); ++row)
            listed.push_back(review->summary(row).level);
        EXPECT_EQ(listed, c.levels) << c.level << "/" << c.lines;
        if (!listed.empty()) {
            ASSERT_NE(review->shownGame(), nullptr);
            EXPECT_EQ(review->shownGame()->record.level, listed.front());
        } else {
            EXPECT_EQ(review->findChild<QLabel*>("lblGame")->text(),
                      "条件に合うゲームがありません。")
                << "not the empty history's words";
        }
    }
}

// A history another program holds is left where it is: the game waits, the
// review says so in one line, and the next game takes it in.
TEST_F(ReviewWindow, GamesThatWaitToBeKeptAreSaidAndKeptByTheNextGame) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ASSERT_EQ(history::History(path(), history::History::Mode::Read).games().size(), 1u);
    {
        SqlConnection other(path());
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
        playGames(2);
        ui::frmReview* review = openReview();
        ASSERT_NE(review, nullptr);
        auto* notice = review->findChild<QLabel*>("lblNotice");
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), "ほかのプログラムが履歴ファイルを使っているため、"
                                  "2ゲームが履歴に書き込まれるのを待っています。");
        EXPECT_EQ(review->gameCount(), 3u) << "every game waiting is shown too";
        EXPECT_LE(review->summary(1).id, 0);
        ASSERT_NE(review->shownGame(), nullptr);
        EXPECT_LE(review->summary(0).id, 0) << "held by the review, not the file";
        EXPECT_EQ(review->shownGame()->record.calls(), std::size_t(review->summary(0).calls));
        other.exec("ROLLBACK");
    }
    EXPECT_TRUE(QDir(dir.filePath("GorvGorv")).entryList({"*.corrupt-*"}).isEmpty());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("mReset")->trigger();
    playToTheVerdict();
    EXPECT_EQ(history::History(path(), history::History::Mode::Read).games().size(), 4u);
    EXPECT_FALSE(openReview()->findChild<QLabel*>("lblNotice")->isVisible());
}

// Games that could be kept nowhere (no folder can be made for them) are not
// lost without a word: End asks first, No by default, and No keeps the game.
TEST_F(ReviewWindow, EndSaysHowManyGamesItWouldLose) {
    QFile blocker(dir.filePath("GorvGorv"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ASSERT_EQ(history->problem().unsaved, 1);
    answer = false;
    click(find<QPushButton>("cmdEnd"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.last(),
              "(No by default) 終了|1ゲームを履歴にもほかの場所にも書き込めません"
              "でした。いま終了すると、これらのゲームは失われます。終了しますか？");
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(window->isVisible());
    blocker.remove(); // room made: End keeps the game and asks nothing
    click(find<QPushButton>("cmdEnd"));
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(history::History(path(), history::History::Mode::Read).games().size(), 1u);
}

// The history holds each game before the records count it: a kill between
// the two loses no game from the history.
TEST_F(ReviewWindow, TheHistoryHoldsTheGameBeforeTheRecordsCountIt) {
    struct Watch final : Store {
        Store& inner;
        std::function<void()> before;
        Watch(Store& s, std::function<void()> b) : inner(s), before(std::move(b)) {}
        QString read(const QString& s, const QString& k, const QString& f) override {
            return inner.read(s, k, f);
        }
        void write(const QString& s, const QString& k, const QString& v) override {
            inner.write(s, k, v);
        }
        void change(const Change& c) override {
            before();
            inner.change(c);
        }
        bool sync() override { return inner.sync(); }
    };
    std::vector<std::size_t> keptAtCount;
    Watch watch(*store, [&] {
        keptAtCount.push_back(
            history::History(path(), history::History::Mode::Read).games().size());
    });
    window = std::make_unique<ui::frmGorvGame>(watch, services());
    window->Form_Load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("mWinLine_1")->trigger();
    playGames(2);
    EXPECT_EQ(keptAtCount, (std::vector<std::size_t>{1, 2}));
}

TEST_F(ReviewWindow, AGameDecidedWhileTheReviewIsOpenComesFirst) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(find<QPushButton>("cmdReset"), Qt::LeftButton);
    playToTheVerdict();
    const std::vector<history::PlayedGame> kept =
        history::History(path(), history::History::Mode::Read).games();
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(review->gameCount(), 2u);
    EXPECT_EQ(review->summary(0).id, kept[1].id) << "the newest first";
    EXPECT_EQ(review->summary(1).id, kept[0].id);
    EXPECT_EQ(review->shownGame()->record, kept[1].record);
    EXPECT_EQ(review->step(), review->stepCount());
    // The charts, as a screen reader has them once they are in front.
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(1);
    // As the records window counts it: draws take no part.
    const int wins =
        (kept[0].record.result == Result::Won) + (kept[1].record.result == Result::Won);
    const int losses =
        (kept[0].record.result == Result::Lost) + (kept[1].record.result == Result::Lost);
    EXPECT_EQ(review->findChild<QWidget*>("chtRates")->accessibleDescription(),
              QStringLiteral("直近の勝率　EASY　ゲームなし、NORMAL　%1％、HARD　ゲームなし")
                  .arg(wins ? qRound(100.0 * wins / (wins + losses)) : 0));
    const double mean = static_cast<double>(kept[0].record.calls() + kept[1].record.calls()) / 2;
    EXPECT_EQ(review->findChild<QWidget*>("chtCalls")->accessibleDescription(),
              QStringLiteral("2ゲーム、平均%1手").arg(QString::number(mean, 'f', 1)));

    // A player studying a step of an older game keeps it through the next verdict.
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(0);
    review->showGame(1);
    review->setStep(3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(find<QPushButton>("cmdReset"), Qt::LeftButton);
    playToTheVerdict();
    ASSERT_EQ(review->gameCount(), 3u);
    EXPECT_EQ(review->shownGame()->id, kept[0].id);
    EXPECT_EQ(review->step(), 3);
    const auto* table = review->findChild<QTableView*>("lstGames");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->currentIndex().row(), 2) << "its row, moved down by the new game";
}

// The review's own clear: asked first, the records left alone; refused
// while another program holds the file, and then nothing is lost.
// The review weighs the shown game's calls as gorvsim --analyse --seed 1 does,
// shows each open cell's score at a decision with the call made and the best,
// grades the calls in the steps list, and reads it all to a screen reader.
TEST_F(ReviewWindow, ItWeighsEveryCallOnTheCardAndInTheSteps) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    const history::PlayedGame& g = *review->shownGame();
    analysis::Settings settings;
    settings.seed = 1;
    settings.jobs = 3;
    const std::vector<analysis::Decision> expected = analysis::analyse(g.record, g.id, settings);
    std::string want, got;
    analysis::appendAnalysis(expected, g.id, g.record.result, want);
    analysis::appendAnalysis(review->decisions(), g.id, g.record.result, got);
    EXPECT_EQ(got, want);
    ASSERT_FALSE(expected.empty());
    for (const analysis::Decision& d : expected) {
        review->setStep(static_cast<int>(d.steps));
        const Board at = positionAfter(g.record, d.steps);
        for (int i = 0; i < 25; ++i) {
            auto* score = review->findChild<QLabel*>(QStringLiteral("lblScore_%1").arg(i));
            const analysis::CandidateScore* c = d.find(at.number(i));
            ASSERT_EQ(score->isVisible(), c != nullptr) << "cell " << i;
            if (!c) continue;
            const QString figure = QStringLiteral("%1%").arg(qRound(100 * c->score()));
            EXPECT_TRUE(score->text().endsWith(figure)) << score->text().toStdString();
            EXPECT_EQ(review->findChild<QLabel*>(QStringLiteral("lblBest_%1").arg(i))->isVisible(),
                      c->best)
                << "every best call framed";
            EXPECT_EQ(!score->styleSheet().isEmpty(), c->number == d.called) << "the call outlined";
            // Shaded by what it loses against the best: every best call alike.
            const QColor shade = review->findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i))
                                     ->palette()
                                     .color(QPalette::Window);
            EXPECT_EQ(shade, ui::scoreShade(d, *c)) << "cell " << i;
            if (c->best) {
                EXPECT_EQ(shade, ui::scoreShade(d, d.best())) << "cell " << i;
            }
            EXPECT_TRUE(review->findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i))
                            ->accessibleDescription()
                            .startsWith(QStringLiteral("勝算 %1%").arg(qRound(100 * c->score()))))
                << "cell " << i;
        }
        int bests = 0;
        for (const analysis::CandidateScore& c : d.candidates)
            bests += c.best;
        const QString best = QString::number(d.best().number) + (bests > 1 ? "/…" : "");
        ASSERT_TRUE(d.best().best) << "the highest score is among the best";
        // The deals are the clock's: a call that completes the lines has its own
        // words (the table test above), whichever game this run played.
        const bool deciding = analysis::completesPlayersLines(at, d.called, g.record.lines);
        const QString summary = deciding ? QStringLiteral("あなたの選択 %1番でそろ").arg(d.called)
                                : d.find(d.called)->best
                                    ? QStringLiteral("あなたの選択 %1番 勝算 %2%、最善の手")
                                          .arg(d.called)
                                          .arg(qRound(100 * d.find(d.called)->score()))
                                    : QStringLiteral("あなたの選択 %1番 勝算 %2%、最善 %3番 %4%")
                                          .arg(d.called)
                                          .arg(qRound(100 * d.find(d.called)->score()))
                                          .arg(best)
                                          .arg(qRound(100 * d.best().score()));
        const QString coach = review->findChild<QLabel*>("lblCoach")->text();
        EXPECT_TRUE(deciding ? coach.startsWith(summary) : coach == summary) << coach.toStdString();
        // A graded call's reason under the steps, read with the step after the coach's line.
        const auto* reason = review->findChild<QLabel*>("lblReason");
        const bool gradedCall = analysis::gradeOf(d.lost(), false) != analysis::Grade::None;
        EXPECT_EQ(reason->isVisible(), gradedCall);
        EXPECT_EQ(reason->text().isEmpty(), !gradedCall);
        EXPECT_TRUE(review->findChild<QSlider*>("sldStep")->accessibleDescription().endsWith(
            gradedCall ? coach + QStringLiteral("　") + reason->text() : coach));
        // The call's row in the steps list, with its score and grade.
        const QString row = review->findChild<QListWidget*>("lstSteps")
                                ->item(static_cast<int>(d.steps) + 1)
                                ->text();
        // A call among the best lost nothing, whatever its own figure.
        const bool calledBest = d.find(d.called)->best;
        const int lost =
            calledBest ? 0 : qRound(100 * (d.best().score() - d.find(d.called)->score()));
        EXPECT_TRUE(row.contains(ui::digits(qRound(100 * d.find(d.called)->score())) + "％"))
            << row.toStdString();
        EXPECT_EQ(row.contains("、最善"), calledBest) << row.toStdString();
        const bool graded = row.endsWith("疑問手") || row.endsWith("悪手") || row.endsWith("敗着");
        EXPECT_EQ(graded, lost >= 5) << row.toStdString() << " lost " << lost;
    }
    review->setStep(review->stepCount());
    EXPECT_TRUE(review->findChild<QLabel*>("lblCoach")->text().isEmpty());
    // The game's chart beside the cards: a point for each call, the best and
    // the one made (then the graded and the shown); a click on it goes to that call's step.
    auto* chart = review->findChild<QChartView*>("chtGame");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->chart()->series().size(), 4);
    auto* made = static_cast<QLineSeries*>(chart->chart()->series()[1]);
    ASSERT_EQ(made->count(), static_cast<int>(expected.size()));
    const analysis::Decision& middle = expected[expected.size() / 2];
    const QPointF at =
        chart->chart()->mapToPosition(made->at(static_cast<int>(expected.size() / 2)), made);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->mapFromScene(at));
    EXPECT_EQ(review->step(), static_cast<int>(middle.steps));
    // The progress tab: one analysed game is no trend; it says so.
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(2);
    auto* progress = review->findChild<QChartView*>("chtLost");
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->chart()->series().size(), static_cast<int>(kLevels.size()));
    for (QAbstractSeries* line : progress->chart()->series())
        EXPECT_EQ(static_cast<QLineSeries*>(line)->count(), 0);
    EXPECT_TRUE(progress->accessibleDescription().contains(
        QStringLiteral("NORMAL　解析したゲームが10に満たない（1ゲーム）")))
        << progress->accessibleDescription().toStdString();
    EXPECT_TRUE(progress->chart()->title().contains(QStringLiteral("1ゲームのうち解析した1ゲーム")))
        << progress->chart()->title().toStdString();
    // Under it, the game's level and lines with its result, and its result
    // with the luck taken out (one game: no band).
    auto* skill = review->findChild<QTableWidget*>("lstSkill");
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->rowCount(), 1);
    const auto split = analysis::splitOf(expected, g.record.result);
    ASSERT_TRUE(split);
    const QStringList row = {
        QStringLiteral("NORMAL"), QStringLiteral("2"), QStringLiteral("1"),
        QStringLiteral("%1%").arg(qRound(100 * split->result)),
        QStringLiteral("%1%").arg(qRound(100 * (split->start + split->skill)))};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(skill->item(0, column)->text(), row[column]) << column;
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(0);
    // Kept in the history: a review opened later shows it at once.
    ASSERT_TRUE(history::History(path(), history::History::Mode::Read).analysis(g.id));
    ui::frmReview later(history.get());
    later.reload(std::nullopt);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    std::string again;
    analysis::appendAnalysis(later.decisions(), g.id, g.record.result, again);
    EXPECT_EQ(again, want);
    // Kept by another model: weighed again, never shown as this one's.
    history::StoredAnalysis older =
        *history::History(path(), history::History::Mode::Read).analysis(g.id);
    older.model = 1;
    for (history::StoredScore& s : older.scores)
        s.wins = s.draws = 0;
    ASSERT_EQ(history->keepAnalysis(g.id, older), history::Failure::None);
    ui::frmReview weighed(history.get());
    weighed.reload(std::nullopt);
    weighed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&weighed));
    weighed.finishAnalysis();
    std::string current;
    analysis::appendAnalysis(weighed.decisions(), g.id, g.record.result, current);
    EXPECT_EQ(current, want);
}

// The ink of a one-line label's text, as QLabel lays it out, in its parent's
// coordinates.
QRect inkOf(const QLabel* label) {
    const QFontMetrics fm(label->font());
    const QRect room = label->contentsRect();
    const int x = room.left() + (room.width() - fm.horizontalAdvance(label->text())) / 2;
    const int top = label->alignment() & Qt::AlignTop ? room.top()
                    : label->alignment() & Qt::AlignBottom
                        ? room.bottom() + 1 - fm.height()
                        : room.top() + (room.height() - fm.height()) / 2;
    return fm.tightBoundingRect(label->text())
        .translated(x, top + fm.ascent())
        .translated(label->pos());
}

// 悪手をやり直す (R): each graded call in turn with its figures hidden, the
// player's choice on the card answered with what it gives up, then the
// figures; A gives the answer; Shift+arrows go to the next and previous
// graded call.
TEST_F(ReviewWindow, EachMistakeIsRetriedWithItsFiguresHidden) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    const auto gradedOf = [&review] {
        std::vector<std::size_t> graded;
        for (std::size_t i = 0; i < review->decisions().size(); ++i)
            if (analysis::gradeOf(review->decisions()[i].lost(), false) != analysis::Grade::None)
                graded.push_back(i);
        return graded;
    };
    // The deals are the clock's: games until one has a mistake.
    for (int attempt = 0; attempt < 8 && gradedOf().empty(); ++attempt) {
        review->close();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(find<QPushButton>("cmdReset"), Qt::LeftButton);
        playToTheVerdict();
        review = openReview();
        ASSERT_NE(review, nullptr);
        review->finishAnalysis();
    }
    const std::vector<std::size_t> graded = gradedOf();
    auto* coach = review->findChild<QLabel*>("lblCoach");
    if (graded.empty()) {
        QTest::keyClick(review, Qt::Key_R);
        EXPECT_EQ(coach->text(), QStringLiteral("このゲームに、やり直す悪手はありません。"));
        return;
    }
    const auto& decisions = review->decisions();
    const history::PlayedGame& g = *review->shownGame();
    const auto scoresShown = [&] {
        int shown = 0;
        for (int i = 0; i < 25; ++i)
            shown += review->findChild<QLabel*>(QStringLiteral("lblScore_%1").arg(i))->isVisible();
        return shown;
    };
    const auto cellOf = [&](const analysis::Decision& d, std::int16_t number) {
        return review->findChild<QWidget*>(
            QStringLiteral("lblPanel_%1")
                .arg(positionAfter(g.record, d.steps).cellOf(Card::Player, number)));
    };
    // Shift+arrows: from the end back through every graded call, then on again.
    review->setStep(review->stepCount());
    for (auto i = graded.rbegin(); i != graded.rend(); ++i) {
        QTest::keyClick(review, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(review->step(), static_cast<int>(decisions[*i].steps));
    }
    QTest::keyClick(review, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(review->step(), static_cast<int>(decisions[graded[0]].steps)) << "none before";
    for (const std::size_t i : graded) {
        EXPECT_EQ(review->step(), static_cast<int>(decisions[i].steps));
        QTest::keyClick(review, Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(review->step(), static_cast<int>(decisions[graded.back()].steps)) << "none after";
    // R: the first mistake, its figures hidden until the player chooses.
    QTest::keyClick(review, Qt::Key_R);
    ASSERT_TRUE(review->retrying());
    const analysis::Decision& first = decisions[graded[0]];
    EXPECT_EQ(review->step(), static_cast<int>(first.steps));
    EXPECT_EQ(scoresShown(), 0);
    EXPECT_TRUE(coach->text().startsWith(QStringLiteral("%1手目をやり直します").arg(first.count)))
        << coach->text().toStdString();
    EXPECT_FALSE(review->findChild<QLabel*>("lblReason")->isVisible()) << "no reason before";
    // The call first made, chosen again: what it still gives up.
    QTest::mouseClick(cellOf(first, first.called), Qt::LeftButton);
    EXPECT_EQ(coach->text(), QStringLiteral("%1番では、まだ%2点損です（次の悪手: R）")
                                 .arg(first.called)
                                 .arg(analysis::points(first.lostBy(*first.find(first.called)))));
    EXPECT_EQ(scoresShown(), static_cast<int>(first.candidates.size())) << "the figures after";
    // R again: the next mistake, or the end of them.
    QTest::keyClick(review, Qt::Key_R);
    if (graded.size() > 1) {
        const analysis::Decision& second = decisions[graded[1]];
        EXPECT_EQ(review->step(), static_cast<int>(second.steps));
        EXPECT_EQ(scoresShown(), 0);
        QTest::keyClick(review, Qt::Key_A);
        EXPECT_EQ(coach->text(),
                  QStringLiteral("最善は%1番でした（次の悪手: R）").arg(second.best().number));
        EXPECT_GT(scoresShown(), 0);
    } else {
        EXPECT_FALSE(review->retrying());
        EXPECT_EQ(coach->text(), QStringLiteral("やり直す悪手は、これで全部です。"));
    }
    // A best call chosen; then another step ends the retry.
    ASSERT_TRUE(review->retry());
    QTest::mouseClick(cellOf(first, first.best().number), Qt::LeftButton);
    EXPECT_EQ(coach->text(),
              QStringLiteral("%1番は最善です（次の悪手: R）").arg(first.best().number));
    review->setStep(review->step() + 1);
    EXPECT_FALSE(review->retrying());
}

// Above the steps, the weighed game's summary: its figures add up (the start,
// less what the calls lost, plus luck, is the result, within the rounding of
// three figures); under it, each of the computer's replies that moved the
// chance by 10 points or more is marked lucky or unlucky, and no other.
TEST_F(ReviewWindow, AWeighedGameIsSummedUpAboveItsSteps) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    const history::PlayedGame& g = *review->shownGame();
    ASSERT_TRUE(g.record.result.has_value());
    const auto* summary = review->findChild<QLabel*>("lblSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->text(), ui::summaryText(review->decisions(), g.record.result));
    // Full-width digits and signs back to numbers, in the order they are shown.
    QString plain;
    for (const QChar c : summary->text())
        plain += c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19 ? QChar(c.unicode() - 0xFF10 + '0')
                 : c == QChar(0x2212)                           ? QChar('-')
                                                                : c;
    const QStringList lines = plain.split('\n');
    ASSERT_EQ(lines.size(), 4) << plain.toStdString();
    const QRegularExpression number(QStringLiteral("[-+]?\\d+"));
    const auto numbers = [&](const QString& line) {
        std::vector<int> found;
        for (auto m = number.globalMatch(line); m.hasNext();)
            found.push_back(m.next().captured().toInt());
        return found;
    };
    const std::vector<int> start = numbers(lines[0]), parts = numbers(lines[1]);
    ASSERT_EQ(start.size(), 1u) << lines[0].toStdString();
    ASSERT_EQ(parts.size(), 2u) << lines[1].toStdString();
    const int result = qRound(100 * chanceOf(*g.record.result));
    EXPECT_NEAR(start[0] - parts[0] + parts[1], result, 2) << plain.toStdString();
    EXPECT_TRUE(lines[1].contains(parts[1] > 0 ? "+" : parts[1] < 0 ? "-" : "0"));
    // The marks: on the computer's reply after each call, by its luck.
    const auto& decisions = review->decisions();
    const std::vector<double> lucks = analysis::lucksOf(decisions, *g.record.result);
    int marked = 0;
    for (int row = 0; row < review->findChild<QListWidget*>("lstSteps")->count(); ++row) {
        const QString text = review->findChild<QListWidget*>("lstSteps")->item(row)->text();
        marked += text.contains("幸運") || text.contains("不運");
    }
    int expected = 0;
    for (std::size_t i = 0; i < lucks.size(); ++i) {
        const std::size_t reply = decisions[i].steps + 1;
        if (reply >= g.record.steps.size() || !g.record.steps[reply].byComputer) continue;
        const QString text =
            review->findChild<QListWidget*>("lstSteps")->item(static_cast<int>(reply) + 1)->text();
        const int moved = analysis::points(lucks[i]);
        const bool big = std::abs(moved) >= analysis::kLuckPoints;
        expected += big;
        EXPECT_EQ(text.contains(moved > 0 ? "幸運" : "不運"), big) << text.toStdString();
    }
    EXPECT_EQ(marked, expected) << "the player's calls carry no luck mark";
}

// At every decision each open cell's figure stands in a band of its own: its
// ink and the number's never meet, and both stay inside the cell.
TEST_F(ReviewWindow, TheFiguresFitBesideTheNumbers) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    ASSERT_FALSE(review->decisions().empty());
    int seen = 0;
    for (const analysis::Decision& d : review->decisions()) {
        review->setStep(static_cast<int>(d.steps));
        for (int i = 0; i < 25; ++i) {
            auto* score = review->findChild<QLabel*>(QStringLiteral("lblScore_%1").arg(i));
            if (!score->isVisible()) continue;
            auto* cell = review->findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i));
            const QRect number = inkOf(cell).translated(-cell->pos());
            const QRect figure = inkOf(score);
            EXPECT_FALSE(number.intersects(figure))
                << cell->text().toStdString() << " at y " << number.top() << ".." << number.bottom()
                << " over " << score->text().toStdString() << " at y " << figure.top() << ".."
                << figure.bottom() << " (" << QFontInfo(cell->font()).family().toStdString() << ", "
                << QFontInfo(score->font()).family().toStdString() << ")";
            EXPECT_TRUE(cell->rect().contains(number)) << cell->text().toStdString();
            EXPECT_TRUE(cell->rect().contains(figure)) << score->text().toStdString();
            ++seen;
        }
        // The coach's line keeps to its row, however many calls are best.
        auto* coach = review->findChild<QLabel*>("lblCoach");
        EXPECT_LE(QFontMetrics(coach->font()).horizontalAdvance(coach->text()),
                  coach->contentsRect().width())
            << coach->text().toStdString();
    }
    EXPECT_GT(seen, 20);
    // Away from a decision the number is the cards' own again.
    review->setStep(review->stepCount());
    EXPECT_EQ(review->findChild<QLabel*>("lblPanel_0")->font().pointSizeF(), 18);
}

// The game's chart counts calls as the list of steps does (手目), titles its
// axes, rings the call of the step shown and marks the graded calls in red.
TEST_F(ReviewWindow, TheGameChartNumbersItsCallsAsTheListDoes) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    const auto* view = review->findChild<QChartView*>("chtGame");
    ASSERT_NE(view, nullptr);
    QList<QXYSeries*> series;
    for (QAbstractSeries* s : view->chart()->series())
        series << static_cast<QXYSeries*>(s);
    ASSERT_EQ(series.size(), 4);
    const QXYSeries *made = series[1], *graded = series[2], *shown = series[3];
    const std::vector<analysis::Decision>& decisions = review->decisions();
    ASSERT_EQ(made->count(), qsizetype(decisions.size()));
    qsizetype bad = 0;
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        EXPECT_EQ(made->at(qsizetype(i)).x(), decisions[i].count);
        bad += qRound(100 * decisions[i].lost()) >= 5;
    }
    EXPECT_EQ(graded->count(), bad);
    const analysis::Decision& first = decisions.front();
    review->setStep(int(first.steps));
    ASSERT_EQ(shown->count(), 1);
    EXPECT_EQ(shown->at(0).x(), first.count);
    review->setStep(review->stepCount());
    EXPECT_EQ(shown->count(), 0) << "no call is shown at the verdict";
    const auto axes = view->chart()->axes();
    QStringList titles;
    for (const QAbstractAxis* axis : axes)
        titles << axis->titleText();
    EXPECT_EQ(titles, QStringList({"手目", "勝算"}));
}

// ここから練習 while a game is being played asks first, No the default: No
// leaves the game as it was.
TEST_F(ReviewWindow, PracticeAsksBeforeItEndsAGameBeingPlayed) {
    action("mWinLine_1")->trigger();
    playToTheVerdict();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    review->setStep(2);
    action("mReset")->trigger();
    window->findChild<QPushButton*>("cmdStart")->click();
    doubleClick(cell(0));
    ASSERT_EQ(window->game().phase(), Phase::PlayerToCall);
    const Board before = window->game().board();
    auto* practice = review->findChild<QPushButton*>("cmdPractice");
    questions.clear();
    answer = false;
    practice->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
              "(No by default) ここから練習|対戦中のゲームを中断して練習を始めますか？");
    EXPECT_FALSE(window->game().practice());
    EXPECT_EQ(window->game().board().markedBits(Card::Player), before.markedBits(Card::Player));
    EXPECT_TRUE(notes.isEmpty()) << "declined, nothing to say";
    answer = true;
    practice->click();
    EXPECT_TRUE(window->game().practice());
    EXPECT_EQ(window->game().state().g_Count, 2);
    // A practice is no game of the records: the next one replaces it unasked.
    practice->click();
    EXPECT_EQ(questions.size(), 2);
}

// ここから練習: the position in the main window, played on without the records,
// kept in the history as practice; Reset leaves practice.
TEST_F(ReviewWindow, PracticeFromAStepTouchesNoRecord) {
    action("mCompLevel_3")->trigger();
    action("mWinLine_2")->trigger();
    playToTheVerdict();
    const auto records = iniOnDisk(ini.path()).values;
    const std::size_t kept = history::History(path(), history::History::Mode::Read).games().size();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    const GameRecord record = review->shownGame()->record;
    auto* practice = review->findChild<QPushButton*>("cmdPractice");
    // Also an item of the menu of the steps and of the cards.
    auto* item = review->findChild<QAction*>("actPractice");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(review->findChild<QListWidget*>("lstSteps")->actions().contains(item));
    review->setStep(1); // after the player's call: the computer's to answer
    EXPECT_FALSE(practice->isEnabled());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(practice->toolTip().startsWith("相手の番の局面からは練習できません"))
        << "greyed, it says why";
    review->setStep(review->stepCount());
    EXPECT_EQ(practice->toolTip(), "決着した局面からは練習できません。");
    review->setStep(2);
    ASSERT_TRUE(practice->isEnabled());
    EXPECT_TRUE(item->isEnabled());
    QTest::keyClick(review, Qt::Key_P);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(window->windowTitle().endsWith("（練習）")) << window->windowTitle().toStdString();
    EXPECT_EQ(window->game().phase(), Phase::PlayerToCall);
    const Board at = positionAfter(record, 2);
    for (const Card card : {Card::Player, Card::Computer}) {
        EXPECT_EQ(window->game().board().numbers(card), at.numbers(card));
        EXPECT_EQ(window->game().board().markedBits(card), at.markedBits(card));
    }
    EXPECT_EQ(window->game().state().g_Count, 2);
    for (int i = 0; i < 25 && window->game().phase() != Phase::Decided; ++i)
        if (!window->game().board().isMarked(i)) doubleClick(this->cell(i));
    ASSERT_EQ(window->game().phase(), Phase::Decided);
    EXPECT_EQ(iniOnDisk(ini.path()).values, records) << "practice counts in no record";
    // Kept in the history as practice: listed only when asked for, in no chart.
    const std::vector<history::PlayedGame> games =
        history::History(path(), history::History::Mode::Read).games();
    ASSERT_EQ(games.size(), kept + 1);
    EXPECT_TRUE(games.back().record.practice);
    EXPECT_FALSE(games.front().record.practice);
    EXPECT_NE(history::historyTrace(games).find("\"practice\":true"), std::string::npos);
    EXPECT_EQ(review->gameCount(), kept);
    review->findChild<QCheckBox*>("chkPractice")->setChecked(true);
    ASSERT_EQ(review->gameCount(), kept + 1);
    EXPECT_TRUE(review->summary(0).practice);
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(1);
    EXPECT_TRUE(review->findChild<QLabel*>("lblCovers")
                    ->text()
                    .contains(QStringLiteral("の%1ゲーム").arg(kept)));
    action("mReset")->trigger();
    EXPECT_FALSE(window->windowTitle().contains("練習"));
    EXPECT_FALSE(window->game().practice());
}

// Practice plays the practised game's level and lines and gives the
// player's back: at Reset, at the Start after its verdict, and in what End
// stores; a choice made in the menus meanwhile is the player's.
TEST_F(ReviewWindow, PracticeGivesThePlayersLevelAndLinesBack) {
    action("mCompLevel_1")->trigger();
    action("mWinLine_3")->trigger();
    playToTheVerdict();
    action("mReset")->trigger();
    action("mCompLevel_3")->trigger();
    action("mWinLine_5")->trigger();
    const QString own = window->windowTitle();
    ASSERT_TRUE(own.contains("5LINES(HARD)")) << own.toStdString();
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    const auto practise = [&] {
        review->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(review));
        review->setStep(2);
        QTest::keyClick(review, Qt::Key_P);
        EXPECT_TRUE(window->game().practice());
        EXPECT_TRUE(window->windowTitle().contains("3LINES(EASY)"))
            << window->windowTitle().toStdString();
    };
    practise();
    action("mReset")->trigger();
    EXPECT_EQ(window->windowTitle(), own) << "Reset gives them back";

    practise();
    for (int i = 0; i < 25 && window->game().phase() != Phase::Decided; ++i)
        if (!window->game().board().isMarked(i)) doubleClick(cell(i));
    ASSERT_EQ(window->game().phase(), Phase::Decided);
    EXPECT_EQ(window->game().chosenLevel(), Level::Hard);
    EXPECT_EQ(window->game().chosenLines(), 5);
    action("mReset")->trigger();
    EXPECT_EQ(window->windowTitle(), own) << "and so does leaving its verdict";

    practise();
    click(find<QPushButton>("cmdEnd"));
    EXPECT_EQ(ini.onDisk("WinLv", "Level"), "3") << "End stores the player's level";
    EXPECT_EQ(ini.onDisk("WinLv", "Winner"), "5");
}

// Tab leaves the past games' table (arrows move in it), and the one row
// highlighted is the game shown.
TEST_F(ReviewWindow, TabLeavesTheTableOfPastGames) {
    action("mWinLine_1")->trigger();
    playGames(2);
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    auto* table = review->findChild<QTableView*>("lstGames");
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(review->shownGame()->id, review->summary(1).id) << "the arrow shows the next game";
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_FALSE(table->hasFocus()) << "Tab stayed in the table";
    EXPECT_EQ(review->shownGame()->id, review->summary(1).id) << "Tab changed the game shown";
    review->showGame(0);
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);
}

// The player's card is one Tab stop, walked by the arrows and held at its
// edges; each cell is read with its number, and at a decision its chances.
TEST_F(ReviewWindow, TheCardIsWalkedByArrowsAndEachCellReadWithItsChances) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    const auto decision = review->decisions().front();
    review->setStep(static_cast<int>(decision.steps));
    const auto cell = [review](int i) {
        return review->findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(i));
    };
    int tabs = 0;
    while (!cell(12)->hasFocus() && tabs++ < 40)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : review,
                        Qt::Key_Tab);
    ASSERT_TRUE(cell(12)->hasFocus()) << "Tab never reached the card";
    const struct {
        Qt::Key key;
        int cell;
    } walk[] = {{Qt::Key_Right, 13}, {Qt::Key_Up, 8},   {Qt::Key_Up, 3},
                {Qt::Key_Up, 3},     {Qt::Key_Left, 2}, {Qt::Key_Left, 1},
                {Qt::Key_Left, 0},   {Qt::Key_Left, 0}, {Qt::Key_Down, 5}};
    for (const auto& step : walk) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_TRUE(cell(step.cell)->hasFocus()) << "cell " << step.cell;
    }
    // Each cell once in the Tab order: Tab leaves the card.
    QTest::keyClick(cell(5), Qt::Key_Tab);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(cell(i)->hasFocus()) << i;
    // Every open cell says its number and, at the decision, its chances, in
    // one reading: its figure and frame are no parts of their own.
    for (int i = 0; i < 25; ++i) {
        const QString number = cell(i)->text();
        EXPECT_TRUE(cell(i)->accessibleName().contains(number)) << i;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(cell(i));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->childCount(), 0) << i;
        EXPECT_EQ(read->text(QAccessible::Name), cell(i)->accessibleName()) << i;
        EXPECT_EQ(read->text(QAccessible::Description), cell(i)->accessibleDescription()) << i;
        if (decision.find(number.toShort())) {
            EXPECT_TRUE(cell(i)->accessibleDescription().startsWith("勝算 ")) << i;
        }
    }
}

TEST_F(ReviewWindow, ItsClearAsksAndLeavesTheRecords) {
    action("mWinLine_1")->trigger();
    playGames(2);
    const auto records = iniOnDisk(ini.path()).values;
    ui::frmReview* review = openReview();
    ASSERT_NE(review, nullptr);
    review->findChild<QTabWidget*>("tabReview")->setCurrentIndex(1);
    auto* covers = review->findChild<QLabel*>("lblCovers");
    EXPECT_TRUE(covers->text().contains("2026/12/20〜2026/12/20の2ゲーム"))
        << covers->text().toStdString();
    // The list's dates, which its summaries leave to the file.
    const QAbstractItemModel* games = review->findChild<QTableView*>("lstGames")->model();
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(games->index(row, 0).data().toString().startsWith("2026/12/20 "))
            << games->index(row, 0).data().toString().toStdString();
    auto* clear = review->findChild<QPushButton*>("cmdClearHistory");
    const auto kept = [&] {
        return history::History(path(), history::History::Mode::Read).games().size();
    };

    answer = false;
    clear->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("(No by default) 履歴のクリア|"))
        << "the clear asks with No the default";
    EXPECT_TRUE(questions[0].contains("（2ゲーム、解析0件）を消去")) << questions[0].toStdString();
    EXPECT_EQ(kept(), 2u);
    answer = true;
    {
        SqlConnection other(path());
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
        clear->click();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains("ほかのプログラム")) << notes[0].toStdString();
        EXPECT_EQ(review->gameCount(), 2u);
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(kept(), 2u);
    clear->click();
    EXPECT_EQ(kept(), 0u);
    EXPECT_EQ(review->gameCount(), 0u);
    EXPECT_EQ(covers->text(), "振り返りの履歴にゲームがありません。");
    EXPECT_EQ(iniOnDisk(ini.path()).values, records) << "the records window's figures stay";
}

// Figures are shown only for their own game: a cleared file gives its ids
// again, and a kept analysis edited by hand (every call made 0 %) is neither
// shown nor charted, but weighed again.
TEST_F(ReviewWindow, FiguresAreShownOnlyForTheirOwnGame) {
    ui::frmReview* review = weighedReview();
    ASSERT_NE(review, nullptr);
    ASSERT_FALSE(review->decisions().empty());
    const GameRecord cleared = review->shownGame()->record;
    answer = true;
    review->findChild<QPushButton*>("cmdClearHistory")->click();
    ASSERT_EQ(review->gameCount(), 0u);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    action("mReset")->trigger();
    playToTheVerdict();
    review = openReview();
    review->finishAnalysis();
    ASSERT_EQ(review->summary(0).id, 1) << "the cleared game's id, given again";
    const GameRecord played = review->shownGame()->record;
    ASSERT_NE(played, cleared);
    const std::vector<analysis::Decision> weighed = review->decisions();
    ASSERT_FALSE(weighed.empty());
    for (const analysis::Decision& d : weighed)
        EXPECT_EQ(d.called, played.steps[d.steps].number) << "a decision of another game";

    {
        SqlConnection db(path());
        ASSERT_TRUE(db.exec("UPDATE analyses SET wins = 0, draws = 0 WHERE number = called"));
    }
    ui::frmReview fresh(history.get(), services().dialogs);
    fresh.reload(std::nullopt);
    fresh.show();
    fresh.findChild<QTabWidget*>("tabReview")->setCurrentIndex(2);
    EXPECT_TRUE(fresh.findChild<QWidget*>("chtLost")->accessibleDescription().contains(
        "解析したゲームなし"))
        << "an edited analysis is charted";
    fresh.findChild<QTabWidget*>("tabReview")->setCurrentIndex(0);
    fresh.finishAnalysis();
    ASSERT_EQ(fresh.decisions().size(), weighed.size());
    for (std::size_t i = 0; i < weighed.size(); ++i)
        EXPECT_EQ(fresh.decisions()[i].find(weighed[i].called)->wins,
                  weighed[i].find(weighed[i].called)->wins)
            << "the edit was shown, not weighed again";
}

// The charts read at a glance from one game to ten thousand: markers while
// the points are few, every axis label whole, lines at 0 and 100 % inside the
// plot, a thinned line. Each size is kept as a screenshot beside the test.
TEST(ReviewCharts, ReadAtAGlanceAtEverySize) {
    QTemporaryDir dir;
    history::History kept(dir.filePath("history.sqlite"));
    Games games;
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    // The English runs keep theirs apart.
    const QDir shots(QString::fromUtf8(GORV_SCREENSHOTS) +
                     (qgetenv("GORV_TEST_LANGUAGE") == "en" ? "/en" : ""));
    QDir().mkpath(shots.path());
    int played = 0;
    for (const int size : {1, 10, 100, 10000}) {
        std::vector<history::TracedGame> batch;
        for (; played < size; ++played) {
            const Level level = kEveryLevel[static_cast<std::size_t>(played % 3)];
            const QDateTime at =
                QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).addSecs(600LL * played);
            batch.push_back(
                {{0, at, games.play(level, static_cast<std::int16_t>(1 + played % 5))}, true, 0});
        }
        ASSERT_EQ(kept.import(batch, QDateTime::currentDateTimeUtc()).added,
                  static_cast<long long>(batch.size()));
        ui::frmReview review(&kept);
        review.reload(std::nullopt);
        review.fitTo(review.screen()->availableGeometry(), QSize());
        review.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
        review.findChild<QTabWidget*>("tabReview")->setCurrentIndex(1);
        QApplication::processEvents();
        const std::string where = std::to_string(size) + " games";
        for (const char* name : {"chtRates", "chtCalls"}) {
            auto* view = review.findChild<QChartView*>(name);
            ASSERT_NE(view, nullptr);
            for (QGraphicsItem* item : view->scene()->items()) {
                QString text;
                if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) text = rich->toPlainText();
                if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                    text = plain->text();
                EXPECT_FALSE(text.contains(u'…') || text.contains("..."))
                    << where << ", " << name << ": a label cut to " << text.toStdString();
            }
            QChart* chart = view->chart();
            const QRectF plot = chart->plotArea();
            for (QAbstractSeries* abstract : chart->series()) {
                auto* line = static_cast<QLineSeries*>(abstract);
                if (line->count() == 0) continue;
                EXPECT_LE(line->count(), 400) << where;
                EXPECT_EQ(line->pointsVisible(), line->count() <= 60) << where << ", " << name;
                if (line->pointsVisible()) { // each marker whole, clear of the y axis
                    EXPECT_GE(line->markerSize(), 5) << where;
                    const QPointF first = chart->mapToPosition(line->at(0), line);
                    EXPECT_GT(first.x(), plot.left() + line->markerSize() / 2)
                        << where << ", " << name << ": on the y axis";
                }
                const double top = std::string(name) == "chtRates" ? 100 : 25;
                for (const double y : {0.0, top}) {
                    const QPointF at = chart->mapToPosition(QPointF(line->at(0).x(), y), line);
                    EXPECT_TRUE(
                        plot.adjusted(0, 1, 0, -1).contains(QPointF(plot.center().x(), at.y())))
                        << where << ", " << name << ": " << y << " is drawn on the plot's edge";
                }
            }
        }
        if (size == 10) { // the game's tab once: its layout is the same at any size
            auto* tabs = review.findChild<QTabWidget*>("tabReview");
            tabs->setCurrentIndex(0);
            review.finishAnalysis();
            // A decision in the middle of the game, with its figures.
            ASSERT_FALSE(review.decisions().empty());
            review.setStep(
                static_cast<int>(review.decisions()[review.decisions().size() / 2].steps));
            QApplication::processEvents();
            const QString game = shots.filePath(QStringLiteral("review-game-%1x.png").arg(scale));
            EXPECT_TRUE(review.grab().save(game)) << game.toStdString();
            tabs->setCurrentIndex(1);
            QApplication::processEvents();
        }
        const QString file =
            shots.filePath(QStringLiteral("review-charts-%1-%2x.png").arg(size).arg(scale));
        EXPECT_TRUE(review.grab().save(file)) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
        // The progress tab, with the game analysed at 10 among ever more games.
        review.findChild<QTabWidget*>("tabReview")->setCurrentIndex(2);
        QApplication::processEvents();
        auto* progress = review.findChild<QChartView*>("chtLost");
        for (QGraphicsItem* item : progress->scene()->items()) {
            if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                EXPECT_FALSE(plain->text().contains(u'…'))
                    << where << ": " << plain->text().toStdString();
            }
        }
        int points = 0;
        for (QAbstractSeries* line : progress->chart()->series())
            points += static_cast<QLineSeries*>(line)->count();
        // The game analysed at 10, and the newest the review may have weighed
        // since, are fewer than a trend needs.
        EXPECT_EQ(points, 0) << where;
        const QString progressFile =
            shots.filePath(QStringLiteral("review-progress-%1-%2x.png").arg(size).arg(scale));
        EXPECT_TRUE(review.grab().save(progressFile)) << progressFile.toStdString();
    }
}

// The chart's rate is over a level's last ten games; Esc closes the review.
// The progress tab draws a level's trend from its tenth analysed game: each
// game's mean loss a call at its place among the games; before, it says how
// many there are.
TEST(ReviewCharts, ATrendIsDrawnFromTenAnalysedGames) {
    QTemporaryDir dir;
    history::History kept(dir.filePath("history.sqlite"));
    Games games;
    std::vector<history::TracedGame> batch;
    for (int i = 0; i < 13; ++i) // 11 EASY games, the 4th and 8th NORMAL
        batch.push_back({{0, QDateTime(QDate(2026, 1, 1), QTime(9, i), Qt::UTC),
                          games.play(i == 3 || i == 7 ? Level::Normal : Level::Easy, 2)},
                         true,
                         0});
    ASSERT_EQ(kept.import(batch, QDateTime::currentDateTimeUtc()).added, 13);
    // Cheap figures, of this model: what is drawn is what is kept.
    analysis::Settings settings;
    settings.playouts = 20;
    settings.rounds = 0;
    const std::vector<history::GameSummary> summaries = kept.summaries();
    ASSERT_EQ(summaries.size(), 13u);
    QList<QPointF> easy; // place, loss a call in points
    const auto keep = [&](std::size_t at) {
        const history::GameSummary& g = summaries[at];
        const auto game = kept.game(g.id);
        ASSERT_TRUE(game);
        const auto decisions = analysis::analyse(game->record, g.id, settings);
        ASSERT_EQ(kept.keepAnalysis(g.id, analysis::stored(game->record, decisions, settings)),
                  history::Failure::None);
        double lost = 0;
        for (const analysis::Decision& d : decisions)
            lost += d.lost();
        if (g.level == Level::Easy)
            easy.append(QPointF(double(at + 1), 100 * lost / double(decisions.size())));
    };
    std::size_t last = 0;
    for (std::size_t at = 0; at < summaries.size(); ++at)
        if (summaries[at].level == Level::Normal || easy.size() < 9) {
            keep(at);
            last = at;
        }
    ASSERT_EQ(easy.size(), 9);
    const auto progressOf = [](ui::frmReview& review) {
        review.reload(std::nullopt);
        review.show();
        review.findChild<QTabWidget*>("tabReview")->setCurrentIndex(2);
        return review.findChild<QChartView*>("chtLost");
    };
    {
        ui::frmReview review(&kept);
        auto* progress = progressOf(review);
        for (QAbstractSeries* line : progress->chart()->series())
            EXPECT_EQ(static_cast<QLineSeries*>(line)->count(), 0) << "nine games: no trend";
        EXPECT_TRUE(progress->accessibleDescription().contains(
            QStringLiteral("EASY　解析したゲームが10に満たない（9ゲーム）、NORMAL　解析したゲーム"
                           "が10に満たない（2ゲーム）")))
            << progress->accessibleDescription().toStdString();
        EXPECT_TRUE(
            progress->chart()->title().contains(QStringLiteral("13ゲームのうち解析した11ゲーム")))
            << progress->chart()->title().toStdString();
    }
    // The tenth EASY game: its line, every point where the figures put it.
    std::size_t tenth = last + 1;
    while (summaries[tenth].level != Level::Easy)
        ++tenth;
    keep(tenth);
    ui::frmReview review(&kept);
    auto* progress = progressOf(review);
    const auto* line = static_cast<QLineSeries*>(progress->chart()->series()[0]);
    ASSERT_EQ(line->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(line->at(i).x(), easy[i].x()) << i;
        EXPECT_NEAR(line->at(i).y(), easy[i].y(), 1e-9) << i;
    }
    EXPECT_EQ(static_cast<QLineSeries*>(progress->chart()->series()[1])->count(), 0);
    EXPECT_TRUE(progress->accessibleDescription().contains(
        QStringLiteral("EASY　%1点").arg(qRound(easy.back().y()))))
        << progress->accessibleDescription().toStdString();
}

// The chart's rate is over a level's last ten games; Esc closes the review.
TEST(ReviewCharts, TheRateIsOfTheLastTenGamesAndEscClosesIt) {
    QTemporaryDir dir;
    history::History kept(dir.filePath("history.sqlite"));
    Games games;
    std::vector<history::TracedGame> batch;
    for (int i = 0; i < 15; ++i)
        batch.push_back(
            {{0, QDateTime(QDate(2026, 1, 1), QTime(9, i), Qt::UTC), games.play(Level::Easy, 1)},
             true,
             0});
    ASSERT_EQ(kept.import(batch, QDateTime::currentDateTimeUtc()).added, 15);
    // The win rate of the games from the given index on, draws left out. Of the fifteen, rate(5)
    // covers the last ten and rate(0) them all.
    const auto rate = [&](std::size_t from) {
        int wins = 0, losses = 0;
        for (std::size_t i = from; i < batch.size(); ++i) {
            wins += batch[i].game.record.result == Result::Won;
            losses += batch[i].game.record.result == Result::Lost;
        }
        return wins ? qRound(100.0 * wins / (wins + losses)) : 0;
    };
    // A check on the test's own data: if both spans gave the same rate, a chart over all fifteen
    // games would pass unnoticed.
    ASSERT_NE(rate(5), rate(0)) << "the games tell ten from fifteen";
    ui::frmReview review(&kept);
    review.reload(std::nullopt);
    review.show();
    // The Escape key at the end needs the window active.
    review.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&review));
    review.findChild<QTabWidget*>("tabReview")->setCurrentIndex(1);
    EXPECT_EQ(review.findChild<QWidget*>("chtRates")->accessibleDescription(),
              QStringLiteral("直近の勝率　EASY　%1％、NORMAL　ゲームなし、HARD　ゲームなし")
                  .arg(rate(5)));
    EXPECT_TRUE(
        review.findChild<QChartView*>("chtRates")->chart()->title().contains("直近１０ゲーム"));
    QTest::keyClick(&review, Qt::Key_Escape);
    EXPECT_FALSE(review.isVisible());
}

namespace {

// The history, each game read back from it counted.
struct CountingHistory final : history::PastGames {
    history::History& real;
    mutable int gamesRead = 0;
    explicit CountingHistory(history::History& h) : real(h) {}
    std::vector<history::GameSummary> summaries() const override { return real.summaries(); }
    std::optional<history::PlayedGame> game(qint64 id) const override {
        ++gamesRead;
        return real.game(id);
    }
    QDateTime playedAt(qint64 id) const override { return real.playedAt(id); }
    void forEach(const std::function<bool(history::PlayedGame&&)>& take) const override {
        real.forEach(take);
    }
    history::Failure readError() const override { return real.readError(); }
    long long leftOut() const override { return real.leftOut(); }
    const history::Problem& problem() const override { return real.problem(); }
    const std::vector<history::PlayedGame>& waitingGames() const override {
        return real.waitingGames();
    }
    history::Failure clear() override { return real.clear(); }
    std::optional<history::StoredAnalysis> analysis(qint64 id) const override {
        return real.analysis(id);
    }
    history::Failure keepAnalysis(qint64 id, const history::StoredAnalysis& a) override {
        return real.keepAnalysis(id, a);
    }
    std::vector<qint64> analysedGames() const override { return real.analysedGames(); }
    std::vector<qint64> analysedAs(std::int16_t model, std::uint64_t seed, long long playouts,
                                   qint64 from, qint64 to) const override {
        return real.analysedAs(model, seed, playouts, from, to);
    }
};

} // namespace

// The game handed at a verdict is shown as it is: nothing read back from the
// file; an older game chosen from the list is read.
TEST(Review, TheGameHandedAtAVerdictIsShownWithoutReadingItBack) {
    QTemporaryDir dir;
    history::History kept(dir.filePath("history.sqlite"));
    gorv::testing::Games games;
    const auto first = kept.add(games.play(Level::Easy, 1), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(first);
    CountingHistory counting(kept);
    ui::frmReview review(&counting);
    review.reload(std::nullopt);
    review.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&review));
    const int before = counting.gamesRead;
    history::PlayedGame decided{0, QDateTime::currentDateTimeUtc(), games.play(Level::Hard, 2)};
    const auto id = kept.add(decided.record, decided.played);
    ASSERT_TRUE(id);
    decided.id = *id;
    review.add(decided);
    ASSERT_NE(review.shownGame(), nullptr);
    EXPECT_EQ(review.shownGame()->record, decided.record);
    EXPECT_EQ(counting.gamesRead, before);
    review.showGame(1);
    ASSERT_NE(review.shownGame(), nullptr);
    EXPECT_EQ(review.shownGame()->id, *first);
    EXPECT_EQ(counting.gamesRead, before + 1);
}

TEST(Review, TheLongestGamesStepFitsItsLabel) {
    // 25 calls and a rebuild: the most steps a game can have.
    history::PlayedGame longest;
    longest.played = QDateTime(QDate(2026, 12, 20), QTime(9, 30), Qt::UTC);
    longest.record.level = Level::Hard;
    longest.record.lines = 5;
    longest.record.result = Result::Draw;
    for (std::int16_t n = 1; n <= 25; ++n) {
        longest.record.steps.push_back({false, n % 2 == 0, n, n, {}, {}, 0});
        if (n == 16) longest.record.steps.push_back({true, true, 0, n, {}, {}, 0});
    }
    ui::frmReview review(nullptr);
    review.reload(longest);
    ASSERT_EQ(review.stepCount(), 26);
    // The analysis's summary at its widest, and a deciding call's.
    auto* coach = review.findChild<QLabel*>("lblCoach");
    EXPECT_LE(coach->fontMetrics().horizontalAdvance(
                  ui::ReviewText::tr("あなたの選択 %1番 勝算 %2%、最善 %3番 %4%")
                      .arg("25", "100", "25", "100")),
              coach->contentsRect().width());
    Board last;
    CardNumbers card{};
    for (int i = 0; i < 25; ++i)
        card[std::size_t(i)] = std::int16_t(i + 1);
    last.setCard(Card::Player, card);
    for (int cell = 20; cell < 24; ++cell)
        last.setState(cell, CellState::Marked);
    analysis::Decision deciding;
    deciding.called = 25;
    deciding.candidates = {{25, 0, 100, 100, true}};
    const QString drawn = ui::coachLine(&deciding, last, 1);
    EXPECT_LE(coach->fontMetrics().horizontalAdvance(drawn), coach->contentsRect().width())
        << drawn.toStdString();
    // A retry's prompt and answers, at their widest.
    const QString next = ui::ReviewText::tr("%1（次の悪手: R）");
    for (const QString& retry :
         {ui::ReviewText::tr("%1手目をやり直します。もっとよい番号を選んでください（答え: A）")
              .arg(25),
          next.arg(ui::ReviewText::tr("%1番では、まだ%n点損です", nullptr, 100).arg(25)),
          next.arg(ui::ReviewText::tr("最善は%1番でした").arg(25)),
          next.arg(ui::ReviewText::tr("%1番は最善です").arg(25)),
          ui::ReviewText::tr("このゲームに、やり直す悪手はありません。"),
          ui::ReviewText::tr("解析が終わってから、やり直せます。")})
        EXPECT_LE(coach->fontMetrics().horizontalAdvance(retry), coach->contentsRect().width())
            << retry.toStdString();
    // Every step's texts, the rebuild's among them.
    for (int step = 0; step <= review.stepCount(); ++step) {
        review.setStep(step);
        for (const char* name :
             {"lblStep", "lblInformation", "lblGame", "lblLines_0", "lblLines_1"}) {
            auto* label = review.findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            for (const QString& line : label->text().split('\n'))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line),
                          label->contentsRect().width())
                    << name << " at step " << step << ": " << line.toStdString();
        }
    }
}

// The chart's win rate is the records window's: wins / (wins + losses), draws
// taking no part; a long history is thinned to the points asked, the last kept.
TEST(ReviewFigures, CountAsTheRecordsWindowAndThinLongHistories) {
    // Level, result and calls of each game, oldest first.
    const struct {
        Level level;
        Result result;
        std::int16_t calls;
    } results[] = {{Level::Easy, Result::Won, 9},   {Level::Hard, Result::Lost, 11},
                   {Level::Easy, Result::Lost, 13}, {Level::Easy, Result::Draw, 25},
                   {Level::Hard, Result::Won, 7},   {Level::Easy, Result::Won, 9},
                   {Level::Easy, Result::Won, 10},  {Level::Easy, Result::Draw, 24}};
    std::vector<history::GameSummary> games;
    for (const auto& r : results) {
        history::GameSummary g;
        g.level = r.level;
        g.result = r.result;
        g.calls = r.calls;
        games.push_back(g);
    }
    const auto figuresOf = [](const std::vector<history::GameSummary>& summaries) {
        ui::RollingFigures figures;
        for (const history::GameSummary& g : summaries)
            figures.add(g);
        return figures;
    };
    const auto rates = figuresOf(games).winRates(3, 1000);
    using P = std::vector<ui::RatePoint>;
    EXPECT_EQ(rates[0], P({{1, 100}, {3, 50}, {4, 50}, {6, 50}, {7, 100}, {8, 100}}));
    EXPECT_EQ(rates[1], P{});
    EXPECT_EQ(rates[2], P({{2, 0}, {5, 50}}));
    EXPECT_EQ(figuresOf(games).calls(2, 1000),
              P({{1, 9}, {2, 10}, {3, 12}, {4, 19}, {5, 16}, {6, 8}, {7, 9.5}, {8, 17}}));

    std::vector<history::GameSummary> many(100000, games[0]);
    for (std::size_t i = 0; i < many.size(); i += 2)
        many[i].result = Result::Lost;
    const auto thin = figuresOf(many).winRates(10, 500)[0];
    ASSERT_EQ(thin.size(), 500u);
    EXPECT_EQ(thin.front().game, 1);
    EXPECT_EQ(thin.back().game, 100000);
    EXPECT_EQ(thin.back().percent, 50);
    EXPECT_EQ(figuresOf(many).calls(10, 300).size(), 300u);
}
