#include "frmReview.h"

#include "Language.h"
#include "ReviewParts.h"
#include "Version.h"
#include "cards/Cards.h"
#include "game/Options.h"
#include "ui/Texts.h"
#include "ui/Toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <set>

namespace gorv::ui {

namespace {

// A cell read whole: its number, state and chances in its own name and
// description, the figure and the frame drawn on it no parts of their own.
class WholeCell final : public QAccessibleWidget {
  public:
    explicit WholeCell(QWidget* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

constexpr char kReadWhole[] = "gorvReadWhole";

void readWhole(QWidget* cell) {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<QWidget*>(object);
            return widget && widget->property(kReadWhole).toBool() ? new WholeCell(widget)
                                                                   : nullptr;
        });
        return true;
    }();
    (void)installed;
    cell->setProperty(kReadWhole, true);
}

} // namespace

QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return l;
}

frmReview::frmReview(history::PastGames* history, Dialogs dialogs)
    : ReviewWindow(nullptr, Qt::Window), history_(history), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("frmReview"));
    setWindowTitle(ReviewText::tr("振り返り"));
    setPalette(lightPalette());
    auto* layout = new QVBoxLayout(this);
    lblNotice_ = new QLabel(this);
    lblNotice_->setObjectName(QStringLiteral("lblNotice"));
    paint(lblNotice_, QColor(), QColor(192, 0, 0));
    lblNotice_->hide();
    layout->addWidget(lblNotice_);
    // In a scroll area, so that the window fits a screen smaller than it (at
    // 2x, say): it opens no larger than its screen and may be resized down.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrReview"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabReview"));
    auto* gameTab = new QWidget;
    auto* chartTab = new QWidget;
    auto* progressTab = new QWidget;
    tabs_->addTab(gameTab, ReviewText::tr("ゲーム"));
    tabs_->addTab(chartTab, ReviewText::tr("成績の推移"));
    tabs_->addTab(progressTab, ReviewText::tr("上達"));
    // The charts are drawn when they are looked at: a verdict with the game's
    // tab in front costs them nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        chartsWhenSeen();
        if (!running_ && decisions_.empty()) startAnalysis();
    });
    buildGameTab(gameTab);
    buildChartTab(chartTab);
    buildProgressTab(progressTab);
    scroll_->setWidget(tabs_);
    // Under the tabs: how many past games are left to weigh, and whether they
    // are weighed with the review closed too.
    auto* weighing = new QHBoxLayout;
    lblWeighing_ = new QLabel(this);
    lblWeighing_->setObjectName(QStringLiteral("lblWeighing"));
    weighing->addWidget(lblWeighing_, 1);
    chkWeighAlways_ =
        new QCheckBox(ReviewText::tr("閉じているときも過去のゲームを解析する(&W)"), this);
    chkWeighAlways_->setObjectName(QStringLiteral("chkWeighAlways"));
    connect(chkWeighAlways_, &QCheckBox::toggled, this, [this](bool on) { setWeighAlways(on); });
    weighing->addWidget(chkWeighAlways_);
    layout->addLayout(weighing);
    progressLater_ = new QTimer(this);
    progressLater_->setSingleShot(true);
    progressLater_->setInterval(2000);
    connect(progressLater_, &QTimer::timeout, this, [this] { chartsWhenSeen(); });
    setMinimumSize(tw(4500), tw(3000));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

frmReview::~frmReview() {
    stopWeighing();
    stopAnalysis();
}

void frmReview::fitTo(const QRect& screen, QSize frameMargins) {
    // The whole content where the screen has room for it, else the screen.
    ensurePolished();
    const QMargins m = layout()->contentsMargins();
    const QSize content = tabs_->sizeHint().expandedTo(tabs_->minimumSizeHint()) +
                          QSize(m.left() + m.right(), m.top() + m.bottom()) +
                          QSize(2 * scroll_->frameWidth(), 2 * scroll_->frameWidth());
    // Room for the notice too, should it come.
    const QSize notice(0, lblNotice_->sizeHint().height() + layout()->spacing());
    const QSize weighing(0, chkWeighAlways_->sizeHint().height() + layout()->spacing());
    setMaximumSize((content + notice + weighing)
                       .expandedTo(QSize(lblWeighing_->sizeHint().width() +
                                             chkWeighAlways_->sizeHint().width() + m.left() +
                                             m.right() + layout()->spacing(),
                                         0)));
    resize(maximumSize().boundedTo(screen.size() - frameMargins).expandedTo(minimumSize()));
}

