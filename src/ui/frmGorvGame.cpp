#include "frmGorvGame.h"

#include "Language.h"
#include "settings/SettingsIO.h"
#include "ui/CardFace.h"
#include "ui/ReviewWindow.h"
#include "ui/Texts.h"
#include "ui/frmVersion.h"
#include "ui/frmWinList.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace gorv::ui {
namespace {

Random randomFor(std::uint64_t seed) {
    return seed == 0 ? Random::fromClock() : Random::withClock(seed, steadyNanos);
}

} // namespace

frmGorvGame::frmGorvGame(Store& store, Services services)
    : QMainWindow(nullptr, Qt::Window | kNoControlBox), store_(store),
      services_(std::move(services)), random_(randomFor(services_.seed)), game_(*this, random_) {
    initResources();
    setObjectName(QStringLiteral("frmGorvGame"));
    setPalette(lightPalette()); // before the children take theirs
    programFolder_ = services_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                       : services_.programFolder;
    setWindowTitle(titleFor(kDefaultWinLine, kDefaultLevel));
    // The program's icon is the application's (set once at start), which every window shows.
    buildWindow();
    buildMenus();
    // Fixed size, menu bar included: the window manager offers no resize or maximise.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    watchForDestruction();
    // Each decided game is kept at its verdict, then counted: a game the
    // records count is one the history holds (or holds waiting).
    game_.addObserver(&keeper_);
    game_.addObserver(&records_);
    reviewable_ = services_.history && QFileInfo::exists(services_.history->path());
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { quitting_ = true; });
}

frmGorvGame::~frmGorvGame() {
    // The help window and the records window close with their owners.
    if (destroyWatch_) qApp->removeNativeEventFilter(destroyWatch_.get());
}

namespace {

// Sees the main window's native window destroyed from outside (a forced close,
// xdotool windowclose), which Qt reports to nobody: the program must not run on
// without a window, holding the single-instance lock.
class DestroyWatch final : public QAbstractNativeEventFilter {
  public:
    DestroyWatch(QWidget* window, std::function<void()> gone)
        : window_(window), gone_(std::move(gone)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !window_->testAttribute(Qt::WA_WState_Created))
            return false;
        // xcb_destroy_notify_event_t, laid out as the X protocol sends it.
        struct DestroyNotify {
            std::uint8_t responseType, pad;
            std::uint16_t sequence;
            std::uint32_t event, window;
        };
        const auto* e = static_cast<const DestroyNotify*>(message);
        constexpr std::uint8_t kDestroyNotify = 17;
        if ((e->responseType & 0x7F) == kDestroyNotify && e->window == window_->winId())
            QMetaObject::invokeMethod(qApp, gone_, Qt::QueuedConnection);
        return false;
    }

  private:
    QWidget* window_;
    std::function<void()> gone_;
};

} // namespace

void frmGorvGame::watchForDestruction() {
    destroyWatch_ = std::make_unique<DestroyWatch>(this, [this] {
        // Gone like an unload by the window manager: nothing saved (results are saved already).
        quitting_ = true;
        services_.exit();
    });
    qApp->installNativeEventFilter(destroyWatch_.get());
}

