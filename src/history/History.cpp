#include "History.h"

#include "cards/Cards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <string_view>

namespace gorv::history {

namespace {

// 2: the index that finds a game by its start (an import's "already there").
constexpr int kSchemaVersion = 2;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS games("
    " id INTEGER PRIMARY KEY, played TEXT NOT NULL, level INTEGER NOT NULL,"
    " lines INTEGER NOT NULL, hard_turn INTEGER NOT NULL, player TEXT NOT NULL,"
    " computer TEXT NOT NULL, status INTEGER NOT NULL, player_lines INTEGER NOT NULL,"
    " computer_lines INTEGER NOT NULL, computer_at_end TEXT NOT NULL,"
    " computer_marks_at_end INTEGER NOT NULL, calls INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS steps("
    " game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE, step INTEGER NOT NULL,"
    " rebuild INTEGER NOT NULL, by_computer INTEGER NOT NULL, number INTEGER NOT NULL,"
    " count INTEGER NOT NULL, plan TEXT NOT NULL, computer TEXT," // a rebuild's card
    " computer_marks INTEGER NOT NULL, PRIMARY KEY(game, step)) WITHOUT ROWID",
    // The player's card alone tells games apart well enough, at half the size.
    "CREATE INDEX IF NOT EXISTS games_by_start ON games(player)",
};

// A card as the file holds it (see cardChars); none unless it holds every number 1..25 once.
std::optional<CardNumbers> cardOf(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 25) return std::nullopt;
    CardNumbers card{};
    std::uint32_t seen = 0;
    for (int i = 0; i < 25; ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok || n < 1 || n > 25 || (seen >> n & 1u)) return std::nullopt;
        seen |= 1u << n;
        card[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(n);
    }
    return card;
}

QString nextConnection() {
    static std::atomic<int> n{0};
    return QStringLiteral("gorv-history-%1").arg(++n);
}

// By SQLite's result code (its primary part).
Failure failureOf(int code) {
    switch (code & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Failure::Busy;
    case 13: // SQLITE_FULL
        return Failure::Full;
    case 10: // SQLITE_IOERR: a write refused (past a size limit, say), a sync that failed
        return Failure::WriteFailed;
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 23: // SQLITE_AUTH
        return Failure::ReadOnly;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Failure::Damaged;
    default:
        return Failure::Unusable;
    }
}

// As Qt's driver passes it on (its extended code, as text).
Failure failureOf(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? failureOf(code) : Failure::Unusable;
}

// A number of a row as the rules hold it; a value outside 16 bits makes the
// game unsound, as a wrap would hide.
std::int16_t small(const QVariant& v, bool& whole) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max()) {
        whole = false;
        return 0;
    }
    return static_cast<std::int16_t>(n);
}

std::uint32_t bitsOf(const QVariant& v, bool& whole) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < 0 || n >= (1LL << 25)) {
        whole = false;
        return 0;
    }
    return static_cast<std::uint32_t>(n);
}

} // namespace

QString History::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history.sqlite");
}

History::History(const QString& path, Mode mode) : path_(path), mode_(mode) {}

History::~History() {
    if (mode_ == Mode::Write) keepWaiting(); // End: the last try before the next start
    disconnect();
}

void History::disconnect() const {
    if (connection_.isEmpty()) return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
    writable_ = false;
}

// A connection to the file; nothing is read yet. For reading alone it is
// opened read-only, and a file in a folder that cannot be written (where
// SQLite cannot make the WAL's shared memory) as immutable.
bool History::connect(bool forWriting) const {
    if (!connection_.isEmpty()) return true;
    connection_ = nextConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    const bool readOnly = mode_ == Mode::Read || !forWriting;
    const QFileInfo folder(QFileInfo(path_).absolutePath());
    const bool immutable =
        readOnly && !folder.isWritable() && !QFileInfo::exists(path_ + QStringLiteral("-shm"));
    if (immutable) {
        QUrl url = QUrl::fromLocalFile(path_);
        url.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    } else {
        db.setDatabaseName(path_);
    }
    // Another copy of the program may be reading (or, briefly, writing): wait
    // for it a little rather than fail at once.
    QString options = readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY")
                               : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");
    if (immutable) options += QStringLiteral(";QSQLITE_OPEN_URI");
    db.setConnectOptions(options);
    if (db.open()) return true;
    readError_ = failureOf(db.lastError());
    readErrorText_ = db.lastError().text();
    disconnect();
    return false;
}

Failure History::fail(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return fail(ok ? code : SQLITE_ERROR);
}

