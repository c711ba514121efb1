#include "frmReview.h"

#include "cards/Cards.h"
#include "settings/Options.h"
#include "ui/Texts.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QValueAxis>

namespace gorv::ui {

namespace {

// A game as the list of past games shows it: when (local time), level, lines, result.
QStringList gameColumns(const history::PlayedGame& g) {
    const std::int16_t status = g.record.status;
    return {g.played.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
            levelCaption(g.record.level), QStringLiteral("%1ﾗｲﾝ").arg(g.record.lines),
            status == kPlayerWon    ? QStringLiteral("勝ち")
            : status == kPlayerLost ? QStringLiteral("負け")
                                    : QStringLiteral("引き分け")};
}

QTreeWidgetItem* gameItem(const history::PlayedGame& g) {
    return new QTreeWidgetItem(gameColumns(g));
}

// Past any game's last step.
constexpr int kLastStep = 1000;

QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return l;
}

} // namespace

QString stepText(const GameRecord& record, int step) {
    if (step <= 0 || record.steps.empty())
        return QStringLiteral("ゲーム開始時のカードです。\r→キーで一手ずつ進みます。");
    const int last = static_cast<int>(record.steps.size());
    const GameRecord::Step& s = record.steps[static_cast<std::size_t>(std::min(step, last) - 1)];
    QString text = s.rebuild ? QStringLiteral("相手のカードが組み替えられました。")
                   : s.byComputer ? informationText({Information::Kind::Announcement, s.number})
                                  : QStringLiteral("あなたは%1番を選択しました。").arg(s.number);
    if (step >= last) text += QStringLiteral("\r") + verdictText(record.status);
    return text;
}

QString stepListText(const GameRecord& record, int step) {
    if (step <= 0) return QStringLiteral("ゲーム開始");
    const GameRecord::Step& s = record.steps[static_cast<std::size_t>(step - 1)];
    if (s.rebuild) return QStringLiteral("　　　相手のカードの組み替え");
    return QStringLiteral("%1手目　%2　%3番")
        .arg(fullWidth(s.count), 2, QChar(u'　'))
        .arg(s.byComputer ? QStringLiteral("相手") : QStringLiteral("あなた"))
        .arg(s.number);
}

frmReview::frmReview(history::History* history) : QWidget(nullptr, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("frmReview"));
    setWindowTitle(QStringLiteral("振り返り"));
    setPalette(lightPalette());
    auto* layout = new QVBoxLayout(this);
    lblNotice_ = new QLabel(this);
    lblNotice_->setObjectName(QStringLiteral("lblNotice"));
    paint(lblNotice_, QColor(), QColor(192, 0, 0));
    lblNotice_->hide();
    layout->addWidget(lblNotice_);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabReview"));
    auto* gameTab = new QWidget;
    auto* chartTab = new QWidget;
    tabs_->addTab(gameTab, QStringLiteral("ゲーム"));
    tabs_->addTab(chartTab, QStringLiteral("成績の推移"));
    layout->addWidget(tabs_);
    buildGameTab(gameTab);
    buildChartTab(chartTab);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

frmReview::~frmReview() = default;