void frmGorvGame::buildWindow() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(tw(6630), tw(3690));
    setCentralWidget(client);

    const BoardFace board = buildBoard(client, MainText::tr("インフォメーション情報表示"));
    lblInformation_ = board.information;
    lblInformation_->setToolTip(MainText::tr("各種情報が表示されます。"));
    fraAite_ = board.fraAite;
    fraSelect0_ = board.player.frame;
    board.computer.frame->setEnabled(false); // the computer's card never takes clicks
    fraAite_->hide();
    for (int i = 0; i < 50; ++i) {
        ClickLabel* cell = board.cell(i);
        lblPanel_[i] = cell;
        const auto index = static_cast<std::int16_t>(i);
        connect(cell, &ClickLabel::clicked, this, [this, index] { game_.lblPanel_Click(index); });
        connect(cell, &ClickLabel::doubleClicked, this,
                [this, index] { game_.lblPanel_DblClick(index); });
        if (i < 25) {
            // One tab stop for the card, on the cell with the focus; a click focuses too.
            cell->setFocusPolicy(i == focusCell_ ? Qt::StrongFocus : Qt::ClickFocus);
            cell->installEventFilter(this);
        }
    }
    for (int i = 0; i < 24; ++i)
        lblGetLine_[i] = board.star(i);

    cmdRandom_ = button("cmdRandom", QStringLiteral("Random"),
                        MainText::tr("1～25の数字をランダムに配置します。"), 120);
    cmdOK_ = button("cmdOK", QStringLiteral("OK"), MainText::tr("選択した数値を確定します。"), 120);
    cmdStart_ =
        button("cmdStart", QStringLiteral("Start"), MainText::tr("ゲームを開始します。"), 1200);
    cmdReset_ =
        button("cmdReset", QStringLiteral("Reset"), MainText::tr("パネルをリセットします。"), 1200);
    cmdEnd_ = button("cmdEnd", QStringLiteral("End"), MainText::tr("ゲームを終了します。"), 2280);
    connect(cmdRandom_, &QPushButton::clicked, this, [this] { game_.cmdRandom_Click(); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { game_.cmdOK_Click(); });
    connect(cmdStart_, &QPushButton::clicked, this, [this] { game_.cmdStart_Click(); });
    connect(cmdReset_, &QPushButton::clicked, this, [this] { reset(); });
    connect(cmdEnd_, &QPushButton::clicked, this, &frmGorvGame::cmdEnd_Click);
}

