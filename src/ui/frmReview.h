// The review window (振り返り): a decided game step by step, both cards
// uncovered as they stood after each call and rebuild, the list of steps, the
// player's past games, and their results over time.
#pragma once

#include "analysis/Analysis.h"
#include "analysis/Coach.h"
#include "history/History.h"
#include "ui/CardFace.h"
#include "ui/ChartFigures.h"
#include "ui/ReviewWindow.h"

#include <QColor>
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineSeries;
class QValueAxis;
class QLabel;
class QProgressBar;
class QListWidget;
class QPushButton;
class QScrollArea;
class QScatterSeries;
class QSlider;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace gorv::ui {

class GamesModel;

// The shade of a candidate's cell at a decision: by the points it loses
// against the best, so that equal calls look equal.
QColor scoreShade(const analysis::Decision& d, const analysis::CandidateScore& c);

class frmReview final : public ReviewWindow {
    Q_OBJECT
  public:
    // `history` may be none (tests): only the games given are shown then.
    explicit frmReview(history::PastGames* history, Dialogs dialogs = Dialogs::standard());
    ~frmReview() override;

    void reload(const std::optional<history::PlayedGame>& latest) override;
    void add(const history::PlayedGame& game) override;

    // The step shown: 0 at Start, then one for each call and rebuild.
    void setStep(int step);
    int step() const { return step_; }
    int stepCount() const;
    // The game shown, read from the history when it was chosen.
    const history::PlayedGame* shownGame() const { return shown_ ? &*shown_ : nullptr; }
    // The games in the list (as filtered), newest first: only their summaries are held.
    std::size_t gameCount() const;
    const history::GameSummary& summary(std::size_t row) const;
    void showGame(std::size_t row);
    void fitTo(const QRect& screen, QSize frameMargins) override;

    // The shown game's calls, weighed; empty until its analysis is done.
    const std::vector<analysis::Decision>& decisions() const { return decisions_; }
    // Waits for the shown game's analysis (tests: not a frame of the event loop).
    void finishAnalysis();

    // 悪手をやり直す: the first graded call from decision `from` on, its figures
    // hidden until the player chooses a number on the card (choose) or asks
    // for the answer; false when none is left. Another step ends it.
    bool retry(std::size_t from = 0);
    void choose(int cell); // the player's answer, a cell of their card
    void showAnswer();     // gives up: the best call and the figures
    bool retrying() const { return retry_.has_value(); }
    // The step of the next or the previous graded call (the shown one if none).
    int gradedStep(int direction) const;

    void setWeighAlways(bool always) override;
    bool weighsAlways() const override { return weighAlways_; }
    void holdWeighing(bool hold) override;
    // The past games left to weigh, the one being weighed among them; none
    // until the weighing first may run.
    std::size_t unweighedCount() const;
    bool checkedAll() const { return unchecked_ == 0u; } // which of the past games are done
    bool weighingWaits() const { return weighingPaused_.load(); }
    std::optional<qint64> weighingGame() const;
    // Waits for the past game being weighed, and keeps it (tests).
    void finishWeighing();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void addNoted(bool show);
    void selectRow(std::size_t row);
    void buildGameTab(QWidget* tab);
    QWidget* buildBoardPanel(QWidget* tab); // the board: both cards, figures, lines
    void buildStepControls(QWidget* board); // the steps' buttons and slider, coach, practice
    void buildChartTab(QWidget* tab);
    void buildGameChart(QWidget* tab);
    void fillGameChart();
    void fillCharts();
    void chartsWhenSeen();
    // The third tab: whether the player's calls improve, over the analysed games.
    void buildProgressTab(QWidget* tab);
    void fillProgress();
    void showNotice();
    void cmdClearHistory_Click();
    void applyFilter();
    void counted(const history::GameSummary& game); // into the figures, or a practice game
    void cmdPractice_Click();
    void retryNext(); // 悪手をやり直す, or its next mistake once answered
    // The shown game's analysis, in the background on every core.
    void startAnalysis();
    void stopAnalysis();
    struct Analysis; // the analysis of one game, on threads of its own
    void launchAnalysis(Analysis* analysis);
    // Posted by the worker to the window's thread.
    void analysisProgressed(const Analysis* analysis, std::size_t done);
    void analysisDone(const Analysis* analysis);
    void showAnalysis(); // on the steps list and the step shown
    // The past games' weighing, one game at a time, newest first, below the
    // shown game's: it waits while that runs or the main window holds it.
    void weighNext();
    void checkSome(); // the next of the unchecked summaries, a few milliseconds' worth
    void stopWeighing();
    void weighingDone(const Analysis* analysis);
    void pauseWeighing();
    void showWeighing();
    // Keeps a game's figures in the history; false where it cannot.
    bool keep(qint64 game, const GameRecord& record,
              const std::vector<analysis::Decision>& decisions);
    // What 上達 draws of an analysed game, from its kept figures.
    struct Weighed {
        double loss = 0;                // mean per call
        std::optional<double> adjusted; // the result without the luck
        std::optional<Result> result;
        Level level = Level::Normal;
        int lines = 0;
    };
    static Weighed weighedOf(const GameRecord& record,
                             const std::vector<analysis::Decision>& decisions);
    const analysis::Decision* decisionAt(int step) const;

