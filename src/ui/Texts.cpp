#include "Texts.h"

#include "cards/Cards.h"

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

QString verdictText(std::int16_t status) {
    using Kind = Information::Kind;
    return informationText({status == kPlayerWon    ? Kind::Win
                            : status == kPlayerLost ? Kind::Lose
                                                    : Kind::Draw});
}

} // namespace gorv::ui
