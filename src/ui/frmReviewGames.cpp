// The review's games list: the past games' rows and filter, and what the
// list of steps says of each step.
#include "Language.h"
#include "ReviewParts.h"
#include "game/Options.h"
#include "ui/Texts.h"

namespace gorv::ui {

// A game as the list of past games shows it: when (local time), level, lines,
// result, calls.
QStringList gameColumns(const history::GameSummary& g, const QDateTime& played) {
    return {played.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
            levelCaption(g.level), ReviewText::tr("%nﾗｲﾝ", nullptr, g.lines),
            resultWord(g.result) + (g.practice ? practiceTitle() : QString()),
            ReviewText::tr("%n手", nullptr, g.calls)};
}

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

} // namespace gorv::ui
