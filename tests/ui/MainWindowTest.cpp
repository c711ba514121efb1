#include "UiFixture.h"
#include "cards/Cards.h"
#include "settings/StoreLayout.h"
#include "ui/HelpWindow.h"
#include "ui/Language.h"
#include "ui/Look.h"
#include "ui/SingleInstance.h"
#include "ui/Texts.h"
#include "ui/frmVersion.h"

#include <QAccessible>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <cmath>

using namespace gorv;
using namespace gorv::ui;
using gorv::testing::UiFixture;

namespace {
QRect twips(int left, int top, int width, int height) {
    return QRect(tw(left), tw(top), tw(width), tw(height));
}
} // namespace

using MainWindow = UiFixture;

TEST_F(MainWindow, LayoutInTwips) {
    EXPECT_EQ(window->centralWidget()->size(), QSize(tw(6630), tw(3690)));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("GORV × GORV → 5LINES(NORMAL)"));
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"lblInformation", twips(120, 60, 3165, 555)},
        {"fra_Select_0", twips(420, 720, 2475, 2235)},
        {"fra_Aite", twips(3300, 660, 3195, 2535)},
        {"fra_Select_1", twips(420, 60, 2475, 2235)},
        {"cmdRandom", twips(120, 3180, 855, 375)},
        {"cmdOK", twips(120, 3180, 855, 375)},
        {"cmdStart", twips(1200, 3180, 855, 375)},
        {"cmdReset", twips(1200, 3180, 855, 375)},
        {"cmdEnd", twips(2280, 3180, 855, 375)},
    };
    for (const Place& p : places)
        EXPECT_EQ(find<QWidget>(p.name)->geometry(), p.rect) << p.name;
    // Cells at the corners, the centre and a few between, on both cards.
    const std::pair<int, QRect> cells[] = {
        {0, twips(0, 60, 495, 435)},     {4, twips(1920, 60, 495, 435)},
        {6, twips(480, 480, 495, 435)},  {12, twips(960, 900, 495, 435)},
        {20, twips(0, 1740, 495, 435)},  {24, twips(1920, 1740, 495, 435)},
        {25, twips(0, 60, 495, 435)},    {33, twips(1440, 480, 495, 435)},
        {37, twips(960, 900, 495, 435)}, {49, twips(1920, 1740, 495, 435)},
    };
    for (const auto& [i, rect] : cells)
        EXPECT_EQ(cell(i)->geometry(), rect) << i;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(cell(i)->parentWidget()->objectName(), i < 25 ? "fra_Select_0" : "fra_Select_1");
    // The star of each line on each card: player's in the window, computer's in fra_Aite.
    struct StarPlace {
        const char* line;
        int player;
        QPoint playerPlace;
        int computer;
        QPoint computerPlace;
    };
    const StarPlace stars[] = {
        {"row 0", 0, {120, 900}, 12, {120, 240}},
        {"row 1", 1, {120, 1320}, 13, {120, 660}},
        {"row 2", 2, {120, 1740}, 14, {120, 1080}},
        {"row 3", 3, {120, 2160}, 15, {120, 1500}},
        {"row 4", 4, {120, 2580}, 16, {120, 1920}},
        {"top right to bottom left", 5, {120, 2940}, 17, {120, 2280}},
        {"column 0", 6, {540, 2940}, 18, {540, 2280}},
        {"column 1", 7, {1005, 2940}, 19, {1005, 2280}},
        {"column 2", 8, {1515, 2940}, 20, {1515, 2280}},
        {"column 3", 9, {1980, 2940}, 21, {1980, 2280}},
        {"column 4", 10, {2520, 2940}, 22, {2460, 2280}},
        {"top left to bottom right", 11, {2940, 2940}, 23, {2880, 2280}},
    };
    for (const StarPlace& s : stars) {
        for (const auto& [i, at] :
             {std::pair{s.player, s.playerPlace}, {s.computer, s.computerPlace}})
            EXPECT_EQ(find<QLabel>(QStringLiteral("lblGetLine_%1").arg(i))->geometry(),
                      twips(at.x(), at.y(), 255, 135))
                << s.line << " star " << i;
    }
    for (int i = 0; i < 24; ++i) {
        auto* star = find<QLabel>(QStringLiteral("lblGetLine_%1").arg(i));
        EXPECT_EQ(star->text(), QString::fromUtf8("★"));
        EXPECT_EQ(star->palette().color(QPalette::WindowText),
                  i < 12 ? QColor(255, 0, 0) : QColor(255, 0, 255));
        EXPECT_FALSE(star->isVisible());
        EXPECT_EQ(star->parentWidget()->objectName(), i < 12 ? "client" : "fra_Aite");
    }
    auto* information = find<QLabel>("lblInformation");
    EXPECT_EQ(information->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(information->toolTip(), QString::fromUtf8("各種情報が表示されます。"));
    EXPECT_EQ(information->font().family(), kMincho);
    EXPECT_EQ(information->font().pointSizeF(), 10.0);
    EXPECT_EQ(cell(0)->font().family(), kGothic);
    EXPECT_EQ(cell(0)->font().pointSizeF(), 18.0);
    // Every glyph comes from the IPA fonts.
    EXPECT_TRUE(QFontInfo(cell(0)->font()).family().startsWith("IPA"))
        << QFontInfo(cell(0)->font()).family().toStdString();
    EXPECT_TRUE(QFontInfo(information->font()).family().startsWith("IPA"));
    const std::pair<const char*, const char*> tips[] = {
        {"cmdRandom", "1～25の数字をランダムに配置します。"},
        {"cmdOK", "選択した数値を確定します。"},
        {"cmdStart", "ゲームを開始します。"},
        {"cmdReset", "パネルをリセットします。"},
        {"cmdEnd", "ゲームを終了します。"}};
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(find<QWidget>(name)->toolTip(), QString::fromUtf8(tip)) << name;
    // The two start-up lines, broken where the text has its carriage return.
    EXPECT_EQ(info(),
              QString::fromUtf8("ゲーム開始 →「Start」 ボタン\n配置変更   →「Ramdom」ボタン"));
    EXPECT_EQ(ui::informationText(window->game().screen().information).count(u'\r'), 1);
}

