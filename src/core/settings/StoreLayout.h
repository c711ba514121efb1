// Every section, key and default of the store, and the reading of values the
// game writes as decimal text. Values it never writes read as safely as they can:
// a counter that is not a decimal number counts as 0.
#pragma once

#include "computer/Level.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace gorv::store {

inline const QString kWinPos = QStringLiteral("WinPos");
inline const QString kWinLv = QStringLiteral("WinLv");
inline const QString kWinOpt = QStringLiteral("WinOpt");
inline const QString kWinLose = QStringLiteral("WinLose");

// "11Win" … "35Draw": level digit, lines digit, and the result's word.
QString counterKey(Level level, int lines, Result result);
// The longest streak of wins ("1Con") or losses ("0Con"); draws have none.
QString longestKey(Result result);
// The current streak's text.
inline const QString kStreakKey = QStringLiteral("2Con");

// The records' keys by their shape, whatever section they stand in: a counter
// (two digits, then Win, Lose or Draw), a longest streak (0Con, 1Con), the
// current streak text (2Con).
enum class RecordKey { None, Counter, Longest, Streak };
RecordKey recordKeyOf(const QString& key);
// Counters and longest streaks never go down except by Clear: of two copies the
// larger is the later truth.
inline bool growsOnly(const QString& key) {
    const RecordKey kind = recordKeyOf(key);
    return kind == RecordKey::Counter || kind == RecordKey::Longest;
}
// A count as this program writes one: 0 to 2147483647 in decimal, no sign, no
// leading zero.
bool isWrittenCount(const QString& text);

// A whole decimal number with an optional sign; nothing else.
std::optional<std::int64_t> parseWhole(const QString& text);
// A counter as stored: decimal, else 0; clamped to 0..INT32_MAX.
std::int32_t parseCount(const QString& text);
// A decimal number (positions are single-precision numbers), else the fallback.
double parseNumber(const QString& text, double fallback);
// A position as the decimal text of a single-precision number ("1200", "1200.5").
QString positionText(double twips);

} // namespace gorv::store
