#include "History.h"

#include "cards/Cards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <map>

namespace gorv::history {

namespace {

constexpr int kSchemaVersion = 1;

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
    " computer_marks INTEGER NOT NULL, PRIMARY KEY(game, step))",
};

QString cardText(const CardNumbers& card) {
    QString text;
    for (std::size_t i = 0; i < card.size(); ++i) {
        if (i) text += u',';
        text += QString::number(card[i]);
    }
    return text;
}

// A card written by cardText; none unless it holds every number 1..25 once.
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

// A record read back is shown and replayed: it must be a game the rules could
// have played, ending in the verdict it names.
bool sound(const GameRecord& r) {
    if (!levelInfo(r.level) || r.lines < 1 || r.lines > 5) return false;
    std::uint32_t called = 0;
    std::int16_t count = 0;
    for (const GameRecord::Step& s : r.steps) {
        if (s.rebuild) {
            if (s.count != count || s.computerMarks >> 25) return false;
            continue;
        }
        if (s.number < 1 || s.number > 25 || (called >> s.number & 1u) || s.count != count + 1)
            return false;
        called |= 1u << s.number;
        count = s.count;
    }
    Board end = positionAfter(r, r.steps.size());
    const std::int16_t p = Cnt_Line(end, kCountPlayer);
    const std::int16_t c = Cnt_Line(end, kCountComputer);
    return p == r.playerLines && c == r.computerLines && r.status != kUndecided &&
           decideResult(p, c, r.lines) == r.status &&
           end.numbers(Card::Computer) == r.computerAtEnd;
}

QString nextConnection() {
    static std::atomic<int> n{0};
    return QStringLiteral("gorv-history-%1").arg(++n);
}

} // namespace

QString History::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history.sqlite");
}

History::History(const QString& path, Mode mode) : path_(path), mode_(mode) {}