TEST(Texts, EveryInformationCaptionAndVerdict) {
    using Kind = Information::Kind;
    const struct {
        Information information;
        const char* text;
    } cases[] = {
        {{Kind::Empty}, ""},
        {{Kind::StartHint}, "ゲーム開始 →「Start」 ボタン\r配置変更   →「Ramdom」ボタン"},
        {{Kind::AfterStart}, "対象マスをダブルクリックするか\rマス選択後、OKを押して下さい。"},
        {{Kind::Thinking}, "相手の思考中……"},
        {{Kind::Announcement, 13}, "相手は13番を選択しました。"},
        {{Kind::YourTurn, 7}, "相手は7番を選択しました。\rあなたの番です。"},
        {{Kind::Lose}, "YOU LOSE!!"},
        {{Kind::Win}, "YOU WIN!!!"},
        {{Kind::Draw}, "DRAW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::informationText(c.information), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(ui::verdictText(Result::Lost), "YOU LOSE!!");
    EXPECT_EQ(ui::verdictText(Result::Won), "YOU WIN!!!");
    EXPECT_EQ(ui::verdictText(Result::Draw), "DRAW");
}

TEST_F(MainWindow, MenusAsTheyStand) {
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"ﾒﾆｭｰ", "ﾓｰﾄﾞ", "ｵﾌﾟｼｮﾝ", "その他"}));
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence key;
        bool enabled;
    };
    const Entry entries[] = {
        {"mStart", "ｽﾀｰﾄ", Qt::Key_F1, true},
        {"mRandom", "ﾗﾝﾀﾞﾑ", Qt::Key_F5, true},
        {"mPause", "中断", Qt::Key_F3, false},
        {"mReset", "ﾘｾｯﾄ", Qt::Key_F4, false},
        {"mLine_0", "――――", {}, false},
        {"mEnd", "終了", Qt::Key_F12, true},
        {"mVsMan", "VS MAN", {}, false},
        {"mMLine", "――――", {}, false},
        {"mWinLose", "勝敗表表示", {}, true},
        {"mOLine2", "――――", {}, false},
        {"mSReset", "設定ﾘｾｯﾄ", {}, true},
        {"mReview", "振り返り", Qt::Key_F6, false}, // until a game is decided
        {"mHelp", "ﾍﾙﾌﾟ", Qt::Key_F8, true},
        {"mVersion", "ﾊﾞｰｼﾞｮﾝ", Qt::Key_F9, true},
        {"mCompLevel_1", "EASY", {}, true},
        {"mCompLevel_2", "NORMAL", {}, true},
        {"mCompLevel_3", "HARD", {}, true},
        {"mWinLine_1", "1ﾗｲﾝ", {}, true},
        {"mWinLine_5", "5ﾗｲﾝ", {}, true},
    };
    for (const Entry& e : entries) {
        QAction* a = action(e.name);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        EXPECT_EQ(a->shortcut(), e.key) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
    EXPECT_TRUE(action("mCompLevel_2")->isChecked());
    EXPECT_TRUE(action("mWinLine_5")->isChecked());
    EXPECT_FALSE(action("mWinLose")->isChecked());
}

TEST_F(MainWindow, CommandStatesAndTheKeyTable) {
    auto shown = [this](const char* name) { return find<QWidget>(name)->isVisible(); };
    EXPECT_TRUE(shown("cmdRandom") && shown("cmdStart") && !shown("cmdOK") && !shown("cmdReset"));
    QTest::keyClick(window.get(), Qt::Key_F4); // Reset is not there while ready
    QTest::keyClick(window.get(), Qt::Key_F3); // nothing, ever
    EXPECT_TRUE(window->game().screen().ready());

    const int before = cell(0)->text().toInt() * 100 + cell(1)->text().toInt();
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_NE(cell(0)->text().toInt() * 100 + cell(1)->text().toInt(),
              before); // (a tie is 1 in 600)

    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_FALSE(window->game().screen().ready());
    EXPECT_TRUE(!shown("cmdRandom") && !shown("cmdStart") && shown("cmdOK") && shown("cmdReset"));
    EXPECT_FALSE(find<QWidget>("cmdOK")->isEnabled());
    EXPECT_FALSE(find<QMenu>("mMode")->menuAction()->isEnabled());
    EXPECT_FALSE(action("mSReset")->isEnabled());
    EXPECT_FALSE(action("mStart")->isEnabled());
    const QString first = cell(0)->text();
    QTest::keyClick(window.get(), Qt::Key_F5); // no Random while playing
    QTest::keyClick(window.get(), Qt::Key_F1); // no second Start
    EXPECT_EQ(cell(0)->text(), first);
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_TRUE(window->game().screen().ready());
    EXPECT_TRUE(action("mSReset")->isEnabled());
}

TEST_F(MainWindow, ATurnThroughRealClicks) {
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    click(cell(3));
    EXPECT_EQ(background(cell(3)), QColor(0, 255, 0));
    EXPECT_TRUE(find<QWidget>("cmdOK")->isEnabled());
    click(cell(4));
    EXPECT_EQ(background(cell(3)), QColor(255, 255, 255));
    const QString called = cell(7)->text();
    doubleClick(cell(7)); // its own click moves the highlight first
    EXPECT_EQ(waits, (std::vector<float>{1.5f, 0.5f}));
    EXPECT_EQ(background(cell(7)), QColor(0, 255, 255));
    EXPECT_EQ(window->game().state().g_Count, 2);
    EXPECT_TRUE(info().endsWith(QString::fromUtf8("番を選択しました。\nあなたの番です。")));
    EXPECT_TRUE(window->isEnabled());
    // The same numbers are marked on both cards.
    int marked = 0;
    for (int i = 0; i < 25; ++i)
        marked += background(cell(i)) == QColor(0, 255, 255);
    EXPECT_EQ(marked, 2);
    EXPECT_FALSE(window->game().screen().computerCardShown);
    (void)called;

    // OK confirms the highlighted cell.
    int open = 0;
    while (window->game().board().isMarked(open))
        ++open;
    click(cell(open));
    QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(window->game().state().g_Count, 4);
}

TEST_F(MainWindow, EveryClickActsAfterADoubleClickCall) {
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    doubleClick(cell(6)); // its last release is lost while the window is disabled
    ASSERT_EQ(window->game().state().g_Count, 2);
    int open = 0;
    while (window->game().board().isMarked(open))
        ++open;
    click(cell(open));
    ASSERT_EQ(background(cell(open)), QColor(0, 255, 0));
    click(cell(6)); // a marked cell: the highlight goes, and OK then calls nothing
    EXPECT_EQ(background(cell(open)), QColor(255, 255, 255));
    QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(window->game().state().g_Count, 2);

    QTest::keyClick(window.get(), Qt::Key_F4);
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    click(cell(6)); // the first click of the next game on the same cell
    EXPECT_EQ(background(cell(6)), QColor(0, 255, 0));
}