QWidget* frmReview::buildBoardPanel(QWidget* tab) {
    // The board, laid out as the main window's client.
    auto* board = new QWidget(tab);
    board->setObjectName(QStringLiteral("board"));
    board->setFixedSize(tw(6630), tw(4440));
    board_ = buildBoard(board, QString());
    lblGame_ = label(board, "lblGame", 3420, 60, 3075, 555);
    lblGame_->setAlignment(Qt::AlignCenter);
    lblGame_->setFont(makeFont(kMincho, 9.75));
    paint(lblGame_, QColor(), QColor(0, 0, 255));
    // The player's card is one stop of Tab, its cells walked by the arrows as
    // the main window's are, each read with its number, state and figure; the
    // computer's card takes no focus.
    for (int i = 0; i < kCellCount; ++i) {
        ClickLabel* cell = board_.cell(i);
        cell->setFocusPolicy(i >= 25 ? Qt::NoFocus : i == focusCell_ ? Qt::TabFocus : Qt::NoFocus);
        if (i < 25) {
            cell->installEventFilter(this);
            readWhole(cell);
            connect(cell, &ClickLabel::clicked, this, [this, i] { choose(i); });
        }
    }

    // The figures of the analysis, on the player's cells: a band of their own
    // under the number, which moves up and shrinks to make room; a green
    // frame inside the cell for each best call, apart from the call made's
    // blue outline around it.
    for (int i = 0; i < 25; ++i) {
        ClickLabel* cell = board_.cell(i);
        auto* best = new QLabel(cell);
        best->setObjectName(QStringLiteral("lblBest_%1").arg(i));
        best->setGeometry(cell->rect().adjusted(2, 2, -2, -2));
        best->setStyleSheet(QStringLiteral("border: 2px solid rgb(0, 150, 0);"));
        best->setAttribute(Qt::WA_TransparentForMouseEvents);
        best->hide();
        lblBest_[static_cast<std::size_t>(i)] = best;
        auto* score = new QLabel(cell);
        score->setObjectName(QStringLiteral("lblScore_%1").arg(i));
        score->setGeometry(cell->rect());
        score->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        score->setFont(makeFont(kPGothic, kFigurePoints));
        score->setContentsMargins(0, 0, 0, 2);
        score->setAttribute(Qt::WA_TransparentForMouseEvents);
        score->hide();
        lblScore_[static_cast<std::size_t>(i)] = score;
    }
    // Under each card and its stars, the lines it holds against the target.
    for (std::size_t c = 0; c < lblLines_.size(); ++c) {
        lblLines_[c] =
            label(board, c ? "lblLines_1" : "lblLines_0", c ? 3720 : 420, 3150, 2430, 300);
        lblLines_[c]->setAlignment(Qt::AlignCenter);
        lblLines_[c]->setFont(makeFont(kGothic, 9.75));
    }
    return board;
}