    history::PastGames* history_;
    Dialogs dialogs_;
    std::vector<history::GameSummary> summaries_; // oldest first
    RollingFigures figures_;                      // the charts', kept as the games come
    std::size_t practiceGames_ = 0;               // in summaries_, which the charts leave out
    // Games decided this session that the file does not hold, by their (negative) ids.
    std::vector<history::PlayedGame> unkept_;
    std::vector<history::PlayedGame> noted_; // decided while closed, oldest first
    std::optional<history::PlayedGame> shown_;
    // The last game handed at a verdict: shown as it is, not read back.
    std::optional<history::PlayedGame> handed_;
    std::size_t shownRow_ = 0;
    GamesModel* model_ = nullptr;
    bool chartsStale_ = true;
    bool progressStale_ = true; // the losses chart, read again when next seen
    int step_ = 0;
    int focusCell_ = 12; // the player's cell that has or last had the focus

    QLabel* lblNotice_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* lblGame_ = nullptr;
    QLabel* lblStep_ = nullptr;
    std::array<QLabel*, 2> lblLines_{}; // the player's, the computer's
    QSlider* sldStep_ = nullptr;
    std::array<QPushButton*, 4> steppers_{}; // first, back, on, last
    BoardFace board_;
    QListWidget* lstSteps_ = nullptr;
    QTableView* lstGames_ = nullptr;
    QComboBox *cboLevel_ = nullptr, *cboLines_ = nullptr;
    QCheckBox* chkPractice_ = nullptr;
    QChartView* rates_ = nullptr;
    QChartView* calls_ = nullptr;
    QChartView* gameChart_ = nullptr; // the shown game's scores, call by call
    QLineSeries *bestLine_ = nullptr, *madeLine_ = nullptr;
    QScatterSeries *gradedCalls_ = nullptr, *shownCall_ = nullptr;
    void markShownCall();
    QValueAxis* gameX_ = nullptr;
    std::array<QLineSeries*, kLevels.size()> rateLines_{};
    QLineSeries* callLine_ = nullptr;
    QValueAxis *ratesX_ = nullptr, *callsX_ = nullptr;
    QLabel* lblCovers_ = nullptr; // which games the charts cover
    QChartView* lost_ = nullptr;  // the mean loss per call of each analysed game
    std::array<QLineSeries*, kLevels.size()> lostLines_{};
    QValueAxis *lostX_ = nullptr, *lostY_ = nullptr;
    QTableWidget* lstSkill_ = nullptr; // by level and lines: results, and without luck
    QAction* actPractice_ = nullptr;   // ここから練習 in the cards' and steps' menus
    QAction* actRetry_ = nullptr;      // 悪手をやり直す, there and by its key
    std::optional<std::size_t> retry_; // the decision retried, in decisions_
    QString answer_;                   // what the player's answer got, once given

    std::unique_ptr<Analysis> running_;                          // the running one
    std::map<qint64, std::vector<analysis::Decision>> analysed_; // this session's, by game
    std::vector<analysis::Decision> decisions_;                  // the shown game's
    std::array<QLabel*, 25> lblScore_{};                         // on the player's cells
    std::array<QLabel*, 25> lblBest_{};                          // a frame for each best call
    QLabel* lblCoach_ = nullptr;
    QLabel* lblSummary_ = nullptr; // the shown game's split and verdict, above its steps
    QLabel* lblReason_ = nullptr;  // why the shown step's call was graded, under the steps
    QProgressBar* prgAnalysis_ = nullptr;

    bool weighAlways_ = false, held_ = false;
    std::deque<qint64> unweighed_; // found to weigh, newest first
    // The summaries (oldest first) not yet checked for an analysis, from the
    // newest down; none until the weighing first may run.
    std::optional<std::size_t> unchecked_;
    bool scanQueued_ = false;            // the next check waits in the event loop
    std::unique_ptr<Analysis> weighing_; // the past game being weighed
    std::atomic<bool> weighingPaused_{false};
    // Of the analysed games 上達 has read, by id (none: its figures fail their check).
    std::optional<std::map<qint64, std::optional<Weighed>>> weighed_; // none until first read
    QTimer* progressLater_ = nullptr;
    QLabel* lblWeighing_ = nullptr;
    QCheckBox* chkWeighAlways_ = nullptr;
    QPushButton* cmdPractice_ = nullptr;
};

// What the review says of a step: 0, the cards at Start; each call, who
// called which number; a rebuild; the last step with the verdict after it.
QString stepText(const GameRecord& record, int step);
// The step's line in the list of steps.
QString stepListText(const GameRecord& record, int step);
// The coach's line on a decision, `board` as it stood then: the call made
// with its chance against the best; for a call that completes the player's
// `lines`, what is left uncertain, in words. Empty before the decision is weighed.
QString coachLine(const analysis::Decision* d, const Board& board, int lines);
// The summary of a decided game's analysis: the chance at the start and the
// result, what the player's calls lost and luck moved, the calls of each
// grade, and a verdict; empty for a game not decided or not weighed.
QString summaryText(const std::vector<analysis::Decision>& decisions, std::optional<Result> result);
// The mark of a computer's reply that moved the player's chance by `luck`:
// 幸運 or 不運 from kLuckPoints, else empty.
QString luckMark(double luck);
// Why a graded call gave up what it did, in a sentence.
QString reasonText(const analysis::Reason& reason);

} // namespace gorv::ui
