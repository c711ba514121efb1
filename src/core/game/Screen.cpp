/*
 * Turns the label's information, a kind and a number, into the text shown for it; the number
 * appears only in the two kinds that name the computer's call.
 */
#include "Screen.h"

namespace gorv {

QString Information::text() const {
    const QString announcement =
        QStringLiteral("相手は") + QString::number(number) + QStringLiteral("番を選択しました。");
    switch (kind) {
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
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

} // namespace gorv
