#include "frmReview.h"

#include "Language.h"
#include "Version.h"
#include "cards/Cards.h"
#include "game/Options.h"
#include "ui/Texts.h"
#include "ui/Toolkit.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <thread>
#include <tuple>

namespace gorv::ui {

namespace {

// A cell's number as the cards show it; smaller, over its figure, at a decision.
constexpr double kNumberPoints = 18, kNumberWithFigurePoints = 10, kFigurePoints = 8;

// A game as the list of past games shows it: when (local time), level, lines,
// result, calls.
QStringList gameColumns(const history::GameSummary& g) {
    return {g.playedAt().toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
            levelCaption(g.level), ReviewText::tr("%nﾗｲﾝ", nullptr, g.lines),
            resultWord(g.result) + (g.practice ? practiceTitle() : QString()),
            ReviewText::tr("%n手", nullptr, g.calls)};
}

// The games axis of `count` games, oldest first. Few games: a tick at each.
// Else a round step, at most five ticks. A little room at both ends, so that
// the first and last points stand clear of the axes.
void fitGameAxis(QValueAxis* ax, int count) {
    double step = 1;
    while (count / step > 5)
        for (const double factor : {2.0, 2.5, 2.0})
            if (count / step > 5) step *= factor;
    ax->setTickType(QValueAxis::TicksDynamic);
    ax->setTickAnchor(count < 10 ? 1 : 0);
    ax->setTickInterval(count < 10 ? 1 : step);
    const double room = count < 10 ? 0.5 : count * 0.03;
    ax->setRange(1 - room, std::max(count, 1) + room);
}

// A value axis from 0 to `top`, ticked every `interval`, with a little room
// past both ends: a line at 0 or at the top stays in sight.
void fitValueAxis(QValueAxis* ay, double top, double interval) {
    ay->setRange(-top * 0.03, top * 1.03);
    ay->setTickType(QValueAxis::TicksDynamic);
    ay->setTickAnchor(0);
    ay->setTickInterval(interval);
}

// A chart of the history's games, as the charts' tabs hold them.
QChartView* historyChart(QWidget* parent) {
    auto* view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(tw(5400), tw(4800));
    view->chart()->setTitleFont(makeFont(kPGothic, 10, true));
    return view;
}

// Its axes, the games oldest first along the bottom and `y` up the side,
// attached to every line it holds.
std::pair<QValueAxis*, QValueAxis*> gameAxes(QChart* chart, const QString& y) {
    auto* ax = new QValueAxis;
    ax->setTitleText(ReviewText::tr("ゲーム（古い順）"));
    ax->setLabelFormat(QStringLiteral("%d"));
    auto* ay = new QValueAxis;
    ay->setTitleText(y);
    ay->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(ax);
        series->attachAxis(ay);
    }
    return {ax, ay};
}

// A line's points, with markers while they are few enough to tell apart,
// large enough to see alone.
void drawLine(QLineSeries* series, const QList<QPointF>& xy) {
    series->setPointsVisible(xy.size() <= 60);
    series->setMarkerSize(xy.size() <= 10 ? 9 : 5);
    series->replace(xy);
}

// A level's line in every chart.
QColor levelColour(Level level) {
    static const std::array kLevelColours = {QColor(0, 128, 0), QColor(0, 0, 255),
                                             QColor(255, 0, 0)};
    static_assert(kLevelColours.size() == kLevels.size(), "a colour for each level");
    return kLevelColours[indexOf(level)];
}

// A line for each level in the chart, named and coloured by its level.
std::array<QLineSeries*, kLevels.size()> levelLines(QChart* chart) {
    std::array<QLineSeries*, kLevels.size()> lines{};
    for (const LevelInfo& level : kLevels) {
        auto* series = new QLineSeries;
        series->setName(levelCaption(level.level));
        series->setColor(levelColour(level.level));
        chart->addSeries(series);
        lines[level.index()] = series;
    }
    return lines;
}

// The step's own call, on the cards.
const QColor kCalledNow(200, 0, 0);

// Past any game's last step.
constexpr int kLastStep = 1000;

QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return l;
}

} // namespace

