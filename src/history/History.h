// The player's history: every game decided in the window, kept in an SQLite
// file beside the player's other data. It is written in addition to the
// records (the INI store stays their source), and never stops a game: a
// damaged file is moved aside and a new one begun; a game that cannot be
// written now waits and is written later.
#pragma once

#include "analysis/Kept.h"
#include "computer/Level.h"
#include "game/GameRecord.h"
#include "game/TurnView.h"
#include "trace/Trace.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace gorv::history {

// A kept game as the list of past games and the charts need it, without its
// steps: a few bytes a game, so that a player's years of games fit at once.
struct GameSummary {
    qint64 id = 0; // 0 and below: a game this session decided that the file does not hold
    Level level = Level::Normal;
    Result result = Result::Lost;
    std::int16_t lines = 0, calls = 0;
    bool practice = false; // played on from a past game's position
    // As the file holds it, ISO 8601 in UTC; empty in the file's summaries,
    // which a list reads by the million (ask PastGames::playedAt for the few shown).
    std::array<char, 24> played{};
    QDateTime playedAt() const;
    bool operator==(const GameSummary&) const = default;
};
GameSummary summaryOf(const PlayedGame& game);

// Why the file could not be used just now.
enum class Failure : std::uint8_t {
    None,
    Busy,        // another program holds its lock
    Full,        // the disk is full
    WriteFailed, // a write was refused (past a file-size limit, say) or a sync failed
    ReadOnly,    // the file or its folder cannot be written
    NotAFile,    // a folder, fifo or device stands at its name
    Unusable,    // it cannot be opened or written for another reason
    Damaged,     // SQLite finds it damaged, or it is no database
};

// What went wrong with the file, for one line of notice. Only a damaged file
// is moved aside; for any other failure the games wait, beside the file and in
// memory, and are written at the next verdict, at End or at the next start.
struct Problem {
    QString aside;               // where a damaged file was moved this session, or empty
    int waiting = 0;             // games decided but not in the file yet
    int unsaved = 0;             // of them, held in memory alone: End loses them
    int salvaged = 0;            // the games of the file moved aside carried into the new one
    Failure why = Failure::None; // the last failure that kept them waiting
};

// A game's analysis as the history keeps it, in the analysis's own form.
using analysis::StoredAnalysis;
using analysis::StoredScore;

// What an import did.
struct ImportResult {
    long long added = 0, present = 0;
    std::vector<long long> refused;  // line numbers
    Failure failure = Failure::None; // when the history could not take them
};

// What the review and --history read of the player's games, and the review's
// clear: the history as its readers see it, whatever keeps it.
class PastGames {
  public:
    virtual ~PastGames() = default;
    // Every kept game's summary, oldest first; rows whose figures no game can
    // have are left out (a game is replayed only when it is shown).
    virtual std::vector<GameSummary> summaries() const = 0;
    virtual std::optional<PlayedGame> game(qint64 id) const = 0;
    // When a kept game was played; invalid where the file holds no such game.
    virtual QDateTime playedAt(qint64 id) const = 0;
    // The games one at a time as they are read (oldest first), none kept:
    // for a history of any size. `take` returns false to stop.
    virtual void forEach(const std::function<bool(PlayedGame&&)>& take) const = 0;
    // Why the games could not be read, or None.
    virtual Failure readError() const = 0;
    // The games the last reading of them all left out: rows that hold no
    // whole, sound game (damage, or an edit by hand).
    virtual long long leftOut() const = 0;
    // What went wrong with keeping games, for one line of notice.
    virtual const Problem& problem() const = 0;
    // The games decided but not in the file yet, oldest first (their ids 0).
    virtual const std::vector<PlayedGame>& waitingGames() const = 0;
    // Forgets every game, those waiting included, in one transaction.
    virtual Failure clear() = 0;
    // A kept game's analysis, once one was kept; and keeping it (replacing any).
    virtual std::optional<StoredAnalysis> analysis(qint64 id) const = 0;
    virtual Failure keepAnalysis(qint64 id, const StoredAnalysis& analysis) = 0;
    // The games that have a kept analysis, by id.
    virtual std::vector<qint64> analysedGames() const = 0;
    // Those of the ids `from` to `to` whose kept analysis was made by `model`
    // with `seed` and `playouts` (another's is weighed again), ascending. About
    // 2 µs a game with an analysis, a tenth of that for one without.
    virtual std::vector<qint64> analysedAs(std::int16_t model, std::uint64_t seed,
                                           long long playouts, qint64 from, qint64 to) const = 0;
};

class HistoryImport;

class History final : public PastGames {
  public:
    // The file: history.sqlite in the user's data folder for this program.
    static QString defaultPath();

