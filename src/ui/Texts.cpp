#include "Texts.h"

#include "cards/Cards.h"
#include "records/Recording.h"

#include <QFileInfo>

namespace gorv::ui {

QString informationText(const Information& information) {
    using Kind = Information::Kind;
    const QString announcement = QStringLiteral("相手は") + QString::number(information.number) +
                                 QStringLiteral("番を選択しました。");
    switch (information.kind) {
    case Kind::Empty:
        return {};
    case Kind::StartHint:
        return QStringLiteral("ゲーム開始 →「Start」 ボタン\r配置変更   →「Ramdom」ボタン");
    case Kind::AfterStart:
        return QStringLiteral("対象マスをダブルクリックするか\rマス選択後、OKを押して下さい。");
    case Kind::Thinking:
        return QStringLiteral("相手の思考中……");
    case Kind::Announcement:
        return announcement;
    case Kind::YourTurn:
        return announcement + QStringLiteral("\rあなたの番です。");
    case Kind::Lose:
        return QStringLiteral("YOU LOSE!!");
    case Kind::Win:
        return QStringLiteral("YOU WIN!!!");
    case Kind::Draw:
        return QStringLiteral("DRAW");
    }
    return {};
}

QString verdictText(Result result) {
    using Kind = Information::Kind;
    return informationText({result == Result::Won    ? Kind::Win
                            : result == Result::Lost ? Kind::Lose
                                                     : Kind::Draw});
}

QString resultWord(Result result) {
    switch (result) {
    case Result::Won:
        return QStringLiteral("勝ち");
    case Result::Lost:
        return QStringLiteral("負け");
    case Result::Draw:
        break;
    }
    return QStringLiteral("引き分け");
}

QString streakText(const QString& stored) {
    const std::optional<Streak> streak = streakOf(stored);
    if (!streak) return stored;
    switch (streak->kind) {
    case Streak::Kind::Wins:
        return QStringLiteral("%1連勝").arg(streak->length);
    case Streak::Kind::Losses:
        return QStringLiteral("%1連敗").arg(streak->length);
    case Streak::Kind::None:
        break;
    }
    return QStringLiteral("0");
}

QString historyFailureText(history::Failure failure) {
    using history::Failure;
    switch (failure) {
    case Failure::Busy:
        return QStringLiteral("ほかのプログラムが履歴ファイルを使っているため");
    case Failure::Full:
        return QStringLiteral("ディスクがいっぱいのため");
    case Failure::WriteFailed:
        return QStringLiteral("履歴ファイルへの書き込みに失敗したため");
    case Failure::ReadOnly:
        return QStringLiteral("履歴ファイルに書き込めないため");
    case Failure::NotAFile:
        return QStringLiteral("履歴ファイルの場所にファイルでないものがあるため");
    case Failure::Damaged:
        return QStringLiteral("履歴ファイルが壊れているため");
    case Failure::Unusable:
    case Failure::None:
        break;
    }
    return QStringLiteral("履歴ファイルが使えないため");
}

QString historyNotice(const history::Problem& problem) {
    if (problem.waiting > 0)
        return QStringLiteral("%1、%2ゲームが履歴に書き込まれるのを待っています。")
            .arg(historyFailureText(problem.why))
            .arg(problem.waiting);
    if (!problem.aside.isEmpty())
        // The name alone (the file stays in the history's folder); the whole path is the tip.
        return QStringLiteral("履歴ファイルが壊れていたため、別名で残して新しく始めました（%1）。")
            .arg(QFileInfo(problem.aside).fileName());
    return {};
}

} // namespace gorv::ui
