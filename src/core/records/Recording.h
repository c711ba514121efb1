// Counting a decided game: its counter, the current streak and the longest streaks.
#pragma once

#include "computer/Level.h"
#include "game/TurnView.h"
#include "settings/Store.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace gorv {

// The current streak after a game of `result`, from the streak text before
// it; `length` receives the new streak length.
QString nextStreakText(const QString& before, Result result, std::int32_t& length);

// The current streak as a value. The store keeps it as text ("3連勝",
// "2連敗"): that is its format, not words to show; the window words it.
struct Streak {
    enum class Kind : std::uint8_t { None, Wins, Losses };
    Kind kind = Kind::None; // None: no game counted yet ("0")
    std::int32_t length = 0;
    bool operator==(const Streak&) const = default;
};
// The streak a stored text holds; none for a text the game never writes.
std::optional<Streak> streakOf(const QString& stored);

// Upd_WinLose without the records window's refresh (the caller does that):
// writes the counter of level and lines, the longest streak and the current
// streak as their rules say, and has them on disk before it returns.
// Returns whether the store could be written now.
bool Upd_WinLose(Store& store, Level level, std::int16_t winLine, Result result);

// The records as a follower of games: each whole game decided is counted in
// the store (a practice counts in none). The window registers it after the
// history's keeper, so that a game is kept before it is counted; the
// simulator counts its games through it too.
class RecordsKeeper final : public GameObserver {
  public:
    explicit RecordsKeeper(Store& store) : store_(store) {}
    void gameDecided(const GameRecord& record) override;
    // A game played without a record (the simulator's), counted the same way.
    bool count(Level level, std::int16_t winLine, Result result) {
        return Upd_WinLose(store_, level, winLine, result);
    }

  private:
    Store& store_;
};

} // namespace gorv