// What a failed statement says of the file. Only SQLite's word, or a failed
// check after an error it does not explain, makes it damaged.
Failure History::fail(int code) {
    Failure failure = failureOf(code);
    const QFileInfo file(path_);
    // SQLite says it cannot open what it needs (the WAL's shared memory, say):
    // in a folder that cannot be written, that is why.
    if (failure == Failure::Unusable &&
        (!QFileInfo(file.absolutePath()).isWritable() || (file.exists() && !file.isWritable())))
        return Failure::ReadOnly;
    if (failure == Failure::Unusable && !connection_.isEmpty()) {
        QSqlQuery check(QSqlDatabase::database(connection_, false));
        if (check.exec(QStringLiteral("PRAGMA quick_check"))) {
            if (check.next() && check.value(0).toString() != QLatin1String("ok"))
                failure = Failure::Damaged;
        } else if (failureOf(check.lastError()) == Failure::Damaged) {
            failure = Failure::Damaged;
        }
    }
    return failure;
}

// Ready to take games: WAL, FULL sync and the tables, created where missing.
// Only what is missing is written, so that a file another program holds is
// not taken for a damaged one.
Failure History::prepareForWriting() {
    if (writable_) return Failure::None;
    const QFileInfo file(path_);
    if (file.exists() && !file.isFile()) return Failure::NotAFile;
    if (!QDir().mkpath(file.absolutePath())) return Failure::ReadOnly;
    if (!connection_.isEmpty() && mode_ == Mode::Write) disconnect(); // a reader's connection
    if (!connect(true)) return readError_;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return fail(q.lastError());
    const int version = q.value(0).toInt();
    if (version > kSchemaVersion) return Failure::Unusable; // a later program's: left alone
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next()) return fail(q.lastError());
    // WAL lets a reader and the writer work at once; FULL puts each game on
    // disk before its transaction returns.
    if (q.value(0).toString() != QLatin1String("wal") &&
        (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()))
        return fail(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA synchronous=FULL")) ||
        !q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        return fail(q.lastError());
    if (version < kSchemaVersion) {
        QSqlQuery transaction(db);
        if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return fail(transaction.lastError());
        bool ok = true;
        for (const char* statement : kSchema)
            ok = ok && q.exec(QString::fromLatin1(statement));
        ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
        if (const Failure f = finish(transaction, ok, q.lastError()); f != Failure::None) return f;
    }
    writable_ = true;
    return Failure::None;
}

bool History::moveAside() {
    disconnect();
    if (!QFileInfo::exists(path_)) return true;
    const QString aside = corruptCopyName(path_);
    if (!QFile::rename(path_, aside)) return false;
    // Its journal goes with it: committed games may still stand there.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path_ + QLatin1String(suffix)))
            QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    problem_.aside = aside;
    return true;
}

namespace {

// A statement on SQLite itself: the games are written through its own calls,
// since Qt's binding costs more than the insert (an import writes tens of
// thousands of games a second). Prepared once for a whole transaction.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int code() const { return code_; }
    Statement& bind(int at, long long n) {
        if (code_ == SQLITE_OK) code_ = sqlite3_bind_int64(s_, at, n);
        return *this;
    }
    Statement& bind(int at, std::string_view text) {
        if (code_ == SQLITE_OK)
            code_ = sqlite3_bind_text(s_, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& null(int at) {
        if (code_ == SQLITE_OK) code_ = sqlite3_bind_null(s_, at);
        return *this;
    }
    // One step: true for a row; code() says whether it went well.
    bool step() {
        if (code_ != SQLITE_OK) return false;
        const int r = sqlite3_step(s_);
        if (r == SQLITE_ROW) return true;
        code_ = r == SQLITE_DONE ? SQLITE_OK : r;
        return false;
    }
    bool run() {
        step();
        reset();
        return code_ == SQLITE_OK;
    }
    void reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    long long column(int at) const { return sqlite3_column_int64(s_, at); }

  private:
    sqlite3_stmt* s_ = nullptr;
    int code_ = SQLITE_OK;
};

// A card as the file holds it: its numbers joined by commas.
std::string_view cardChars(const CardNumbers& card, char (&out)[80]) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < card.size(); ++i) {
        if (i) out[n++] = ',';
        const int v = card[i];
        if (v >= 10) out[n++] = static_cast<char>('0' + v / 10 % 10);
        out[n++] = static_cast<char>('0' + (v < 0 ? 0 : v % 10));
    }
    return {out, n};
}

