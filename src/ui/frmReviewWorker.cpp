// The review's analyses, on threads of their own: the shown game's, and the
// past games' in the background, newest first, below the shown one.
#include "ReviewParts.h"
#include "ui/Texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <limits>
#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace gorv::ui {

namespace {

// The analysis runs below the game: the window's own thread answers first.
// Below the game, and named for what it does (in top -H, or /proc): a
// thread's nice value and name are its own on Linux, and the threads it
// starts inherit both.
void becomeCoachThread() {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    pthread_setname_np(pthread_self(), "gorvgorv-coach");
#endif
}

} // namespace

void frmReview::startAnalysis() {
    stopAnalysis();
    decisions_.clear();
    retry_.reset();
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
    // The past games wait for it; one that is this game gives way to it.
    if (weighing_ && weighing_->game == g->id) stopWeighing();
    running_ = std::make_unique<Analysis>();
    running_->game = g->id;
    running_->record = g->record;
    running_->total = analysis::candidates(g->record);
    // Its threads start once the window has drawn what it shows now.
    Analysis* a = running_.get();
    QTimer::singleShot(0, this, [this, a] { launchAnalysis(a); });
    prgAnalysis_->setValue(0);
    prgAnalysis_->show();
    pauseWeighing();
    showAnalysis();
}

void frmReview::launchAnalysis(Analysis* a) {
    // Not read before it is known to be alive: one stopped before its launch is gone.
    if ((running_.get() != a && weighing_.get() != a) || a->launched) return;
    // The worker tells the window's thread how far it is and when it is done;
    // a call that comes after its analysis was stopped (or another begun) is
    // dropped there, and one for a window gone is never made (it joins first).
    a->launched = true;
    a->worker = std::thread([this, a] {
        analysis::Settings settings;
        settings.seed = kAnalysisSeed;
        // On the cores it is given but one, which is the window's.
        becomeCoachThread();
        settings.jobs = std::max(1, analysis::usableCores() - 1);
        settings.stop = &a->stop;
        settings.paused = a->paused;
        settings.done = &a->done;
        if (!a->paused)
            settings.progressed = [this, a](std::size_t done) {
                QMetaObject::invokeMethod(
                    this, [this, a, done] { analysisProgressed(a, done); }, Qt::QueuedConnection);
            };
        std::vector<analysis::Decision> result = analysis::analyse(a->record, a->game, settings);
        if (!a->stop.load()) {
            a->result = std::move(result);
            a->finished.store(true);
            QMetaObject::invokeMethod(
                this, [this, a] { analysisDone(a); }, Qt::QueuedConnection);
        }
    });
}

void frmReview::stopAnalysis() {
    if (!running_) return;
    running_->stop.store(true);
    if (running_->worker.joinable()) running_->worker.join();
    running_.reset();
    prgAnalysis_->hide();
    pauseWeighing();
}

void frmReview::analysisProgressed(const Analysis* a, std::size_t done) {
    if (!running_ || running_.get() != a) return;
    const std::size_t total = std::max<std::size_t>(running_->total, 1);
    prgAnalysis_->setValue(static_cast<int>(1000 * std::min(done, total) / total));
}

void frmReview::analysisDone(const Analysis* a) {
    if (weighing_ && weighing_.get() == a) {
        weighingDone(a);
        return;
    }
    // Another analysis at the same address has not finished: nothing to take.
    if (!running_ || running_.get() != a || !running_->finished.load()) return;
    if (running_->worker.joinable()) running_->worker.join();
    decisions_ = std::move(running_->result);
    analysed_[running_->game] = decisions_;
    // Kept for the next time (a file that cannot take it now only costs the wait).
    keep(running_->game, running_->record, decisions_);
    running_.reset();
    prgAnalysis_->hide();
    showAnalysis();
    weighNext();
}

bool frmReview::keep(qint64 game, const GameRecord& record,
                     const std::vector<analysis::Decision>& decisions) {
    if (!history_ || game <= 0) return false;
    analysis::Settings settings;
    settings.seed = kAnalysisSeed;
    if (history_->keepAnalysis(game, analysis::stored(record, decisions, settings)) !=
        history::Failure::None)
        return false;
    if (weighed_) (*weighed_)[game] = weighedOf(record, decisions);
    progressStale_ = true;
    return true;
}

void frmReview::setWeighAlways(bool always) {
    weighAlways_ = always;
    if (chkWeighAlways_->isChecked() != always) chkWeighAlways_->setChecked(always);
    if (always)
        weighNext();
    else if (!isVisible())
        stopWeighing();
}

void frmReview::holdWeighing(bool hold) {
    held_ = hold;
    pauseWeighing();
}

std::size_t frmReview::unweighedCount() const {
    // The games not checked yet count as left until they are.
    return unweighed_.size() + unchecked_.value_or(0) + (weighing_ ? 1 : 0);
}