TEST_F(MainWindow, AGameToItsVerdictRefreshesTheRecordsWindow) {
    action("mWinLine_1")->trigger();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("GORV × GORV → 1LINE(NORMAL)"));
    QTest::keyClick(window.get(), Qt::Key_F1);
    for (int i = 0; i < 25 && !window->game().screen().computerCardShown; ++i)
        if (!window->game().board().isMarked(i)) doubleClick(cell(i));
    ASSERT_TRUE(window->game().screen().computerCardShown);
    EXPECT_TRUE(find<QWidget>("fra_Aite")->isVisible());
    const QString verdict = info();
    EXPECT_TRUE(verdict == "YOU WIN!!!" || verdict == "YOU LOSE!!" || verdict == "DRAW")
        << verdict.toStdString();
    EXPECT_EQ(find<QLabel>("lblInformation")->font().pointSizeF(), 22.0);
    EXPECT_TRUE(find<QLabel>("lblInformation")->font().italic());
    EXPECT_FALSE(find<QWidget>("fra_Select_0")->isEnabled());
    // Stars of complete lines show on the uncovered computer's card or the player's.
    int stars = 0;
    for (int i = 0; i < 24; ++i)
        stars += find<QLabel>(QStringLiteral("lblGetLine_%1").arg(i))->isVisible();
    EXPECT_GE(stars, 1);
    // Recorded at once; the records window, not made until it is first
    // wanted, shows it when it opens.
    const QString word = verdict == "YOU WIN!!!" ? "Win" : verdict == "DRAW" ? "Draw" : "Lose";
    EXPECT_EQ(ini.onDisk("WinLose", "21" + word), "1");
    EXPECT_EQ(window->loadedWinList(), nullptr);
    action("mWinLose")->trigger();
    ASSERT_NE(window->loadedWinList(), nullptr);
    EXPECT_EQ(window->loadedWinList()->findChild<QLabel*>("txt_Line_0" + word.left(1))->text(),
              "1");
    action("mWinLose")->trigger();
    // After the verdict cells do nothing until Reset.
    const int count = window->game().state().g_Count;
    for (int i = 0; i < 25; ++i)
        doubleClick(cell(i));
    EXPECT_EQ(window->game().state().g_Count, count);
    QTest::mouseClick(find<QPushButton>("cmdReset"), Qt::LeftButton);
    EXPECT_FALSE(find<QWidget>("fra_Aite")->isVisible());
    EXPECT_EQ(find<QLabel>("lblInformation")->font().pointSizeF(), 10.0);
}

TEST_F(MainWindow, SettingsResetAsksThenRestores) {
    action("mCompLevel_3")->trigger();
    action("mWinLine_2")->trigger();
    action("mWinLose")->trigger();
    ASSERT_TRUE(window->loadedWinList()->isVisible());
    answer = false;
    action("mSReset")->trigger();
    EXPECT_EQ(questions.back(),
              QString::fromUtf8("設定初期化|全ての設定を初期化します。\rよろしいですか？"));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("GORV × GORV → 2LINES(HARD)"));
    answer = true;
    action("mSReset")->trigger();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("GORV × GORV → 5LINES(NORMAL)"));
    EXPECT_TRUE(action("mCompLevel_2")->isChecked());
    EXPECT_FALSE(action("mCompLevel_3")->isChecked());
    EXPECT_TRUE(action("mWinLine_5")->isChecked());
    EXPECT_FALSE(action("mWinLose")->isChecked());
    EXPECT_EQ(window->loadedWinList(), nullptr);
    EXPECT_EQ(ini.onDisk("WinPos", "ListLeft"), "0");
    EXPECT_EQ(ini.onDisk("WinPos", "ListTop"), "0");
}

TEST_F(MainWindow, RecordsWindowCloseKeepsItAndTheMenuUnloadsIt) {
    action("mWinLose")->trigger();
    frmWinList* list = window->loadedWinList();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->parent(),
              nullptr); // a window of its own: usable while the main one is disabled
    EXPECT_FALSE(list->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(frameTopTwips(list), frameTopTwips(window.get()) + 4320);
    QTest::mouseClick(list->findChild<QPushButton*>("cmd_Next"), Qt::LeftButton);
    EXPECT_EQ(list->target(), "HARD");
    list->move(list->pos() + QPoint(30, 40));
    const QPoint place = list->pos();
    QTest::mouseClick(list->findChild<QPushButton*>("cmd_Close"), Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(action("mWinLose")->isChecked());
    EXPECT_EQ(window->loadedWinList(), list);
    action("mWinLose")->trigger();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->pos(), place);
    EXPECT_EQ(list->target(), "HARD");
    EXPECT_FALSE(list->close()); // a window manager's close does what 閉じる does
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(action("mWinLose")->isChecked());
    EXPECT_EQ(window->loadedWinList(), list);
    action("mWinLose")->trigger();
    action("mWinLose")->trigger(); // unloads
    EXPECT_EQ(window->loadedWinList(), nullptr);
    action("mWinLose")->trigger();
    ASSERT_NE(window->loadedWinList(), nullptr);
    EXPECT_EQ(window->loadedWinList()->target(), "TOTAL");
    EXPECT_EQ(frameLeftTwips(window->loadedWinList()), frameLeftTwips(window.get()));
}

TEST_F(MainWindow, EndSavesTheEightSettingsAndNoResult) {
    action("mCompLevel_1")->trigger();
    action("mWinLine_3")->trigger();
    action("mWinLose")->trigger();
    QTest::mouseClick(window->loadedWinList()->findChild<QPushButton*>("cmd_Prev"), Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_F1);
    doubleClick(cell(0)); // a game in progress is not recorded
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(window->loadedWinList(), nullptr);
    EXPECT_EQ(ini.onDisk("WinLv", "Level"), "1");
    EXPECT_EQ(ini.onDisk("WinLv", "Winner"), "3");
    EXPECT_EQ(ini.onDisk("WinOpt", "List"), "True");
    EXPECT_EQ(ini.onDisk("WinOpt", "Line"), "EASY");
    EXPECT_EQ(ini.onDisk("WinPos", "Left"), QString::number(frameLeftTwips(window.get())));
    EXPECT_NE(ini.onDisk("WinPos", "ListTop"), "<absent>");
    QSettings s(ini.path(), QSettings::IniFormat);
    EXPECT_TRUE(s.childGroups().contains("WinPos"));
    EXPECT_FALSE(s.childGroups().contains("WinLose"));
}

TEST_F(MainWindow, StoredSettingsComeBackAtStartUp) {
    window.reset();
    {
        QSettings s(ini.path(), QSettings::IniFormat);
        s.setValue("WinPos/Left", "1500");
        s.setValue("WinPos/Top", "750");
        s.setValue("WinLv/Level", "3");
        s.setValue("WinLv/Winner", "2");
        s.setValue("WinOpt/List", "True");
        s.setValue("WinPos/ListLeft", "0");
        s.setValue("WinPos/ListTop", "500");
        s.setValue("WinOpt/Line", "HARD");
        s.setValue("WinLose/32Win", "3");
        s.setValue("WinLose/32Lose", "1");
    }
    start();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("GORV × GORV → 2LINES(HARD)"));
    EXPECT_EQ(window->pos(), QPoint(100, 50));
    frmWinList* list = window->loadedWinList();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_TRUE(action("mWinLose")->isChecked());
    EXPECT_EQ(list->pos(), QPoint(0, tw(500)));
    EXPECT_EQ(list->target(), "HARD");
    EXPECT_EQ(list->findChild<QLabel*>("txt_Line_1W")->text(), "3");
    EXPECT_EQ(list->findChild<QLabel*>("txt_Line_1Rate")->text(), "0.750");

    // A place off every screen (a monitor removed since) comes back onto a screen.
    placeFrameTwips(window.get(), -60000, 90000);
    EXPECT_TRUE(
        QGuiApplication::primaryScreen()->availableGeometry().intersects(window->frameGeometry()));
}

