// The game's own texts for what the core says happened: the information
// label's captions and the question before a settings reset. A lone carriage
// return (13) breaks a line, as in every text of the game.
#pragma once

#include "Language.h"
#include "game/Screen.h"
#include "history/History.h"

#include <QString>
#include <cstdint>

namespace gorv::ui {

// The information label's exact caption.
QString informationText(const Information& information);
// The caption of a verdict.
QString verdictText(Result result);
// A result in the list of past games: 勝ち, 負け, 引き分け.
QString resultWord(Result result);

// Why the history could not be used, as the end of a sentence ("…ため").
QString historyFailureText(history::Failure failure);
// The current streak in words ("3連勝"), from the store's text; a text the game
// never writes is shown as it stands.
QString streakText(const QString& stored);
// The review's one line about the history: games waiting to be kept, or a
// damaged file kept aside; empty when all is well.
QString historyNotice(const history::Problem& problem);
// A history a reading found damaged, before the next game keeps it aside.
QString historyDamagedNotice();

// After the options in the main window's title while a practice game is played.
// Said once when the store was found damaged at start and written back.
QString storeRecoveredText(bool fromCopy, const QString& aside);
// Asked at End when games decided this session could be kept nowhere.
QString unkeptGamesQuestion(int games);
QString practiceTitle();

QString settingsResetTitle();
QString settingsResetQuestion();

} // namespace gorv::ui