QPushButton* frmGorvGame::button(const char* name, const QString& caption, const QString& tip,
                                 int left) {
    auto* b = new QPushButton(caption, centralWidget());
    b->setObjectName(name);
    b->setGeometry(tw(left), tw(3180), tw(855), tw(375));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

void frmGorvGame::buildMenus() {
    auto action = [](QMenu* menu, const char* name, const QString& caption, QKeySequence key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    // Each command runs once per key press or click, and only while the window takes input.
    auto run = [this](QAction* a, auto command) {
        connect(a, &QAction::triggered, this, [this, command] {
            if (acting()) command();
        });
    };
    auto divider = [](QMenu* menu, const char* name) {
        QAction* a = menu->addAction(QStringLiteral("――――"));
        a->setObjectName(name);
        a->setEnabled(false);
    };
    QMenu* mMenu = menuBar()->addMenu(MainText::tr("ﾒﾆｭｰ"));
    mMenu->setObjectName("mMenu_0");
    mStart_ = action(mMenu, "mStart", MainText::tr("ｽﾀｰﾄ"), Qt::Key_F1);
    mRandom_ = action(mMenu, "mRandom", MainText::tr("ﾗﾝﾀﾞﾑ"), Qt::Key_F5);
    mPause_ = action(mMenu, "mPause", MainText::tr("中断"), Qt::Key_F3);
    mPause_->setEnabled(false);
    mReset_ = action(mMenu, "mReset", MainText::tr("ﾘｾｯﾄ"), Qt::Key_F4);
    divider(mMenu, "mLine_0");
    mEnd_ = action(mMenu, "mEnd", MainText::tr("終了"), Qt::Key_F12);

    mMode_ = menuBar()->addMenu(MainText::tr("ﾓｰﾄﾞ"));
    mMode_->setObjectName("mMode");
    QMenu* mVsCom = mMode_->addMenu(QStringLiteral("VS COM"));
    mVsCom->setObjectName("mVsCom");
    for (const LevelInfo& level : kLevels) {
        const std::int16_t i = level.number();
        mCompLevel_[i] = action(mVsCom, "", levelCaption(level.level));
        mCompLevel_[i]->setObjectName(QStringLiteral("mCompLevel_%1").arg(i));
        mCompLevel_[i]->setCheckable(true);
        run(mCompLevel_[i], [this, l = level.level] { game_.mCompLevel_Click(l); });
    }
    mVsMan_ = action(mMode_, "mVsMan", QStringLiteral("VS MAN"));
    mVsMan_->setCheckable(true);
    mVsMan_->setEnabled(false);
    divider(mMode_, "mMLine");
    QMenu* mWin = mMode_->addMenu(MainText::tr("勝利条件"));
    mWin->setObjectName("mWin");
    for (int i = 1; i <= 5; ++i) {
        mWinLine_[i] = action(mWin, "", MainText::tr("%nﾗｲﾝ", nullptr, i));
        mWinLine_[i]->setObjectName(QStringLiteral("mWinLine_%1").arg(i));
        mWinLine_[i]->setCheckable(true);
        const auto index = static_cast<std::int16_t>(i);
        run(mWinLine_[i], [this, index] { game_.mWinLine_Click(index); });
    }

    QMenu* mOption = menuBar()->addMenu(MainText::tr("ｵﾌﾟｼｮﾝ"));
    mOption->setObjectName("mOption");
    mWinLose_ = action(mOption, "mWinLose", MainText::tr("勝敗表表示"));
    mWinLose_->setCheckable(true);
    divider(mOption, "mOLine2");
    mSReset_ = action(mOption, "mSReset", MainText::tr("設定ﾘｾｯﾄ"));
    mReview_ = action(mOption, "mReview", MainText::tr("振り返り"), Qt::Key_F6);
    // The language is written at once and shown from the next start, as the
    // menu says: every window would otherwise need building anew.
    QMenu* mLanguage = mOption->addMenu(MainText::tr("言語"));
    mLanguage->setObjectName("mLanguage");
    auto* languages = new QActionGroup(mLanguage);
    const QString chosen = storedLanguage(store_);
    for (const QString& code : languageCodes()) {
        // Each named in its own script, so that a player who cannot read the
        // running one still finds their own.
        const QString name = QStringLiteral("mLanguage") + code.left(1).toUpper() + code.mid(1);
        QAction* a = action(mLanguage, qPrintable(name), languageName(code));
        a->setCheckable(true);
        a->setChecked(code == chosen);
        languages->addAction(a);
        // Stored whenever it is triggered, not only while the window takes
        // input: the check mark must never show a choice that was not kept.
        connect(a, &QAction::triggered, this, [this, code] { storeLanguage(store_, code); });
    }
    mLanguage->addAction(MainText::tr("（次回の起動から）"))->setEnabled(false);

    QMenu* mOther = menuBar()->addMenu(MainText::tr("その他"));
    mOther->setObjectName("mOther");
    mHelp_ = action(mOther, "mHelp", MainText::tr("ﾍﾙﾌﾟ"), Qt::Key_F8);
    mVersion_ = action(mOther, "mVersion", MainText::tr("ﾊﾞｰｼﾞｮﾝ"), Qt::Key_F9);

    run(mStart_, [this] { game_.cmdStart_Click(); });
    run(mRandom_, [this] { game_.cmdRandom_Click(); });
    run(mReset_, [this] { reset(); });
    run(mEnd_, [this] { cmdEnd_Click(); });
    run(mWinLose_, [this] { mWinLose_Click(); });
    run(mSReset_, [this] { game_.mSReset_Click(); });
    run(mHelp_, [this] { mHelp_Click(); });
    run(mVersion_, [this] { mVersion_Click(); });
    run(mReview_, [this] { mReview_Click(); });
    // F10 opens the menu bar, as the desktop's own programs do: the menus
    // reached without a mouse (their captions hold no mnemonic letters).
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName("menuBarKey");
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (acting() && !menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

void frmGorvGame::Form_Load() {
    helpFile_ = helpFilePath(programFolder_);
    game_.setUp();
    // The records window is made at its first use (most sessions never show
    // it): until then its load step's place and view wait here.
    pendingList_ = PendingList{listDefaultPlace(), {}};
    listAtDefault_ = true;
    Load_Setting();
    refresh();
    // A player who has the past games weighed always: the review is made
    // (closed) once the window has been idle a moment, not at the cost of its start.
    if (weighAlways_.value_or(false) && reviewable_)
        QTimer::singleShot(3000, this, [this] {
            if (!review_ && !quitting_) makeReview(false);
        });
}

frmWinList& frmGorvGame::winList() {
    if (!winList_) {
        const std::optional<PendingList> pending = std::exchange(pendingList_, std::nullopt);
        const QPoint place = pending ? pending->place : listDefaultPlace();
        winList_ = std::make_unique<frmWinList>(store_, services_.dialogs, place.x(), place.y());
        if (!pending) listAtDefault_ = true;
        if (pending && pending->view) winList_->showView(*pending->view);
        connect(winList_.get(), &frmWinList::hiddenByPlayer, this,
                [this] { game_.setWinLoseChecked(false), refresh(); });
    }
    return *winList_;
}

void frmGorvGame::unloadWinList() {
    winList_.reset();
    pendingList_.reset(); // made again, it is placed and shown afresh
}

// Games that could be kept nowhere (a full disk, no folder to write) are lost
// at End: the player is told first, and may make room before ending.
bool frmGorvGame::mayEnd() {
    history::History* history = services_.history;
    if (!history || history->keepWaiting() || history->problem().unsaved == 0) return true;
    return services_.dialogs.askNoByDefault(this, MainText::tr("終了"),
                                            unkeptGamesQuestion(history->problem().unsaved));
}

void frmGorvGame::cmdEnd_Click() {
    if (!acting() || !mayEnd()) return;
    Save_Setting();
    unloadWinList();
    review_.reset();
    quitting_ = true;
    hide();
    services_.exit();
}

void frmGorvGame::reset() {
    game_.cmdReset_Click();
    // A new game starts on the centre cell. Until Start the card takes no
    // focus: Start, the next step, has it (the Reset button is gone).
    lblPanel_[focusCell_]->setFocusPolicy(Qt::ClickFocus);
    focusCell_ = 12;
    lblPanel_[focusCell_]->setFocusPolicy(Qt::StrongFocus);
    if (cmdStart_->isVisible()) cmdStart_->setFocus(Qt::OtherFocusReason);
}

void frmGorvGame::closeEvent(QCloseEvent* event) {
    // During the computer's call the window is disabled and takes no close either.
    if (!isEnabled() && !quitting_) {
        event->ignore();
        return;
    }
    if (!quitting_ && !mayEnd()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!quitting_) {
        // An unload by the window manager: nothing saved (results are saved already).
        quitting_ = true;
        unloadWinList();
        help_.reset();
        review_.reset();
        services_.exit();
    }
}

void frmGorvGame::mWinLose_Click() {
    if (game_.menus().winLoseChecked) {
        game_.setWinLoseChecked(false);
        unloadWinList();
    } else {
        game_.setWinLoseChecked(true);
        winList().show();
        winList().raise();
    }
    refresh();
}

void frmGorvGame::mHelp_Click() {
    const QString page = findHelpPage(programFolder_);
    if (page.isEmpty()) {
        services_.dialogs.inform(this, QStringLiteral("GorvGorv"),
                                 MainText::tr("ヘルプファイルが見つかりません。\r") +
                                     helpPageCandidates(programFolder_).join(u'\r'),
                                 QMessageBox::Information);
        return;
    }
    if (!help_) help_ = std::make_unique<HelpWindow>(page);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void frmGorvGame::mVersion_Click() {
    // Modal: the main window takes no input until the dialog closes.
    frmVersion dialog(this);
    centreOn(&dialog, this);
    dialog.exec();
}

void frmGorvGame::mReview_Click() {
    if (!reviewable_ || (!review_ && !makeReview(true))) return;
    review_->show();
    review_->raise();
    review_->activateWindow();
}

bool frmGorvGame::makeReview(bool tellWhy) {
    if (!services_.makeReview) {
        QString why;
        services_.makeReview = loadReviewMaker(programFolder_, why);
        if (!services_.makeReview) {
            if (tellWhy)
                services_.dialogs.inform(this, QStringLiteral("GorvGorv"), why,
                                         QMessageBox::Information);
            return false;
        }
    }
    review_.reset(services_.makeReview(services_.history, services_.dialogs));
    review_->practise = [this](const GameRecord& record, std::size_t steps) {
        return practiseFrom(record, steps);
    };
    review_->holdWeighing(computerWaits_ > 0);
    review_->reload(keeper_.last());
    review_->setWeighAlways(weighAlways_.value_or(false));
    // No larger than the screen the main window is on.
    if (const QRect screen = screenAreaOf(this); !screen.isEmpty())
        review_->fitTo(screen, (frameSizeOf(this) - size()).expandedTo(QSize(0, 0)));
    if (reviewPlace_)
        placeFrameTwips(review_.get(), reviewPlace_->first, reviewPlace_->second);
    else // beside the main window, whose verdict it should not cover
        placeBeside(review_.get(), this);
    return true;
}

void frmGorvGame::refresh() {
    const Screen& s = game_.screen();
    const Board& b = game_.board();
    const OptionMenus& m = game_.menus();
    // The title holds the options; practice is said after them.
    setWindowTitle(game_.practice() ? m.title + practiceTitle() : m.title);

    lblInformation_->setText(shown(informationText(s.information)));
    // A verdict large and italic; every other text at the label's own size.
    QFont info = makeFont(kMincho, s.information.isVerdict() ? 22.0 : 10.0);
    info.setItalic(s.information.isVerdict());
    lblInformation_->setFont(info);

    for (int i = 0; i < 50; ++i)
        showCell(lblPanel_[i], i, b.number(i), b.state(i),
                 i >= kComputerBase && !s.computerCardShown);
    for (int i = 0; i < 24; ++i)
        lblGetLine_[i]->setVisible(b.star(i));

    fraSelect0_->setEnabled(s.playerCardEnabled);
    fraAite_->setVisible(s.computerCardShown);
    const bool ready = s.ready();
    cmdRandom_->setVisible(ready);
    cmdRandom_->setEnabled(ready);
    cmdStart_->setVisible(ready);
    cmdStart_->setEnabled(ready);
    cmdOK_->setVisible(!ready);
    cmdOK_->setEnabled(!ready && s.cmdOKEnabled);
    cmdReset_->setVisible(!ready);
    cmdEnd_->setEnabled(true);

    mRandom_->setEnabled(s.randomEnabled());
    mStart_->setEnabled(s.startEnabled());
    mReset_->setEnabled(s.resetEnabled());
    mMode_->setEnabled(s.modeMenuEnabled);
    mMode_->menuAction()->setEnabled(s.modeMenuEnabled);
    mSReset_->setEnabled(s.settingsResetEnabled);
    for (const LevelInfo& level : kLevels)
        mCompLevel_[level.number()]->setChecked(m.compLevelChecked[level.number()]);
    mVsMan_->setChecked(m.vsManChecked);
    for (int i = 1; i <= 5; ++i)
        mWinLine_[i]->setChecked(m.winLineChecked[i]);
    mWinLose_->setChecked(m.winLoseChecked);
    mReview_->setEnabled(reviewable_);
    setEnabled(s.mainEnabled);
    // After Start and after each of the computer's replies the card has the focus.
    const bool takesInput = s.mainEnabled && s.playerCardEnabled;
    if (takesInput && !cardTookInput_) focusCell(focusCell_);
    cardTookInput_ = takesInput;
}

void frmGorvGame::waitTime(float seconds, std::function<void()> then) {
    // The computer's call: the review's weighing of past games waits for it.
    if (computerWaits_++ == 0 && review_) review_->holdWeighing(true);
    // The window may be gone, or the program ending, when the wait is over.
    services_.wait(seconds, [self = QPointer<frmGorvGame>(this), then = std::move(then)] {
        if (!self) return;
        if (!self->quitting_) then();
        // After `then`, which may wait again at once: no gap between the two.
        if (self && --self->computerWaits_ == 0 && self->review_)
            self->review_->holdWeighing(false);
    });
}

bool frmGorvGame::confirmSettingsReset() {
    return services_.dialogs.askYesNo(this, settingsResetTitle(), settingsResetQuestion());
}

void frmGorvGame::settingsReset() {
    unloadWinList();
    resetListPlace(store_);
}

void frmGorvGame::showDecided(const GameRecord& record) {
    // The game is kept (or waits to be): there is a game to look back at.
    reviewable_ = true;
    refresh();
    // A records window not made yet reads the new counts when it is (practice
    // counts in no record).
    if (!record.practice && winList_) winList_->refresh();
    if (review_) review_->add(*keeper_.last());
}

bool frmGorvGame::practiseFrom(const GameRecord& record, std::size_t steps) {
    if (!acting()) return false;
    // A game being played is not thrown away unasked (a practice is no game of the records).
    if (game_.phase() == Phase::PlayerToCall && !game_.practice() && game_.state().g_Count > 0 &&
        !services_.dialogs.askNoByDefault(
            this, MainText::tr("ここから練習"),
            MainText::tr("対戦中のゲームを中断して練習を始めますか？")))
        return true;
    if (!game_.practiseFrom(record, steps)) return false;
    show();
    raise();
    activateWindow();
    focusCell(focusCell_);
    return true;
}

} // namespace gorv::ui