TEST_F(MainWindow, ACloseRequestDuringTheComputersCallIsIgnored) {
    window.reset();
    store = std::make_unique<IniStore>(ini.path());
    auto o = services();
    bool closedDuringWait = true;
    ui::frmGorvGame* w = nullptr;
    o.wait = [&](float, std::function<void()> then) {
        if (w) closedDuringWait = w->close();
        then();
    };
    window = std::make_unique<ui::frmGorvGame>(*store, o);
    w = window.get();
    window->Form_Load();
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
    QTest::keyClick(window.get(), Qt::Key_F1);
    doubleClick(cell(0));
    EXPECT_FALSE(closedDuringWait);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->game().state().g_Count, 2); // the turn went on to its end
    // Between turns a close request unloads the window, saving nothing.
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ini.onDisk("WinLv", "Level"), "<absent>");
}

TEST(Help, PathRuleAndTheHelpWindow) {
    EXPECT_EQ(helpFilePath("/"), "/gorvgorv-help.html");
    EXPECT_EQ(helpFilePath("/opt/gorvgorv"), "/opt/gorvgorv/gorvgorv-help.html");
    EXPECT_EQ(helpFilePath("/opt/gorvgorv/"), "/opt/gorvgorv/gorvgorv-help.html");
    const QByteArray had = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([had] { qputenv("XDG_DATA_DIRS", had); });
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    const QStringList candidates = helpPageCandidates("/usr/games");
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates.mid(0, 2), QStringList({"/usr/games/gorvgorv-help.html",
                                                 "/usr/share/gorvgorv/gorvgorv-help.html"}));
    EXPECT_EQ(candidates.last(), "/usr/local/share/gorvgorv/gorvgorv-help.html"); // once each
    QStringList once = candidates;
    EXPECT_EQ(once.removeDuplicates(), 0);
    qputenv("XDG_DATA_DIRS", "/nonexistent/share");
    EXPECT_TRUE(findHelpPage("/nonexistent").isEmpty());
    EXPECT_FALSE(findHelpPage(QString::fromUtf8(GORV_PROGRAM_FOLDER)).isEmpty());
}

TEST_F(MainWindow, HelpOpensItsWindowAndAMissingPageIsSaid) {
    EXPECT_EQ(window->helpFile(), QString::fromUtf8(GORV_PROGRAM_FOLDER) + "/gorvgorv-help.html");
    QTest::keyClick(window.get(), Qt::Key_F8);
    ASSERT_NE(window->helpWindow(), nullptr);
    EXPECT_TRUE(window->helpWindow()->isVisible());
    EXPECT_TRUE(static_cast<QTextBrowser*>(window->helpWindow())
                    ->toPlainText()
                    .contains(QString::fromUtf8("勝敗表")));
    QPointer<QWidget> help = window->helpWindow();
    window.reset(); // unloading the main window closes help
    EXPECT_TRUE(help.isNull());

    store = std::make_unique<IniStore>(ini.path());
    auto o = services();
    o.programFolder = "/nonexistent";
    const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([home, dirs] {
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);
    });
    qputenv("XDG_DATA_HOME", "/nonexistent/home");
    qputenv("XDG_DATA_DIRS", "/nonexistent/share");
    window = std::make_unique<ui::frmGorvGame>(*store, o);
    window->Form_Load();
    window->mHelp_Click();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0], QString::fromUtf8("GorvGorv|ヘルプファイルが見つかりません。\r"
                                          "/nonexistent/gorvgorv-help.html\r"
                                          "/share/gorvgorv/gorvgorv-help.html\r"
                                          "/nonexistent/home/gorvgorv/gorvgorv-help.html\r"
                                          "/nonexistent/share/gorvgorv/gorvgorv-help.html"));
    EXPECT_EQ(window->helpWindow(), nullptr);
}

TEST(SingleInstanceLock, OnlyARunningCopyRefusesAndLeftoversDoNotBlock) {
    QTemporaryDir dir;
    const QString path = dir.filePath("GorvGorv.lock");
    {
        SingleInstance first(path); // this test program holds it: a running copy
        ASSERT_TRUE(first.acquired());
        SingleInstance second(path);
        EXPECT_FALSE(second.acquired());
    }
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray leftovers[] = {
        "", // a crash between creating and filling it
        "garbage that names nothing\n",
        QByteArray("\0\0\0\0\0\0", 6),
        "999999999\nGorvGorv\n" + host + "\n", // a process that is gone
        "1\ninit\n" + host + "\n",             // a live process that is not this program
        "4242\ngorvsim\nanother-host\n",       // another machine's, in this machine's folder
    };
    const auto writeLock = [&](const QByteArray& content, const QDateTime& when) {
        QFile::remove(path);
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.close();
        lock.open(QIODevice::ReadWrite);
        lock.setFileTime(when, QFileDevice::FileModificationTime);
        lock.close();
    };
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QByteArray& content : leftovers) {
        writeLock(content, old);
        SingleInstance next(path);
        EXPECT_TRUE(next.acquired()) << content.toStdString();
    }
    // One that cannot be read (another user's) is removed once it is old.
    writeLock("4242\nGorvGorv\n" + host + "\n", old);
    QFile::setPermissions(path, QFileDevice::Permissions());
    {
        SingleInstance next(path);
        EXPECT_TRUE(next.acquired());
    }
    // Another host's lock of this instant may be a write under way: it holds.
    writeLock("4242\ngorvsim\nanother-host\n", QDateTime::currentDateTime());
    EXPECT_FALSE(SingleInstance(path).acquired());
    // Where no lock can be made, no other copy can be seen: the game starts.
    QFile notAFolder(dir.filePath("file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    EXPECT_TRUE(SingleInstance(dir.filePath("file/GorvGorv.lock")).acquired());
}

// One copy per user's data: two starts with other runtime folders but the same
// data folder take the same lock.
TEST(SingleInstanceLock, StandsBesideThePlayersDataWhateverTheRuntimeFolder) {
    QTemporaryDir dir;
    const auto restore = qScopeGuard(
        [data = qgetenv("XDG_DATA_HOME"), had = qEnvironmentVariableIsSet("XDG_DATA_HOME"),
         run = qgetenv("XDG_RUNTIME_DIR"), hadRun = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")] {
            had ? qputenv("XDG_DATA_HOME", data) : qunsetenv("XDG_DATA_HOME");
            hadRun ? qputenv("XDG_RUNTIME_DIR", run) : qunsetenv("XDG_RUNTIME_DIR");
        });
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    QStringList paths;
    for (const char* runtime : {"run1", "run2"}) {
        QDir().mkpath(dir.filePath(runtime));
        QFile::setPermissions(dir.filePath(runtime), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(runtime)));
        paths << SingleInstance::defaultPath();
    }
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_TRUE(paths[0].startsWith(dir.filePath("data") + '/')) << paths[0].toStdString();
}

