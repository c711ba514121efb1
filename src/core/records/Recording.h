// Counting a decided game: its counter, the current streak and the longest streaks.
#pragma once

#include "settings/Store.h"

#include <QString>
#include <cstdint>

namespace gorv {

// The current streak after a game of `result` (0 loss, 1 win, 2 draw), from the
// streak text before it; `length` receives the new streak length.
QString nextStreakText(const QString& before, int result, std::int32_t& length);

// Upd_WinLose without the records window's refresh (the caller does that):
// writes the counter of level and lines, the longest streak and the current
// streak as their rules say, and has them on disk before it returns.
// Returns whether the store could be written now.
bool Upd_WinLose(Store& store, std::int16_t level, std::int16_t winLine, std::int32_t result);

} // namespace gorv