std::optional<qint64> frmReview::weighingGame() const {
    return weighing_ ? std::optional(weighing_->game) : std::nullopt;
}

void frmReview::pauseWeighing() {
    // The shown game first, the main window's game before either.
    const bool paused = held_ || running_ || (!isVisible() && !weighAlways_);
    if (weighingPaused_.exchange(paused) && !paused) weighingPaused_.notify_all();
    showWeighing();
}

void frmReview::weighNext() {
    pauseWeighing();
    if (!history_ || !(isVisible() || weighAlways_)) return;
    if (!unchecked_) {
        unchecked_ = summaries_.size();
        for (const history::PlayedGame& g : noted_) // decided since, newer than any
            if (g.id > 0) unweighed_.push_front(g.id);
    }
    if (*unchecked_ > 0) {
        checkSome();
        // The rest of a long history a little at a time, between the window's own events.
        if (*unchecked_ > 0 && !scanQueued_) {
            scanQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                scanQueued_ = false;
                weighNext();
            });
        }
    }
    while (!weighing_ && !unweighed_.empty()) {
        const qint64 id = unweighed_.front();
        unweighed_.pop_front();
        if (analysed_.count(id) || (running_ && running_->game == id)) continue;
        std::optional<history::PlayedGame> game = history_->game(id);
        if (!game) continue;
        weighing_ = std::make_unique<Analysis>();
        weighing_->game = id;
        weighing_->record = std::move(game->record);
        weighing_->paused = &weighingPaused_;
        pauseWeighing();
        launchAnalysis(weighing_.get());
    }
    showWeighing();
}

void frmReview::checkSome() {
    // 2,000 games cost at most about 4 ms, if all have analyses, a tenth of that if none has.
    constexpr std::size_t kChecked = 2000;
    const std::size_t to = *unchecked_, from = to > kChecked ? to - kChecked : 0;
    qint64 low = std::numeric_limits<qint64>::max(), high = 0;
    for (std::size_t i = from; i < to; ++i)
        if (const qint64 id = summaries_[i].id; id > 0)
            low = std::min(low, id), high = std::max(high, id);
    // Those kept as this program weighs them are done, in this session or an earlier one.
    const std::vector<qint64> done =
        high > 0 ? history_->analysedAs(static_cast<std::int16_t>(analysis::kModel), kAnalysisSeed,
                                        analysis::Settings{}.playouts, low, high)
                 : std::vector<qint64>{};
    for (std::size_t i = to; i-- > from;)
        if (const qint64 id = summaries_[i].id;
            id > 0 && !std::binary_search(done.begin(), done.end(), id))
            unweighed_.push_back(id);
    unchecked_ = from;
}

void frmReview::stopWeighing() {
    if (!weighing_) return;
    weighing_->stop.store(true);
    // A paused analysis sees the stop once it is woken.
    weighingPaused_.store(false);
    weighingPaused_.notify_all();
    if (weighing_->worker.joinable()) weighing_->worker.join();
    // Not done: weighed first when the weighing next runs.
    unweighed_.push_front(weighing_->game);
    weighing_.reset();
    pauseWeighing();
}

void frmReview::weighingDone(const Analysis* a) {
    if (!weighing_ || weighing_.get() != a || !weighing_->finished.load()) return;
    if (weighing_->worker.joinable()) weighing_->worker.join();
    // A file that cannot keep them now gains nothing from weighing on: the
    // next session goes on where this one stopped.
    if (!keep(weighing_->game, weighing_->record, weighing_->result)) {
        unweighed_.clear();
        unchecked_ = 0;
    }
    weighing_.reset();
    // 上達, when it is looked at, a moment later: a game weighed every second
    // would draw it all the time.
    if (isVisible() && tabs_->currentIndex() == 2 && !progressLater_->isActive())
        progressLater_->start();
    QTimer::singleShot(0, this, [this] { weighNext(); });
}

void frmReview::finishWeighing() {
    if (!weighing_) return;
    weighingPaused_.store(false);
    weighingPaused_.notify_all();
    weighing_->worker.join();
    weighingDone(weighing_.get());
}

void frmReview::showWeighing() {
    const std::size_t left = unweighedCount();
    //: How many of the player's past games the coach has still to weigh.
    lblWeighing_->setText(
        left == 0 ? QString()
        : weighingPaused_.load()
            ? ReviewText::tr("過去のゲームの解析：残り%nゲーム（一時停止中）", nullptr, int(left))
            : ReviewText::tr("過去のゲームを解析しています：残り%nゲーム", nullptr, int(left)));
}

void frmReview::finishAnalysis() {
    if (!running_) return;
    launchAnalysis(running_.get());
    running_->worker.join(); // its figures stand once it is done
    analysisDone(running_.get());
}

} // namespace gorv::ui
