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

QString resultText(std::int16_t status) {
    return status == kPlayerWon    ? QStringLiteral("勝ち")
           : status == kPlayerLost ? QStringLiteral("負け")
                                   : QStringLiteral("引き分け");
}

QString playedText(const QDateTime& played) {
    return played.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

QString linesText(int lines) {
    return QStringLiteral("%1ﾗｲﾝ").arg(lines);
}

QTreeWidgetItem* gameItem(const history::PlayedGame& g) {
    return new QTreeWidgetItem({playedText(g.played), levelCaption(g.record.level),
                                linesText(g.record.lines), resultText(g.record.status)});
}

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

    // The steps by keys, wherever the focus is in the window.
    const struct {
        Qt::Key key;
        int to; // -1 back, +1 on; 0 first, 1000 last
        bool relative;
    } kKeys[] = {{Qt::Key_Left, -1, true},
                 {Qt::Key_Right, 1, true},
                 {Qt::Key_Home, 0, false},
                 {Qt::Key_End, 1000, false}};
    for (const auto& k : kKeys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, k] {
            if (tabs_->currentIndex() != 0) return;
            setStep(k.relative ? step_ + k.to : std::min(k.to, stepCount()));
        });
    }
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
    lblInformation_ = buildInformationLabel(board, QString());
    lblGame_ = label(board, "lblGame", 3420, 60, 3075, 555);
    lblGame_->setAlignment(Qt::AlignCenter);
    lblGame_->setFont(makeFont(kMincho, 9.75));
    paint(lblGame_, QColor(), QColor(0, 0, 255));
    auto* fraAite = new QWidget(board);
    fraAite->setObjectName(QStringLiteral("fra_Aite"));
    fraAite->setGeometry(tw(3300), tw(660), tw(3195), tw(2535));
    player_ = buildCard(Card::Player, board, 420, 720, board);
    computer_ = buildCard(Card::Computer, fraAite, 420, 60, fraAite);
    for (CardFace* face : {&player_, &computer_})
        for (ClickLabel* cell : face->cells)
            cell->setFocusPolicy(Qt::NoFocus);

    // The steps: first, back, a slider, on, last.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        int left, width, to;
        bool relative;
    } kButtons[] = {
        {"cmdFirst", "|◀", "最初の手順に戻ります。(Home)", 120, 420, 0, false},
        {"cmdBack", "◀", "一手戻ります。(←)", 570, 420, -1, true},
        {"cmdOn", "▶", "一手進みます。(→)", 3960, 420, 1, true},
        {"cmdLast", "▶|", "最後の手順に進みます。(End)", 4410, 420, 1000, false},
    };
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), board);
        button->setObjectName(b.name);
        button->setGeometry(tw(b.left), tw(3240), tw(b.width), tw(375));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAccessibleName(QString::fromUtf8(b.tip).section(u'。', 0, 0));
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this,
                [this, b] { setStep(b.relative ? step_ + b.to : std::min(b.to, stepCount())); });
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
    double mean = 0;
    for (const history::PlayedGame& g : chronological)
        mean += static_cast<double>(g.record.calls()) / std::max(count, 1);
    calls_->setAccessibleDescription(
        QStringLiteral("%1ゲーム、平均%2手").arg(count).arg(QString::number(mean, 'f', 1)));
}

void frmReview::reload(const std::optional<history::PlayedGame>& latest) {
    games_ = history_ ? history_->games() : std::vector<history::PlayedGame>{};
    std::reverse(games_.begin(), games_.end());
    // The game just decided, when the history could not keep it.
    if (latest && (games_.empty() || games_.front().id != latest->id || latest->id == 0))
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
    // moment to read, and this comes at a verdict.
    games_.insert(games_.begin(), game);
    {
        const QSignalBlocker block(lstGames_);
        lstGames_->insertTopLevelItem(0, gameItem(game));
    }
    showNotice();
    fillCharts();
    showGame(0);
}

void frmReview::showNotice() {
    using Kind = history::Problem::Kind;
    const history::Problem problem = history_ ? history_->problem() : history::Problem{};
    QString text;
    if (problem.kind == Kind::MovedAside)
        // One line: the name alone (the file stays in the history's folder), the whole path as the
        // tip.
        text = QStringLiteral("履歴ファイルが使えないため、別名で残して新しく始めました（%1）。")
                   .arg(QFileInfo(problem.aside).fileName());
    else if (problem.kind == Kind::Unwritable)
        text = QStringLiteral(
            "履歴ファイルに書き込めません。ゲームは続けられますが、履歴には残りません。");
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
    lblGame_->setText(g ? playedText(g->played) + QStringLiteral("\n") +
                              levelCaption(g->record.level) + QStringLiteral("　") +
                              linesText(g->record.lines) + QStringLiteral("　") +
                              resultText(g->record.status)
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
    for (int i = 0; i < 50; ++i)
        showCell((i < 25 ? player_ : computer_).cells[static_cast<std::size_t>(i % 25)], i,
                 b.number(i), b.state(i), false);
    for (int i = 0; i < 24; ++i)
        (i < 12 ? player_ : computer_)
            .stars[static_cast<std::size_t>(i % 12)]
            ->setVisible(b.star(i));
    const QString text = g ? stepText(g->record, step) : QString();
    lblInformation_->setText(shown(text));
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
