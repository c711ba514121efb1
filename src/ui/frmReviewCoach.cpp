// The review's coach: what the steps list, the cells, the summary and the
// coach's line say of the shown game's figures, and the retry of its mistakes.
#include "Language.h"
#include "ReviewParts.h"
#include "ui/Texts.h"
#include "ui/Toolkit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cmath>

namespace gorv::ui {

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