TEST(MessageBoxes, StandardButtonsInJapaneseWithYesTheDefault) {
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = box->windowTitle() + "|" + box->text() + "|" +
               box->button(QMessageBox::Yes)->text() + "|" + box->button(QMessageBox::No)->text() +
               "|" + (box->defaultButton() == box->button(QMessageBox::Yes) ? "yes-default" : "") +
               "|" + (box->icon() == QMessageBox::Question ? "question" : "");
        box->button(QMessageBox::No)->click();
    });
    const bool yes = Dialogs::standard().askYesNo(nullptr, "設定初期化", "一行目\r二行目");
    EXPECT_FALSE(yes);
    EXPECT_TRUE(seen.startsWith(QString::fromUtf8("設定初期化|一行目\n二行目|はい")))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("いいえ")));
    EXPECT_TRUE(seen.endsWith("yes-default|question"));
}

// What cannot be undone is asked with No the default: Enter and Escape keep it all.
TEST(MessageBoxes, NoByDefaultForWhatCannotBeUndone) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTimer::singleShot(0, [key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, key);
        });
        EXPECT_FALSE(Dialogs::standard().askNoByDefault(nullptr, "履歴のクリア", "消去します"))
            << "key " << key;
    }
}

namespace {

// Why the text of `label` does not fit inside it as drawn, or empty when it does.
std::string overflow(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) return {};
    const QRect room = label->contentsRect();
    const QFontMetrics fm(label->font());
    const QStringList lines = text.split(u'\n');
    std::string why;
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            why += " '" + line.toStdString() + "' is " +
                   std::to_string(fm.horizontalAdvance(line)) + " px wide in " +
                   std::to_string(room.width());
    // The ink of the lines, laid out as QLabel lays them out (centred vertically).
    const int block = fm.lineSpacing() * (static_cast<int>(lines.size()) - 1) + fm.height();
    const int top = label->alignment() & Qt::AlignTop ? room.top()
                    : label->alignment() & Qt::AlignBottom
                        ? room.bottom() + 1 - block
                        : room.top() + (room.height() - block) / 2;
    const QRect firstInk = fm.tightBoundingRect(lines.first());
    const QRect lastInk = fm.tightBoundingRect(lines.last());
    const int inkTop = top + fm.ascent() + firstInk.top();
    const int inkBottom = top + fm.lineSpacing() * (static_cast<int>(lines.size()) - 1) +
                          fm.ascent() + lastInk.bottom();
    // What is drawn is clipped to the label itself.
    if (inkTop < 0 || inkBottom >= label->height())
        why += " ink rows " + std::to_string(inkTop) + ".." + std::to_string(inkBottom) +
               " outside 0.." + std::to_string(label->height() - 1);
    return why;
}

void expectAllFit(const QWidget* window) {
    gorv::testing::expectButtonsFit(window);
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // The star, its point size and its 9-px label are the layout's; in the IPA
        // fonts its tips reach one row beyond the label (left as it is).
        if (label->objectName().startsWith("lblGetLine_")) continue;
        const std::string why = overflow(label);
        EXPECT_TRUE(why.empty()) << window->objectName().toStdString() << " "
                                 << label->objectName().toStdString() << ":" << why;
    }
}

} // namespace

TEST_F(MainWindow, EveryTextFitsItsLabel) {
    expectAllFit(window.get()); // the start-up texts
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    expectAllFit(window.get());
    expectAllFit(&window->winList());
    frmVersion dialog(window.get());
    dialog.findChild<QLabel*>("lblThanks")->show();
    expectAllFit(&dialog);
    // Every caption the information label takes while a game goes on, at its
    // widest numbers, and the streak at its longest.
    using Kind = Information::Kind;
    auto* information = find<QLabel>("lblInformation");
    for (const Kind kind :
         {Kind::StartHint, Kind::AfterStart, Kind::Thinking, Kind::Announcement, Kind::YourTurn}) {
        information->setText(ui::shown(ui::informationText({kind, 25})));
        EXPECT_EQ(overflow(information), "") << information->text().toStdString();
    }
    auto* streak = window->winList().findChild<QLabel*>("txt_ConNow");
    for (const char* stored : {"999連勝", "999連敗"}) {
        streak->setText(ui::streakText(QString::fromUtf8(stored)));
        EXPECT_EQ(overflow(streak), "") << streak->text().toStdString();
    }
}

namespace {

// The widths in device pixels of the dark lines met along a row (across) or a
// column of `part`, `at` logical pixels into it, as its whole window draws it:
// where a widget stands in its window decides whether its lines fall on half
// pixels at 1.5x.
std::vector<int> linesThrough(QWidget* part, bool across, int at) {
    QWidget* top = part->window();
    const double scale = top->devicePixelRatio();
    const QImage shot = top->grab().toImage();
    const QRectF logical(part->mapTo(top, QPoint()) - QPoint(2, 2), part->size() + QSize(4, 4));
    const QImage image =
        shot.copy(QRectF(logical.topLeft() * scale, logical.size() * scale).toRect());
    const int line = qRound((at + 2) * scale);
    std::vector<int> widths;
    const int length = across ? image.width() : image.height();
    int run = 0;
    for (int t = 0; t <= length; ++t) {
        const bool dark =
            t < length && qGray(across ? image.pixel(t, line) : image.pixel(line, t)) < 100;
        if (dark)
            ++run;
        else if (run > 0)
            widths.push_back(std::exchange(run, 0));
    }
    return widths;
}

} // namespace

TEST_F(MainWindow, EveryCellBorderIsOneWidthAtEveryScale) {
    // At the scale this run has (ctest runs it at several). Scanned 2 logical
    // pixels inside each row and column of cells, clear of the numbers and the
    // focus mark: six lines across each card, all one width.
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton); // numbers and focus
    find<QWidget>("fra_Aite")->show();
    const double scale = window->devicePixelRatio();
    const int width = std::max(1, qRound(scale));
    for (const char* card : {"fra_Select_0", "fra_Select_1"}) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(linesThrough(find<QWidget>(card), true, tw(60 + 420 * i) + 2),
                      std::vector<int>(6, width))
                << card << " row " << i << " at " << scale << "x";
            EXPECT_EQ(linesThrough(find<QWidget>(card), false, tw(480 * i) + 2),
                      std::vector<int>(6, width))
                << card << " column " << i << " at " << scale << "x";
        }
    }
    // The boxed labels: the information and the records window's view.
    for (QWidget* box :
         {find<QWidget>("lblInformation"), window->winList().findChild<QWidget*>("lbl_Target")}) {
        EXPECT_EQ(linesThrough(box, true, 2), std::vector<int>(2, width))
            << box->objectName().toStdString() << " at " << scale << "x";
        EXPECT_EQ(linesThrough(box, false, 2), std::vector<int>(2, width))
            << box->objectName().toStdString() << " at " << scale << "x";
    }
}