// The past games, newest first, over the summaries the review holds: a row is
// made into text only when the list shows it. A filter by level and lines
// lists only the games that have them.
class GamesModel final : public QAbstractTableModel {
  public:
    GamesModel(const std::vector<history::GameSummary>& games, QObject* parent)
        : QAbstractTableModel(parent), games_(games) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(filtered() ? rows_.size() : games_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 5;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return gameColumns(at(static_cast<std::size_t>(index.row()))).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const kTitles[] = {
            QT_TRANSLATE_NOOP("Review", "日時"), QT_TRANSLATE_NOOP("Review", "レベル"),
            QT_TRANSLATE_NOOP("Review", "ライン"), QT_TRANSLATE_NOOP("Review", "結果"),
            QT_TRANSLATE_NOOP("Review", "手数")};
        return section >= 0 && section < 5 ? ReviewText::tr(kTitles[section]) : QVariant();
    }
    const history::GameSummary& at(std::size_t row) const {
        return games_[filtered() ? rows_[row] : games_.size() - 1 - row];
    }
    // None: any level; 0: any number of lines; practice games shown or not (`any`:
    // whether the games hold one, so that a history without any is never filtered).
    void setFilter(std::optional<Level> level, int lines, bool practiceShown, bool any) {
        level_ = level;
        lines_ = lines;
        hidePractice_ = !practiceShown && any;
        refresh();
    }
    // After the summaries changed under it.
    void refresh() {
        beginResetModel();
        rows_.clear();
        if (filtered())
            for (std::size_t i = games_.size(); i-- > 0;)
                if ((!level_ || games_[i].level == level_) &&
                    (!lines_ || games_[i].lines == lines_) &&
                    (!hidePractice_ || !games_[i].practice))
                    rows_.push_back(i);
        endResetModel();
    }

  private:
    bool filtered() const { return level_ || lines_ || hidePractice_; }
    const std::vector<history::GameSummary>& games_;
    std::optional<Level> level_;
    int lines_ = 0;
    bool hidePractice_ = false;
    std::vector<std::size_t> rows_; // newest first, when filtered
};

QString stepText(const GameRecord& record, int step) {
    if (step <= 0 || record.steps.empty())
        return ReviewText::tr("ゲーム開始時のカードです。\r→キーで一手ずつ進みます。");
    const int last = static_cast<int>(record.steps.size());
    const GameRecord::Step& s = record.steps[static_cast<std::size_t>(std::min(step, last) - 1)];
    QString text = s.rebuild      ? ReviewText::tr("相手がカードを組み替えました。")
                   : s.byComputer ? informationText({Information::Kind::Announcement, s.number})
                                  : ReviewText::tr("あなたは%1番を選択しました。").arg(s.number);
    if (step >= last)
        text += QStringLiteral("\r") + verdictText(record.result.value_or(Result::Draw));
    return text;
}