void frmReview::buildStepControls(QWidget* board) {
    // The steps: first, back, a slider, on, last; each button's key acts
    // wherever the focus is in the window, while the board's tab is shown.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        const char* name_read; // as a screen reader names it
        Qt::Key key;
        int left, width, to; // to: a step back or on, or the first or last step
        bool relative;
    } kButtons[] = {
        {"cmdFirst", "|◀", QT_TRANSLATE_NOOP("Review", "最初の手順に戻ります。(Home)"),
         QT_TRANSLATE_NOOP("Review", "最初の手順に戻ります"), Qt::Key_Home, 120, 420, 0, false},
        {"cmdBack", "◀", QT_TRANSLATE_NOOP("Review", "一手戻ります。(←)"),
         QT_TRANSLATE_NOOP("Review", "一手戻ります"), Qt::Key_Left, 570, 420, -1, true},
        {"cmdOn", "▶", QT_TRANSLATE_NOOP("Review", "一手進みます。(→)"),
         QT_TRANSLATE_NOOP("Review", "一手進みます"), Qt::Key_Right, 3960, 420, 1, true},
        {"cmdLast", "▶|", QT_TRANSLATE_NOOP("Review", "最後の手順に進みます。(End)"),
         QT_TRANSLATE_NOOP("Review", "最後の手順に進みます"), Qt::Key_End, 4410, 420, kLastStep,
         false},
    };
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const auto& b = kButtons[i];
        auto* button = new QPushButton(QString::fromUtf8(b.caption), board);
        steppers_[i] = button;
        button->setObjectName(b.name);
        button->setGeometry(tw(b.left), tw(kStepsTop), tw(b.width), tw(375));
        button->setToolTip(ReviewText::tr(b.tip));
        button->setAccessibleName(ReviewText::tr(b.name_read));
        button->setFocusPolicy(Qt::TabFocus);
        // setStep holds the step within the game.
        connect(button, &QPushButton::clicked, this,
                [this, b] { setStep(b.relative ? step_ + b.to : b.to); });
        auto* shortcut = new QShortcut(QKeySequence(b.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, [this, button] {
            if (tabs_->currentIndex() == 0) button->click();
        });
    }
    // Under the steps: what the analysis says of the step, how far it is, and
    // practice from the step shown.
    // Under the progress bar's place: the bar shows only while the coach says 解析中….
    lblCoach_ = label(board, "lblCoach", 120, 4020, 5100, 375);
    lblCoach_->setFont(makeFont(kPGothic, 9));
    prgAnalysis_ = new QProgressBar(board);
    prgAnalysis_->setObjectName(QStringLiteral("prgAnalysis"));
    prgAnalysis_->setAccessibleName(ReviewText::tr("解析の進み具合"));
    prgAnalysis_->setGeometry(tw(4080), tw(4050), tw(1140), tw(315));
    prgAnalysis_->setRange(0, 1000);
    prgAnalysis_->setTextVisible(false);
    prgAnalysis_->hide();
    cmdPractice_ = new QPushButton(ReviewText::tr("ここから練習"), board);
    cmdPractice_->setObjectName(QStringLiteral("cmdPractice"));
    cmdPractice_->setGeometry(tw(5280), tw(4020), tw(1215), tw(375));
    cmdPractice_->setToolTip(
        ReviewText::tr("この局面から、メインウィンドウで続きを練習します。(P)"));
    cmdPractice_->setAccessibleName(ReviewText::tr("ここから練習"));
    cmdPractice_->setFocusPolicy(Qt::TabFocus);
    connect(cmdPractice_, &QPushButton::clicked, this, &frmReview::cmdPractice_Click);
    // The same in the menu of the cards and of the steps (P there is the
    // menu's own letter: the window's key stays the one shortcut).
    actPractice_ = new QAction(ReviewText::tr("ここから練習(&P)"), this);
    actPractice_->setObjectName(QStringLiteral("actPractice"));
    connect(actPractice_, &QAction::triggered, this, &frmReview::cmdPractice_Click);
    board->setContextMenuPolicy(Qt::ActionsContextMenu);
    board->addAction(actPractice_);
    actRetry_ = new QAction(ReviewText::tr("悪手をやり直す(&R)"), this);
    actRetry_->setObjectName(QStringLiteral("actRetry"));
    connect(actRetry_, &QAction::triggered, this, &frmReview::retryNext);
    board->addAction(actRetry_);
    const struct {
        QKeySequence key;
        std::function<void()> does;
    } keys[] = {
        {QKeySequence(Qt::Key_R), [this] { retryNext(); }},
        {QKeySequence(Qt::Key_A), [this] { showAnswer(); }},
        // The next and the previous graded call.
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), [this] { setStep(gradedStep(1)); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), [this] { setStep(gradedStep(-1)); }},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.key, this);
        connect(shortcut, &QShortcut::activated, this, [this, does = k.does] {
            if (tabs_->currentIndex() == 0) does();
        });
    }
    auto* practiceKey = new QShortcut(QKeySequence(Qt::Key_P), this);
    connect(practiceKey, &QShortcut::activated, cmdPractice_, [this] {
        if (tabs_->currentIndex() == 0 && cmdPractice_->isEnabled()) cmdPractice_->click();
    });
    sldStep_ = new QSlider(Qt::Horizontal, board);
    sldStep_->setObjectName(QStringLiteral("sldStep"));
    sldStep_->setGeometry(tw(1080), tw(kStepsTop), tw(2790), tw(375));
    sldStep_->setAccessibleName(ReviewText::tr("手順"));
    sldStep_->setPageStep(2);
    connect(sldStep_, &QSlider::valueChanged, this, [this](int v) { setStep(v); });
    lblStep_ = label(board, "lblStep", 4920, kStepsTop, 1590, 375);
    lblStep_->setAlignment(Qt::AlignCenter);
}