TEST(WindowPlaces, TheWholeFrameStandsOnTheScreenThatHoldsMostOfIt) {
    const QList<QRect> screens = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    const QSize frame(444, 290);
    struct Case {
        QPoint asked, kept;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{580, 478}, {580, 478}},    // at the first screen's far corner, whole
        {{-100, -20}, {0, 0}},       // partly off: title bar and all back on
        {{0, -300}, {0, 0}},         // only the button row on the screen
        {{-400, 100}, {0, 100}},     // 44 of 444 px left on the screen
        {{1500, 900}, {1500, 734}},  // on the second screen, its bottom past it
        {{900, 100}, {1024, 100}},   // most of it on the second screen
        {{700, 100}, {580, 100}},    // most of it on the first
        {{-5000, 100}, {0, 100}},    // far left: onto the nearest screen's edge
        {{3000, 5000}, {1860, 734}}, // far below the second screen
        {{1000, -2000}, {580, 0}},   // nearest by centre: the first screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptOnScreen(c.asked, frame, screens), c.kept)
            << c.asked.x() << "," << c.asked.y();
}

TEST(WindowPlaces, AWindowBesideItsOwnerCoversNoneOfItWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize review(780, 560);
    struct Case {
        QRect owner;
        QPoint beside;
    };
    const Case cases[] = {
        {{0, 0, 450, 300}, {458, 0}},       // room to the right
        {{900, 300, 370, 300}, {112, 300}}, // no room to the right: to the left
        {{300, 0, 700, 300}, {300, 308}},   // no side: below, along its left edge
        {{300, 700, 700, 300}, {300, 132}}, // above
        {{200, 300, 900, 400}, {259, 219}}, // nowhere: centred on it
        {{10, 900, 450, 100}, {468, 464}},  // beside it, kept on the screen
    };
    for (const Case& c : cases) {
        const QPoint at = besideOwner(c.owner, review, screen);
        EXPECT_EQ(at, c.beside) << c.owner.x() << "," << c.owner.y();
        if (at != c.owner.center() - QPoint(review.width() / 2, review.height() / 2)) {
            EXPECT_FALSE(QRect(at, review).intersects(c.owner)) << c.owner.x();
            EXPECT_TRUE(screen.contains(QRect(at, review))) << c.owner.x();
        }
    }
}

// The menu bar from the keyboard: F10 opens the first menu, and the arrows
// go on to the next (level, lines and the records window are in them).
TEST_F(MainWindow, F10OpensTheMenuBar) {
    QTest::keyClick(window.get(), Qt::Key_F10);
    QWidget* open = QApplication::activePopupWidget();
    ASSERT_NE(open, nullptr) << "F10 opened no menu";
    EXPECT_EQ(open->objectName(), "mMenu_0");
    QTest::keyClick(open, Qt::Key_Right);
    open = QApplication::activePopupWidget();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), "mMode");
    QTest::keyClick(open, Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                      : static_cast<QWidget*>(window.get()),
                    Qt::Key_Escape);
}

TEST_F(MainWindow, AGameFromTheKeyboard) {
    auto focused = [] { return QApplication::focusWidget(); };
    // Ready: the card takes neither focus nor keys.
    QTest::keyClick(cell(12), Qt::Key_Space);
    EXPECT_EQ(background(cell(12)), QColor(255, 255, 255));
    EXPECT_NE(focused(), cell(12));

    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(focused(), cell(12)) << "after Start the centre cell has the focus";
    struct Step {
        Qt::Key key;
        int focus;       // the focused cell after the key
        int highlighted; // the highlighted cell after it, -1 none
    };
    const Step steps[] = {
        {Qt::Key_Right, 13, -1}, {Qt::Key_Right, 14, -1}, {Qt::Key_Right, 14, -1}, // the edge holds
        {Qt::Key_Down, 19, -1},  {Qt::Key_Space, 19, 19}, {Qt::Key_Up, 14, 19},
        {Qt::Key_Left, 13, 19},  {Qt::Key_Space, 13, 13},
    };
    for (const Step& s : steps) {
        QTest::keyClick(focused(), s.key);
        EXPECT_EQ(focused(), cell(s.focus)) << QTest::toString(s.key);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(background(cell(i)) == QColor(0, 255, 0), i == s.highlighted) << i;
    }
    // Enter is a click and a double click: on a cell other than the one
    // selected, it selects and calls the focused one.
    QTest::keyClick(focused(), Qt::Key_Left);
    QTest::keyClick(focused(), Qt::Key_Right);
    ASSERT_EQ(focused(), cell(13));
    QTest::keyClick(focused(), Qt::Key_Space);
    QTest::keyClick(focused(), Qt::Key_Right);
    ASSERT_EQ(focused(), cell(14));
    const QString called = cell(14)->text();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(window->game().state().g_Count, 2);
    EXPECT_EQ(background(cell(14)), QColor(0, 255, 255));
    // (the computer's reply may have called 13's number since: not green is all)
    EXPECT_NE(background(cell(13)), QColor(0, 255, 0)) << "the selection moved to the call";
    EXPECT_EQ(focused(), cell(14));

    // Typing a number finds its cell; Enter calls it.
    int target = -1;
    for (int i = 0; i < 25 && target < 0; ++i)
        if (cell(i)->text().toInt() >= 10 && !window->game().board().isMarked(i)) target = i;
    ASSERT_GE(target, 0);
    for (const QChar digit : cell(target)->text())
        QTest::keyClick(focused(), digit.toLatin1());
    EXPECT_EQ(focused(), cell(target));
    EXPECT_EQ(background(cell(target)), QColor(0, 255, 0));
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->game().state().g_Count, 4);
    // A number that is called already, or none on the card, does nothing.
    QTest::keyClick(focused(), called.toLatin1()[0]);
    QTest::keyClick(focused(), '9');
    QTest::keyClick(focused(), '9');
    EXPECT_EQ(window->game().state().g_Count, 4);
    // The function keys keep their meanings on a focused cell: F4 resets.
    QTest::keyClick(focused(), Qt::Key_F4);
    EXPECT_TRUE(window->game().screen().ready());
    // The focus stays in the window, on Start, and the next game begins on the centre cell.
    EXPECT_EQ(focused(), find<QPushButton>("cmdStart"));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(focused(), cell(12));
}

