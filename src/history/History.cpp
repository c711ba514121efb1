#include "History.h"

#include "cards/Cards.h"
#include "settings/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace gorv::history {

namespace {

// The id of a game decided this moment, before its first write.
constexpr qint64 kJustDecided = -1;

// 2: the index that finds a game by its start (an import's "already there");
// 3: the analyses of games, so that a game weighed once is not weighed again;
// 4: each analysis names its model, and its best calls;
// 5: and carries its check;
// 6: the index the review's list reads alone, a small part of each game's row.
constexpr int kSchemaVersion = 6;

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
    // Each candidate of each of the player's calls, as the analysis counted it.
    "CREATE TABLE IF NOT EXISTS analyses("
    " game INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE, seed INTEGER NOT NULL,"
    " playouts INTEGER NOT NULL, step INTEGER NOT NULL, count INTEGER NOT NULL,"
    " called INTEGER NOT NULL, number INTEGER NOT NULL, wins INTEGER NOT NULL,"
    " draws INTEGER NOT NULL, done INTEGER NOT NULL, model INTEGER NOT NULL DEFAULT 1,"
    " best INTEGER NOT NULL DEFAULT 0, digest INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(game, step, number)) WITHOUT ROWID",
};

// A card as the file holds it (see cardChars); none unless it holds every number 1..25 once.
std::optional<CardNumbers> cardOf(std::string_view text) {
    CardNumbers card{};
    std::uint32_t seen = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 25; ++i) {
        if (i && (at >= text.size() || text[at++] != ',')) return std::nullopt;
        int n = 0, digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3; ++at, ++digits)
            n = n * 10 + (text[at] - '0');
        if (!digits || n < 1 || n > 25 || (seen >> n & 1u)) return std::nullopt;
        seen |= 1u << n;
        card[i] = static_cast<std::int16_t>(n);
    }
    if (at != text.size()) return std::nullopt;
    return card;
}

// A plan as planChars writes it: three whole numbers and two commas.
std::optional<LinePlan> planOf(std::string_view text) {
    std::int16_t parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i && (at >= text.size() || text[at++] != ',')) return std::nullopt;
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        int n = 0, digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 5; ++at, ++digits)
            n = n * 10 + (text[at] - '0');
        if (!digits) return std::nullopt;
        parts[i] = static_cast<std::int16_t>(negative ? -n : n);
    }
    if (at != text.size()) return std::nullopt;
    return LinePlan{parts[0], parts[1], parts[2]};
}

// A statement on SQLite itself, prepared once for a whole transaction (an
// import writes tens of thousands of games a second).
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
    // A whole number of at most 64 bits, or none (text, a real, NULL).
    std::optional<long long> whole(int at) const {
        if (sqlite3_column_type(s_, at) != SQLITE_INTEGER) return std::nullopt;
        return sqlite3_column_int64(s_, at);
    }
    // A number as the rules hold it: outside 16 bits it is none, as a wrap would hide.
    std::optional<std::int16_t> small(int at) const {
        const auto n = whole(at);
        if (!n || *n < std::numeric_limits<std::int16_t>::min() ||
            *n > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        return static_cast<std::int16_t>(*n);
    }
    std::string_view text(int at) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, at));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(s_, at)))
                 : std::string_view();
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int code_ = SQLITE_OK;
};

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

// Ends a transaction begun with BEGIN IMMEDIATE: commits it when all went
// well, else rolls it back. Returns the code of what failed, or SQLITE_OK.
int commitOrRollBack(sqlite3* db, int code) {
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

} // namespace

QString History::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history.sqlite");
}

History::History(const QString& path, Mode mode, const QString& spare)
    : path_(path), spare_(spare), mode_(mode) {}

QString History::defaultSpareFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/GorvGorv");
}

History::~History() {
    if (mode_ == Mode::Write) keepWaiting(); // End: the last try before the next start
    disconnect();
}