void frmReview::buildGameTab(QWidget* tab) {
    auto* row = new QHBoxLayout(tab);
    // Made in the order Tab visits them: the board's, then the lists.
    QWidget* board = buildBoardPanel(tab);
    buildStepControls(board);
    // The board with the past games under it; the steps beside them.
    auto* main = new QVBoxLayout;
    main->addWidget(board);
    row->addLayout(main);
    auto* side = new QVBoxLayout;
    auto* stepsTitle = new QLabel(ReviewText::tr("手順の一覧"), tab);
    side->addWidget(stepsTitle);
    // The coach's notes beside the steps, as wide as the list, shown when they say something.
    const auto note = [tab](const char* name) {
        auto* label = new QLabel(tab);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setFixedWidth(tw(4500));
        label->setFont(makeFont(kPGothic, 9));
        label->hide();
        return label;
    };
    lblSummary_ = note("lblSummary");
    side->addWidget(lblSummary_);
    lstSteps_ = new QListWidget(tab);
    lstSteps_->setObjectName(QStringLiteral("lstSteps"));
    lstSteps_->setAccessibleName(ReviewText::tr("手順の一覧"));
    lstSteps_->setFixedWidth(tw(4500)); // room for a call's score and grade
    lstSteps_->setFont(makeFont(kGothic, 9.75));
    stepsTitle->setBuddy(lstSteps_);
    connect(lstSteps_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0) setStep(r);
    });
    side->addWidget(lstSteps_, 1);
    lblReason_ = note("lblReason");
    side->addWidget(lblReason_);
    lstSteps_->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstSteps_->addAction(actPractice_);
    lstSteps_->addAction(actRetry_);
    buildGameChart(tab);
    side->addWidget(gameChart_);
    auto* gamesTitle = new QLabel(ReviewText::tr("過去のゲーム"), tab);
    auto* gamesRow = new QHBoxLayout;
    gamesRow->addWidget(gamesTitle);
    gamesRow->addStretch(1);
    cboLevel_ = new QComboBox(tab);
    cboLevel_->setObjectName(QStringLiteral("cboLevel"));
    cboLevel_->setAccessibleName(ReviewText::tr("レベルで絞り込む"));
    cboLevel_->addItem(ReviewText::tr("全レベル"), 0);
    for (const LevelInfo& level : kLevels)
        cboLevel_->addItem(levelCaption(level.level), int(level.number()));
    cboLines_ = new QComboBox(tab);
    cboLines_->setObjectName(QStringLiteral("cboLines"));
    cboLines_->setAccessibleName(ReviewText::tr("ライン数で絞り込む"));
    cboLines_->addItem(ReviewText::tr("全ライン"), 0);
    for (int lines = 1; lines <= 5; ++lines)
        cboLines_->addItem(ReviewText::tr("%nﾗｲﾝ", nullptr, lines), lines);
    chkPractice_ = new QCheckBox(ReviewText::tr("練習も表示"), tab);
    chkPractice_->setObjectName(QStringLiteral("chkPractice"));
    gamesRow->addWidget(chkPractice_);
    connect(chkPractice_, &QCheckBox::toggled, this, [this] {
        applyFilter();
        showGame(0);
    });
    for (QComboBox* box : {cboLevel_, cboLines_}) {
        gamesRow->addWidget(box);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            applyFilter();
            showGame(0);
        });
    }
    main->addLayout(gamesRow);
    // A table, not a tree: a tree lays out every row it holds, a table none
    // but those shown.
    lstGames_ = new QTableView(tab);
    lstGames_->setObjectName(QStringLiteral("lstGames"));
    lstGames_->setAccessibleName(ReviewText::tr("過去のゲーム"));
    lstGames_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstGames_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGames_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table (arrows move between its rows), as it leaves any list.
    lstGames_->setTabKeyNavigation(false);
    lstGames_->setShowGrid(false);
    lstGames_->setWordWrap(false);
    lstGames_->verticalHeader()->hide();
    model_ = new GamesModel(
        summaries_, [this](qint64 id) { return history_ ? history_->playedAt(id) : QDateTime(); },
        this);
    lstGames_->setModel(model_);
    lstGames_->setFixedSize(tw(6630), tw(2400));
    // Sizes from the font, not from every row: a list of any length costs the same.
    const QFontMetrics metrics(lstGames_->font());
    lstGames_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstGames_->verticalHeader()->setDefaultSectionSize(metrics.height() + 2);
    // An ideographic space of room, in either language.
    const int pad = metrics.horizontalAdvance(QChar(0x3000));
    const QString kWidest[] = {QStringLiteral("2026/12/20 23:59"), QStringLiteral("NORMAL"),
                               ReviewText::tr("%nﾗｲﾝ", nullptr, 5),
                               resultWord(Result::Draw) + practiceTitle()};
    for (int c = 0; c < 4; ++c)
        lstGames_->horizontalHeader()->resizeSection(c,
                                                     metrics.horizontalAdvance(kWidest[c]) + pad);
    lstGames_->horizontalHeader()->setStretchLastSection(true);
    lstGames_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstGames_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gamesTitle->setBuddy(lstGames_);
    connect(lstGames_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                const auto picked = static_cast<std::size_t>(current.row());
                if (picked != shownRow_ || !shown_) showGame(picked);
            });
    main->addWidget(lstGames_);
    row->addLayout(side);
    setTabOrder(sldStep_, lstSteps_);
    setTabOrder(lstSteps_, lstGames_);
}

