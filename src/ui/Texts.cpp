#include "Texts.h"

#include "Language.h"
#include "cards/Cards.h"
#include "records/Recording.h"

#include <QFileInfo>

namespace gorv::ui {

QString informationText(const Information& information) {
    using Kind = Information::Kind;
    switch (information.kind) {
    case Kind::Empty:
        return {};
    case Kind::StartHint:
        return MainText::tr("ゲーム開始 →「Start」 ボタン\r配置変更   →「Ramdom」ボタン");
    case Kind::AfterStart:
        return MainText::tr("対象マスをダブルクリックするか\rマス選択後、OKを押して下さい。");
    case Kind::Thinking:
        return MainText::tr("相手の思考中……");
    case Kind::Announcement:
        return MainText::tr("相手は%1番を選択しました。").arg(information.number);
    case Kind::YourTurn:
        return MainText::tr("相手は%1番を選択しました。\rあなたの番です。").arg(information.number);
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
    // Only the kind is given, as the verdict captions use no number. Any result other than Won or
    // Lost reads as a draw.
    return informationText({result == Result::Won    ? Kind::Win
                            : result == Result::Lost ? Kind::Lose
                                                     : Kind::Draw});
}

QString resultWord(Result result) {
    switch (result) {
    case Result::Won:
        return MainText::tr("勝ち");
    case Result::Lost:
        return MainText::tr("負け");
    case Result::Draw:
        break;
    }
    return MainText::tr("引き分け");
}

QString streakText(const QString& stored) {
    const std::optional<Streak> streak = streakOf(stored);
    if (!streak) return stored;
    switch (streak->kind) {
    case Streak::Kind::Wins:
        return MainText::tr("%n連勝", nullptr, streak->length);
    case Streak::Kind::Losses:
        return MainText::tr("%n連敗", nullptr, streak->length);
    case Streak::Kind::None:
        break;
    }
    return QStringLiteral("0");
}

QString historyFailureText(history::Failure failure) {
    using history::Failure;
    switch (failure) {
    case Failure::Busy:
        return MainText::tr("ほかのプログラムが履歴ファイルを使っているため");
    case Failure::Full:
        return MainText::tr("ディスクがいっぱいのため");
    case Failure::WriteFailed:
        return MainText::tr("履歴ファイルへの書き込みに失敗したため");
    case Failure::ReadOnly:
        return MainText::tr("履歴ファイルに書き込めないため");
    case Failure::NotAFile:
        return MainText::tr("履歴ファイルの場所にファイルでないものがあるため");
    case Failure::Damaged:
        return MainText::tr("履歴ファイルが壊れているため");
    case Failure::Unusable:
    case Failure::None:
        break;
    }
    return MainText::tr("履歴ファイルが使えないため");
}

QString historyNotice(const history::Problem& problem) {
    if (problem.waiting > 0)
        return MainText::tr("%1、%nゲームが履歴に書き込まれるのを待っています。", nullptr,
                            problem.waiting)
            .arg(historyFailureText(problem.why));
    // The name alone (the file stays in the history's folder); the whole path is the tip.
    if (!problem.aside.isEmpty() && problem.salvaged > 0)
        return MainText::tr("履歴ファイルが壊れていたため別名で残し（%1）、読めた%nゲームを新しい"
                            "ファイルに移しました。",
                            nullptr, problem.salvaged)
            .arg(QFileInfo(problem.aside).fileName());
    if (!problem.aside.isEmpty())
        return MainText::tr("履歴ファイルが壊れていたため、別名で残して新しく始めました（%1）。")
            .arg(QFileInfo(problem.aside).fileName());
    return {};
}

QString historyDamagedNotice() {
    return MainText::tr("履歴ファイルの一部が壊れています。読めるゲームだけを表示しています。");
}

QString storeRecoveredText(bool fromCopy, const QString& aside) {
    if (fromCopy)
        return MainText::tr("記録ファイルが壊れていたため、壊れた部分を前回の写しから戻しました。"
                            "壊れたファイルは %1 に残してあります。")
            .arg(aside);
    return MainText::tr(
               "記録ファイルが壊れていたため、読めた記録だけを使います。"
               "一部の記録が正しくないかもしれません。壊れたファイルは %1 に残してあります。")
        .arg(aside);
}

QString unkeptGamesQuestion(int games) {
    return MainText::tr("%nゲームを履歴にもほかの場所にも書き込めませんでした。"
                        "いま終了すると、これらのゲームは失われます。終了しますか？",
                        nullptr, games);
}

QString practiceTitle() {
    return MainText::tr("（練習）");
}

QString settingsResetTitle() {
    return MainText::tr("設定初期化");
}

QString settingsResetQuestion() {
    return MainText::tr("全ての設定を初期化します。\rよろしいですか？");
}

} // namespace gorv::ui
