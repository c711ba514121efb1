// The review's coach: the shown game weighed in the background, and what the
// steps list, the cells and the coach's line say of it.
#include "Language.h"
#include "ReviewParts.h"
#include "ui/Texts.h"
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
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

// Pale amber for every best call, paler by the points a call loses against
// the best, white from 20 (大悪手): equal calls look equal, whatever the spread.
QColor scoreShade(const analysis::Decision& d, const analysis::CandidateScore& c) {
    const double blunder = analysis::kBlunderPoints / 100.0;
    return QColor::fromHsv(40, static_cast<int>(110 * std::max(0.0, 1 - d.lostBy(c) / blunder)),
                           255);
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
    // What is left uncertain of a deciding call is whether the computer's card
    // completes its own lines with it.
    if (analysis::completesPlayersLines(board, d->called, lines))
        return made->draws == 0 ? decidingCall(d->called)
                                : decidingCallOrDraw(d->called, analysis::points(made->draw()));
    if (made->best)
        return ReviewText::tr("あなたの選択 %1番 勝算 %2%、最善の手")
            .arg(QString::number(d->called), QString::number(analysis::points(made->score())));
    return ReviewText::tr("あなたの選択 %1番 勝算 %2%、最善 %3番 %4%")
        .arg(QString::number(d->called), QString::number(analysis::points(made->score())),
             bestNumbers(*d), QString::number(analysis::points(d->best().score())));
}

namespace {

// Signed points: −24, +12, 0; in the steps list's digits, or in prose's.
QString signedPoints(int points, bool listed) {
    const QString shown = listed ? digits(std::abs(points)) : QString::number(std::abs(points));
    if (points > 0) return QStringLiteral("+") + shown;
    if (points < 0) return QStringLiteral("−") + shown;
    return shown;
}

QString verdictLine(const analysis::Decided& decided) {
    using analysis::GameVerdict;
    const analysis::Decision* call = decided.call;
    const QString count = call ? QString::number(call->count) : QString();
    switch (decided.verdict) {
    case GameVerdict::Drawn:
        return ReviewText::tr("引き分けのゲームです");
    case GameVerdict::LostToLuck:
        //: A lost game whose calls were near the best: the computer's calls decided it.
        return ReviewText::tr("運に負けたゲームです");
    case GameVerdict::LostToCall:
        //: %1 the count of the call that lost the most, %2 its grade.
        return ReviewText::tr("この負けは %1手目の%2が大きかった")
            .arg(count, gradeWord(analysis::Grade::Losing));
    case GameVerdict::LostToCalls:
        return ReviewText::tr("小さな損失が重なった負けです");
    case GameVerdict::WonWell:
        return ReviewText::tr("よい手で勝ちました");
    case GameVerdict::WonDespiteCall:
        //: %1 the count of the call that lost the most, %2 its grade, %n the points it lost.
        return ReviewText::tr("勝ちましたが、%1手目の%2で %n点損をしています", nullptr,
                              analysis::points(call->lost()))
            .arg(count, gradeWord(analysis::gradeOf(call->lost(), false)));
    }
    return {};
}

} // namespace

QString summaryText(const std::vector<analysis::Decision>& decisions,
                    std::optional<Result> result) {
    const auto split = analysis::splitOf(decisions, result);
    const auto decided = analysis::decidedBy(decisions, result);
    if (!split || !decided || decisions.empty()) return {};
    // The calls of each grade, by the grade's place in Grade.
    std::array<int, 5> graded{};
    const analysis::Decision* losing = analysis::losingDecision(decisions, result);
    for (const analysis::Decision& d : decisions)
        ++graded[static_cast<std::size_t>(analysis::gradeOf(d.lost(), &d == losing))];
    using analysis::Grade;
    const auto count = [&graded](Grade g) {
        return QString::number(graded[static_cast<std::size_t>(g)]);
    };
    //: The game's summary: the chance at the first call and the result.
    const QString start =
        ReviewText::tr("開始時の勝算 %1%、結果 %2")
            .arg(QString::number(analysis::points(split->start)), resultWord(*result));
    //: %n points the player's calls gave up against the best, %1 the points luck moved.
    const QString parts =
        ReviewText::tr("あなたの手の損失 %n点、運 %1点", nullptr, analysis::points(-split->skill))
            .arg(signedPoints(analysis::points(split->luck), false));
    const QString grades = ReviewText::tr("疑問手 %1、悪手 %2、大悪手 %3、敗着 %4")
                               .arg(count(Grade::Dubious), count(Grade::Mistake),
                                    count(Grade::Blunder), count(Grade::Losing));
    return start + QLatin1Char('\n') + parts + QLatin1Char('\n') + grades + QLatin1Char('\n') +
           verdictLine(*decided);
}

namespace {

// A line of a card in the player's words.
QString lineName(int line) {
    if (line >= 0 && line < 5) return ReviewText::tr("上から%1行目の横のライン").arg(line + 1);
    if (line >= 6 && line < 11) return ReviewText::tr("左から%1列目の縦のライン").arg(line - 5);
    if (line == 5) return ReviewText::tr("右上から左下への斜めのライン");
    return ReviewText::tr("左上から右下への斜めのライン");
}

} // namespace