void frmReview::counted(const history::GameSummary& g) {
    if (g.practice)
        ++practiceGames_;
    else
        figures_.add(g);
}

void frmReview::applyFilter() {
    model_->setFilter(levelFrom(cboLevel_->currentData().toInt()), cboLines_->currentData().toInt(),
                      chkPractice_->isChecked(), practiceGames_ > 0);
}

void frmReview::cmdClearHistory_Click() {
    const QString title = ReviewText::tr("履歴のクリア");
    // Nothing of it comes back: No unless the player says Yes.
    const std::size_t analysed = history_ ? history_->analysedGames().size() : 0;
    if (!dialogs_.askNoByDefault(
            this, title,
            ReviewText::tr("振り返りの履歴の全て（%nゲーム、解析%1件）を消去します。\r"
                           "勝敗表はそのままです。よろしいですか？",
                           nullptr, int(summaries_.size()))
                .arg(analysed)))
        return;
    if (history_)
        if (const history::Failure failure = history_->clear(); failure != history::Failure::None) {
            dialogs_.inform(this, title,
                            historyFailureText(failure) +
                                ReviewText::tr("、履歴を消去できません。"),
                            QMessageBox::Information);
            return;
        }
    reload(std::nullopt);
}

void frmReview::reload(const std::optional<history::PlayedGame>& latest) {
    // Ids are the file's, and a cleared file gives them again; the games held
    // here are numbered afresh: no figures of another game are shown for one.
    stopWeighing();
    stopAnalysis();
    analysed_.clear();
    unweighed_.clear();
    unchecked_.reset();
    weighed_.reset();
    noted_.clear();
    unkept_.clear();
    handed_.reset();
    summaries_ = history_ ? history_->summaries() : std::vector<history::GameSummary>{};
    figures_ = {};
    practiceGames_ = 0;
    for (const history::GameSummary& g : summaries_)
        counted(g);
    shown_.reset();
    // The games decided that the history could not keep yet, every one; with
    // no history at all, the one just decided.
    if (history_)
        noted_ = history_->waitingGames();
    else if (latest)
        noted_.push_back(*latest);
    addNoted(false);
    applyFilter();
    showNotice();
    chartsStale_ = true;
    progressStale_ = true;
    chartsWhenSeen();
    showGame(0);
    weighNext();
}

void frmReview::add(const history::PlayedGame& game) {
    // Added to what is shown rather than read again: a long history takes a
    // moment to read, and this comes at a verdict. A closed review does no work.
    noted_.push_back(game);
    if (unchecked_ && game.id > 0) unweighed_.push_front(game.id);
    if (isVisible()) addNoted(true);
    showWeighing();
}

void frmReview::showEvent(QShowEvent* event) {
    addNoted(true);
    showNotice();
    if (!running_ && decisions_.empty()) startAnalysis();
    QWidget::showEvent(event);
    // The past games once the window has drawn itself.
    QTimer::singleShot(0, this, [this] { weighNext(); });
}

void frmReview::hideEvent(QHideEvent* event) {
    stopAnalysis(); // a closed review does no work, but the past games' if the player allows it
    if (!weighAlways_) stopWeighing();
    pauseWeighing();
    QWidget::hideEvent(event);
}

