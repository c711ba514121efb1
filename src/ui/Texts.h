// The game's own texts for what the core says happened: the information
// label's captions and the question before a settings reset. A lone carriage
// return (13) breaks a line, as in every text of the game.
#pragma once

#include "game/Screen.h"

#include <QString>
#include <cstdint>

namespace gorv::ui {

// The information label's exact caption.
QString informationText(const Information& information);
// The caption of a verdict by its result status (lost, won, draw).
QString verdictText(std::int16_t status);

inline const QString kSettingsResetTitle = QStringLiteral("設定初期化");
inline const QString kSettingsResetQuestion =
    QStringLiteral("全ての設定を初期化します。\rよろしいですか？");

} // namespace gorv::ui