void frmReview::buildGameTab(QWidget* tab) {
    auto* row = new QHBoxLayout(tab);
    // The board, laid out as the main window's client.
    auto* board = new QWidget(tab);
    board->setObjectName(QStringLiteral("board"));
    board->setFixedSize(tw(6630), tw(3690));
    board_ = buildBoard(board, QString());
    lblGame_ = label(board, "lblGame", 3420, 60, 3075, 555);
    lblGame_->setAlignment(Qt::AlignCenter);
    lblGame_->setFont(makeFont(kMincho, 9.75));
    paint(lblGame_, QColor(), QColor(0, 0, 255));
    for (int i = 0; i < kCellCount; ++i)
        board_.cell(i)->setFocusPolicy(Qt::NoFocus);

    // The steps: first, back, a slider, on, last; each button's key acts
    // wherever the focus is in the window, while the board's tab is shown.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        Qt::Key key;
        int left, width, to; // to: a step back or on, or the first or last step
        bool relative;
    } kButtons[] = {
        {"cmdFirst", "|◀", "最初の手順に戻ります。(Home)", Qt::Key_Home, 120, 420, 0, false},
        {"cmdBack", "◀", "一手戻ります。(←)", Qt::Key_Left, 570, 420, -1, true},
        {"cmdOn", "▶", "一手進みます。(→)", Qt::Key_Right, 3960, 420, 1, true},
        {"cmdLast", "▶|", "最後の手順に進みます。(End)", Qt::Key_End, 4410, 420, kLastStep, false},
    };
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), board);
        button->setObjectName(b.name);
        button->setGeometry(tw(b.left), tw(3240), tw(b.width), tw(375));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAccessibleName(QString::fromUtf8(b.tip).section(u'。', 0, 0));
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
    sldStep_ = new QSlider(Qt::Horizontal, board);
    sldStep_->setObjectName(QStringLiteral("sldStep"));
    sldStep_->setGeometry(tw(1080), tw(3240), tw(2790), tw(375));
    sldStep_->setAccessibleName(QStringLiteral("手順"));
    sldStep_->setPageStep(2);
    connect(sldStep_, &QSlider::valueChanged, this, [this](int v) { setStep(v); });
    lblStep_ = label(board, "lblStep", 4920, 3240, 1590, 375);
    lblStep_->setAlignment(Qt::AlignCenter);
    // The board with the past games under it; the steps beside them.
    auto* main = new QVBoxLayout;
    main->addWidget(board);
    row->addLayout(main);
    auto* side = new QVBoxLayout;
    auto* stepsTitle = new QLabel(QStringLiteral("手順の一覧"), tab);
    side->addWidget(stepsTitle);
    lstSteps_ = new QListWidget(tab);
    lstSteps_->setObjectName(QStringLiteral("lstSteps"));
    lstSteps_->setAccessibleName(QStringLiteral("手順の一覧"));
    lstSteps_->setFixedWidth(tw(4200));
    stepsTitle->setBuddy(lstSteps_);
    connect(lstSteps_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0) setStep(r);
    });
    side->addWidget(lstSteps_, 1);
    auto* gamesTitle = new QLabel(QStringLiteral("過去のゲーム"), tab);
    main->addWidget(gamesTitle);
    lstGames_ = new QTreeWidget(tab);
    lstGames_->setObjectName(QStringLiteral("lstGames"));
    lstGames_->setAccessibleName(QStringLiteral("過去のゲーム"));
    lstGames_->setRootIsDecorated(false);
    lstGames_->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("レベル"),
                                QStringLiteral("ライン"), QStringLiteral("結果")});
    lstGames_->setFixedSize(tw(6630), tw(2400));
    lstGames_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstGames_->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    lstGames_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gamesTitle->setBuddy(lstGames_);
    connect(lstGames_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        const auto index = static_cast<std::size_t>(lstGames_->indexOfTopLevelItem(item));
        if (index != shown_) showGame(index);
    });
    main->addWidget(lstGames_);
    row->addLayout(side);
    setTabOrder(sldStep_, lstSteps_);
    setTabOrder(lstSteps_, lstGames_);
}

void frmReview::buildChartTab(QWidget* tab) {
    auto* column = new QHBoxLayout(tab);
    for (QChartView** view : {&rates_, &calls_}) {
        *view = new QChartView(new QChart, tab);
        (*view)->setRenderHint(QPainter::Antialiasing);
        (*view)->setMinimumSize(tw(5400), tw(4800));
        (*view)->chart()->setTitleFont(makeFont(kPGothic, 10, true));
        column->addWidget(*view);
    }
    rates_->setObjectName(QStringLiteral("chtRates"));
    rates_->setAccessibleName(QStringLiteral("レベル別の勝率の推移"));
    calls_->setObjectName(QStringLiteral("chtCalls"));
    calls_->setAccessibleName(QStringLiteral("決着までの手数"));
}