void frmReview::cmdPractice_Click() {
    const history::PlayedGame* g = shownGame();
    if (!g || !practise) return;
    if (!practise(g->record, static_cast<std::size_t>(step_)))
        dialogs_.inform(this, ReviewText::tr("ここから練習"),
                        ReviewText::tr("コンピュータの番が終わってから、もう一度お試しください。"),
                        QMessageBox::Information);
}

void frmReview::addNoted(bool show) {
    if (noted_.empty()) return;
    for (history::PlayedGame& game : noted_) {
        if (game.id <= 0) {
            // Not in the file: held here under an id of its own.
            game.id = -static_cast<qint64>(unkept_.size());
            unkept_.push_back(game);
        }
        summaries_.push_back(history::summaryOf(game));
        counted(summaries_.back());
        if (game.id > 0) handed_ = game;
    }
    noted_.clear();
    if (!show) return;
    // A player studying a step keeps it; one at the newest game's end moves on to the new one.
    const history::PlayedGame* was = shownGame();
    const bool atNewest = !was || (shownRow_ == 0 && step_ == stepCount());
    const qint64 wasId = was ? was->id : 0;
    applyFilter();
    showNotice();
    chartsStale_ = true;
    progressStale_ = true;
    chartsWhenSeen();
    if (!atNewest)
        for (std::size_t row = 0; row < gameCount(); ++row)
            if (summary(row).id == wasId) {
                shownRow_ = row;
                selectRow(row);
                return;
            }
    showGame(0);
}

void frmReview::showNotice() {
    const history::Problem problem = history_ ? history_->problem() : history::Problem{};
    QString text = historyNotice(problem);
    if (text.isEmpty() && history_ &&
        (history_->readError() == history::Failure::Damaged || history_->leftOut() > 0))
        text = historyDamagedNotice();
    lblNotice_->setText(text);
    lblNotice_->setToolTip(problem.aside);
    lblNotice_->setVisible(!text.isEmpty());
}

std::size_t frmReview::gameCount() const {
    return static_cast<std::size_t>(model_->rowCount());
}

const history::GameSummary& frmReview::summary(std::size_t row) const {
    return model_->at(row);
}

int frmReview::stepCount() const {
    const history::PlayedGame* g = shownGame();
    return g ? static_cast<int>(g->record.steps.size()) : 0;
}

// The row of the game shown, highlighted without showing it again. Told of no
// selection while its signals are held, the table is painted again, so that
// the one row highlighted is the game shown.
void frmReview::selectRow(std::size_t row) {
    {
        const QSignalBlocker block(lstGames_->selectionModel());
        if (row < gameCount()) lstGames_->setCurrentIndex(model_->index(static_cast<int>(row), 0));
    }
    lstGames_->viewport()->update();
}

void frmReview::showGame(std::size_t row) {
    shownRow_ = row;
    shown_.reset();
    if (row < gameCount()) {
        const qint64 id = summary(row).id;
        if (handed_ && handed_->id == id)
            shown_ = handed_;
        else if (id > 0 && history_)
            shown_ = history_->game(id);
        else if (id <= 0 && static_cast<std::size_t>(-id) < unkept_.size())
            shown_ = unkept_[static_cast<std::size_t>(-id)];
    }
    const history::PlayedGame* g = shownGame();
    selectRow(row);
    {
        const QSignalBlocker block(lstSteps_);
        lstSteps_->clear();
        for (int s = 0; g && s <= stepCount(); ++s)
            lstSteps_->addItem(stepListText(g->record, s));
    }
    // The date on its own line, the rest under it.
    const QStringList columns = g ? gameColumns(history::summaryOf(*g), g->played) : QStringList();
    //: The game shown: its date, then its level, lines, result and calls.
    lblGame_->setText(g ? ReviewText::tr("%1\n%2　%3　%4　%5")
                              .arg(columns.value(0), columns.value(1), columns.value(2),
                                   columns.value(3), columns.value(4))
                      : summaries_.empty() ? ReviewText::tr("振り返るゲームがありません。")
                                           : ReviewText::tr("条件に合うゲームがありません。"));
    {
        const QSignalBlocker block(sldStep_);
        sldStep_->setRange(0, stepCount());
    }
    // A finished game opens on its end: what was missed is seen from there.
    step_ = -1;
    setStep(stepCount());
    startAnalysis();
}