TEST_F(MainWindow, AScreenReaderReadsEveryCellAndStarButNotTheCoveredCard) {
    auto said = [](QWidget* w, QAccessible::Text t = QAccessible::Name) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(t) : QString("<no interface>");
    };
    auto coveredCardSilent = [&] {
        static const QRegularExpression digit("[0-9]");
        for (int i = 25; i < 50; ++i)
            for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                if (said(cell(i), t).contains(digit)) return false;
        return true;
    };
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    const QString n = cell(7)->text();
    EXPECT_EQ(said(cell(7)), QString::fromUtf8("あなたのカード　２行目３列目　") + n +
                                 QString::fromUtf8("番　空き"));
    click(cell(7));
    EXPECT_TRUE(said(cell(7)).endsWith(QString::fromUtf8("番　選択中")));
    EXPECT_EQ(said(cell(30)), QString::fromUtf8("相手のカード　２行目１列目"));
    EXPECT_TRUE(coveredCardSilent());
    doubleClick(cell(7));
    EXPECT_TRUE(said(cell(7)).endsWith(QString::fromUtf8("番　呼ばれた番号")));
    EXPECT_TRUE(coveredCardSilent()) << "the computer's call tells nothing of its card";

    // Every star by its card and line: rows, the rising diagonal, columns, the falling one.
    const char* lines[12] = {
        "１行目", "２行目", "３行目", "４行目", "５行目", "右上から左下の斜め",
        "１列目", "２列目", "３列目", "４列目", "５列目", "左上から右下の斜め"};
    for (int i = 0; i < 24; ++i) {
        QWidget* star = find<QWidget>(QStringLiteral("lblGetLine_%1").arg(i));
        EXPECT_EQ(said(star), QString::fromUtf8(i < 12 ? "あなたのカード　" : "相手のカード　") +
                                  QString::fromUtf8(lines[i % 12]) +
                                  QString::fromUtf8("のライン完成"))
            << "star " << i;
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(star)->state().invisible);
    }

    // Played to the verdict, the uncovered card reads like the player's.
    for (int i = 0; i < 25 && !window->game().screen().computerCardShown; ++i)
        if (!window->game().board().isMarked(i)) doubleClick(cell(i));
    ASSERT_TRUE(window->game().screen().computerCardShown);
    EXPECT_TRUE(said(cell(30)).contains(QString::fromUtf8("番　")));
    EXPECT_FALSE(coveredCardSilent());
}

namespace {

double luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// The colour behind a widget: its own fill, else the nearest filled ancestor's.
QColor backgroundOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    return Qt::white;
}

void expectContrast(const QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QColor ink = label->palette().color(label->foregroundRole());
        const QColor behind = backgroundOf(label);
        // The stars' pure red and magenta reach 4.0:1 and 3.1:1 at best, on white:
        // they must stand on the light face they are made for.
        if (ink == QColor(255, 0, 0) || ink == QColor(255, 0, 255)) {
            EXPECT_TRUE(behind == QColor(Qt::white) || behind == QColor(239, 239, 239))
                << label->objectName().toStdString() << " on " << behind.name().toStdString();
            continue;
        }
        EXPECT_GE(contrast(ink, behind), 4.5)
            << window->objectName().toStdString() << " " << label->objectName().toStdString() << " "
            << ink.name().toStdString() << " on " << backgroundOf(label).name().toStdString();
    }
}

} // namespace

TEST_F(MainWindow, EveryTextKeepsItsContrastUnderADarkTheme) {
    const QPalette desktop = QApplication::palette();
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    {
        window.reset();
        start(); // built under the dark theme
        QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
        for (int i = 0; i < 25 && !window->game().screen().computerCardShown; ++i)
            if (!window->game().board().isMarked(i))
                doubleClick(cell(i)); // every star colour shows
        expectContrast(window.get());
        expectContrast(&window->winList());
        frmVersion dialog(window.get());
        dialog.findChild<QLabel*>("lblThanks")->show();
        expectContrast(&dialog);
    }
    QApplication::setPalette(desktop);
}

namespace {

// The darkest ink in a widget as its window draws it: black text reads below
// 60, the grey of a disabled control about 120.
int darkestInk(QWidget* w) {
    const QImage shot = w->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 2; x < shot.width() - 2; ++x) // clear of the cell's border
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    return darkest;
}

} // namespace

TEST_F(MainWindow, TheNumbersAndMenusKeepTheirInkWhileInputIsBlocked) {
    // Ready: the card takes no clicks yet, and its numbers read as numbers.
    EXPECT_FALSE(find<QWidget>("fra_Select_0")->isEnabled());
    EXPECT_LT(darkestInk(cell(12)), 60);
    QTest::mouseClick(find<QPushButton>("cmdStart"), Qt::LeftButton);
    // What is disabled on its own still greys: OK before a cell is chosen.
    auto* ok = find<QPushButton>("cmdOK");
    ASSERT_FALSE(ok->isEnabled());
    EXPECT_GT(darkestInk(ok), 90);
    // During the computer's call the whole window is disabled; cells and menus keep their ink.
    int cellInk = 255, menuInk = 255;
    bool blocked = false;
    QTest::mousePress(cell(0), Qt::LeftButton);
    QTest::mouseRelease(cell(0), Qt::LeftButton);
    duringWait = [&] {
        blocked = !window->isEnabled();
        cellInk = darkestInk(cell(1));
        menuInk = darkestInk(window->menuBar());
    };
    QTest::mouseDClick(cell(0), Qt::LeftButton);
    EXPECT_TRUE(blocked);
    EXPECT_LT(cellInk, 60);
    EXPECT_LT(menuInk, 60);
    // After the verdict both cards are disabled and both keep their ink.
    action("mWinLine_1")->setEnabled(true);
    for (int i = 0; i < 25 && !window->game().screen().computerCardShown; ++i)
        if (!window->game().board().isMarked(i)) doubleClick(cell(i));
    ASSERT_TRUE(window->game().screen().computerCardShown);
    for (int i = 0; i < 50; ++i)
        if (!window->game().board().isMarked(i)) {
            EXPECT_LT(darkestInk(cell(i)), 60) << "cell " << i;
        }
}

TEST(GameLook, PopupMenusAndTooltipsStayLightUnderADarkDesktopTheme) {
    // What a dark platform theme sets at start: palettes per widget class.
    const QPalette before = QApplication::palette();
    const QPalette tipBefore = QToolTip::palette();
    const QPalette dark(QColor(40, 40, 40), QColor(45, 45, 45));
    QApplication::setPalette(dark);
    QApplication::setPalette(dark, "QMenu");
    QApplication::setPalette(dark, "QMenuBar");
    QToolTip::setPalette(dark);
    applyGameLook();
    QMenu menu;
    QMenuBar bar;
    for (const QPalette& p : {menu.palette(), bar.palette(), QToolTip::palette()})
        EXPECT_GT(qGray(p.color(QPalette::Window).rgb()), 200);
    EXPECT_GT(qGray(QToolTip::palette().color(QPalette::ToolTipBase).rgb()), 200);
    QApplication::setPalette(before);
    QToolTip::setPalette(tipBefore);
    applyGameLook();
}