void frmReview::fillCharts() {
    // Oldest first, as time runs left to right.
    const std::vector<history::PlayedGame> chronological(games_.rbegin(), games_.rend());
    const int count = static_cast<int>(chronological.size());
    auto axes = [&](QChart* chart, const QString& y, double top, int ticks) {
        auto* ax = new QValueAxis;
        ax->setTitleText(QStringLiteral("ゲーム（古い順）"));
        ax->setLabelFormat(QStringLiteral("%d"));
        ax->setRange(1, std::max(count, 2));
        ax->setTickType(QValueAxis::TicksDynamic);
        ax->setTickInterval(std::max(1, count / 10));
        auto* ay = new QValueAxis;
        ay->setTitleText(y);
        ay->setLabelFormat(QStringLiteral("%d"));
        ay->setRange(0, top);
        ay->setTickCount(ticks);
        chart->addAxis(ax, Qt::AlignBottom);
        chart->addAxis(ay, Qt::AlignLeft);
        for (QAbstractSeries* s : chart->series()) {
            s->attachAxis(ax);
            s->attachAxis(ay);
        }
    };
    auto reset = [](QChart* chart, const QString& title) {
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        chart->setTitle(title);
    };

    QChart* rates = rates_->chart();
    reset(rates, QStringLiteral("勝率の推移\n（レベル別、直近１０ゲーム）"));
    const auto points = history::rollingWinRates(chronological);
    static const std::array<QColor, kLevels.size()> kLevelColours = {
        QColor(0, 128, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    for (const LevelInfo& level : kLevels) {
        auto* series = new QLineSeries;
        series->setName(levelCaption(level.number()));
        series->setColor(kLevelColours[level.index()]);
        series->setPointsVisible(true);
        for (const history::RatePoint& p : points[level.index()])
            series->append(p.game, p.percent);
        rates->addSeries(series);
    }
    axes(rates, QStringLiteral("勝率（％）"), 100, 5);
    // What a screen reader says of the chart: each level's latest rate.
    QStringList latest;
    for (const LevelInfo& level : kLevels) {
        const auto& line = points[level.index()];
        latest << levelCaption(level.number()) + QStringLiteral("　") +
                      (line.empty() ? QStringLiteral("ゲームなし")
                                    : QStringLiteral("%1％").arg(qRound(line.back().percent)));
    }
    rates_->setAccessibleDescription(QStringLiteral("直近の勝率　") +
                                     latest.join(QStringLiteral("、")));

    QChart* calls = calls_->chart();
    reset(calls, QStringLiteral("決着までの手数\n（両者の呼んだ数）"));
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("手数"));
    series->setColor(QColor(0, 0, 255));
    series->setPointsVisible(true);
    for (int i = 0; i < count; ++i)
        series->append(
            i + 1, static_cast<double>(chronological[static_cast<std::size_t>(i)].record.calls()));
    calls->addSeries(series);
    calls->legend()->hide();
    axes(calls, QStringLiteral("手数"), 25, 6);
    std::size_t callsInAll = 0;
    for (const history::PlayedGame& g : chronological)
        callsInAll += g.record.calls();
    const double mean = static_cast<double>(callsInAll) / std::max(count, 1);
    calls_->setAccessibleDescription(
        QStringLiteral("%1ゲーム、平均%2手").arg(count).arg(QString::number(mean, 'f', 1)));
}

void frmReview::reload(const std::optional<history::PlayedGame>& latest) {
    noted_.clear();
    games_ = history_ ? history_->games() : std::vector<history::PlayedGame>{};
    std::reverse(games_.begin(), games_.end());
    // The game just decided, when the history could not keep it.
    if (latest && (games_.empty() || games_.front().id != latest->id))
        games_.insert(games_.begin(), *latest);
    {
        const QSignalBlocker block(lstGames_);
        lstGames_->clear();
        for (const history::PlayedGame& g : games_)
            lstGames_->addTopLevelItem(gameItem(g));
    }
    showNotice();
    fillCharts();
    showGame(0);
}

void frmReview::add(const history::PlayedGame& game) {
    // Added to what is shown rather than read again: a long history takes a
    // moment to read, and this comes at a verdict. A closed review does no work.
    noted_.push_back(game);
    if (isVisible()) addNoted();
}

void frmReview::showEvent(QShowEvent* event) {
    addNoted();
    showNotice();
    QWidget::showEvent(event);
}

void frmReview::addNoted() {
    if (noted_.empty()) return;
    {
        const QSignalBlocker block(lstGames_);
        for (history::PlayedGame& game : noted_) {
            lstGames_->insertTopLevelItem(0, gameItem(game));
            games_.insert(games_.begin(), std::move(game));
        }
    }
    noted_.clear();
    showNotice();
    fillCharts();
    showGame(0);
}

void frmReview::showNotice() {
    const history::Problem problem = history_ ? history_->problem() : history::Problem{};
    const QString text = historyNotice(problem);
    lblNotice_->setText(text);
    lblNotice_->setToolTip(problem.aside);
    lblNotice_->setVisible(!text.isEmpty());
}

const history::PlayedGame* frmReview::shownGame() const {
    return shown_ < games_.size() ? &games_[shown_] : nullptr;
}

int frmReview::stepCount() const {
    const history::PlayedGame* g = shownGame();
    return g ? static_cast<int>(g->record.steps.size()) : 0;
}

void frmReview::showGame(std::size_t index) {
    shown_ = index;
    const history::PlayedGame* g = shownGame();
    {
        const QSignalBlocker block(lstGames_);
        if (g) lstGames_->setCurrentItem(lstGames_->topLevelItem(static_cast<int>(index)));
    }
    {
        const QSignalBlocker block(lstSteps_);
        lstSteps_->clear();
        for (int s = 0; g && s <= stepCount(); ++s)
            lstSteps_->addItem(stepListText(g->record, s));
    }
    // The date on its own line, the rest under it.
    const QStringList columns = g ? gameColumns(*g) : QStringList();
    lblGame_->setText(g ? columns.first() + u'\n' + columns.mid(1).join(u'　')
                        : QStringLiteral("振り返るゲームがありません。"));
    {
        const QSignalBlocker block(sldStep_);
        sldStep_->setRange(0, stepCount());
    }
    // A finished game opens on its end: what was missed is seen from there.
    step_ = -1;
    setStep(stepCount());
}

void frmReview::setStep(int step) {
    step = std::clamp(step, 0, stepCount());
    if (step == step_) return;
    step_ = step;
    const history::PlayedGame* g = shownGame();
    const Board b = g ? positionAfter(g->record, static_cast<std::size_t>(step)) : Board{};
    for (int i = 0; i < kCellCount; ++i)
        showCell(board_.cell(i), i, b.number(i), b.state(i), false);
    for (int i = 0; i < kStarCount; ++i)
        board_.star(i)->setVisible(b.star(i));
    const QString text = g ? stepText(g->record, step) : QString();
    board_.information->setText(shown(text));
    const QString where =
        QStringLiteral("手順　%1／%2").arg(fullWidth(step), fullWidth(stepCount()));
    lblStep_->setText(where);
    {
        const QSignalBlocker block(sldStep_);
        sldStep_->setValue(step);
    }
    // Read with the slider: where it stands and what happened there.
    sldStep_->setAccessibleDescription(where + QStringLiteral("　") +
                                       shown(text).replace(u'\n', u'　'));
    {
        const QSignalBlocker block(lstSteps_);
        lstSteps_->setCurrentRow(step);
    }
}

} // namespace gorv::ui