// A rebuild's plan as the file holds it, "P1,P2,P3" ("0,0,0" for a call).
std::size_t planChars(const LinePlan& plan, char (&out)[32]) {
    std::size_t n = 0;
    for (const int part : {plan.P1, plan.P2, plan.P3}) {
        if (n) out[n++] = ',';
        char digits[8];
        int d = 0;
        unsigned v = static_cast<unsigned>(part < 0 ? -part : part);
        do
            digits[d++] = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        if (part < 0) out[n++] = '-';
        while (d)
            out[n++] = digits[--d];
    }
    return n;
}

} // namespace

sqlite3* History::handle() const {
    const QVariant v = QSqlDatabase::database(connection_, false).driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Writes the games in one transaction, each that the file does not hold yet
// (the same start, cards and calls); their ids are set.
Failure History::write(std::vector<PlayedGame*>& games, ImportResult* counted) {
    sqlite3* db = handle();
    if (!db) return Failure::Unusable;
    // IMMEDIATE: the write lock is waited for here, not at the first insert.
    if (const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        return fail(code);
    Statement find(db, "SELECT id FROM games WHERE player = ? AND computer = ? AND level = ?"
                       " AND lines = ? AND hard_turn = ?");
    Statement steps(db, "SELECT rebuild, by_computer, number, count FROM steps WHERE game = ?"
                        " ORDER BY step");
    Statement game(db, "INSERT INTO games(played, level, lines, hard_turn, player, computer,"
                       " status, player_lines, computer_lines, computer_at_end,"
                       " computer_marks_at_end, calls) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Statement step(db, "INSERT INTO steps(game, step, rebuild, by_computer, number, count, plan,"
                       " computer, computer_marks) VALUES(?,?,?,?,?,?,?,?,?)");
    int code = SQLITE_OK;
    for (const Statement* s : {&find, &steps, &game, &step})
        if (code == SQLITE_OK) code = s->code();
    char player[80], computer[80], other[80];
    auto present = [&](const GameRecord& r) -> std::optional<qint64> {
        find.bind(1, cardChars(r.player, player))
            .bind(2, cardChars(r.computer, computer))
            .bind(3, r.level)
            .bind(4, r.lines)
            .bind(5, r.hardTurn);
        std::vector<qint64> candidates;
        while (find.step())
            candidates.push_back(find.column(0));
        find.reset();
        if ((code = find.code()) != SQLITE_OK) return std::nullopt;
        for (const qint64 id : candidates) {
            steps.bind(1, id);
            std::size_t i = 0;
            bool same = true;
            for (; steps.step(); ++i)
                same = same && i < r.steps.size() && (steps.column(0) != 0) == r.steps[i].rebuild &&
                       (steps.column(1) != 0) == r.steps[i].byComputer &&
                       steps.column(2) == r.steps[i].number && steps.column(3) == r.steps[i].count;
            steps.reset();
            if ((code = steps.code()) != SQLITE_OK) return std::nullopt;
            if (same && i == r.steps.size()) return id;
        }
        return std::nullopt;
    };
    for (PlayedGame* g : games) {
        if (code != SQLITE_OK) break;
        const GameRecord& r = g->record;
        if (const auto id = present(r)) {
            g->id = *id;
            if (counted) ++counted->present;
            continue;
        }
        if (code != SQLITE_OK) break;
        // A game is never kept without its time: a row without one is no game.
        if (!g->played.isValid()) g->played = QDateTime::currentDateTimeUtc();
        const QByteArray played = g->played.toUTC().toString(Qt::ISODate).toLatin1();
        game.bind(1, std::string_view(played.constData(), std::size_t(played.size())))
            .bind(2, r.level)
            .bind(3, r.lines)
            .bind(4, r.hardTurn)
            .bind(5, cardChars(r.player, player))
            .bind(6, cardChars(r.computer, computer))
            .bind(7, r.status)
            .bind(8, r.playerLines)
            .bind(9, r.computerLines)
            .bind(10, cardChars(r.computerAtEnd, other))
            .bind(11, r.computerMarksAtEnd)
            .bind(12, static_cast<long long>(r.calls()));
        if (!game.run()) {
            code = game.code();
            break;
        }
        g->id = sqlite3_last_insert_rowid(db);
        for (std::size_t i = 0; code == SQLITE_OK && i < r.steps.size(); ++i) {
            const GameRecord::Step& s = r.steps[i];
            char plan[32];
            const std::size_t n = planChars(s.plan, plan);
            step.bind(1, g->id)
                .bind(2, static_cast<long long>(i))
                .bind(3, s.rebuild ? 1 : 0)
                .bind(4, s.byComputer ? 1 : 0)
                .bind(5, s.number)
                .bind(6, s.count)
                .bind(7, std::string_view(plan, n));
            if (s.rebuild)
                step.bind(8, cardChars(s.computer, other));
            else
                step.null(8);
            step.bind(9, s.computerMarks);
            if (!step.run()) code = step.code();
        }
        if (code == SQLITE_OK && counted) ++counted->added;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return Failure::None;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(code);
}

// Commits what went well, or rolls back; SQLite's reason either way.
Failure History::finish(QSqlQuery& transaction, bool ok, QSqlError error) {
    if (ok && transaction.exec(QStringLiteral("COMMIT"))) return Failure::None;
    if (ok) error = transaction.lastError();
    transaction.exec(QStringLiteral("ROLLBACK"));
    return fail(error);
}

// The games decided while the file could not take them, kept beside it.
void History::loadWaiting() {
    if (waitingLoaded_) return;
    waitingLoaded_ = true;
    QFile file(waitingPath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return;
    std::vector<long long> refused;
    std::vector<PlayedGame> waiting;
    for (TracedGame& g : readTrace(file, refused)) {
        if (!g.timed) g.game.played = QDateTime::currentDateTimeUtc();
        waiting.push_back(std::move(g.game));
    }
    waiting_.insert(waiting_.begin(), waiting.begin(), waiting.end());
}

void History::saveWaiting() {
    std::string text;
    for (const PlayedGame& g : waiting_)
        appendTrace(g.record, 0, text, g.played.toUTC().toString(Qt::ISODate).toStdString());
    // Whole or not at all: a full disk leaves the last copy, and memory holds the rest.
    QSaveFile file(waitingPath());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), qint64(text.size())) == qint64(text.size()))
        file.commit();
}

bool History::keepWaiting() {
    if (mode_ != Mode::Write) return false;
    loadWaiting();
    if (waiting_.empty()) return true;
    std::vector<PlayedGame*> games;
    for (PlayedGame& g : waiting_)
        games.push_back(&g);
    Failure failure = prepareForWriting();
    if (failure == Failure::None) failure = write(games, nullptr);
    // Damaged: kept aside as it is, and the games go into a new file.
    if (failure == Failure::Damaged && moveAside()) {
        failure = prepareForWriting();
        if (failure == Failure::None) failure = write(games, nullptr);
    }
    if (failure == Failure::None) {
        lastKept_ = waiting_.back().id;
        waiting_.clear();
        QFile::remove(waitingPath());
        problem_.waiting = 0;
        problem_.why = Failure::None;
        return true;
    }
    problem_.waiting = static_cast<int>(waiting_.size());
    problem_.why = failure;
    saveWaiting();
    return false;
}

std::optional<qint64> History::add(const GameRecord& r, const QDateTime& played) {
    if (mode_ != Mode::Write) return std::nullopt;
    loadWaiting();
    waiting_.push_back({0, played, r});
    if (!keepWaiting()) return std::nullopt;
    return lastKept_;
}

ImportResult History::import(const std::vector<TracedGame>& traced, const QDateTime& now) {
    ImportResult result;
    if (mode_ != Mode::Write) return result;
    if (const Failure f = prepareForWriting(); f != Failure::None) {
        result.failure = f;
        return result;
    }
    // An import can be run again (what is there is not added twice): each
    // batch need not wait for the disk's sync, which WAL keeps sound anyway;
    // and the index it looks games up in is held in memory.
    QSqlQuery pragma(QSqlDatabase::database(connection_, false));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    const auto restore = qScopeGuard([&pragma] {
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        pragma.exec(QStringLiteral("PRAGMA cache_size=-2000"));
    });
    // In batches: one transaction each, so that a long import is not one
    // lock held for its whole time.
    constexpr std::size_t kBatch = 5000;
    for (std::size_t from = 0; from < traced.size(); from += kBatch) {
        std::vector<PlayedGame> batch;
        for (std::size_t i = from; i < std::min(traced.size(), from + kBatch); ++i) {
            batch.push_back(traced[i].game);
            if (!traced[i].timed) batch.back().played = now;
        }
        std::vector<PlayedGame*> games;
        for (PlayedGame& g : batch)
            games.push_back(&g);
        ImportResult counted;
        if (const Failure f = write(games, &counted); f != Failure::None) {
            result.failure = f;
            return result;
        }
        result.added += counted.added;
        result.present += counted.present;
    }
    return result;
}

std::vector<PlayedGame> History::select(const QString& where, qint64 id) const {
    std::vector<PlayedGame> games;
    readError_ = Failure::None;
    readErrorText_.clear();
    const QFileInfo file(path_);
    if (!file.exists()) return games;
    if (!file.isFile()) {
        // A fifo would block the open for good.
        readError_ = Failure::NotAFile;
        return games;
    }
    if (!connect(false)) return games;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    auto failed = [&](const QSqlQuery& q) {
        readError_ = failureOf(q.lastError());
        readErrorText_ = q.lastError().text();
        return games;
    };
    QSqlQuery q(db);
    // An empty file, or one without the tables, holds no game yet.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                               " AND name IN ('games', 'steps')")) ||
        !q.next())
        return failed(q);
    if (q.value(0).toInt() < 2) return games;
    // One read transaction: a game written meanwhile is seen whole or not at all.
    db.transaction();
    q.prepare(QStringLiteral("SELECT id, played, level, lines, hard_turn, player, computer, status,"
                             " player_lines, computer_lines, computer_at_end, computer_marks_at_end"
                             " FROM games ") +
              where + QStringLiteral(" ORDER BY id"));
    if (!where.isEmpty()) q.addBindValue(id);
    std::map<qint64, std::size_t> at;
    std::vector<bool> whole;
    if (!q.exec()) {
        db.commit();
        return failed(q);
    }
    while (q.next()) {
        PlayedGame g;
        bool ok = true;
        g.id = q.value(0).toLongLong();
        g.played = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
        GameRecord& r = g.record;
        r.level = small(q.value(2), ok);
        r.lines = small(q.value(3), ok);
        r.hardTurn = small(q.value(4), ok);
        const auto player = cardOf(q.value(5).toString());
        const auto computer = cardOf(q.value(6).toString());
        r.status = small(q.value(7), ok);
        r.playerLines = small(q.value(8), ok);
        r.computerLines = small(q.value(9), ok);
        const auto atEnd = cardOf(q.value(10).toString());
        r.computerMarksAtEnd = bitsOf(q.value(11), ok);
        if (player) r.player = *player;
        if (computer) r.computer = *computer;
        if (atEnd) r.computerAtEnd = *atEnd;
        at[g.id] = games.size();
        whole.push_back(ok && player && computer && atEnd && g.played.isValid());
        games.push_back(std::move(g));
    }
    q.prepare(QStringLiteral("SELECT game, rebuild, by_computer, number, count, plan, computer,"
                             " computer_marks FROM steps ") +
              (where.isEmpty() ? QString() : QStringLiteral("WHERE game = ?")) +
              QStringLiteral(" ORDER BY game, step"));
    if (!where.isEmpty()) q.addBindValue(id);
    if (!q.exec()) {
        db.commit();
        games.clear();
        return failed(q);
    }
    while (q.next()) {
        const auto found = at.find(q.value(0).toLongLong());
        if (found == at.end()) continue;
        bool ok = true;
        GameRecord::Step s;
        s.rebuild = q.value(1).toInt() != 0;
        s.byComputer = q.value(2).toInt() != 0;
        s.number = small(q.value(3), ok);
        s.count = small(q.value(4), ok);
        const QStringList plan = q.value(5).toString().split(u',');
        if (plan.size() == 3) s.plan = {small(plan[0], ok), small(plan[1], ok), small(plan[2], ok)};
        if (s.rebuild) {
            const auto card = cardOf(q.value(6).toString());
            if (card)
                s.computer = *card;
            else
                ok = false;
        }
        s.computerMarks = bitsOf(q.value(7), ok);
        if (!ok) whole[found->second] = false;
        games[found->second].record.steps.push_back(s);
    }
    db.commit();
    std::vector<PlayedGame> kept;
    for (std::size_t i = 0; i < games.size(); ++i)
        if (whole[i] && playable(games[i].record)) kept.push_back(std::move(games[i]));
    return kept;
}

std::vector<PlayedGame> History::games() const {
    return select({}, 0);
}

std::optional<PlayedGame> History::game(qint64 id) const {
    std::vector<PlayedGame> found = select(QStringLiteral("WHERE id = ?"), id);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::array<std::vector<RatePoint>, kLevels.size()>
rollingWinRates(const std::vector<PlayedGame>& games, int window) {
    std::array<std::vector<RatePoint>, kLevels.size()> rates;
    std::array<std::vector<bool>, kLevels.size()> won;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameRecord& r = games[i].record;
        const LevelInfo* level = levelInfo(r.level);
        if (!level) continue;
        auto& results = won[level->index()];
        results.push_back(r.status == kPlayerWon);
        const auto last = std::min<std::size_t>(results.size(), static_cast<std::size_t>(window));
        const auto wins =
            std::count(results.end() - static_cast<std::ptrdiff_t>(last), results.end(), true);
        rates[level->index()].push_back(
            {static_cast<int>(i + 1),
             100.0 * static_cast<double>(wins) / static_cast<double>(last)});
    }
    return rates;
}

} // namespace gorv::history
