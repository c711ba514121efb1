// The review's charts: the shown game's scores call by call, the results
// over time, and whether the player's calls improve.
#include "Language.h"
#include "ReviewParts.h"
#include "ui/Toolkit.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

namespace gorv::ui {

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
        if (analysis::isGraded(d)) graded.append(made.back());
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
    // Beside the results, the results with the luck taken out.
    auto* title =
        new QLabel(ReviewText::tr("得点率（勝ち 1、引き分け ½）と運を除いた得点率（開始時の勝算 − "
                                  "あなたの手の損失）、解析したゲーム、± は 95% の幅"),
                   tab);
    title->setWordWrap(true);
    page->addWidget(title);
    lstSkill_ = new QTableWidget(0, 5, tab);
    lstSkill_->setObjectName(QStringLiteral("lstSkill"));
    lstSkill_->setAccessibleName(ReviewText::tr("運を除いた得点率"));
    lstSkill_->setHorizontalHeaderLabels({ReviewText::tr("レベル"), ReviewText::tr("ライン"),
                                          ReviewText::tr("ゲーム"), ReviewText::tr("得点率"),
                                          ReviewText::tr("運を除いた得点率")});
    lstSkill_->verticalHeader()->hide();
    lstSkill_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSkill_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstSkill_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstSkill_->horizontalHeader()->setStretchLastSection(true);
    lstSkill_->setMaximumHeight(lstSkill_->horizontalHeader()->sizeHint().height() +
                                6 * lstSkill_->verticalHeader()->defaultSectionSize() + 4);
    title->setBuddy(lstSkill_);
    page->addWidget(lstSkill_);
}

namespace {

// A standing's figure as the table shows it: 48%±6, or 48% for one game.
QString standingText(const analysis::Mean& m) {
    const QString mean = QString::number(qRound(100 * m.mean)) + QLatin1Char('%');
    return m.band ? mean + QStringLiteral("±") + QString::number(qRound(100 * *m.band)) : mean;
}

} // namespace

frmReview::Weighed frmReview::weighedOf(const GameRecord& record,
                                        const std::vector<analysis::Decision>& decisions) {
    return Weighed{analysis::meanLoss(decisions), analysis::luckAdjusted(decisions, record.result),
                   record.result, record.level, record.lines};
}

void frmReview::fillProgress() {
    // Each analysed game at its place among the charts' games (practice is none).
    std::map<qint64, std::pair<int, Level>> placeOf;
    int place = 0;
    for (const history::GameSummary& g : summaries_)
        if (!g.practice) placeOf[g.id] = {++place, g.level};
    std::array<QList<QPointF>, kLevels.size()> points;
    // By level and lines: the results, and the results with the luck taken out.
    std::map<std::pair<int, int>, std::pair<analysis::Tally, analysis::Tally>> standing;
    int analysed = 0;
    double top = 10;
    // Read from the file once; then each game this window weighs is added as it is kept.
    if (!weighed_) {
        weighed_.emplace();
        for (const qint64 id : history_ ? history_->analysedGames() : std::vector<qint64>{}) {
            // Another model's figures are not this one's, nor figures that fail
            // their check with the game: weighed again when shown, never drawn.
            const auto kept = history_->analysis(id);
            if (!kept || !analysis::ofThisModel(*kept)) continue;
            const auto game = history_->game(id);
            const auto decisions = game ? analysis::fromStored(game->record, *kept) : std::nullopt;
            (*weighed_)[id] =
                decisions ? std::optional(weighedOf(game->record, *decisions)) : std::nullopt;
        }
    }
    for (const auto& [id, weighed] : *weighed_) {
        const auto at = placeOf.find(id);
        if (at == placeOf.end() || !weighed) continue;
        ++analysed;
        points[indexOf(at->second.second)].append(QPointF(at->second.first, 100 * weighed->loss));
        top = std::max(top, 100 * weighed->loss);
        if (weighed->adjusted && weighed->result) {
            auto& [raw, withoutLuck] = standing[{int(weighed->level), weighed->lines}];
            raw.add(chanceOf(*weighed->result));
            withoutLuck.add(*weighed->adjusted);
        }
    }
    lstSkill_->setRowCount(static_cast<int>(standing.size()));
    int row = 0;
    for (const auto& [key, tallies] : standing) {
        const analysis::Mean raw = tallies.first.mean(), adjusted = tallies.second.mean();
        const QString cells[] = {levelCaption(static_cast<Level>(key.first)),
                                 QString::number(key.second), QString::number(raw.games),
                                 standingText(raw), standingText(adjusted)};
        for (int column = 0; column < 5; ++column)
            lstSkill_->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
    // A trend needs games: a level with fewer analysed ones draws no line.
    constexpr int kTrendGames = 10;
    QStringList latest;
    for (const LevelInfo& level : kLevels) {
        QLineSeries* series = lostLines_[level.index()];
        const QList<QPointF>& xy = points[level.index()];
        const int games = static_cast<int>(xy.size());
        drawLine(series, games >= kTrendGames ? xy : QList<QPointF>{});
        latest << (games == 0 ? ReviewText::tr("%1　解析したゲームなし")
                   : games < kTrendGames
                       //: A level with too few analysed games for a trend (%n of them).
                       ? ReviewText::tr("%1　解析したゲームが10に満たない（%nゲーム）", nullptr,
                                        games)
                       //: A level's latest loss a call, as a screen reader reads the chart.
                       : ReviewText::tr("%1　%n点", nullptr, qRound(xy.back().y())))
                      .arg(levelCaption(level.level));
    }
    fitGameAxis(lostX_, place);
    const double step = top > 40 ? 20 : top > 20 ? 10 : 5;
    fitValueAxis(lostY_, std::ceil(top / step) * step, step);
    lost_->chart()->setTitle(
        ReviewText::tr("1手あたりの損失（%2ゲームのうち解析した%nゲーム）<br>"
                       "（最善の手との勝算の差の平均、解析が10ゲームに満たないレベルは線なし）",
                       nullptr, analysed)
            .arg(place));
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
    auto show = [](QLineSeries* series, const std::vector<RatePoint>& points) {
        QList<QPointF> xy;
        xy.reserve(static_cast<qsizetype>(points.size()));
        for (const RatePoint& p : points)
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
    const auto day = [this](const history::GameSummary& g) {
        return model_->played(g).toLocalTime().toString(QStringLiteral("yyyy/MM/dd"));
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

} // namespace gorv::ui
