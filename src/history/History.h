// The player's history: every game decided in the window, kept in an SQLite
// file beside the player's other data. It is written in addition to the
// records (the INI store stays their source), and never stops a game: a file
// that cannot be used is moved aside and a new one begun.
#pragma once

#include "game/GameRecord.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace gorv::history {

// A game as the history holds it.
struct PlayedGame {
    qint64 id = 0;
    QDateTime played; // UTC
    GameRecord record;
};

// What went wrong with the file, for one line of notice.
struct Problem {
    enum class Kind : std::uint8_t {
        None,
        MovedAside, // damaged, locked or read-only: kept under `aside`, a new file begun
        Unwritable, // not even a new file could be written: games are not kept
    };
    Kind kind = Kind::None;
    QString aside; // where the old file was moved
};

class History {
  public:
    // The file: history.sqlite in the user's data folder for this program.
    static QString defaultPath();

    // Opens (or creates) the history at `path`. Only for reading: nothing is
    // created, moved or written, and a missing file is an empty history.
    enum class Mode : std::uint8_t { Write, Read };
    explicit History(const QString& path = defaultPath(), Mode mode = Mode::Write);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Keeps a decided game, in one transaction, on disk when this returns.
    // Returns its id, or none when it could not be kept (see problem()).
    std::optional<qint64> add(const GameRecord& record, const QDateTime& played);

    // Every game kept, oldest first. Rows that do not hold a whole, sound
    // game (a file edited by hand) are left out.
    std::vector<PlayedGame> games() const;
    std::optional<PlayedGame> game(qint64 id) const;
    // For reading: why the file could not be read, or empty.
    QString readError() const { return readError_; }

    const Problem& problem() const { return problem_; }
    QString path() const { return path_; }

  private:
    bool open();
    bool openFresh();
    bool moveAside();
    std::vector<PlayedGame> select(const QString& where, qint64 id) const;

    QString path_;
    QString connection_;
    Mode mode_;
    Problem problem_;
    mutable QString readError_;
};

// The player's win rate over time: for each level (index level - 1), one point
// per game at that level, at the game's place among all games (1, 2, ...): the
// share won, in percent, of that level's last `window` games up to it.
struct RatePoint {
    int game = 0;
    double percent = 0;
    bool operator==(const RatePoint&) const = default;
};
std::array<std::vector<RatePoint>, kLevels.size()>
rollingWinRates(const std::vector<PlayedGame>& games, int window = 10);

// The whole history as JSON Lines, in the events and fields of the
// simulator's trace, each game's start event with the time it was played.
std::string historyTrace(const std::vector<PlayedGame>& games);

} // namespace gorv::history