    // Opens (or creates) the history at `path`. Only for reading: nothing is
    // created, moved or written, and a missing file is an empty history.
    // Games that cannot wait beside the file wait in `spare`, when given.
    enum class Mode : std::uint8_t { Write, Read };
    explicit History(const QString& path = defaultPath(), Mode mode = Mode::Write,
                     const QString& spare = {});
    // Another folder the player's games may wait in: the settings' folder.
    static QString defaultSpareFolder();
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Keeps a decided game, with any still waiting, in one transaction, on
    // disk when this returns. Returns its id, or none when it waits (see problem()).
    std::optional<qint64> add(const GameRecord& record, const QDateTime& played);
    // Writes the games still waiting, if any; true when none waits any more.
    bool keepWaiting();
    Failure clear() override;
    std::optional<StoredAnalysis> analysis(qint64 id) const override;
    // The ids of the games with an analysis kept, ascending.
    std::vector<qint64> analysedGames() const override;
    std::vector<qint64> analysedAs(std::int16_t model, std::uint64_t seed, long long playouts,
                                   qint64 from, qint64 to) const override;
    Failure keepAnalysis(qint64 id, const StoredAnalysis& analysis) override;
    // Adds the sound games of a trace that the history does not hold yet
    // (the same start, cards and calls), in batches.
    ImportResult import(const std::vector<TracedGame>& games, const QDateTime& now);

    // Every game kept, oldest first. Rows that do not hold a whole, sound
    // game (a file edited by hand) are left out. Reading never creates,
    // moves or writes the file.
    std::vector<PlayedGame> games() const;
    std::optional<PlayedGame> game(qint64 id) const override;
    QDateTime playedAt(qint64 id) const override;
    void forEach(const std::function<bool(PlayedGame&&)>& take) const override;
    std::vector<GameSummary> summaries() const override;
    // The rows of games the file holds, read or not (no game is replayed).
    long long gameCount() const;
    Failure readError() const override { return readError_; }
    long long leftOut() const override { return leftOut_; }
    // SQLite's own words for it, for a log.
    QString readErrorText() const { return readErrorText_; }

    const Problem& problem() const override { return problem_; }
    const std::vector<PlayedGame>& waitingGames() const override { return waiting_; }
    QString path() const { return path_; }
    // Every file of games waiting to be written, whichever writer left it.
    QStringList waitingFiles() const;
    bool hasWaiting() const;

  private:
    friend class HistoryImport;
    bool connect(bool forWriting) const;
    void disconnect() const;
    Failure prepareForWriting();
    Failure fail(int code);
    bool moveAside(bool withCompanions = true);
    void salvage(const QString& readable);
    bool companionsForeign() const;
    Failure write(std::vector<PlayedGame*>& games, ImportResult* counted);
    void loadWaiting();
    void saveWaiting();
    void dropWaitingFiles(bool ownToo);
    bool readable() const;
    bool hasColumn(const char* table, const char* column) const;
    const char* practiceColumn() const;
    void select(qint64 id, const std::function<bool(PlayedGame&&)>& take) const;

    QString path_, spare_;
    mutable sqlite3* db_ = nullptr;
    mutable bool writable_ = false; // the connection is ready for writing
    Mode mode_;
    Problem problem_;
    std::vector<PlayedGame> waiting_;
    bool waitingLoaded_ = false;
    struct Loaded {
        QString path;
        QByteArray bytes;
    };
    std::vector<Loaded> loaded_; // the waiting files read, as they were read
    QString suffix_;             // of this writer's own waiting file
    QString ownWaiting_;         // where it stands now, if anywhere
    qint64 lastKept_ = 0;
    mutable Failure readError_ = Failure::None;
    mutable long long leftOut_ = 0;
    mutable bool damageSeen_ = false; // by a reader: the next write keeps the file aside
    bool preparing_ = false;
    mutable QString readErrorText_;
};

// An import as it is read: games given one at a time are written in batches
// (those the history holds already are counted, not added), so that an import
// of any size holds one batch. A game without its time gets `now`.
class HistoryImport {
  public:
    HistoryImport(History& history, QDateTime now);
    ~HistoryImport();
    HistoryImport(const HistoryImport&) = delete;
    HistoryImport& operator=(const HistoryImport&) = delete;
    // False once the history could not take a batch (see finish()): stop then.
    // With its analysis, where the trace held one the analysis has checked.
    bool add(TracedGame&& game, std::optional<StoredAnalysis> analysis = std::nullopt);
    // Writes what is left; what was done.
    const ImportResult& finish();

  private:
    static constexpr std::size_t kBatch = 5000;
    void write();

    History& history_;
    QDateTime now_;
    std::vector<PlayedGame> batch_;
    std::vector<std::optional<StoredAnalysis>> analyses_; // of batch_'s games
    ImportResult result_;
    bool done_ = false, tuned_ = false;
};

// Keeps each game decided in the game it follows, at its verdict, before the
// records take it.
class HistoryKeeper final : public GameObserver {
  public:
    // `history` may be none: the last game is then held in memory alone.
    HistoryKeeper(History* history, std::function<QDateTime()> now)
        : history_(history), now_(std::move(now)) {}
    void gameDecided(const GameRecord& record) override;
    // The last game decided, as kept (its id 0 when it waits to be written).
    const std::optional<PlayedGame>& last() const { return last_; }

  private:
    History* history_;
    std::function<QDateTime()> now_;
    std::optional<PlayedGame> last_;
};

} // namespace gorv::history