void frmReview::setStep(int step) {
    step = std::clamp(step, 0, stepCount());
    if (step == step_) return;
    step_ = step;
    // Another step ends a retry.
    if (retry_ &&
        (*retry_ >= decisions_.size() || static_cast<int>(decisions_[*retry_].steps) != step))
        retry_.reset();
    markShownCall();
    const history::PlayedGame* g = shownGame();
    const Board b = g ? positionAfter(g->record, static_cast<std::size_t>(step)) : Board{};
    // The number this step called stands out on both cards, in red.
    const GameRecord::Step* call =
        g && step > 0 ? &g->record.steps[static_cast<std::size_t>(step - 1)] : nullptr;
    const std::int16_t called = call && !call->rebuild ? call->number : 0;
    for (int i = 0; i < kCellCount; ++i) {
        ClickLabel* cell = board_.cell(i);
        showCell(cell, i, b.number(i), b.state(i), false);
        const bool now = called && b.number(i) == called;
        if (now) paint(cell, cell->palette().color(QPalette::Window), kCalledNow);
        QFont font = cell->font();
        font.setBold(now);
        cell->setFont(font);
        cell->setAccessibleDescription(now ? ReviewText::tr("この手で呼ばれた番号") : QString());
    }
    for (int i = 0; i < kStarCount; ++i)
        board_.star(i)->setVisible(b.star(i));
    // The analysis at a decision: each open cell's score as a shade and a
    // figure, the call made outlined, the best one marked.
    const analysis::Decision* weighed = decisionAt(step);
    // A retried call's figures stay hidden until the player has answered.
    const bool hidden = retry_ && answer_.isEmpty();
    const analysis::Decision* d = hidden ? nullptr : weighed;
    for (int i = 0; i < 25; ++i) {
        QLabel* score = lblScore_[static_cast<std::size_t>(i)];
        const analysis::CandidateScore* c = d ? d->find(b.number(i)) : nullptr;
        ClickLabel* cell = board_.cell(i);
        score->setVisible(c != nullptr);
        lblBest_[static_cast<std::size_t>(i)]->setVisible(c && c->best);
        QFont font = cell->font();
        font.setPointSizeF(c ? kNumberWithFigurePoints : kNumberPoints);
        cell->setFont(font);
        cell->setAlignment(c ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter);
        cell->setContentsMargins(0, c ? 1 : 0, 0, 0);
        if (!c) continue;
        const bool best = c->best, made = c->number == d->called;
        score->setText(QStringLiteral("%1%").arg(analysis::points(c->score())));
        score->setStyleSheet(made ? QStringLiteral("border: 2px solid rgb(0, 0, 192);")
                                  : QString());
        paint(cell, scoreShade(*d, *c), Qt::black);
        cell->setAccessibleDescription((made && best
                                            ? ReviewText::tr("勝算 %1%、あなたの選択、最善")
                                        : made ? ReviewText::tr("勝算 %1%、あなたの選択")
                                        : best ? ReviewText::tr("勝算 %1%、最善")
                                               : ReviewText::tr("勝算 %1%"))
                                           .arg(analysis::points(c->score())));
    }
    const QString coach = g ? coachLine(d, b, g->record.lines) : QString();
    lblCoach_->setText(!coach.isEmpty() ? coach : running_ ? ReviewText::tr("解析中…") : QString());
    if (retry_ && weighed)
        lblCoach_->setText(
            hidden
                ? ReviewText::tr("%1手目をやり直します。もっとよい番号を選んでください（答え: A）")
                      .arg(weighed->count)
                //: What the player's retried call got, then the key to the next mistake.
                : ReviewText::tr("%1（次の悪手: R）").arg(answer_));
    // A graded call's reason, found on the cards as they stood.
    std::optional<analysis::Reason> reason;
    if (g && d && !retry_ && analysis::isGraded(*d))
        reason = analysis::reasonOf(b, *d, g->record.lines,
                                    analysis::computerCallsBefore(g->record, d->steps));
    lblReason_->setText(reason ? reasonText(*reason) : QString());
    lblReason_->setVisible(reason.has_value());
    cmdPractice_->setEnabled(g && practise &&
                             playerToCallAt(g->record, static_cast<std::size_t>(step)));
    actPractice_->setEnabled(cmdPractice_->isEnabled());
    // Greyed, it says why.
    cmdPractice_->setToolTip(
        cmdPractice_->isEnabled() || !g || !practise
            ? ReviewText::tr("この局面から、メインウィンドウで続きを練習します。(P)")
        : step == stepCount()
            ? ReviewText::tr("決着した局面からは練習できません。")
            : ReviewText::tr(
                  "相手の番の局面からは練習できません。あなたの番の局面を選んでください。"));
    const QString text = g ? stepText(g->record, step) : QString();
    // The end as the main window shows it: the verdict alone, large and italic
    // (the last call stands in the list of steps, and is read with the slider).
    const bool verdict = g && step == stepCount() && step > 0;
    board_.information->setText(
        shown(verdict ? verdictText(g->record.result.value_or(Result::Draw)) : text));
    QFont font = makeFont(kMincho, verdict ? 22.0 : 10.0);
    font.setItalic(verdict);
    board_.information->setFont(font);
    const QString steps = ReviewText::tr("手順　%1／%2").arg(digits(step), digits(stepCount()));
    lblStep_->setText(steps);
    QStringList held;
    for (std::size_t c = 0; c < lblLines_.size(); ++c) {
        int lines = 0;
        for (int i = 0; i < 12; ++i)
            lines += b.star(static_cast<int>(c) * 12 + i);
        held << (!g  ? QString()
                 : c ? ReviewText::tr("相手　%1／%2ライン")
                           .arg(digits(lines), digits(g->record.lines))
                     : ReviewText::tr("あなた　%1／%2ライン")
                           .arg(digits(lines), digits(g->record.lines)));
        lblLines_[c]->setText(held.back());
    }
    // Back at the start, on at the end: nothing further to go to.
    for (std::size_t i = 0; i < steppers_.size(); ++i)
        steppers_[i]->setEnabled(i < 2 ? step > 0 : step < stepCount());
    {
        const QSignalBlocker block(sldStep_);
        sldStep_->setValue(step);
    }
    // Read with the slider: where it stands and what happened there.
    const QStringList lines = shown(text).split(u'\n');
    QString happened = lines.value(0);
    for (qsizetype i = 1; i < lines.size(); ++i)
        //: Two parts of what a screen reader reads, one after the other.
        happened = ReviewText::tr("%1　%2", "two lines of a step").arg(happened, lines[i]);
    const QString where = g ? ReviewText::tr("%1　%2　%3", "the step, the lines of each card")
                                  .arg(steps, held.value(0), held.value(1))
                            : steps;
    //: What a screen reader reads of the slider: where it stands, what
    //: happened there, and the coach's words (%3, maybe empty).
    const QString coachSays = lblReason_->text().isEmpty()
                                  ? lblCoach_->text()
                                  : ReviewText::tr("%1　%2", "two lines of a step")
                                        .arg(lblCoach_->text(), lblReason_->text());
    sldStep_->setAccessibleDescription(
        (coachSays.isEmpty() ? ReviewText::tr("%1　%2", "where, what happened").arg(where, happened)
                             : ReviewText::tr("%1　%2　%3", "where, what happened, the coach")
                                   .arg(where, happened, coachSays)));
    {
        const QSignalBlocker block(lstSteps_);
        lstSteps_->setCurrentRow(step);
    }
}