TEST_F(MainWindow, DigitsTypedMoreThanASecondApartAreNumbersOfTheirOwn) {
    QTest::keyClick(window.get(), Qt::Key_F1);
    auto cellOf = [&](int number) {
        for (int i = 0; i < 25; ++i)
            if (cell(i)->text().toInt() == number) return i;
        return -1;
    };
    QTest::keyClick(QApplication::focusWidget(), '1');
    QTest::keyClick(QApplication::focusWidget(), '7');
    EXPECT_EQ(QApplication::focusWidget(), cell(cellOf(17))) << "1, 7 at once: 17";
    QTest::keyClick(QApplication::focusWidget(), '2');
    QTest::qWait(1200); // past the second in which digits join
    QTest::keyClick(QApplication::focusWidget(), '5');
    EXPECT_EQ(QApplication::focusWidget(), cell(cellOf(5))) << "2, a pause, 5: 5 alone";
}

TEST(Waits, TheRealWaitLastsAtLeastWhatIsAsked) {
    // Only a lower bound, which no load can break: a wait cut to a tenth of
    // its length (the window tests wait instantly) shows here.
    for (const float seconds : {0.5f, 1.5f}) {
        QElapsedTimer clock;
        clock.start();
        qint64 ranAfter = -1;
        afterSeconds(seconds, [&] { ranAfter = clock.elapsed(); });
        for (int i = 0; ranAfter < 0 && i < 1000; ++i)
            QTest::qWait(10);
        ASSERT_GE(ranAfter, 0) << "never ran";
        EXPECT_GE(ranAfter, static_cast<qint64>(seconds * 1000) - 1) << seconds << " s";
    }
}

// The language is the player's choice alone: what is stored, never the
// locale. Written the moment it is chosen; the windows change at the next start.
TEST(Language, OnlyTheCodeOfALanguageWithItsFileChoosesIt) {
    const struct {
        const char* stored; // nullptr: no key
        const char* language;
    } rows[] = {{nullptr, "ja"},   {"ja", "ja"}, {"en", "en"},          {"EN", "ja"},
                {"english", "ja"}, {"", "ja"},   {"en_US.UTF-8", "ja"}, {"fr", "ja"} /* no file */,
                {"../en", "ja"}};
    for (const auto& row : rows) {
        gorv::testing::LogStore store;
        if (row.stored) store.values["WinOpt/Language"] = QString::fromUtf8(row.stored);
        EXPECT_EQ(ui::storedLanguage(store), row.language) << (row.stored ? row.stored : "(none)");
    }
}

// A language is one file: one the program was never built with, dropped into
// the player's data folder, is listed in its own name, stored by its code,
// spoken from the next start, and shown the Japanese help until it has its own.
TEST_F(MainWindow, ALanguageDroppedInAsOneFileIsListedStoredAndSpoken) {
    QTemporaryDir dir;
    const QByteArray had = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([had] { qputenv("XDG_DATA_HOME", had); });
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const QString translations = dir.filePath("data/gorvgorv/translations");
    ASSERT_TRUE(QDir().mkpath(translations));
    EXPECT_EQ(ui::languageCodes(), QStringList({"ja", "en"}));
    store->write("WinOpt", "Language", "xx");
    EXPECT_EQ(ui::storedLanguage(*store), "ja"); // not without its file

    ASSERT_TRUE(QFile::copy(GORV_MADE_UP_LANGUAGE, translations + "/gorvgorv_xx.qm"));
    EXPECT_EQ(ui::languageCodes(), QStringList({"ja", "en", "xx"}));
    EXPECT_EQ(ui::storedLanguage(*store), "xx");
    store->write("WinOpt", "Language", "ja");
    store->sync();
    window.reset();
    start();
    EXPECT_EQ(action("mLanguageJa")->text(), "日本語");
    EXPECT_EQ(action("mLanguageEn")->text(), "English");
    QAction* madeUp = action("mLanguageXx");
    ASSERT_NE(madeUp, nullptr);
    EXPECT_EQ(madeUp->text(), "Xxlang");
    EXPECT_FALSE(madeUp->isChecked());
    madeUp->trigger();
    EXPECT_EQ(ini.onDisk("WinOpt", "Language"), "xx");

    // The next start speaks it; what it leaves untranslated stays Japanese.
    ui::installLanguage(ui::storedLanguage(*store));
    EXPECT_EQ(ui::runningLanguage(), "xx");
    window.reset();
    start();
    EXPECT_TRUE(action("mLanguageXx")->isChecked());
    EXPECT_EQ(find<QMenu>("mOption")->title(), "Xptions");
    EXPECT_EQ(window->menuBar()->actions().first()->text(), "ﾒﾆｭｰ");
    EXPECT_EQ(ui::digits(12), "12");
    EXPECT_EQ(ui::commandLineText("xx", "gorvgorv: 書き込みエラーです（標準出力）\n"),
              "gorvgorv: xx write error (stdout)\n");

    // Its help page is one file too; without it, the Japanese page.
    const QString program = QString::fromUtf8(GORV_PROGRAM_FOLDER);
    EXPECT_EQ(QFileInfo(ui::findHelpPage(program)).fileName(), "gorvgorv-help.html");
    QFile page(dir.filePath("data/gorvgorv/gorvgorv-help-xx.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>xx</p>");
    page.close();
    EXPECT_EQ(ui::findHelpPage(program), QFileInfo(page).canonicalFilePath());
}

TEST_F(MainWindow, EnglishIsStoredAtOnceAndShownFromTheNextStart) {
    QAction* japanese = action("mLanguageJa");
    QAction* english = action("mLanguageEn");
    EXPECT_TRUE(japanese->isChecked());
    EXPECT_FALSE(english->isChecked());
    EXPECT_EQ(ini.onDisk("WinOpt", "Language"), "<absent>"); // nothing written unasked
    english->trigger();
    EXPECT_EQ(ini.onDisk("WinOpt", "Language"), "en");
    EXPECT_TRUE(english->isChecked());
    // As the menu says, this run stays in Japanese.
    EXPECT_EQ(window->menuBar()->actions().first()->text(), "ﾒﾆｭｰ");
    const QMenu* menu = find<QMenu>("mLanguage");
    EXPECT_EQ(menu->title(), "言語");
    EXPECT_EQ(menu->actions().last()->text(), "（次回の起動から）");
    EXPECT_FALSE(menu->actions().last()->isEnabled());
    // The next start reads it back.
    window.reset();
    start();
    EXPECT_TRUE(action("mLanguageEn")->isChecked());
    action("mLanguageJa")->trigger();
    EXPECT_EQ(ini.onDisk("WinOpt", "Language"), "ja");
}