void History::disconnect() const {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

// A connection to the file; nothing is read yet. For reading alone it is
// opened read-only, and a file in a folder that cannot be written (where
// SQLite cannot make the WAL's shared memory) as immutable.
bool History::connect(bool forWriting) const {
    if (db_) return true;
    const bool readOnly = mode_ == Mode::Read || !forWriting;
    const QFileInfo folder(QFileInfo(path_).absolutePath());
    const bool immutable =
        readOnly && !folder.isWritable() && !QFileInfo::exists(path_ + QStringLiteral("-shm"));
    QByteArray name = QFile::encodeName(path_);
    // One thread uses a connection: none of SQLite's locking of it for many.
    int flags = SQLITE_OPEN_NOMUTEX |
                (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (immutable) {
        QUrl url = QUrl::fromLocalFile(path_);
        url.setQuery(QStringLiteral("immutable=1"));
        name = url.toEncoded();
        flags |= SQLITE_OPEN_URI;
    }
    const int code = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // Another copy of the program may be reading (or, briefly, writing):
        // wait for it a little rather than fail at once.
        sqlite3_busy_timeout(db_, readOnly ? 2000 : 1000);
        return true;
    }
    readError_ = failureOf(code);
    readErrorText_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    damageSeen_ = damageSeen_ || readError_ == Failure::Damaged;
    disconnect();
    return false;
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
    if (failure == Failure::Unusable && db_) {
        Statement check(db_, "PRAGMA quick_check");
        if (check.step() ? check.text(0) != "ok" : failureOf(check.code()) == Failure::Damaged)
            failure = Failure::Damaged;
    }
    return failure;
}

// Ready to take games: WAL, FULL sync and the tables, created where missing.
// Only what is missing is written, so that a file another program holds is
// not taken for a damaged one.
Failure History::prepareForWriting() {
    if (writable_) return Failure::None;
    // A link may name any program's database: it is not the history's to write.
    if (!ownOrAbsent(path_)) return Failure::NotAFile;
    const QFileInfo file(path_);
    if (!QDir().mkpath(file.absolutePath())) return Failure::ReadOnly;
    if (db_ && mode_ == Mode::Write) disconnect(); // a reader's connection
    // Never written into: a file whose games would vanish under another
    // database's journal, or one a reader found damaged. Kept aside as it is;
    // what it holds whole goes into a new one.
    if (!preparing_ && (companionsForeign() || damageSeen_)) {
        preparing_ = true;
        const bool foreign = !damageSeen_;
        damageSeen_ = false;
        const bool moved = moveAside(!foreign);
        preparing_ = false;
        if (!moved) return Failure::Damaged;
        if (writable_) return Failure::None;
    }
    if (!connect(true)) return readError_;
    // One pragma's answer (its first column), or its failure's code.
    int code = SQLITE_OK;
    auto pragma = [this, &code](const char* sql) {
        Statement q(db_, sql);
        std::string answer = q.step() ? std::string(q.text(0)) : std::string();
        while (q.step()) {
        }
        code = q.code();
        return answer;
    };
    const std::string version = pragma("PRAGMA user_version");
    if (code != SQLITE_OK) return fail(code);
    if (std::atoi(version.c_str()) > kSchemaVersion) return Failure::Unusable; // a later program's
    // WAL lets a reader and the writer work at once; FULL puts each game on
    // disk before its transaction returns.
    if (pragma("PRAGMA journal_mode") != "wal" && code == SQLITE_OK)
        pragma("PRAGMA journal_mode=WAL");
    if (code == SQLITE_OK) pragma("PRAGMA synchronous=FULL");
    if (code == SQLITE_OK) pragma("PRAGMA foreign_keys=ON");
    if (code != SQLITE_OK) return fail(code);
    if (std::atoi(version.c_str()) < kSchemaVersion) {
        sqlite3* raw = db_;
        if (const int begun = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            begun != SQLITE_OK)
            return fail(begun);
        for (const char* statement : kSchema)
            if (code == SQLITE_OK) code = sqlite3_exec(raw, statement, nullptr, nullptr, nullptr);
        // 3 marks practice games; every game before it was a whole one.
        if (code == SQLITE_OK && !hasColumn("games", "practice"))
            code = sqlite3_exec(raw,
                                "ALTER TABLE games ADD COLUMN practice INTEGER NOT NULL DEFAULT 0",
                                nullptr, nullptr, nullptr);
        // 4: an analysis kept before it came from the first model; 5: one
        // kept before its check has none, and is weighed again when shown.
        for (const char* column : {"model", "best", "digest"})
            if (code == SQLITE_OK && !hasColumn("analyses", column))
                code = sqlite3_exec(raw,
                                    (std::string("ALTER TABLE analyses ADD COLUMN ") + column +
                                     (column[0] == 'm' ? " INTEGER NOT NULL DEFAULT 1"
                                                       : " INTEGER NOT NULL DEFAULT 0"))
                                        .c_str(),
                                    nullptr, nullptr, nullptr);
        // After the practice column, which it holds (made once, in a second or
        // two for a million games).
        if (code == SQLITE_OK)
            code = sqlite3_exec(raw,
                                "CREATE INDEX IF NOT EXISTS games_summary ON games(id, level,"
                                " lines, status, calls, practice)",
                                nullptr, nullptr, nullptr);
        const std::string stamp = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (code == SQLITE_OK) code = sqlite3_exec(raw, stamp.c_str(), nullptr, nullptr, nullptr);
        if ((code = commitOrRollBack(raw, code)) != SQLITE_OK) return fail(code);
    }
    writable_ = true;
    return Failure::None;
}

bool History::moveAside(bool withCompanions) {
    disconnect();
    if (!QFileInfo::exists(path_)) return true;
    const QString aside = corruptCopyName(path_);
    if (!QFile::rename(path_, aside)) return false;
    // Its journal goes with it: committed games may still stand there.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path_ + QLatin1String(suffix)))
            QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    problem_.aside = aside;
    problem_.salvaged = 0;
    // The games it still holds whole go into the new file, with their analyses.
    salvage(withCompanions ? aside : QString());
    return true;
}

// Reads the file kept aside (alone, without its companions, when they are
// another database's) and writes every whole game of it into the new file.
void History::salvage(const QString& readable) {
    QString from = readable;
    QString copy;
    if (from.isEmpty()) {
        copy = problem_.aside + QStringLiteral(".read");
        if (!QFile::copy(problem_.aside, copy)) return;
        from = copy;
    }
    const auto cleanUp = qScopeGuard([&copy] {
        if (copy.isEmpty()) return;
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(suffix));
    });
    const History old(from, Mode::Read);
    if (prepareForWriting() != Failure::None) return;
    const std::vector<qint64> analysed = old.analysedGames();
    std::vector<PlayedGame> batch;
    const auto write = [&] {
        std::vector<qint64> was;
        std::vector<PlayedGame*> games;
        for (PlayedGame& g : batch) {
            was.push_back(g.id);
            games.push_back(&g);
        }
        ImportResult counted;
        if (this->write(games, &counted) == Failure::None) {
            problem_.salvaged += static_cast<int>(counted.added + counted.present);
            for (std::size_t i = 0; i < batch.size(); ++i)
                if (std::binary_search(analysed.begin(), analysed.end(), was[i]))
                    if (const auto a = old.analysis(was[i])) keepAnalysis(batch[i].id, *a);
        }
        batch.clear();
    };
    old.forEach([&](PlayedGame&& g) {
        batch.push_back(std::move(g));
        if (batch.size() >= 1000) write();
        return true;
    });
    write();
}

