// The review's rooms share these: its constants, the games list's model and
// texts, the charts' helpers, the coach's words, and the running analysis.
// Not for any other window.
#pragma once

#include "Language.h"
#include "frmReview.h"
#include "game/Options.h"
#include "ui/Look.h"
#include "ui/Texts.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <unordered_map>
#include <utility>

class QChart;

namespace gorv::ui {

// A cell's number as the cards show it; smaller, over its figure, at a decision.
constexpr double kNumberPoints = 18, kNumberWithFigurePoints = 10, kFigurePoints = 8;

// Past any game's last step.
constexpr int kLastStep = 1000;
// The step buttons' row, under the lines each card holds.
constexpr int kStepsTop = 3540;
// The step's own call, on the cards.
inline const QColor kCalledNow(200, 0, 0);

// The analysis as gorvsim --analyse --seed 1 gives it, on every core.
constexpr std::uint64_t kAnalysisSeed = 1;

// A game as the list of past games shows it: when (local time), level, lines,
// result, calls.
QStringList gameColumns(const history::GameSummary& g, const QDateTime& played);
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height);

// The charts' helpers (frmReviewCharts.cpp).
void fitGameAxis(QValueAxis* ax, int count);
void fitValueAxis(QValueAxis* ay, double top, double interval);
QChartView* historyChart(QWidget* parent);
std::pair<QValueAxis*, QValueAxis*> gameAxes(QChart* chart, const QString& y);
void drawLine(QLineSeries* series, const QList<QPointF>& xy);
QColor levelColour(Level level);
std::array<QLineSeries*, kLevels.size()> levelLines(QChart* chart);

// The coach's words (frmReviewCoach.cpp).
QString gradeWord(analysis::Grade grade);

// The analysis of one game, on threads of its own.
struct frmReview::Analysis {
    std::thread worker;
    std::atomic<bool> stop{false}, finished{false};
    bool launched = false; // its threads started (on the window's thread)
    std::atomic<std::size_t> done{0};
    std::size_t total = 0;
    qint64 game = 0;
    GameRecord record;
    std::vector<analysis::Decision> result;
    // A past game's, weighed in the background: waits while this is set, and
    // shows no progress of its own.
    const std::atomic<bool>* paused = nullptr;
};

// The past games, newest first, over the summaries the review holds: a row is
// made into text only when the list shows it. A filter by level and lines
// lists only the games that have them.
class GamesModel final : public QAbstractTableModel {
  public:
    // `playedAt` tells when a game of the file was played: its summary does not hold it.
    GamesModel(const std::vector<history::GameSummary>& games,
               std::function<QDateTime(qint64 id)> playedAt, QObject* parent)
        : QAbstractTableModel(parent), games_(games), playedAt_(std::move(playedAt)) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(filtered() ? rows_.size() : games_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 5;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const history::GameSummary& g = at(static_cast<std::size_t>(index.row()));
        return gameColumns(g, played(g)).value(index.column());
    }
    // When the game was played: its own, or the file's, asked once for each game shown.
    QDateTime played(const history::GameSummary& g) const {
        if (g.played[0] != 0 || g.id <= 0) return g.playedAt();
        auto it = played_.find(g.id);
        if (it == played_.end()) it = played_.emplace(g.id, playedAt_(g.id)).first;
        return it->second;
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
        played_.clear(); // a cleared file gives its ids again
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
    std::function<QDateTime(qint64 id)> playedAt_;
    mutable std::unordered_map<qint64, QDateTime> played_;
    std::optional<Level> level_;
    int lines_ = 0;
    bool hidePractice_ = false;
    std::vector<std::size_t> rows_; // newest first, when filtered
};

} // namespace gorv::ui