QString stepListText(const GameRecord& record, int step) {
    if (step <= 0) return ReviewText::tr("ゲーム開始");
    const GameRecord::Step& s = record.steps[static_cast<std::size_t>(step - 1)];
    if (s.rebuild) return ReviewText::tr("　　　相手のカードの組み替え");
    // In columns, in a font whose full-width letters are all one width.
    const QString count = digits(s.count), number = digits(s.number);
    return s.byComputer
               //: A step of the list: the call's count, who called, the number called.
               //: The spaces keep the columns of a fixed-width font.
               ? ReviewText::tr("%1手目　相手　　%2番")
                     .arg(count, 2, padding())
                     .arg(number, 2, padding())
               : ReviewText::tr("%1手目　あなた　%2番")
                     .arg(count, 2, padding())
                     .arg(number, 2, padding());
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
    setMinimumSize(tw(4500), tw(3000));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

// The analysis of one game, on threads of its own.
struct frmReview::Analysis {
    std::thread worker;
    std::atomic<bool> stop{false}, finished{false};
    std::atomic<std::size_t> done{0};
    std::size_t total = 0;
    qint64 game = 0;
    GameRecord record;
    std::vector<analysis::Decision> result;
};

frmReview::~frmReview() {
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
    setMaximumSize(content + notice);
    resize(maximumSize().boundedTo(screen.size() - frameMargins).expandedTo(minimumSize()));
}

namespace {
constexpr int kStepsTop = 3540; // the step buttons' row, under the lines each card holds
} // namespace

void frmReview::buildGameTab(QWidget* tab) {
    auto* row = new QHBoxLayout(tab);
    // The board, laid out as the main window's client.
    auto* board = new QWidget(tab);
    board->setObjectName(QStringLiteral("board"));
    board->setFixedSize(tw(6630), tw(4440));
    board_ = buildBoard(board, QString());
    lblGame_ = label(board, "lblGame", 3420, 60, 3075, 555);
    lblGame_->setAlignment(Qt::AlignCenter);
    lblGame_->setFont(makeFont(kMincho, 9.75));
    paint(lblGame_, QColor(), QColor(0, 0, 255));
    for (int i = 0; i < kCellCount; ++i)
        board_.cell(i)->setFocusPolicy(Qt::NoFocus);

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
    // The board with the past games under it; the steps beside them.
    auto* main = new QVBoxLayout;
    main->addWidget(board);
    row->addLayout(main);
    auto* side = new QVBoxLayout;
    auto* stepsTitle = new QLabel(ReviewText::tr("手順の一覧"), tab);
    side->addWidget(stepsTitle);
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
    lstSteps_->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstSteps_->addAction(actPractice_);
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
    model_ = new GamesModel(summaries_, this);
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

namespace {

// The analysis as gorvsim --analyse --seed 1 gives it, on every core.
constexpr std::uint64_t kAnalysisSeed = 1;

int percent(double score) {
    return analysis::points(score);
}

// A call's grade in the words of the steps list.
QString gradeWord(analysis::Grade grade) {
    using analysis::Grade;
    switch (grade) {
    case Grade::None:
        break;
    case Grade::Losing:
        //: The losing move: in a lost game, the call that gave up the most.
        return ReviewText::tr("敗着");
    case Grade::Blunder:
        //: A blunder: 20 points or more given up.
        return ReviewText::tr("大悪手");
    case Grade::Mistake:
        //: A mistake: 10 to 20 points given up.
        return ReviewText::tr("悪手");
    case Grade::Dubious:
        //: A dubious call: 5 to 10 points given up.
        return ReviewText::tr("疑問手");
    }
    return {};
}

} // namespace

// Pale amber for every best call, paler by the points a call loses against
// the best, white from 20 (大悪手): equal calls look equal, whatever the spread.
QColor scoreShade(const analysis::Decision& d, const analysis::CandidateScore& c) {
    return QColor::fromHsv(40, static_cast<int>(110 * std::max(0.0, 1 - d.lostBy(c) / 0.2)), 255);
}

namespace {

// The best calls as the coach's line names them in any language, within its
// one row: the highest, and "/…" where others are as good (the cards frame them all).
QString bestNumbers(const analysis::Decision& d) {
    const auto others = std::count_if(d.candidates.begin(), d.candidates.end(),
                                      [](const analysis::CandidateScore& c) { return c.best; });
    return QString::number(d.best().number) + (others > 1 ? QStringLiteral("/…") : QString());
}

QString decidingCall(std::int16_t number) {
    return ReviewText::tr("あなたの選択 %1番でそろって勝ち").arg(number);
}

QString decidingCallOrDraw(std::int16_t number, int drawPercent) {
    return ReviewText::tr("あなたの選択 %1番でそろう（相手も同時なら引き分け %2%）")
        .arg(number)
        .arg(drawPercent);
}

} // namespace

QString coachLine(const analysis::Decision* d, const Board& board, int lines) {
    const analysis::CandidateScore* made = d ? d->find(d->called) : nullptr;
    if (!made) return {};
    // A call that completes the player's lines decides the game: what is left
    // uncertain is only whether the computer's card completes its own with it.
    const int cell = board.cellOf(Card::Player, d->called);
    if (cell >= 0 &&
        lineCounts(LineTests<std::uint64_t>(bothCards(board) | std::uint64_t{1} << cell)).first >=
            lines)
        return made->draws == 0 ? decidingCall(d->called)
                                : decidingCallOrDraw(d->called, percent(made->draw()));
    if (made->best)
        return ReviewText::tr("あなたの選択 %1番 勝算 %2%、最善の手")
            .arg(QString::number(d->called), QString::number(percent(made->score())));
    return ReviewText::tr("あなたの選択 %1番 勝算 %2%、最善 %3番 %4%")
        .arg(QString::number(d->called), QString::number(percent(made->score())), bestNumbers(*d),
             QString::number(percent(d->best().score())));
}

namespace {

// A chart that goes to the step clicked on.
class StepChart final : public QChartView {
  public:
    StepChart(QChart* chart, QWidget* parent, std::function<void(double)> clicked)
        : QChartView(chart, parent), clicked_(std::move(clicked)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !chart()->series().isEmpty())
            clicked_(chart()->mapToValue(event->position(), chart()->series().front()).x());
        QChartView::mousePressEvent(event);
    }

  private:
    std::function<void(double)> clicked_;
};

} // namespace

void frmReview::buildGameChart(QWidget* tab) {
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setFont(makeFont(kPGothic, 8));
    chart->legend()->setAlignment(Qt::AlignBottom);
    gameChart_ = new StepChart(chart, tab, [this](double x) {
        // The nearest decision to the click (the chart counts calls as the list does).
        const analysis::Decision* nearest = nullptr;
        for (const analysis::Decision& d : decisions_)
            if (!nearest || std::abs(double(d.count) - x) < std::abs(double(nearest->count) - x))
                nearest = &d;
        if (nearest) setStep(static_cast<int>(nearest->steps));
    });
    gameChart_->setObjectName(QStringLiteral("chtGame"));
    gameChart_->setAccessibleName(ReviewText::tr("この対局の勝算の推移"));
    gameChart_->setRenderHint(QPainter::Antialiasing);
    // Markers reach past the plot: a partial repaint would leave the last game's behind.
    gameChart_->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    gameChart_->setFixedHeight(tw(2400));
    gameChart_->setFixedWidth(tw(4500));
    bestLine_ = new QLineSeries;
    bestLine_->setName(ReviewText::tr("最善の手"));
    bestLine_->setColor(QColor(0, 128, 0));
    madeLine_ = new QLineSeries;
    madeLine_->setName(ReviewText::tr("あなたの選択"));
    madeLine_->setColor(QColor(0, 0, 192));
    for (QLineSeries* line : {bestLine_, madeLine_}) {
        line->setPointsVisible(true);
        line->setMarkerSize(5);
        chart->addSeries(line);
    }
    // The graded calls (疑問手 and worse) in red, and the call of the step shown ringed.
    gradedCalls_ = new QScatterSeries;
    gradedCalls_->setName(ReviewText::tr("疑問手・悪手"));
    gradedCalls_->setColor(QColor(192, 0, 0));
    gradedCalls_->setBorderColor(QColor(192, 0, 0));
    gradedCalls_->setMarkerSize(8);
    shownCall_ = new QScatterSeries;
    shownCall_->setName(ReviewText::tr("表示中の手"));
    shownCall_->setColor(Qt::transparent);
    shownCall_->setBorderColor(Qt::black);
    shownCall_->setMarkerSize(12);
    for (QScatterSeries* points : {gradedCalls_, shownCall_})
        chart->addSeries(points);
    // The ring is plain where it stands; the legend keeps its room for the rest.
    for (QLegendMarker* marker : chart->legend()->markers(shownCall_))
        marker->setVisible(false);
    gameX_ = new QValueAxis;
    gameX_->setLabelFormat(QStringLiteral("%d"));
    gameX_->setLabelsFont(makeFont(kPGothic, 7));
    //: The chart's x axis: the count of the calls of the game, the player's and the computer's.
    gameX_->setTitleText(ReviewText::tr("手目"));
    gameX_->setTitleFont(makeFont(kPGothic, 7));
    auto* y = new QValueAxis;
    y->setRange(-3, 103);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(50);
    y->setLabelFormat(QStringLiteral("%d%%"));
    y->setLabelsFont(makeFont(kPGothic, 7));
    //: The chart's y axis: the player's chances of winning, in per cent.
    y->setTitleText(ReviewText::tr("勝算"));
    y->setTitleFont(makeFont(kPGothic, 7));
    chart->addAxis(gameX_, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QXYSeries* line :
         std::initializer_list<QXYSeries*>{bestLine_, madeLine_, gradedCalls_, shownCall_}) {
        line->attachAxis(gameX_);
        line->attachAxis(y);
    }
}

void frmReview::markShownCall() {
    const analysis::Decision* d = decisionAt(step_);
    const analysis::CandidateScore* called = d ? d->find(d->called) : nullptr;
    QList<QPointF> at;
    if (called) at.append(QPointF(double(d->count), 100 * called->score()));
    shownCall_->replace(at);
}

void frmReview::fillGameChart() {
    QList<QPointF> best, made, graded;
    double lost = 0;
    for (const analysis::Decision& d : decisions_) {
        const analysis::CandidateScore* called = d.find(d.called);
        if (!called) continue;
        best.append(QPointF(double(d.count), 100 * d.best().score()));
        made.append(QPointF(double(d.count), 100 * called->score()));
        if (analysis::gradeOf(d.lost(), false) != analysis::Grade::None) graded.append(made.back());
        lost += d.lost();
    }
    bestLine_->replace(best);
    madeLine_->replace(made);
    gradedCalls_->replace(graded);
    markShownCall();
    const history::PlayedGame* g = shownGame();
    const int calls = g ? static_cast<int>(g->record.calls()) : 0;
    gameX_->setRange(0.5, std::max(calls, 1) + 0.5);
    gameX_->setTickType(QValueAxis::TicksDynamic);
    gameX_->setTickAnchor(1);
    gameX_->setTickInterval(calls > 12 ? 5 : 2);
    gameChart_->setAccessibleDescription(
        decisions_.empty() ? QString()
                           : ReviewText::tr("%n回の選択で、最善との差は合わせて%1点", nullptr,
                                            int(decisions_.size()))
                                 .arg(qRound(100 * lost)));
}

void frmReview::buildChartTab(QWidget* tab) {
    auto* page = new QVBoxLayout(tab);
    auto* column = new QHBoxLayout;
    page->addLayout(column, 1);
    // What the charts cover, and the history's own clear: the records
    // window's clears the records alone.
    auto* foot = new QHBoxLayout;
    page->addLayout(foot);
    lblCovers_ = new QLabel(tab);
    lblCovers_->setObjectName(QStringLiteral("lblCovers"));
    foot->addWidget(lblCovers_, 1);
    auto* clear = new QPushButton(ReviewText::tr("履歴のクリア"), tab);
    clear->setObjectName(QStringLiteral("cmdClearHistory"));
    clear->setToolTip(ReviewText::tr("振り返りの履歴を全て消去します。勝敗表はそのままです。"));
    connect(clear, &QPushButton::clicked, this, &frmReview::cmdClearHistory_Click);
    foot->addWidget(clear);
    for (QChartView** view : {&rates_, &calls_}) {
        *view = historyChart(tab);
        column->addWidget(*view);
    }
    rates_->setObjectName(QStringLiteral("chtRates"));
    rates_->setAccessibleName(ReviewText::tr("レベル別の勝率の推移"));
    calls_->setObjectName(QStringLiteral("chtCalls"));
    calls_->setAccessibleName(ReviewText::tr("決着までの手数"));
    // The lines and axes made once; a verdict only gives them new points.
    rateLines_ = levelLines(rates_->chart());
    QValueAxis* ratesY = nullptr;
    std::tie(ratesX_, ratesY) = gameAxes(rates_->chart(), ReviewText::tr("勝率（％）"));
    fitValueAxis(ratesY, 100, 25);
    callLine_ = new QLineSeries;
    callLine_->setName(ReviewText::tr("手数"));
    callLine_->setColor(QColor(0, 0, 255));
    calls_->chart()->addSeries(callLine_);
    calls_->chart()->legend()->hide();
    QValueAxis* callsY = nullptr;
    std::tie(callsX_, callsY) = gameAxes(calls_->chart(), ReviewText::tr("手数"));
    fitValueAxis(callsY, 25, 5);
}

void frmReview::chartsWhenSeen() {
    if (chartsStale_ && tabs_->currentIndex() == 1) {
        chartsStale_ = false;
        fillCharts();
    }
    if (progressStale_ && tabs_->currentIndex() == 2) {
        progressStale_ = false;
        fillProgress();
    }
}

void frmReview::buildProgressTab(QWidget* tab) {
    auto* page = new QVBoxLayout(tab);
    lost_ = historyChart(tab);
    lost_->setObjectName(QStringLiteral("chtLost"));
    lost_->setAccessibleName(ReviewText::tr("1手あたりの損失の推移"));
    page->addWidget(lost_, 1);
    lostLines_ = levelLines(lost_->chart());
    std::tie(lostX_, lostY_) = gameAxes(lost_->chart(), ReviewText::tr("損失（点）"));
}

void frmReview::fillProgress() {
    // Each analysed game at its place among the charts' games (practice is none).
    std::map<qint64, std::pair<int, Level>> placeOf;
    int place = 0;
    for (const history::GameSummary& g : summaries_)
        if (!g.practice) placeOf[g.id] = {++place, g.level};
    std::array<QList<QPointF>, kLevels.size()> points;
    int analysed = 0;
    double top = 10;
    for (const qint64 id : history_ ? history_->analysedGames() : std::vector<qint64>{}) {
        const auto at = placeOf.find(id);
        if (at == placeOf.end()) continue;
        // Another model's figures are not this one's, nor figures that fail
        // their check with the game: weighed again when shown, never drawn.
        const auto kept = history_->analysis(id);
        if (!kept || !analysis::ofThisModel(*kept)) continue;
        const auto game = history_->game(id);
        const std::optional<double> loss =
            game ? analysis::lossPerCall(game->record, *kept) : std::nullopt;
        if (!loss) continue;
        ++analysed;
        points[indexOf(at->second.second)].append(QPointF(at->second.first, 100 * *loss));
        top = std::max(top, 100 * *loss);
    }
    QStringList latest;
    for (const LevelInfo& level : kLevels) {
        QLineSeries* series = lostLines_[level.index()];
        const QList<QPointF>& xy = points[level.index()];
        drawLine(series, xy);
        latest << (xy.isEmpty()
                       ? ReviewText::tr("%1　解析したゲームなし")
                       //: A level's latest loss a call, as a screen reader reads the chart.
                       : ReviewText::tr("%1　%n点", nullptr, qRound(xy.back().y())))
                      .arg(levelCaption(level.level));
    }
    fitGameAxis(lostX_, place);
    const double step = top > 40 ? 20 : top > 20 ? 10 : 5;
    fitValueAxis(lostY_, std::ceil(top / step) * step, step);
    lost_->chart()->setTitle(
        ReviewText::tr("1手あたりの損失（解析した%nゲーム）<br>（最善の手との勝算の差の平均）",
                       nullptr, analysed));
    //: The three levels' latest figures, EASY, NORMAL and HARD.
    lost_->setAccessibleDescription(ReviewText::tr("直近の損失　%1、%2、%3")
                                        .arg(latest.value(0), latest.value(1), latest.value(2)));
}

void frmReview::fillCharts() {
    // Oldest first, as time runs left to right; thinned, so that a line of
    // any length is drawn in the same time.
    // Practice games are no games of the figures.
    const int count = static_cast<int>(figures_.games());
    for (QValueAxis* ax : {ratesX_, callsX_})
        fitGameAxis(ax, count);
    auto show = [](QLineSeries* series, const std::vector<history::RatePoint>& points) {
        QList<QPointF> xy;
        xy.reserve(static_cast<qsizetype>(points.size()));
        for (const history::RatePoint& p : points)
            xy.append(QPointF(p.game, p.percent));
        drawLine(series, xy);
    };

    // About a point for each pixel of the chart's width; each the mean of a
    // window that grows with the history, so that the line shows a trend and
    // not the noise of ten games.
    constexpr int kPoints = 400;
    const int window = std::max(10, count / 100);
    rates_->chart()->setTitle(
        ReviewText::tr("勝率の推移（%nゲーム）<br>（レベル別、直近%2ゲーム、引き分けを除く）",
                       nullptr, count)
            .arg(digits(window)));
    const auto points = figures_.winRates(window, kPoints);
    for (const LevelInfo& level : kLevels)
        show(rateLines_[level.index()], points[level.index()]);
    // What a screen reader says of the chart: each level's latest rate.
    QStringList latest;
    for (const LevelInfo& level : kLevels) {
        const auto& rate = points[level.index()];
        latest << (rate.empty() ? ReviewText::tr("%1　ゲームなし").arg(levelCaption(level.level))
                                : ReviewText::tr("%1　%2％")
                                      .arg(levelCaption(level.level))
                                      .arg(qRound(rate.back().percent)));
    }
    //: The three levels' latest figures, EASY, NORMAL and HARD.
    rates_->setAccessibleDescription(ReviewText::tr("直近の勝率　%1、%2、%3")
                                         .arg(latest.value(0), latest.value(1), latest.value(2)));

    calls_->chart()->setTitle(
        ReviewText::tr("決着までの手数（%nゲーム）<br>（両者の呼んだ数、直近%2ゲームの平均）",
                       nullptr, count)
            .arg(digits(window)));
    show(callLine_, figures_.calls(window, kPoints));
    const double mean = static_cast<double>(figures_.callsInAll()) / std::max(count, 1);
    calls_->setAccessibleDescription(
        ReviewText::tr("%nゲーム、平均%1手", nullptr, count).arg(QString::number(mean, 'f', 1)));
    const auto day = [](const history::GameSummary& g) {
        return g.playedAt().toLocalTime().toString(QStringLiteral("yyyy/MM/dd"));
    };
    const auto real = [](const history::GameSummary& g) { return !g.practice; };
    const auto first = std::find_if(summaries_.begin(), summaries_.end(), real);
    const auto last = std::find_if(summaries_.rbegin(), summaries_.rend(), real);
    lblCovers_->setText(
        count == 0
            ? ReviewText::tr("振り返りの履歴にゲームがありません。")
            : ReviewText::tr("振り返りの履歴：%1〜%2の%nゲーム（勝敗表のクリアでは消えません）",
                             nullptr, count)
                  .arg(day(*first), day(*last)));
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
    stopAnalysis();
    analysed_.clear();
    noted_.clear();
    unkept_.clear();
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
}

void frmReview::add(const history::PlayedGame& game) {
    // Added to what is shown rather than read again: a long history takes a
    // moment to read, and this comes at a verdict. A closed review does no work.
    noted_.push_back(game);
    if (isVisible()) addNoted(true);
}

void frmReview::showEvent(QShowEvent* event) {
    addNoted(true);
    showNotice();
    if (!running_ && decisions_.empty()) startAnalysis();
    QWidget::showEvent(event);
}

void frmReview::hideEvent(QHideEvent* event) {
    stopAnalysis(); // a closed review does no work
    QWidget::hideEvent(event);
}

const analysis::Decision* frmReview::decisionAt(int step) const {
    for (const analysis::Decision& d : decisions_)
        if (static_cast<int>(d.steps) == step) return &d;
    return nullptr;
}

void frmReview::startAnalysis() {
    stopAnalysis();
    decisions_.clear();
    const history::PlayedGame* g = shownGame();
    // Weighed when its figures can be seen: the game's tab in front.
    if (!g || !isVisible() || tabs_->currentIndex() != 0) {
        showAnalysis();
        return;
    }
    if (const auto known = analysed_.find(g->id); known != analysed_.end()) {
        decisions_ = known->second;
        showAnalysis();
        return;
    }
    // Weighed in an earlier session, as this one would weigh it.
    if (const auto kept = history_ && g->id > 0 ? history_->analysis(g->id) : std::nullopt;
        kept && analysis::ofThisModel(*kept) && kept->seed == kAnalysisSeed &&
        kept->playouts == analysis::Settings{}.playouts)
        if (auto decisions = analysis::fromStored(g->record, *kept)) {
            decisions_ = std::move(*decisions);
            analysed_[g->id] = decisions_;
            showAnalysis();
            return;
        }
    running_ = std::make_unique<Analysis>();
    running_->game = g->id;
    running_->record = g->record;
    running_->total = analysis::candidates(g->record);
    Analysis* a = running_.get();
    // The worker tells the window's thread how far it is and when it is done;
    // a call that comes after its analysis was stopped (or another begun) is
    // dropped there, and one for a window gone is never made (it joins first).
    running_->worker = std::thread([this, a, record = g->record] {
        analysis::Settings settings;
        settings.seed = kAnalysisSeed;
        settings.jobs = analysis::usableCores(); // the cores it is given, as gorvsim keeps to
        settings.stop = &a->stop;
        settings.done = &a->done;
        settings.progressed = [this, a](std::size_t done) {
            QMetaObject::invokeMethod(
                this, [this, a, done] { analysisProgressed(a, done); }, Qt::QueuedConnection);
        };
        std::vector<analysis::Decision> result = analysis::analyse(record, a->game, settings);
        if (!a->stop.load()) {
            a->result = std::move(result);
            a->finished.store(true);
            QMetaObject::invokeMethod(
                this, [this, a] { analysisDone(a); }, Qt::QueuedConnection);
        }
    });
    prgAnalysis_->setValue(0);
    prgAnalysis_->show();
    showAnalysis();
}

void frmReview::stopAnalysis() {
    if (!running_) return;
    running_->stop.store(true);
    running_->worker.join();
    running_.reset();
    prgAnalysis_->hide();
}

void frmReview::analysisProgressed(const Analysis* a, std::size_t done) {
    if (!running_ || running_.get() != a) return;
    const std::size_t total = std::max<std::size_t>(running_->total, 1);
    prgAnalysis_->setValue(static_cast<int>(1000 * std::min(done, total) / total));
}

void frmReview::analysisDone(const Analysis* a) {
    // Another analysis at the same address has not finished: nothing to take.
    if (!running_ || running_.get() != a || !running_->finished.load()) return;
    if (running_->worker.joinable()) running_->worker.join();
    decisions_ = std::move(running_->result);
    analysed_[running_->game] = decisions_;
    // Kept for the next time (a file that cannot take it now only costs the wait).
    if (history_ && running_->game > 0) {
        analysis::Settings settings;
        settings.seed = kAnalysisSeed;
        history_->keepAnalysis(running_->game,
                               analysis::stored(running_->record, decisions_, settings));
        progressStale_ = true;
    }
    running_.reset();
    prgAnalysis_->hide();
    showAnalysis();
}

void frmReview::finishAnalysis() {
    if (!running_) return;
    running_->worker.join(); // its figures stand once it is done
    analysisDone(running_.get());
}

void frmReview::showAnalysis() {
    const history::PlayedGame* g = shownGame();
    // The steps list: each of the player's calls with its score and grade.
    const analysis::Decision* losing =
        g ? analysis::losingDecision(decisions_, g->record.result) : nullptr;
    for (const analysis::Decision& d : decisions_) {
        QListWidgetItem* item = lstSteps_->item(static_cast<int>(d.steps) + 1);
        const analysis::CandidateScore* called = d.find(d.called);
        if (!item || !called) continue;
        const QString grade = gradeWord(analysis::gradeOf(d.lost(), &d == losing));
        const QString listed = stepListText(g->record, static_cast<int>(d.steps) + 1);
        const QString figure = digits(percent(called->score()));
        //: A step of the list with the call's chances, whether it was the best, and its grade.
        const QString text = grade.isEmpty() ? (called->best ? ReviewText::tr("%1　%2％、最善")
                                                             : ReviewText::tr("%1　%2％"))
                                             : (called->best ? ReviewText::tr("%1　%2％、最善　%3")
                                                             : ReviewText::tr("%1　%2％　%3"));
        const QString filled = text.arg(listed).arg(figure, 3, padding());
        item->setText(grade.isEmpty() ? filled : filled.arg(grade));
    }
    fillGameChart();
    const int step = step_;
    step_ = -1;
    setStep(step);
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
        if (id > 0 && history_)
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
    const QStringList columns = g ? gameColumns(history::summaryOf(*g)) : QStringList();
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
    const analysis::Decision* d = decisionAt(step);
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
        score->setText(QStringLiteral("%1%").arg(percent(c->score())));
        score->setStyleSheet(made ? QStringLiteral("border: 2px solid rgb(0, 0, 192);")
                                  : QString());
        paint(cell, scoreShade(*d, *c), Qt::black);
        cell->setAccessibleDescription((made && best
                                            ? ReviewText::tr("勝算 %1%、あなたの選択、最善")
                                        : made ? ReviewText::tr("勝算 %1%、あなたの選択")
                                        : best ? ReviewText::tr("勝算 %1%、最善")
                                               : ReviewText::tr("勝算 %1%"))
                                           .arg(percent(c->score())));
    }
    const QString coach = g ? coachLine(d, b, g->record.lines) : QString();
    lblCoach_->setText(!coach.isEmpty() ? coach : running_ ? ReviewText::tr("解析中…") : QString());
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
        happened = ReviewText::tr("%1　%2").arg(happened, lines[i]);
    const QString where =
        g ? ReviewText::tr("%1　%2　%3").arg(steps, held.value(0), held.value(1)) : steps;
    //: What a screen reader reads of the slider: where it stands, what
    //: happened there, and the coach's words (%3, maybe empty).
    sldStep_->setAccessibleDescription(
        (lblCoach_->text().isEmpty()
             ? ReviewText::tr("%1　%2").arg(where, happened)
             : ReviewText::tr("%1　%2　%3").arg(where, happened, lblCoach_->text())));
    {
        const QSignalBlocker block(lstSteps_);
        lstSteps_->setCurrentRow(step);
    }
}

} // namespace gorv::ui

extern "C" gorv::ui::ReviewWindow* gorv_make_review(gorv::history::PastGames* history,
                                                    const gorv::ui::Dialogs& dialogs) {
    return new gorv::ui::frmReview(history, dialogs);
}

extern "C" const char* gorv_review_version() {
    return gorv::kVersionText;
}