bool frmReview::eventFilter(QObject* watched, QEvent* event) {
    int cell = 0;
    while (cell < 25 && board_.cell(cell) != watched)
        ++cell;
    if (cell == 25) return ReviewWindow::eventFilter(watched, event);
    const bool keyed =
        event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const int key = keyed ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool arrowKey = cellAfterArrow(cell, key) >= 0;
    // On the card the arrows walk it; the step's keys are for the rest of the window.
    if (event->type() == QEvent::ShortcutOverride && arrowKey) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return ReviewWindow::eventFilter(watched, event);
    if (retry_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        choose(cell);
        return true;
    }
    if (const int to = cellAfterArrow(cell, key); to >= 0) {
        board_.cell(focusCell_)->setFocusPolicy(Qt::NoFocus);
        focusCell_ = to;
        board_.cell(focusCell_)->setFocusPolicy(Qt::TabFocus);
        board_.cell(focusCell_)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return ReviewWindow::eventFilter(watched, event);
}

} // namespace gorv::ui

extern "C" gorv::ui::ReviewWindow* gorv_make_review(gorv::history::PastGames* history,
                                                    const gorv::ui::Dialogs& dialogs) {
    return new gorv::ui::frmReview(history, dialogs);
}

extern "C" const char* gorv_review_version() {
    return gorv::kVersionText;
}