History::~History() {
    if (connection_.isEmpty()) return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

// The file opened lazily, at the first game or the first look: the game's start
// does not wait for it.
bool History::open() {
    if (!connection_.isEmpty()) {
        if (QSqlDatabase::database(connection_, false).isOpen()) return true;
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
    }
    if (mode_ == Mode::Read && !QFileInfo::exists(path_)) return false;
    if (mode_ == Mode::Write && !QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
    connection_ = nextConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // Another copy of the program may be reading (or, briefly, writing): wait
    // for it a little rather than fail at once.
    db.setConnectOptions(mode_ == Mode::Read
                             ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY")
                             : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    if (!db.open()) {
        readError_ = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // A file that is no database, or a damaged one, fails here.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok")) {
        readError_ =
            q.lastError().isValid() ? q.lastError().text() : QStringLiteral("the file is damaged");
        db.close();
        return false;
    }
    if (mode_ == Mode::Read) return true;
    // WAL lets a reader and the writer work at once; FULL puts each game on
    // disk before its transaction returns.
    bool ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
              q.exec(QStringLiteral("PRAGMA synchronous=FULL")) &&
              q.exec(QStringLiteral("PRAGMA foreign_keys=ON")) &&
              q.exec(QStringLiteral("PRAGMA user_version")) && q.next();
    const int version = ok ? q.value(0).toInt() : -1;
    ok = ok && (version == 0 || version == kSchemaVersion);
    for (const char* statement : kSchema)
        ok = ok && q.exec(QString::fromLatin1(statement));
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    if (!ok) db.close();
    return ok;
}

bool History::moveAside() {
    if (!connection_.isEmpty()) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
        connection_.clear();
    }
    if (!QFileInfo::exists(path_)) return true;
    const QString aside = corruptCopyName(path_);
    if (!QFile::rename(path_, aside)) return false;
    // Its journal goes with it: committed games may still stand there.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path_ + QLatin1String(suffix)))
            QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    problem_ = {Problem::Kind::MovedAside, aside};
    return true;
}

bool History::openFresh() {
    if (open()) return true;
    if (moveAside() && open()) return true;
    problem_ = {Problem::Kind::Unwritable, problem_.aside};
    return false;
}

std::optional<qint64> History::add(const GameRecord& r, const QDateTime& played) {
    if (mode_ != Mode::Write) return std::nullopt;
    auto write = [&]() -> std::optional<qint64> {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (!db.transaction()) return std::nullopt;
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO games(played, level, lines, hard_turn, player, computer, status,"
            " player_lines, computer_lines, computer_at_end, computer_marks_at_end, calls)"
            " VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (const QVariant& v :
             {QVariant(played.toUTC().toString(Qt::ISODate)), QVariant(r.level), QVariant(r.lines),
              QVariant(r.hardTurn), QVariant(cardText(r.player)), QVariant(cardText(r.computer)),
              QVariant(r.status), QVariant(r.playerLines), QVariant(r.computerLines),
              QVariant(cardText(r.computerAtEnd)), QVariant(r.computerMarksAtEnd),
              QVariant(static_cast<qulonglong>(r.calls()))})
            q.addBindValue(v);
        bool ok = q.exec();
        const qint64 id = q.lastInsertId().toLongLong();
        q.prepare(QStringLiteral("INSERT INTO steps(game, step, rebuild, by_computer, number,"
                                 " count, plan, computer, computer_marks)"
                                 " VALUES(?,?,?,?,?,?,?,?,?)"));
        for (std::size_t i = 0; ok && i < r.steps.size(); ++i) {
            const GameRecord::Step& s = r.steps[i];
            for (const QVariant& v :
                 {QVariant(id), QVariant(static_cast<qulonglong>(i)), QVariant(s.rebuild ? 1 : 0),
                  QVariant(s.byComputer ? 1 : 0), QVariant(s.number), QVariant(s.count),
                  QVariant(QStringLiteral("%1,%2,%3").arg(s.plan.P1).arg(s.plan.P2).arg(s.plan.P3)),
                  s.rebuild ? QVariant(cardText(s.computer)) : QVariant(),
                  QVariant(s.computerMarks)})
                q.addBindValue(v);
            ok = q.exec();
        }
        if (ok && db.commit()) return id;
        db.rollback();
        return std::nullopt;
    };
    if (!openFresh()) return std::nullopt;
    if (const auto id = write()) return id;
    // Damaged since it was opened, locked by another program, or read-only:
    // kept aside, and the game goes into a new file.
    if (moveAside() && open())
        if (const auto id = write()) return id;
    problem_ = {Problem::Kind::Unwritable, problem_.aside};
    return std::nullopt;
}

std::vector<PlayedGame> History::select(const QString& where, qint64 id) const {
    std::vector<PlayedGame> games;
    auto* self = const_cast<History*>(this);
    if (!(mode_ == Mode::Write ? self->openFresh() : self->open())) return games;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // One read transaction: a game written meanwhile is seen whole or not at all.
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id, played, level, lines, hard_turn, player, computer, status,"
                             " player_lines, computer_lines, computer_at_end, computer_marks_at_end"
                             " FROM games ") +
              where + QStringLiteral(" ORDER BY id"));
    if (!where.isEmpty()) q.addBindValue(id);
    std::map<qint64, std::size_t> at;
    std::vector<bool> whole;
    if (q.exec()) {
        while (q.next()) {
            PlayedGame g;
            g.id = q.value(0).toLongLong();
            g.played = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
            GameRecord& r = g.record;
            r.level = static_cast<std::int16_t>(q.value(2).toInt());
            r.lines = static_cast<std::int16_t>(q.value(3).toInt());
            r.hardTurn = static_cast<std::int16_t>(q.value(4).toInt());
            const auto player = cardOf(q.value(5).toString());
            const auto computer = cardOf(q.value(6).toString());
            r.status = static_cast<std::int16_t>(q.value(7).toInt());
            r.playerLines = static_cast<std::int16_t>(q.value(8).toInt());
            r.computerLines = static_cast<std::int16_t>(q.value(9).toInt());
            const auto atEnd = cardOf(q.value(10).toString());
            r.computerMarksAtEnd = q.value(11).toUInt();
            if (player) r.player = *player;
            if (computer) r.computer = *computer;
            if (atEnd) r.computerAtEnd = *atEnd;
            at[g.id] = games.size();
            whole.push_back(player && computer && atEnd && g.played.isValid());
            games.push_back(std::move(g));
        }
    } else {
        readError_ = q.lastError().text();
    }
    q.prepare(QStringLiteral("SELECT game, rebuild, by_computer, number, count, plan, computer,"
                             " computer_marks FROM steps ") +
              (where.isEmpty() ? QString() : QStringLiteral("WHERE game = ?")) +
              QStringLiteral(" ORDER BY game, step"));
    if (!where.isEmpty()) q.addBindValue(id);
    if (q.exec()) {
        while (q.next()) {
            const auto found = at.find(q.value(0).toLongLong());
            if (found == at.end()) continue;
            GameRecord::Step s;
            s.rebuild = q.value(1).toInt() != 0;
            s.byComputer = q.value(2).toInt() != 0;
            s.number = static_cast<std::int16_t>(q.value(3).toInt());
            s.count = static_cast<std::int16_t>(q.value(4).toInt());
            const QStringList plan = q.value(5).toString().split(u',');
            if (plan.size() == 3)
                s.plan = {static_cast<std::int16_t>(plan[0].toInt()),
                          static_cast<std::int16_t>(plan[1].toInt()),
                          static_cast<std::int16_t>(plan[2].toInt())};
            if (s.rebuild) {
                const auto card = cardOf(q.value(6).toString());
                if (card)
                    s.computer = *card;
                else
                    whole[found->second] = false;
            }
            s.computerMarks = q.value(7).toUInt();
            games[found->second].record.steps.push_back(s);
        }
    } else if (readError_.isEmpty()) {
        readError_ = q.lastError().text();
    }
    db.commit();
    std::vector<PlayedGame> kept;
    for (std::size_t i = 0; i < games.size(); ++i)
        if (whole[i] && sound(games[i].record)) kept.push_back(std::move(games[i]));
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

std::string historyTrace(const std::vector<PlayedGame>& games) {
    std::string out = "{\"event\":\"run\",\"games\":" + std::to_string(games.size()) +
                      ",\"seed\":null,\"player\":\"human\"}\n";
    for (const PlayedGame& g : games)
        appendTrace(g.record, g.id, out, g.played.toUTC().toString(Qt::ISODate).toStdString());
    return out;
}

} // namespace gorv::history