namespace {

// The schema version a history file's own header holds (bytes 60-63), before
// SQLite reads any journal beside it; none for a file that is no database.
std::optional<std::uint32_t> headerVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray head = file.read(100);
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::nullopt;
    const auto b = [&head](int at) { return std::uint32_t(static_cast<unsigned char>(head[at])); };
    return b(60) << 24 | b(61) << 16 | b(62) << 8 | b(63);
}

} // namespace

// A journal beside the history that is another database's: SQLite would
// apply its pages and the history's games would vanish. Told by the file's
// own header (the history's, its schema stamped) against what a reader that
// writes nothing sees through the journal.
bool History::companionsForeign() const {
    const auto version = headerVersion(path_);
    if (!version || *version == 0) return false;
    if (QFileInfo::exists(path_ + QStringLiteral("-journal")))
        return true; // the history keeps a WAL
    if (!QFileInfo::exists(path_ + QStringLiteral("-wal"))) return false;
    sqlite3* probe = nullptr;
    const QByteArray name = QFile::encodeName(path_);
    bool foreign = false;
    if (sqlite3_open_v2(name.constData(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(probe,
                               "SELECT (SELECT user_version FROM pragma_user_version),"
                               " (SELECT count(*) FROM sqlite_master WHERE name = 'games')",
                               -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            foreign = sqlite3_column_int64(q, 0) == 0 || sqlite3_column_int64(q, 1) == 0;
        sqlite3_finalize(q);
    }
    sqlite3_close_v2(probe);
    return foreign;
}

namespace {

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

// Writes the games in one transaction, each that the file does not hold yet
// (the same start, cards and calls); their ids are set.
Failure History::write(std::vector<PlayedGame*>& games, ImportResult* counted) {
    sqlite3* db = db_;
    // IMMEDIATE: the write lock is waited for here, not at the first insert.
    if (const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        return fail(code);
    // A game is the same game when its start, its calls and whether it was
    // practice are: a practice that repeats its original's calls is a game of its own.
    Statement find(db, "SELECT id FROM games WHERE player = ? AND computer = ? AND level = ?"
                       " AND lines = ? AND hard_turn = ? AND practice = ?");
    Statement steps(db, "SELECT rebuild, by_computer, number, count FROM steps WHERE game = ?"
                        " ORDER BY step");
    Statement game(db,
                   "INSERT INTO games(played, level, lines, hard_turn, player, computer,"
                   " status, player_lines, computer_lines, computer_at_end,"
                   " computer_marks_at_end, calls, practice) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Statement step(db, "INSERT INTO steps(game, step, rebuild, by_computer, number, count, plan,"
                       " computer, computer_marks) VALUES(?,?,?,?,?,?,?,?,?)");
    int code = SQLITE_OK;
    for (const Statement* s : {&find, &steps, &game, &step})
        if (code == SQLITE_OK) code = s->code();
    char player[80], computer[80], other[80];
    auto present = [&](const GameRecord& r) -> std::optional<qint64> {
        find.bind(1, cardChars(r.player, player))
            .bind(2, cardChars(r.computer, computer))
            .bind(3, numberOf(r.level))
            .bind(4, r.lines)
            .bind(5, r.hardTurn)
            .bind(6, r.practice ? 1 : 0);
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
        // A game just decided is looked for nowhere: no file can hold it yet.
        if (const auto id = g->id == kJustDecided ? std::nullopt : present(r)) {
            g->id = *id;
            if (counted) ++counted->present;
            continue;
        }
        if (code != SQLITE_OK) break;
        // A game is never kept without its time: a row without one is no game.
        if (!g->played.isValid()) g->played = QDateTime::currentDateTimeUtc();
        const QByteArray played = g->played.toUTC().toString(Qt::ISODate).toLatin1();
        game.bind(1, std::string_view(played.constData(), std::size_t(played.size())))
            .bind(2, numberOf(r.level))
            .bind(3, r.lines)
            .bind(4, r.hardTurn)
            .bind(5, cardChars(r.player, player))
            .bind(6, cardChars(r.computer, computer))
            .bind(7, statusOf(r.result))
            .bind(8, r.playerLines)
            .bind(9, r.computerLines)
            .bind(10, cardChars(r.computerAtEnd, other))
            .bind(11, r.computerMarksAtEnd)
            .bind(12, static_cast<long long>(r.calls()))
            .bind(13, r.practice ? 1 : 0);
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
    code = commitOrRollBack(db, code);
    return code == SQLITE_OK ? Failure::None : fail(code);
}

// Every file of games waiting for the history, from any writer: each writer
// keeps its own (another's never overwrites it), beside the file or, where
// that cannot be written, in the spare folder; the name without a suffix is
// an older program's.
QStringList History::waitingFiles() const {
    const QString waiting = QFileInfo(path_).fileName() + QStringLiteral(".waiting");
    QStringList files;
    for (const QString& where : {QFileInfo(path_).absolutePath(), spare_}) {
        if (where.isEmpty()) continue;
        for (const QString& entry : namesBetween(where, waiting, {}, QDir::Files | QDir::Hidden)) {
            // <name>.waiting, or <name>.waiting-Ab12Cd
            const QStringView writer = QStringView(entry).sliced(waiting.size());
            const QString file = where + u'/' + entry;
            if ((writer.isEmpty() ||
                 (writer.startsWith(u'-') && isRandomLetters(writer.sliced(1), 6))) &&
                ownOrAbsent(file))
                files << file;
        }
    }
    return files;
}

bool History::hasWaiting() const {
    return !waitingFiles().isEmpty();
}

void History::loadWaiting() {
    if (waitingLoaded_) return;
    waitingLoaded_ = true;
    std::vector<PlayedGame> waiting;
    for (const QString& path : waitingFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        Loaded loaded{path, file.readAll()};
        QBuffer in(&loaded.bytes);
        in.open(QIODevice::ReadOnly);
        std::vector<long long> refused;
        for (TracedGame& g : readTrace(in, refused)) {
            // A game two writers both kept waits once.
            if (std::any_of(waiting.begin(), waiting.end(),
                            [&g](const PlayedGame& w) { return w.record == g.game.record; }))
                continue;
            if (!g.timed) g.game.played = QDateTime::currentDateTimeUtc();
            waiting.push_back(std::move(g.game));
        }
        loaded_.push_back(std::move(loaded));
    }
    waiting_.insert(waiting_.begin(), waiting.begin(), waiting.end());
}

namespace {

// Removes a file only as it was read: a writer that wrote it again since keeps it.
void removeIfUnchanged(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) {
        file.close();
        file.remove();
    }
}

} // namespace

// The other writers' files whose games are now kept elsewhere (the history,
// or this writer's own file), and this writer's own when none waits.
void History::dropWaitingFiles(bool ownToo) {
    for (const Loaded& other : loaded_)
        removeIfUnchanged(other.path, other.bytes);
    loaded_.clear();
    if (ownToo && !ownWaiting_.isEmpty()) {
        QFile::remove(ownWaiting_);
        ownWaiting_.clear();
    }
}

void History::saveWaiting() {
    std::string text;
    for (const PlayedGame& g : waiting_)
        appendTrace(g.record, 0, text, g.played.toUTC().toString(Qt::ISODate).toStdString());
    if (suffix_.isEmpty()) suffix_ = randomLetters(6);
    const QString name = QFileInfo(path_).fileName() + QStringLiteral(".waiting-") + suffix_;
    QStringList places{QFileInfo(path_).absoluteDir().filePath(name)};
    if (!spare_.isEmpty() && QDir().mkpath(spare_)) places << QDir(spare_).filePath(name);
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    for (const QString& place : places) {
        if (saveWhole(place, bytes, path_) != SaveResult::Saved) continue;
        if (!ownWaiting_.isEmpty() && ownWaiting_ != place) QFile::remove(ownWaiting_);
        ownWaiting_ = place;
        dropWaitingFiles(false);
        problem_.unsaved = 0;
        return;
    }
    // Nowhere: the games are in memory alone, and End says so before they are lost.
    problem_.unsaved = static_cast<int>(waiting_.size());
}

bool History::keepWaiting() {
    if (mode_ != Mode::Write) return false;
    loadWaiting();
    if (waiting_.empty()) {
        dropWaitingFiles(true);
        return true;
    }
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
        dropWaitingFiles(true);
        problem_.waiting = 0;
        problem_.unsaved = 0;
        problem_.why = Failure::None;
        return true;
    }
    // Waiting, any of them may be kept by another writer before the next try.
    for (PlayedGame& g : waiting_)
        g.id = 0;
    problem_.waiting = static_cast<int>(waiting_.size());
    problem_.why = failure;
    saveWaiting();
    return false;
}

std::optional<qint64> History::add(const GameRecord& r, const QDateTime& played) {
    if (mode_ != Mode::Write) return std::nullopt;
    loadWaiting();
    waiting_.push_back({kJustDecided, played, r});
    if (!keepWaiting()) return std::nullopt;
    return lastKept_;
}

Failure History::clear() {
    if (mode_ != Mode::Write) return Failure::ReadOnly;
    Failure failure = QFileInfo::exists(path_) ? prepareForWriting() : Failure::None;
    if (failure == Failure::None && db_) {
        int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK)
            code = commitOrRollBack(db_, sqlite3_exec(db_,
                                                      "DELETE FROM analyses; DELETE FROM steps;"
                                                      " DELETE FROM games",
                                                      nullptr, nullptr, nullptr));
        if (code != SQLITE_OK) failure = fail(code);
    }
    // A damaged file is kept aside, as at a verdict: what it holds is gone from the history.
    if (failure == Failure::Damaged && moveAside()) failure = Failure::None;
    if (failure != Failure::None) return failure;
    // The games waiting to be kept go too: they were the history's as well.
    waiting_.clear();
    waitingLoaded_ = true;
    loaded_.clear();
    ownWaiting_.clear();
    for (const QString& file : waitingFiles())
        QFile::remove(file);
    problem_.waiting = 0;
    problem_.unsaved = 0;
    problem_.why = Failure::None;
    return Failure::None;
}

Failure History::keepAnalysis(qint64 id, const StoredAnalysis& analysis) {
    if (mode_ != Mode::Write || id <= 0) return Failure::ReadOnly;
    if (const Failure f = prepareForWriting(); f != Failure::None) return f;
    // Not waited onto the disk: the window keeps this while the player looks
    // on, and a crash costs no more than weighing the game again (the next
    // game's commit puts it on the disk with it).
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const auto guard = qScopeGuard([this] {
        if (db_) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    });
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
    Statement drop(db_, "DELETE FROM analyses WHERE game = ?");
    drop.bind(1, id);
    Statement row(db_, "INSERT INTO analyses(game, seed, playouts, step, count, called, number,"
                       " wins, draws, done, model, best, digest)"
                       " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!drop.run()) code = drop.code();
    for (const StoredScore& s : analysis.scores) {
        if (code != SQLITE_OK) break;
        row.bind(1, id)
            .bind(2, static_cast<long long>(analysis.seed))
            .bind(3, analysis.playouts)
            .bind(4, s.steps)
            .bind(5, s.count)
            .bind(6, s.called)
            .bind(7, s.number)
            .bind(8, s.wins)
            .bind(9, s.draws)
            .bind(10, s.done)
            .bind(11, analysis.model)
            .bind(12, s.best ? 1 : 0)
            .bind(13, static_cast<long long>(analysis.digest));
        if (!row.run()) code = row.code();
    }
    code = commitOrRollBack(db_, code);
    return code == SQLITE_OK ? Failure::None : fail(code);
}

std::optional<StoredAnalysis> History::analysis(qint64 id) const {
    if (!readable()) return std::nullopt;
    // A file older than the model's column holds the first model's, with no best calls named.
    const bool named = hasColumn("analyses", "model");
    const bool checked = hasColumn("analyses", "digest");
    Statement rows(db_, (std::string("SELECT seed, playouts, step, count, called, number, wins,"
                                     " draws, done, ") +
                         (named ? "model, best" : "1, 0") + (checked ? ", digest" : ", 0") +
                         " FROM analyses WHERE game = ? ORDER BY step, number")
                            .c_str());
    rows.bind(1, id);
    StoredAnalysis a;
    bool any = false;
    while (rows.step()) {
        // A file older than the table, or edited: anything out of range is no analysis.
        const auto step = rows.small(2), count = rows.small(3), called = rows.small(4),
                   number = rows.small(5);
        const auto wins = rows.whole(6), draws = rows.whole(7), done = rows.whole(8);
        if (!step || !count || !called || !number || !wins || !draws || !done) return std::nullopt;
        const auto model = rows.small(9);
        if (!model) return std::nullopt;
        // Every row carries the same seed, playouts, model and check, or the whole is none.
        const auto seed = static_cast<std::uint64_t>(rows.column(0));
        const auto digest = static_cast<std::uint64_t>(rows.column(11));
        if (any && (a.model != *model || a.seed != seed || a.playouts != rows.column(1) ||
                    a.digest != digest))
            return std::nullopt;
        a.model = *model;
        a.seed = seed;
        a.playouts = rows.column(1);
        a.digest = digest;
        a.scores.push_back(
            {*step, *count, *called, *number, *wins, *draws, *done, rows.column(10) != 0});
        any = true;
    }
    if (!any) return std::nullopt;
    return a;
}

std::vector<qint64> History::analysedGames() const {
    std::vector<qint64> ids;
    if (!readable()) return ids;
    // A seek into each game's rows, not a scan of every row: 0.2 s against
    // 1.9 s at 100,000 analysed games (15 million rows).
    Statement rows(db_, "SELECT id FROM games g WHERE EXISTS"
                        " (SELECT 1 FROM analyses a WHERE a.game = g.id) ORDER BY id");
    while (rows.step())
        ids.push_back(rows.column(0));
    return ids;
}

std::vector<qint64> History::analysedAs(std::int16_t model, std::uint64_t seed, long long playouts,
                                        qint64 from, qint64 to) const {
    std::vector<qint64> ids;
    if (!readable()) return ids;
    // A file older than the models' names holds the first model's alone.
    const bool named = hasColumn("analyses", "model");
    if (!named && model != 1) return ids;
    // As analysedGames, over the games from `from` to `to` alone.
    const std::string sql = std::string("SELECT id FROM games g WHERE id BETWEEN ? AND ? AND EXISTS"
                                        " (SELECT 1 FROM analyses a WHERE a.game = g.id"
                                        " AND seed = ? AND playouts = ?") +
                            (named ? " AND model = ?" : "") + ") ORDER BY id";
    Statement rows(db_, sql.c_str());
    rows.bind(1, from).bind(2, to).bind(3, static_cast<long long>(seed)).bind(4, playouts);
    if (named) rows.bind(5, static_cast<long long>(model));
    while (rows.step())
        ids.push_back(rows.column(0));
    return ids;
}

void HistoryKeeper::gameDecided(const GameRecord& record) {
    last_ = PlayedGame{0, now_(), record};
    if (history_) last_->id = history_->add(record, last_->played).value_or(0);
}

ImportResult History::import(const std::vector<TracedGame>& traced, const QDateTime& now) {
    HistoryImport import(*this, now);
    for (const TracedGame& g : traced)
        if (!import.add(TracedGame(g))) break;
    return import.finish();
}

HistoryImport::HistoryImport(History& history, QDateTime now)
    : history_(history), now_(std::move(now)) {
    if (history_.mode_ != History::Mode::Write) {
        done_ = true;
        return;
    }
    if (const Failure f = history_.prepareForWriting(); f != Failure::None) {
        result_.failure = f;
        done_ = true;
        return;
    }
    // An import can be run again (what is there is not added twice): each
    // batch need not wait for the disk's sync, which WAL keeps sound anyway;
    // and the index it looks games up in is held in memory.
    sqlite3_exec(history_.db_, "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8192", nullptr,
                 nullptr, nullptr);
    tuned_ = true;
}

HistoryImport::~HistoryImport() {
    finish();
}

bool HistoryImport::add(TracedGame&& game, std::optional<StoredAnalysis> analysis) {
    if (done_) return false;
    batch_.push_back(std::move(game.game));
    analyses_.push_back(std::move(analysis));
    if (!game.timed) batch_.back().played = now_;
    if (batch_.size() >= kBatch) write();
    return !done_;
}

// One transaction a batch, so that a long import is not one lock held for its
// whole time, and holds no more than a batch in memory.
void HistoryImport::write() {
    std::vector<PlayedGame*> games;
    for (PlayedGame& g : batch_)
        games.push_back(&g);
    ImportResult counted;
    if (const Failure f = history_.write(games, &counted); f != Failure::None) {
        result_.failure = f;
        done_ = true;
    }
    result_.added += counted.added;
    result_.present += counted.present;
    // A game's analysis goes with it, unless the history keeps one already.
    for (std::size_t i = 0; !done_ && i < batch_.size(); ++i)
        if (analyses_[i] && batch_[i].id > 0 && !history_.analysis(batch_[i].id))
            if (const Failure f = history_.keepAnalysis(batch_[i].id, *analyses_[i]);
                f != Failure::None) {
                result_.failure = f;
                done_ = true;
            }
    batch_.clear();
    analyses_.clear();
}

const ImportResult& HistoryImport::finish() {
    if (!done_ && !batch_.empty()) write();
    done_ = true;
    if (tuned_) {
        sqlite3_exec(history_.db_, "PRAGMA synchronous=FULL; PRAGMA cache_size=-2000", nullptr,
                     nullptr, nullptr);
        tuned_ = false;
    }
    return result_;
}

// The file can be read: it exists, is a regular file and holds the tables.
// Otherwise readError() says why, or the history is empty.
bool History::readable() const {
    readError_ = Failure::None;
    readErrorText_.clear();
    const QFileInfo file(path_);
    if (!file.exists()) return false;
    if (!file.isFile()) {
        // A fifo would block the open for good.
        readError_ = Failure::NotAFile;
        return false;
    }
    if (!connect(false)) return false;
    // An empty file, or one without the tables, holds no game yet.
    Statement q(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                     " AND name IN ('games', 'steps')");
    if (!q.step()) {
        readError_ = failureOf(q.code());
        readErrorText_ = QString::fromUtf8(sqlite3_errmsg(db_));
        damageSeen_ = damageSeen_ || readError_ == Failure::Damaged;
        return false;
    }
    return q.column(0) == 2;
}

long long History::gameCount() const {
    if (!readable()) return 0;
    Statement q(db_, "SELECT count(*) FROM games");
    if (q.step()) return q.column(0);
    readError_ = failureOf(q.code());
    readErrorText_ = QString::fromUtf8(sqlite3_errmsg(db_));
    damageSeen_ = damageSeen_ || readError_ == Failure::Damaged;
    return 0;
}

bool History::hasColumn(const char* table, const char* column) const {
    Statement q(db_, "SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
    q.bind(1, table).bind(2, column);
    return q.step() && q.column(0) == 1;
}

// The practice column as a query reads it: a file older than it holds none.
const char* History::practiceColumn() const {
    return hasColumn("games", "practice") ? "practice" : "0";
}

// The games (all, or the one of `id`) read in one pass over both tables side
// by side, each handed on as soon as its steps are read.
void History::select(qint64 id, const std::function<bool(PlayedGame&&)>& take) const {
    if (!readable()) return;
    sqlite3* db = db_;
    // One read transaction: a game written meanwhile is seen whole or not at all.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const std::string gameQuery = std::string("SELECT id, played, level, lines, hard_turn, player,"
                                              " computer, status, player_lines, computer_lines,"
                                              " computer_at_end, computer_marks_at_end, ") +
                                  practiceColumn() + " FROM games";
    const std::string stepQuery = "SELECT game, step, rebuild, by_computer, number, count, plan,"
                                  " computer, computer_marks FROM steps";
    auto games = std::make_unique<Statement>(
        db, (gameQuery + (id ? " WHERE id = ?" : "") + " ORDER BY id").c_str());
    Statement steps(db,
                    (stepQuery + (id ? " WHERE game = ?" : "") + " ORDER BY game, step").c_str());
    if (id) {
        games->bind(1, id);
        steps.bind(1, id);
    }
    // What SQLite itself finds damaged: said (readError), and read on past.
    int damage = SQLITE_OK;
    const auto damaged = [&damage](int code) {
        if (damage == SQLITE_OK) damage = code;
    };
    // The step rows in their order. A row followed by a smaller key stands out
    // of order (a key damaged in the file, which SQLite's own check does not
    // see): it is passed over, so that it costs its own game alone, not every
    // game after it.
    struct StepRow {
        long long game = 0, step = 0;
        GameRecord::Step value;
        bool whole = false;
    };
    const auto rowOf = [](const Statement& q) {
        StepRow row;
        row.game = q.column(0);
        row.step = q.column(1);
        GameRecord::Step& step = row.value;
        step.rebuild = q.column(2) != 0;
        step.byComputer = q.column(3) != 0;
        const auto number = q.small(4), count = q.small(5);
        const auto bits = q.whole(8);
        row.whole = number && count && bits && *bits >= 0 && *bits < (1LL << 25);
        step.number = number.value_or(0);
        step.count = count.value_or(0);
        step.computerMarks = static_cast<std::uint32_t>(bits.value_or(0));
        if (const auto plan = planOf(q.text(6))) step.plan = *plan;
        if (step.rebuild) {
            const auto card = cardOf(q.text(7));
            row.whole = row.whole && card;
            if (card) step.computer = *card;
        }
        return row;
    };
    // Once the scan of the steps meets a damaged page, each game's steps are
    // sought alone: only the games whose rows stood there are lost.
    bool stepsBroken = false;
    const auto pull = [&]() -> std::optional<StepRow> {
        if (stepsBroken) return std::nullopt;
        if (steps.step()) return rowOf(steps);
        if (steps.code() != SQLITE_OK) {
            damaged(steps.code());
            stepsBroken = true;
        }
        return std::nullopt;
    };
    const auto before = [](const StepRow& a, const StepRow& b) {
        return a.game < b.game || (a.game == b.game && a.step < b.step);
    };
    std::optional<StepRow> row = pull(), next = pull();
    const auto inOrder = [&] {
        while (row && next && before(*next, *row)) {
            row = std::move(next);
            next = pull();
        }
    };
    const auto advance = [&] {
        row = std::move(next);
        next = pull();
        inOrder();
    };
    inOrder();
    const auto seekSteps = [&](qint64 game, std::vector<StepRow>& out) {
        Statement seek(db, (stepQuery + " WHERE game = ? ORDER BY step").c_str());
        seek.bind(1, game);
        while (seek.step())
            out.push_back(rowOf(seek));
        if (seek.code() != SQLITE_OK) damaged(seek.code());
        return seek.code() == SQLITE_OK;
    };
    // A damaged page of games: read on from the ids after the last one read.
    qint64 lastId = 0;
    int skipped = 0;
    const auto nextGame = [&] {
        for (;;) {
            if (games->step()) return true;
            if (id || games->code() == SQLITE_OK || failureOf(games->code()) != Failure::Damaged ||
                ++skipped > 256)
                return false;
            damaged(games->code());
            games =
                std::make_unique<Statement>(db, (gameQuery + " WHERE id > ? ORDER BY id").c_str());
            games->bind(1, lastId + skipped);
        }
    };
    long long leftOut = 0;
    while (nextGame()) {
        const Statement& q = *games;
        PlayedGame g;
        g.id = lastId = q.column(0);
        const std::string_view played = q.text(1);
        g.played = QDateTime::fromString(
            QString::fromLatin1(played.data(), qsizetype(played.size())), Qt::ISODate);
        GameRecord& r = g.record;
        const auto level = levelFrom(q.small(2));
        const auto lines = q.small(3), turn = q.small(4);
        const auto player = cardOf(q.text(5)), computer = cardOf(q.text(6));
        const auto status = resultFrom(q.small(7));
        const auto p = q.small(8), c = q.small(9);
        const auto atEnd = cardOf(q.text(10));
        const auto marks = q.whole(11);
        r.practice = q.column(12) != 0;
        bool whole = level && lines && turn && player && computer && status && p && c && atEnd &&
                     marks && *marks >= 0 && *marks < (1LL << 25) && g.played.isValid();
        if (whole) {
            r.level = *level, r.lines = *lines, r.hardTurn = *turn;
            r.player = *player, r.computer = *computer;
            r.result = *status, r.playerLines = *p, r.computerLines = *c;
            r.computerAtEnd = *atEnd;
            r.computerMarksAtEnd = static_cast<std::uint32_t>(*marks);
        }
        std::vector<StepRow> rows;
        // Steps of no game (rows edited by hand) are passed over.
        while (row && row->game < g.id)
            advance();
        for (; row && row->game == g.id; advance())
            rows.push_back(*row);
        if (stepsBroken) {
            rows.clear();
            whole = seekSteps(g.id, rows) && whole;
        }
        for (const StepRow& step : rows) {
            // Every step in its place, from 0: one missing is a game not whole.
            whole = whole && step.whole && step.step == static_cast<long long>(r.steps.size());
            r.steps.push_back(step.value);
        }
        if (!whole || !playable(r)) {
            ++leftOut;
            continue;
        }
        if (!take(std::move(g))) break;
    }
    if (!id)
        leftOut_ = leftOut;
    else if (leftOut > 0)
        leftOut_ = std::max(leftOut_, leftOut); // a game shown that cannot be read
    // Rows a reader finds no game in: the file is not written into again.
    damageSeen_ = damageSeen_ || leftOut > 0;
    if (damage == SQLITE_OK && games->code() != SQLITE_OK) damage = games->code();
    if (damage != SQLITE_OK && readError_ == Failure::None) {
        readError_ = failureOf(damage);
        readErrorText_ = QString::fromUtf8(sqlite3_errstr(damage));
        damageSeen_ = damageSeen_ || readError_ == Failure::Damaged;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void History::forEach(const std::function<bool(PlayedGame&&)>& take) const {
    select(0, take);
}

std::vector<PlayedGame> History::games() const {
    std::vector<PlayedGame> games;
    select(0, [&games](PlayedGame&& g) {
        games.push_back(std::move(g));
        return true;
    });
    // Damage costs what it hit; any other failure leaves nothing sure.
    if (readError_ != Failure::None && readError_ != Failure::Damaged) games.clear();
    return games;
}

std::optional<PlayedGame> History::game(qint64 id) const {
    std::optional<PlayedGame> found;
    if (id <= 0) return found;
    select(id, [&found](PlayedGame&& g) {
        found = std::move(g);
        return false;
    });
    return found;
}

std::vector<GameSummary> History::summaries() const {
    std::vector<GameSummary> out;
    if (!readable()) return out;
    sqlite3* db = db_;
    // No condition in the query: it would cost more than the checks here, and
    // the list reads only the index that holds these columns.
    // Room for every id at once (ids only grow): a million summaries are not
    // copied again and again as they come.
    if (Statement top(db, "SELECT max(id) FROM games"); top.step())
        out.reserve(static_cast<std::size_t>(std::clamp(top.column(0), 0LL, 1LL << 24)));
    Statement rows(db, (std::string("SELECT id, level, lines, status, calls, ") + practiceColumn() +
                        " FROM games ORDER BY id")
                           .c_str());
    while (rows.step()) {
        const auto level = levelFrom(rows.column(1));
        const auto result = resultFrom(rows.column(3));
        const long long lines = rows.column(2), calls = rows.column(4);
        if (!level || !result || lines < 1 || lines > 5 || calls < 1 || calls > 25) continue;
        GameSummary& g = out.emplace_back();
        g.id = rows.column(0);
        g.level = *level;
        g.lines = static_cast<std::int16_t>(lines);
        g.result = *result;
        g.calls = static_cast<std::int16_t>(calls);
        g.practice = rows.column(5) != 0;
    }
    if (rows.code() != SQLITE_OK) {
        readError_ = failureOf(rows.code());
        readErrorText_ = QString::fromUtf8(sqlite3_errstr(rows.code()));
    }
    return out;
}

QDateTime History::playedAt(qint64 id) const {
    if (id <= 0 || !readable()) return {};
    Statement row(db_, "SELECT played FROM games WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return {};
    const std::string_view played = row.text(0);
    return QDateTime::fromString(QString::fromLatin1(played.data(), qsizetype(played.size())),
                                 Qt::ISODate);
}

QDateTime GameSummary::playedAt() const {
    return QDateTime::fromString(QString::fromLatin1(played.data()), Qt::ISODate);
}

GameSummary summaryOf(const PlayedGame& game) {
    GameSummary g;
    g.id = game.id;
    g.level = game.record.level;
    g.lines = game.record.lines;
    g.result = game.record.result.value_or(Result::Draw); // kept games are decided
    g.calls = static_cast<std::int16_t>(game.record.calls());
    g.practice = game.record.practice;
    const QByteArray played = game.played.toUTC().toString(Qt::ISODate).toLatin1();
    std::copy_n(played.constData(),
                std::min<std::size_t>(std::size_t(played.size()), g.played.size() - 1),
                g.played.begin());
    return g;
}

} // namespace gorv::history