QString reasonText(const analysis::Reason& r) {
    using analysis::ReasonKind;
    switch (r.kind) {
    case ReasonKind::PassedWin:
        return ReviewText::tr("%1番なら、その場でそろって勝ちでした。").arg(r.number);
    case ReasonKind::HelpedComputer:
        return r.left == 0 ? ReviewText::tr("この番号で、相手が作りかけていた%1がそろいました。")
                                 .arg(lineName(r.line))
                           //: %1 a line of the computer's card, %2 its cells left open.
                           : ReviewText::tr("この番号は、相手が作りかけていた%1にも印を付け、"
                                            "あと%2つにしました。")
                                 .arg(lineName(r.line))
                                 .arg(r.left);
    case ReasonKind::DeadLine:
        //: %1 the player's fullest line through the call, %2 the numbers the computer needs.
        return ReviewText::tr("この番号の%1も、相手があと%2つでそろうのには間に合いません。")
            .arg(lineName(r.line))
            .arg(r.left);
    case ReasonKind::BestAdvances:
        return r.left == 0 ? ReviewText::tr("最善の%1番なら、%2がそろいました。")
                                 .arg(r.number)
                                 .arg(lineName(r.line))
                           : ReviewText::tr("最善の%1番なら、%2があと%3つになりました。")
                                 .arg(r.number)
                                 .arg(lineName(r.line))
                                 .arg(r.left);
    }
    return {};
}

QString luckMark(double luck) {
    const int shown = analysis::points(luck);
    if (std::abs(shown) < analysis::kLuckPoints) return {};
    //: A computer's call that moved the player's chance by this many points, up or down.
    return shown > 0 ? ReviewText::tr("幸運 %1点").arg(signedPoints(shown, true))
                     : ReviewText::tr("不運 %1点").arg(signedPoints(shown, true));
}

bool frmReview::retry(std::size_t from) {
    retry_.reset();
    answer_.clear();
    for (std::size_t i = from; i < decisions_.size(); ++i)
        if (analysis::isGraded(decisions_[i])) {
            retry_ = i;
            break;
        }
    if (!retry_) return false;
    step_ = -1; // shown again, its figures hidden
    setStep(static_cast<int>(decisions_[*retry_].steps));
    return true;
}

void frmReview::retryNext() {
    const bool started = retry_.has_value();
    if (retry(started ? *retry_ + 1 : 0)) return;
    lblCoach_->setText(running_ ? ReviewText::tr("解析が終わってから、やり直せます。")
                       : started ? ReviewText::tr("やり直す悪手は、これで全部です。")
                                 : ReviewText::tr("このゲームに、やり直す悪手はありません。"));
}

void frmReview::choose(int cell) {
    const history::PlayedGame* g = shownGame();
    if (!retry_ || !answer_.isEmpty() || !g || cell < 0 || cell >= 25) return;
    const analysis::Decision& d = decisions_[*retry_];
    const analysis::CandidateScore* c = d.find(positionAfter(g->record, d.steps).number(cell));
    if (!c) return; // a number already called
    answer_ = c->best ? ReviewText::tr("%1番は最善です").arg(c->number)
                      //: A retried call that still gives up %n points against the best.
                      : ReviewText::tr("%1番では、まだ%n点損です", nullptr,
                                       analysis::points(d.lostBy(*c)))
                            .arg(c->number);
    step_ = -1;
    setStep(static_cast<int>(d.steps));
}

void frmReview::showAnswer() {
    if (!retry_ || !answer_.isEmpty()) return;
    const analysis::Decision& d = decisions_[*retry_];
    answer_ = ReviewText::tr("最善は%1番でした").arg(d.best().number);
    step_ = -1;
    setStep(static_cast<int>(d.steps));
}

int frmReview::gradedStep(int direction) const {
    int found = step_;
    for (const analysis::Decision& d : decisions_) {
        if (!analysis::isGraded(d)) continue;
        const int at = static_cast<int>(d.steps);
        if (direction > 0 && at > step_) return at;
        if (direction < 0 && at < step_) found = at;
    }
    return found;
}

const analysis::Decision* frmReview::decisionAt(int step) const {
    for (const analysis::Decision& d : decisions_)
        if (static_cast<int>(d.steps) == step) return &d;
    return nullptr;
}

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

void frmReview::weighPast(bool on) {
    weighPast_ = on;
    if (on)
        weighNext();
    else
        stopWeighing();
    showWeighing();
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
    if (!weighPast_ || !history_ || !(isVisible() || weighAlways_)) return;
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
        const QString figure = digits(analysis::points(called->score()));
        //: A step of the list with the call's chances, whether it was the best, and its grade.
        const QString text = grade.isEmpty() ? (called->best ? ReviewText::tr("%1　%2％、最善")
                                                             : ReviewText::tr("%1　%2％"))
                                             : (called->best ? ReviewText::tr("%1　%2％、最善　%3")
                                                             : ReviewText::tr("%1　%2％　%3"));
        const QString filled = text.arg(listed).arg(figure, 3, padding());
        item->setText(grade.isEmpty() ? filled : filled.arg(grade));
    }
    // The computer's replies that moved the player's chance the most.
    const std::vector<double> lucks = g && g->record.result
                                          ? analysis::lucksOf(decisions_, *g->record.result)
                                          : std::vector<double>{};
    for (std::size_t i = 0; i < lucks.size(); ++i) {
        const QString mark = luckMark(lucks[i]);
        const std::size_t until =
            i + 1 < decisions_.size() ? decisions_[i + 1].steps : g->record.steps.size();
        const auto reply = analysis::replyTo(g->record, decisions_[i].steps, until);
        QListWidgetItem* item =
            reply && !mark.isEmpty() ? lstSteps_->item(static_cast<int>(*reply) + 1) : nullptr;
        if (item)
            //: A computer's step of the list and how it moved the player's chance.
            item->setText(ReviewText::tr("%1　　%2")
                              .arg(stepListText(g->record, static_cast<int>(*reply) + 1), mark));
    }
    lblSummary_->setText(g ? summaryText(decisions_, g->record.result) : QString());
    lblSummary_->setVisible(!lblSummary_->text().isEmpty());
    fillGameChart();
    const int step = step_;
    step_ = -1;
    setStep(step);
}

} // namespace gorv::ui
