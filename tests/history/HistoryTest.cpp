#include "history/History.h"

#include "GameRules.h"
#include "Namespace.h"
#include "SqlConnection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

using namespace gorv;
using namespace gorv::history;
using namespace gorv::testing;

namespace {

QDateTime at(int minute) {
    return QDateTime(QDate(2026, 12, 20), QTime(15, minute), Qt::UTC);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(History, KeepsEveryGameWholeAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data/GorvGorv/history.sqlite"); // folders made as needed
    Games games;
    std::vector<GameRecord> played;
    {
        History history(path);
        for (const Level level : kEveryLevel)
            for (std::int16_t lines = 1; lines <= 5; ++lines) {
                played.push_back(games.play(level, lines));
                const auto id = history.add(played.back(), at(lines + 5 * numberOf(level)));
                ASSERT_TRUE(id.has_value());
            }
        EXPECT_EQ(history.problem().waiting, 0);
        EXPECT_TRUE(history.problem().aside.isEmpty());
    }
    const History reader(path, History::Mode::Read);
    const std::vector<PlayedGame> kept = reader.games();
    ASSERT_EQ(kept.size(), played.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].record, played[i]) << "game " << i;
        EXPECT_EQ(kept[i].played, at(kept[i].record.lines + 5 * numberOf(kept[i].record.level)));
    }
    EXPECT_EQ(reader.readError(), Failure::None) << reader.readErrorText().toStdString();
    ASSERT_TRUE(reader.game(kept[3].id).has_value());
    EXPECT_EQ(reader.game(kept[3].id)->record, played[3]);
    EXPECT_FALSE(reader.game(9999).has_value());
}

// A file the history cannot use is kept aside as it was, and the game goes
// into a new one.
TEST(History, ADamagedFileIsKeptAsideByteForByteAndANewOneBegun) {
    Games games;
    const GameRecord game = games.play(Level::Hard, 3);
    QTemporaryDir dir;
    // Not a database; a database cut short after its first page.
    QByteArray cut;
    {
        const QString whole = dir.filePath("whole.sqlite");
        History history(whole);
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(history.add(game, at(i)));
    }
    cut = bytesOf(dir.filePath("whole.sqlite")).left(4096 + 100);
    const QByteArray damaged[] = {QByteArray("not a database\n").repeated(300), cut};
    for (const QByteArray& bytes : damaged) {
        const QString path = dir.filePath(QStringLiteral("h%1.sqlite").arg(bytes.size()));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        History history(path);
        ASSERT_TRUE(history.add(game, at(1)).has_value());
        EXPECT_TRUE(history.problem().aside.startsWith(path + ".corrupt-"));
        EXPECT_EQ(bytesOf(history.problem().aside), bytes);
        const std::vector<PlayedGame> kept = History(path, History::Mode::Read).games();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].record, game);
    }
}

TEST(History, AFolderThatCannotBeMadeStopsNothing) {
    Games games;
    const GameRecord game = games.play(Level::Normal, 2);
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    History nowhere(dir.filePath("file/GorvGorv/history.sqlite"));
    EXPECT_FALSE(nowhere.add(game, at(2)).has_value());
    EXPECT_EQ(nowhere.problem().waiting, 1);
    EXPECT_EQ(nowhere.problem().why, Failure::ReadOnly);
    EXPECT_TRUE(nowhere.games().empty());
}

namespace {

// The names in a folder: a file moved aside shows as a new name.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Another program's connection that holds the file's lock.
struct Holder {
    SqlConnection db;
    Holder(const QString& path, const char* begin) : db(path) {
        if (!db.exec(begin)) ADD_FAILURE() << "the lock was not taken";
    }
    ~Holder() { db.exec("ROLLBACK"); }
};

std::vector<GameRecord> gamesOf(Games& games, int n) {
    std::vector<GameRecord> played;
    for (int i = 0; i < n; ++i)
        played.push_back(games.play(kEveryLevel[static_cast<std::size_t>(i) % kEveryLevel.size()],
                                    static_cast<std::int16_t>(1 + i % 5)));
    return played;
}

std::vector<GameRecord> recordsIn(const QString& path) {
    std::vector<GameRecord> records;
    for (const PlayedGame& g : History(path, History::Mode::Read).games())
        records.push_back(g.record);
    return records;
}

} // namespace

// A file that another program holds is not a damaged one: the game waits and
// goes in with the next, and reading goes on meanwhile. Nothing is moved.
TEST(History, ALockHeldByAnotherProgramMakesTheGameWaitNotTheFileMove) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 8);
    for (const char* begin : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("history.sqlite");
        History history(path);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(history.add(played[i], at(i)));
        const QStringList names = namesIn(dir.path());
        {
            const Holder holder(path, begin);
            EXPECT_FALSE(history.add(played[5], at(5)).has_value()) << begin;
            EXPECT_EQ(history.problem().waiting, 1);
            EXPECT_EQ(history.problem().why, Failure::Busy);
            EXPECT_TRUE(history.problem().aside.isEmpty());
            // Read while it is held: every game, nothing renamed or written.
            EXPECT_EQ(recordsIn(path).size(), 5u) << begin;
            EXPECT_EQ(history.games().size(), 5u) << begin;
            EXPECT_EQ(history.readError(), Failure::None) << history.readErrorText().toStdString();
        }
        EXPECT_EQ(history.waitingFiles().size(), 1);
        EXPECT_EQ(namesIn(dir.path()),
                  names + QStringList{QFileInfo(history.waitingFiles()[0]).fileName()});
        ASSERT_TRUE(history.add(played[6], at(6)).has_value());
        EXPECT_EQ(history.problem().waiting, 0);
        EXPECT_EQ(recordsIn(path), std::vector<GameRecord>(played.begin(), played.begin() + 7));
        EXPECT_EQ(history.waitingFiles(), QStringList());
    }
}

// A lock another program holds for a moment (a backup, a reader's
// checkpoint) is waited for: the game goes in, it does not wait for the next.
TEST(History, ALockHeldForAMomentIsWaitedFor) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    History history(path);
    ASSERT_TRUE(history.add(played[0], at(0)));
    std::promise<void> locked;
    std::thread holder([&] {
        SqlConnection other(path);
        const bool held = other.exec("BEGIN IMMEDIATE");
        locked.set_value();
        // A tenth of the writer's patience.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (held) other.exec("ROLLBACK");
    });
    locked.get_future().wait();
    const auto kept = history.add(played[1], at(1));
    holder.join();
    EXPECT_TRUE(kept.has_value()) << "the writer gave up at once";
    EXPECT_EQ(history.problem().waiting, 0);
    EXPECT_EQ(recordsIn(path).size(), 2u);
}

// A game's analysis is kept whole beside it, replaced when kept again, and
// goes with the games when the history is cleared.
TEST(History, AnAnalysisIsKeptWithItsGame) {
    Games games;
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    History history(path);
    const qint64 first = *history.add(games.play(Level::Easy, 1), at(0));
    const qint64 second = *history.add(games.play(Level::Easy, 1), at(1));
    StoredAnalysis a{
        2, 7, 2401, {{0, 1, 13, 13, 900, 100, 2401, true}, {0, 1, 13, 4, 800, 50, 2401, false}}};
    EXPECT_FALSE(history.analysis(first).has_value());
    ASSERT_EQ(history.keepAnalysis(second, a), Failure::None);
    a.scores.pop_back();
    a.scores[0].wins = 901;
    ASSERT_EQ(history.keepAnalysis(second, a), Failure::None);
    const History reader(path, History::Mode::Read);
    EXPECT_EQ(reader.analysis(second), a);
    EXPECT_FALSE(reader.analysis(first).has_value());
    EXPECT_EQ(reader.analysedGames(), std::vector<qint64>{second});
    // Only the analyses made as asked count as done: another model's, seed's
    // or playouts' are to be made again.
    const qint64 third = *history.add(games.play(Level::Easy, 1), at(2));
    StoredAnalysis other = a;
    other.model = 3;
    ASSERT_EQ(history.keepAnalysis(third, other), Failure::None);
    EXPECT_EQ(reader.analysedGames(), std::vector<qint64>({second, third}));
    EXPECT_EQ(reader.analysedAs(2, 7, 2401, 1, third), std::vector<qint64>{second});
    EXPECT_EQ(reader.analysedAs(3, 7, 2401, 1, third), std::vector<qint64>{third});
    EXPECT_TRUE(reader.analysedAs(2, 8, 2401, 1, third).empty());
    EXPECT_TRUE(reader.analysedAs(2, 7, 2400, 1, third).empty());
    EXPECT_TRUE(reader.analysedAs(3, 7, 2401, 1, second).empty()) << "outside the ids asked";
    EXPECT_EQ(History(path, History::Mode::Read).keepAnalysis(first, a), Failure::ReadOnly);
    ASSERT_EQ(history.clear(), Failure::None);
    EXPECT_TRUE(History(path, History::Mode::Read).analysedGames().empty());
}

// An analysis kept before analyses named their model is read as the first
// model's, with no best calls named, by a reader (which changes nothing) and
// after a writer has brought the file up to date.
TEST(History, AnAnalysisFromBeforeModelsIsTheFirstModels) {
    Games games;
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    qint64 id = 0;
    {
        History history(path);
        id = *history.add(games.play(Level::Normal, 2), at(0));
        ASSERT_EQ(history.keepAnalysis(id, {2, 7, 2401, {{0, 1, 13, 13, 900, 100, 2401, true}}}),
                  Failure::None);
    }
    {
        SqlConnection db(path);
        ASSERT_TRUE(db.exec("ALTER TABLE analyses DROP COLUMN model; ALTER TABLE analyses DROP "
                            "COLUMN best; PRAGMA user_version=3"));
    }
    const StoredAnalysis before{1, 7, 2401, {{0, 1, 13, 13, 900, 100, 2401, false}}};
    EXPECT_EQ(History(path, History::Mode::Read).analysis(id), before);
    EXPECT_EQ(History(path, History::Mode::Read).analysedAs(1, 7, 2401, id, id),
              std::vector<qint64>{id});
    EXPECT_TRUE(History(path, History::Mode::Read).analysedAs(2, 7, 2401, id, id).empty());
    History writer(path);
    ASSERT_EQ(writer.add(games.play(Level::Easy, 1), at(1)).has_value(), true);
    EXPECT_EQ(writer.analysis(id), before);
}

namespace {
std::vector<TracedGame> traced(const std::string& text, std::vector<long long>& refused) {
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readTrace(buffer, refused);
}
} // namespace

// Any valid JSON is read as the program's own lines are: whole numbers
// written as 3.0 or 3e0, escapes, spaces and another order of the keys; lines
// of other events after a game (its analysis, with fractions and objects)
// are no part of it and refuse nothing. Not JSON, or a fraction where a
// whole number belongs, refuses the game.
TEST(History, AnyValidJsonIsReadAndOtherEventsRefuseNothing) {
    Games games;
    std::vector<PlayedGame> one{{1, at(1), games.play(Level::Normal, 3)}};
    const std::string line = historyTrace(one);
    const auto edited = [&line](const std::function<void(QByteArray&)>& edit) {
        QByteArray bytes = QByteArray::fromStdString(line);
        edit(bytes);
        return bytes.toStdString();
    };
    const struct {
        const char* what;
        std::string text;
        bool read;
    } rows[] = {
        {"as written", line, true},
        {"3.0 and 3e0", edited([](QByteArray& b) {
             b.replace("\"lines\":3", "\"lines\":3.0").replace("\"count\":1,", "\"count\":1e0,");
         }),
         true},
        {"escapes and spaces", edited([](QByteArray& b) {
             b.replace("\"event\":\"start\"", "\"event\" : \"\\u0073tart\"");
         }),
         true},
        {"keys in another order", edited([](QByteArray& b) {
             b.replace("{\"game\":1,\"event\":\"start\",", "{\"event\":\"start\",\"game\":1,");
         }),
         true},
        {"an analysis after the game",
         line + "{\"event\":\"analysis\",\"game\":1,\"model\":2,\"count\":1,\"called\":3,"
                "\"calls\":[{\"number\":3,\"win\":0.5,\"draw\":0.0,\"playouts\":2,"
                "\"best\":true}]}\n{\"event\":\"summary\",\"game\":1,\"lost\":0.25}\n",
         true},
        {"a fraction for a count",
         edited([](QByteArray& b) { b.replace("\"lines\":3", "\"lines\":3.5"); }), false},
        {"not JSON", edited([](QByteArray& b) { b.replace("\"event\":\"start\"", "event:start"); }),
         false},
    };
    for (const auto& row : rows) {
        std::vector<long long> refused;
        const std::vector<TracedGame> read = traced(row.text, refused);
        EXPECT_EQ(read.size(), row.read ? 1u : 0u) << row.what;
        EXPECT_EQ(refused.empty(), row.read) << row.what;
        if (row.read && !read.empty()) {
            EXPECT_EQ(read[0].game.record, one[0].record) << row.what;
        }
    }
}

// A practice game is kept marked as one, and its trace says so; a file from
// before practice was kept reads as whole games and takes the mark on its
// next write, and the index the review's list reads with it.
TEST(History, PracticeIsKeptMarkedAndOlderFilesTakeTheMark) {
    Games games;
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    const QString summaryIndex =
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'games_summary'";
    {
        History history(path);
        ASSERT_TRUE(history.add(games.play(Level::Easy, 1), at(0)));
    }
    {
        SqlConnection older(path); // as the program before this one left it
        EXPECT_EQ(older.number(summaryIndex), 1);
        ASSERT_TRUE(older.exec("DROP INDEX games_summary"));
        ASSERT_TRUE(older.exec("ALTER TABLE games DROP COLUMN practice"));
        ASSERT_TRUE(older.exec("PRAGMA user_version=2"));
    }
    ASSERT_EQ(History(path, History::Mode::Read).games().size(), 1u);
    ASSERT_EQ(History(path, History::Mode::Read).summaries().size(), 1u);
    GameRecord practice = games.play(Level::Hard, 2);
    practice.practice = true;
    History history(path);
    ASSERT_TRUE(history.add(practice, at(1)));
    EXPECT_EQ(SqlConnection(path).number(summaryIndex), 1);
    const std::vector<PlayedGame> kept = History(path, History::Mode::Read).games();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].record.practice);
    EXPECT_EQ(kept[1].record, practice);
    const std::vector<GameSummary> summaries = History(path, History::Mode::Read).summaries();
    EXPECT_EQ(summaries[1].practice, true);
    // Through the trace and back.
    std::vector<long long> refused;
    const std::vector<TracedGame> read = traced(historyTrace(kept), refused);
    EXPECT_TRUE(refused.empty());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].game.record, practice);
    EXPECT_FALSE(read[0].game.record.practice);
}

// The review's list holds only rows the rules could make: a row edited out of
// range is left out of it, each for its own column.
TEST(History, SummariesLeaveOutRowsOutOfRange) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 7);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    {
        History history(path);
        for (std::size_t i = 0; i < played.size(); ++i)
            ASSERT_TRUE(history.add(played[i], at(static_cast<int>(i))));
    }
    const char* const edits[] = {"level = 0",  "level = 4",  "lines = 6",
                                 "status = 3", "calls = 26", "calls = 0"};
    {
        SqlConnection hand(path);
        for (std::size_t i = 0; i < std::size(edits); ++i)
            ASSERT_TRUE(hand.exec(QStringLiteral("UPDATE games SET %1 WHERE id = %2")
                                      .arg(QString::fromLatin1(edits[i]))
                                      .arg(i + 1)));
    }
    const std::vector<GameSummary> listed = History(path, History::Mode::Read).summaries();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, 7);
    EXPECT_EQ(listed[0].calls, static_cast<std::int16_t>(played[6].calls()));
}

// Clearing forgets every game, those waiting too; while another program holds
// the lock it fails and forgets none.
TEST(History, ClearForgetsEveryGameOrNone) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 4);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    History history(path);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(history.add(played[i], at(i)));
    {
        const Holder holder(path, "BEGIN IMMEDIATE");
        EXPECT_FALSE(history.add(played[2], at(2)).has_value());
        EXPECT_EQ(history.clear(), Failure::Busy);
    }
    EXPECT_EQ(recordsIn(path).size(), 2u);
    EXPECT_EQ(history.problem().waiting, 1);
    EXPECT_EQ(history.clear(), Failure::None);
    EXPECT_TRUE(History(path, History::Mode::Read).games().empty());
    EXPECT_EQ(history.problem().waiting, 0);
    EXPECT_EQ(history.waitingFiles(), QStringList());
    ASSERT_TRUE(history.add(played[3], at(3)).has_value());
    EXPECT_EQ(recordsIn(path), std::vector<GameRecord>{played[3]}) << "the waiting game is gone";
    EXPECT_EQ(History(path, History::Mode::Read).clear(), Failure::ReadOnly);
}

// Past the file-size limit (the WAL grows first) the games wait in memory and
// beside the file; once the limit is lifted they are written, none twice.
TEST(History, AFileSizeLimitMakesGamesWaitAndTheyAreWrittenLater) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    History history(path);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(history.add(played[i], at(i)));
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = static_cast<rlim_t>(QFileInfo(path + "-wal").size() + 2048);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    int kept = 3;
    for (int i = 3; i < 8; ++i)
        if (history.add(played[i], at(i))) ++kept;
    const Problem problem = history.problem();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_LT(kept, 8) << "the limit was never reached";
    EXPECT_GT(problem.waiting, 0);
    EXPECT_EQ(problem.why, Failure::WriteFailed);
    EXPECT_TRUE(problem.aside.isEmpty());
    ASSERT_TRUE(history.add(played[8], at(8)).has_value());
    EXPECT_EQ(recordsIn(path), std::vector<GameRecord>(played.begin(), played.begin() + 9));
    EXPECT_EQ(namesIn(dir.path()).filter(".corrupt-"), QStringList{});
}

// The disk full for one game (a 256 KB file system of its own): the past
// games stay where they are, the game waits, and it is written once there is
// room again.
TEST(History, AFullDiskMakesTheGameWaitAndItIsWrittenOnceThereIsRoom) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 9);
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Each code says which check failed.
    const int code = inNamespace([&] {
        if (mount("none", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") != 0)
            return 77;
        const QString path = mountPoint + "/history.sqlite";
        int failed = 0;
        {
            History history(path);
            for (int i = 0; i < 6; ++i)
                if (!history.add(played[i], at(i))) return 10;
            QFile filler(mountPoint + "/filler");
            if (!filler.open(QIODevice::WriteOnly)) return 11;
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            if (history.add(played[6], at(6))) return 12; // there was room after all
            if (history.problem().why != Failure::Full || !history.problem().aside.isEmpty())
                failed = 13;
            if (recordsIn(path).size() != 6u) failed = 14;
            QFile::remove(filler.fileName());
            if (!history.add(played[7], at(7))) failed = 15;
        }
        if (recordsIn(path) != std::vector<GameRecord>(played.begin(), played.begin() + 8))
            failed = 16;
        if (!namesIn(mountPoint).filter(".corrupt-").isEmpty()) failed = 17;
        return failed;
    });
    if (code == 77) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(code, 0) << "the child's check that failed (see the test)";
}

namespace {

// The games the waiting files hold, in any order of files.
std::vector<GameRecord> waitingIn(const History& history) {
    std::vector<GameRecord> games;
    for (const QString& path : history.waitingFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        std::vector<long long> refused;
        for (TracedGame& g : readTrace(file, refused))
            games.push_back(g.game.record);
    }
    return games;
}

} // namespace

// On a full disk the games wait whole: a waiting file is never replaced by a
// shorter one, what finds no room beside the history waits in the spare
// folder, and without one the player is told how many games End would lose.
TEST(History, OnAFullDiskNoWaitingGameIsLost) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 4);
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("data"), spare = dir.filePath("config");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const int code = inNamespace([&] {
        if (mount("none", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=256k") != 0)
            return 77;
        const QString path = mountPoint + "/history.sqlite";
        const QString filler = mountPoint + "/filler";
        for (const QString& folder : {spare, QString()}) {
            QFile::remove(path);
            QFile::remove(path + "-wal");
            QFile::remove(path + "-shm");
            {
                History history(path, History::Mode::Write, folder);
                if (!history.add(played[0], at(0))) return 10;
                if (!fillDisk(QFile::encodeName(filler).constData())) return 11;
                std::size_t held = 0;
                for (int i = 1; i < 4; ++i) {
                    if (history.add(played[std::size_t(i)], at(i))) return 12;
                    const std::vector<GameRecord> waiting = waitingIn(history);
                    if (waiting.size() < held) return 13; // a shorter file for a longer one
                    held = waiting.size();
                    const int unsaved = history.problem().unsaved;
                    if (held != std::size_t(i) && unsaved != i) return 14;
                    if (!folder.isEmpty() && held != std::size_t(i)) return 15;
                    if (folder.isEmpty() && held + std::size_t(unsaved) < std::size_t(i)) return 16;
                }
            }
            QFile::remove(filler);
            History again(path, History::Mode::Write, folder);
            again.keepWaiting();
            if (!folder.isEmpty() && recordsIn(path) != played) return 17;
            if (!again.waitingFiles().isEmpty()) return 18;
            if (QDir(spare).exists() && !QDir(spare).entryList(QDir::Files).isEmpty()) return 19;
        }
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(code, 0) << "the child's check that failed (see the test)";
}

// Two programs keeping games at once each keep their own waiting file, and
// the next start writes every game of both. What stands at an older
// program's name (a folder, a link) is neither read nor written through.
TEST(History, WaitingGamesOfTwoWritersAreAllKept) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 5);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    const QString target = dir.filePath("notes.txt");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine\n");
    }
    ASSERT_TRUE(QFile::link(target, path + ".waiting"));
    std::optional<Holder> holder;
    {
        History first(path), second(path);
        ASSERT_TRUE(first.add(played[0], at(0)));
        holder.emplace(path, "BEGIN IMMEDIATE");
        for (int i = 1; i < 5; ++i)
            EXPECT_FALSE((i % 2 ? first : second).add(played[std::size_t(i)], at(i)));
        EXPECT_EQ(first.problem().unsaved + second.problem().unsaved, 0);
    } // End of both while the lock is still held
    EXPECT_EQ(bytesOf(target), "mine\n");
    std::vector<GameRecord> waiting = waitingIn(History(path, History::Mode::Read));
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NE(std::find(waiting.begin(), waiting.end(), played[i]), waiting.end()) << i;
    holder.reset();
    History next(path);
    ASSERT_TRUE(next.keepWaiting());
    std::vector<GameRecord> kept = recordsIn(path);
    auto byCalls = [](const GameRecord& a, const GameRecord& b) {
        return std::tie(a.player, a.computer) < std::tie(b.player, b.computer);
    };
    std::vector<GameRecord> expected = played;
    std::sort(kept.begin(), kept.end(), byCalls);
    std::sort(expected.begin(), expected.end(), byCalls);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(next.waitingFiles(), QStringList());
    EXPECT_TRUE(QFileInfo(path + ".waiting").isSymLink());
    EXPECT_EQ(bytesOf(target), "mine\n");
}

// Games left waiting beside the file go in at the next start, each once: a
// run killed after writing them but before removing their file adds none twice.
TEST(History, GamesWaitingBesideTheFileGoInOnceAtTheNextStart) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    {
        History history(path);
        ASSERT_TRUE(history.add(played[0], at(0)));
    }
    std::string waiting;
    appendTrace(played[1], 0, waiting, at(1).toString(Qt::ISODate).toStdString());
    appendTrace(played[2], 0, waiting); // no time, as the simulator writes
    const QString beside = path + ".waiting";
    for (int run = 0; run < 2; ++run) {
        {
            QFile f(beside);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(waiting.data(), qint64(waiting.size()));
        }
        History history(path);
        EXPECT_TRUE(history.keepWaiting());
        EXPECT_FALSE(QFileInfo::exists(beside));
        EXPECT_EQ(recordsIn(path), played) << "run " << run;
    }
}

// A history on a read-only mount is read, with or without a WAL beside it;
// the game's writes wait. A fifo at its name is refused at once, not opened.
TEST(History, AReadOnlyMountIsReadAndAFifoOrALinkIsNeverWritten) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 4);
    QTemporaryDir dir;
    const QString clean = dir.filePath("clean"), open = dir.filePath("open");
    for (const QString& folder : {clean, open}) {
        QDir().mkpath(folder);
        History history(folder + "/history.sqlite");
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(history.add(played[i], at(i)));
        if (folder == open) {
            // As a game killed while it runs leaves it: the WAL and its index beside the file.
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::copy(folder + "/history.sqlite" + suffix, dir.filePath("copy") + suffix);
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(open + "/history.sqlite" + suffix);
        QFile::rename(dir.filePath("copy") + suffix, open + "/history.sqlite" + suffix);
    }
    ASSERT_FALSE(QFileInfo::exists(clean + "/history.sqlite-wal"));
    ASSERT_TRUE(QFileInfo::exists(open + "/history.sqlite-wal"));
    const int code = inNamespace([&] {
        for (const QString& folder : {clean, open}) {
            const QByteArray where = folder.toLocal8Bit();
            if (mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                      nullptr) != 0)
                return 77;
            const QString path = folder + "/history.sqlite";
            const QStringList names = namesIn(folder);
            if (recordsIn(path) != std::vector<GameRecord>(played.begin(), played.begin() + 3))
                return folder == clean ? 10 : 11;
            // The game waits in the spare folder, which can be written.
            History writer(path, History::Mode::Write, folder + "-spare");
            if (writer.games().size() != 3u) return 12;
            if (writer.add(played[3], at(3))) return 13;
            if (writer.problem().why != Failure::ReadOnly || writer.problem().waiting != 1 ||
                writer.problem().unsaved != 0)
                return 14;
            if (namesIn(folder) != names) return 15;
        }
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(code, 0) << "the child's check that failed (see the test)";
    // Writable again: the next start keeps the game that waited.
    for (const QString& folder : {clean, open}) {
        History next(folder + "/history.sqlite", History::Mode::Write, folder + "-spare");
        EXPECT_TRUE(next.keepWaiting());
        EXPECT_EQ(recordsIn(folder + "/history.sqlite"),
                  std::vector<GameRecord>(played.begin(), played.begin() + 4));
        EXPECT_EQ(namesIn(folder + "-spare"), QStringList());
    }

    // A link to another program's database is not the history: its target is never written.
    const QString other = dir.filePath("other.sqlite"), link = dir.filePath("link.sqlite");
    {
        SqlConnection db(other);
        ASSERT_TRUE(db.exec("CREATE TABLE notes(text TEXT)"));
    }
    const QByteArray before = bytesOf(other);
    ASSERT_TRUE(QFile::link(other, link));
    {
        History linked(link);
        EXPECT_FALSE(linked.add(played[0], at(0)));
        EXPECT_EQ(linked.problem().why, Failure::NotAFile);
    }
    EXPECT_EQ(bytesOf(other), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString fifo = dir.filePath("fifo.sqlite");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const History onFifo(fifo, History::Mode::Read);
    EXPECT_TRUE(onFifo.games().empty());
    EXPECT_EQ(onFifo.readError(), Failure::NotAFile);
}

// An empty file, or a database without the tables, is a history with no game
// yet, to read and to write.
TEST(History, AnEmptyOrTablelessFileIsAnEmptyHistory) {
    Games games;
    const GameRecord game = games.play(Level::Easy, 1);
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.sqlite"), bare = dir.filePath("bare.sqlite");
    QFile(empty).open(QIODevice::WriteOnly);
    ASSERT_TRUE(SqlConnection(bare).exec("CREATE TABLE other(x)"));
    for (const QString& path : {empty, bare}) {
        const History reader(path, History::Mode::Read);
        EXPECT_TRUE(reader.games().empty());
        EXPECT_EQ(reader.readError(), Failure::None) << reader.readErrorText().toStdString();
        History writer(path);
        ASSERT_TRUE(writer.add(game, at(1)).has_value());
        EXPECT_TRUE(writer.problem().aside.isEmpty());
        EXPECT_EQ(recordsIn(path), std::vector<GameRecord>{game});
    }
}

namespace {

// The games written into a new history at `path` in one import, the file then closed.
long long keptIn(const QString& path, const std::vector<GameRecord>& played) {
    History history(path);
    std::vector<TracedGame> traced;
    for (std::size_t i = 0; i < played.size(); ++i)
        traced.push_back({{0, at(int(i % 60)), played[i]}, true, 0});
    return history.import(traced, at(0)).added;
}

// Where game 150's step 3 stands in the file, as SQLite stores its values: the
// key 150 (two bytes), 3, then its number, count and plan (rebuild, by and the
// card take no bytes); -1 unless it stands there once.
qsizetype game150Step3(const std::vector<GameRecord>& played, const QByteArray& bytes) {
    const GameRecord::Step& s = played[149].steps[3];
    if (s.rebuild) return -1;
    const QByteArray values =
        QByteArray("\x00\x96\x03", 3) + char(s.number) + char(s.count) + QByteArray("0,0,0");
    const qsizetype at = bytes.indexOf(values);
    return at >= 0 && bytes.indexOf(values, at + 1) < 0 ? at : -1;
}

} // namespace

// One bit flipped in a step row's key, which SQLite's own quick check does not
// see, puts the row out of order: it costs its own game, which is counted as
// left out, and not the games after it.
TEST(History, AStepKeyDamagedCostsItsOwnGameAlone) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 300);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    ASSERT_EQ(keptIn(path, played), 300); // closed: the WAL is in the file
    ASSERT_FALSE(QFileInfo::exists(path + "-wal"));
    QByteArray bytes = bytesOf(path);
    const qsizetype key = game150Step3(played, bytes);
    ASSERT_GE(key, 0);
    bytes[key] = '\x02'; // game 662, past every game
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    {
        SqlConnection db(path);
        ASSERT_TRUE(db.exec("PRAGMA quick_check")) << "SQLite sees nothing wrong";
    }
    const History read(path, History::Mode::Read);
    std::vector<GameRecord> expected = played;
    expected.erase(expected.begin() + 149);
    EXPECT_EQ(recordsIn(path), expected);
    EXPECT_EQ(read.games().size(), 299u);
    EXPECT_EQ(read.leftOut(), 1);

    // Found damaged by a reader, the file is never written into again: kept
    // aside byte for byte, its whole games carried into a new one.
    History writer(path);
    EXPECT_EQ(writer.games().size(), 299u);
    const GameRecord next = games.play(Level::Normal, 2);
    ASSERT_TRUE(writer.add(next, at(5)).has_value());
    EXPECT_EQ(bytesOf(writer.problem().aside), bytes);
    EXPECT_EQ(writer.problem().salvaged, 299);
    expected.push_back(next);
    EXPECT_EQ(recordsIn(path), expected);
    EXPECT_EQ(History(path, History::Mode::Read).leftOut(), 0);
}

// A page that readers find damaged (SQLite's own error), though writes at the
// file's end would still go in: the next game does not, the file is kept
// aside byte for byte and what can be read goes into a new one.
TEST(History, AFileReadersFindDamagedIsNotWrittenIntoAgain) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 300);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    ASSERT_EQ(keptIn(path, played), 300);
    // The page of steps that holds game 150's fourth: one that adding a new game never reads.
    QByteArray bytes = bytesOf(path);
    const qsizetype key = game150Step3(played, bytes);
    ASSERT_GE(key, 0);
    bytes[key / 4096 * 4096] = '\xEE'; // no kind of page
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    History history(path);
    const std::size_t read = history.games().size();
    ASSERT_EQ(history.readError(), Failure::Damaged)
        << "the damage was not where a reader meets it";
    // Only the games whose rows stood on that page are lost; those after it are read.
    EXPECT_GE(read, 280u);
    EXPECT_LT(read, 300u);
    EXPECT_EQ(std::size_t(history.leftOut()), 300 - read);
    const GameRecord next = games.play(Level::Hard, 4);
    ASSERT_TRUE(history.add(next, at(9)).has_value());
    EXPECT_EQ(bytesOf(history.problem().aside), bytes);
    const std::vector<GameRecord> kept = recordsIn(path);
    EXPECT_EQ(kept.back(), next);
    EXPECT_EQ(kept.size(), read + 1);
    EXPECT_EQ(std::size_t(history.problem().salvaged), read);
    const History after(path, History::Mode::Read);
    EXPECT_EQ(after.games().size(), kept.size());
    EXPECT_EQ(after.readError(), Failure::None);
}

// Another database's WAL beside the history would replace its pages: the
// file is never written through it, but kept aside with it byte for byte, and
// its games go on in a new file.
TEST(History, AnotherDatabasesJournalNeverWipesTheGames) {
    Games games;
    const std::vector<GameRecord> played = gamesOf(games, 40);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    ASSERT_EQ(keptIn(path, played), 40);
    const QString other = dir.filePath("other.sqlite");
    QByteArray foreignWal;
    {
        SqlConnection db(other);
        ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL"));
        ASSERT_TRUE(db.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(db.exec("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('x')"));
        foreignWal = bytesOf(other + "-wal"); // while it is open: not yet checkpointed
    }
    ASSERT_FALSE(foreignWal.isEmpty());
    const QByteArray before = bytesOf(path);
    {
        QFile wal(path + "-wal");
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write(foreignWal);
    }
    History history(path);
    const GameRecord next = games.play(Level::Easy, 1);
    ASSERT_TRUE(history.add(next, at(50)).has_value());
    const QString aside = history.problem().aside;
    ASSERT_FALSE(aside.isEmpty()) << "the foreign WAL was written through";
    EXPECT_EQ(bytesOf(aside), before);
    EXPECT_EQ(bytesOf(aside + "-wal"), foreignWal);
    EXPECT_EQ(history.problem().salvaged, 40);
    std::vector<GameRecord> expected = played;
    expected.push_back(next);
    EXPECT_EQ(recordsIn(path), expected);
}

// A row edited by hand into a game the rules could not have played is left
// out; the other games stay.
TEST(History, RowsThatAreNoGameAreLeftOut) {
    Games games;
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    std::vector<qint64> ids;
    {
        History history(path);
        for (int i = 0; i < 8; ++i)
            ids.push_back(*history.add(games.play(i < 5 ? Level::Easy : Level::Hard, 1), at(i)));
    }
    const char* edits[] = {
        "UPDATE steps SET number = 99 WHERE game = %1 AND step = 0",
        "UPDATE games SET status = 1 - status WHERE id = %1", // a verdict its cards deny
        "UPDATE games SET player = '1,2,3' WHERE id = %1",
        "UPDATE games SET hard_turn = 99999999999 WHERE id = %1", // 16 bits would wrap it to -6145
        "UPDATE steps SET count = 65537 WHERE game = %1 AND step = 0", // and this to 1
        "UPDATE games SET hard_turn = 8 WHERE id = %1", // no turn HARD draws for 1 line
        // The second call the first's number: one number called twice.
        ("UPDATE steps SET number = (SELECT number FROM steps WHERE game = %1 AND step = 0)"
         " WHERE game = %1 AND step = 1"),
    };
    {
        SqlConnection db(path);
        for (std::size_t i = 0; i < std::size(edits); ++i)
            ASSERT_TRUE(db.exec(QString::fromLatin1(edits[i]).arg(ids[i])));
    }
    const std::vector<PlayedGame> kept = History(path, History::Mode::Read).games();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, ids[7]);
}

TEST(History, TheTraceIsTheSimulatorsWithTheTimePlayed) {
    Games games;
    std::vector<PlayedGame> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back({10 + i, at(i), games.play(Level::Hard, 5)});
    const QList<QByteArray> lines =
        QByteArray::fromStdString(historyTrace(kept)).trimmed().split('\n');
    const QJsonObject run = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(run["event"].toString(), "run");
    EXPECT_EQ(run["games"].toInt(), 3);
    std::size_t line = 1;
    for (const PlayedGame& g : kept) {
        // The same lines as the simulator writes, the time added to the start.
        std::string own;
        appendTrace(g.record, g.id, own);
        const QList<QByteArray> expected = QByteArray::fromStdString(own).trimmed().split('\n');
        for (qsizetype i = 0; i < expected.size(); ++i, ++line) {
            ASSERT_LT(line, static_cast<std::size_t>(lines.size()));
            QJsonObject event =
                QJsonDocument::fromJson(lines[static_cast<qsizetype>(line)]).object();
            if (i == 0) {
                EXPECT_EQ(event.take("played").toString(), g.played.toString(Qt::ISODate));
                EXPECT_TRUE(g.played.toString(Qt::ISODate).endsWith('Z'));
            }
            EXPECT_EQ(event, QJsonDocument::fromJson(expected[i]).object());
        }
    }
    EXPECT_EQ(line, static_cast<std::size_t>(lines.size()));
}

// A practice that makes its original's calls again is a game of its own: kept
// at its verdict, and added by an import beside the original; the same game
// imported again is there already.
TEST(History, APracticeThatRepeatsItsOriginalIsAGameOfItsOwn) {
    Games games;
    QTemporaryDir dir;
    const GameRecord original = gamesOf(games, 1).front();
    GameRecord practice = original;
    practice.practice = true;
    History history(dir.filePath("h.sqlite"));
    const auto first = history.add(original, at(1));
    const auto second = history.add(practice, at(2));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    ASSERT_EQ(history.games().size(), 2u);
    EXPECT_TRUE(history.games()[1].record.practice);
    std::vector<TracedGame> both{{{0, at(1), original}, true, 0}, {{0, at(2), practice}, true, 0}};
    const ImportResult again = history.import(both, at(3));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.present, 2);
}

// What --history writes comes back in whole: exported, imported into an
// empty history and exported again it is the same bytes; a second import adds
// nothing; games that are not whole or sound are refused by their lines.
TEST(History, AnImportRoundTripsAddsNothingTwiceAndNamesWhatItRefuses) {
    Games games;
    QTemporaryDir dir;
    const QString first = dir.filePath("first.sqlite"), second = dir.filePath("second.sqlite");
    {
        History history(first);
        for (const GameRecord& r : gamesOf(games, 12))
            ASSERT_TRUE(history.add(r, at(static_cast<int>(r.steps.size()))));
    }
    const std::string exported = historyTrace(History(first, History::Mode::Read).games());
    std::vector<long long> refused;
    const std::vector<TracedGame> read = traced(exported, refused);
    ASSERT_EQ(read.size(), 12u);
    EXPECT_TRUE(refused.empty());
    const QDateTime now = at(59);
    {
        History history(second);
        const ImportResult once = history.import(read, now);
        EXPECT_EQ(once.added, 12);
        EXPECT_EQ(once.present, 0);
        const ImportResult twice = history.import(read, now);
        EXPECT_EQ(twice.added, 0);
        EXPECT_EQ(twice.present, 12);
    }
    EXPECT_EQ(historyTrace(History(second, History::Mode::Read).games()), exported);

    // Line by line: 1 run, then each game's start, steps and verdict.
    QList<QByteArray> lines = QByteArray::fromStdString(exported).split('\n');
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains("\"event\":\"start\"")) starts.push_back(i);
    const auto lineOf = [](qsizetype i) { return static_cast<long long>(i + 1); };
    lines[starts[1] + 1].chop(5);                                // a step cut short
    lines[starts[3] + 1].replace("\"number\":", "\"number\":1"); // a number no card has
    lines[starts[5]].replace("\"played\":\"", "\"played\":\"x"); // a time that is none
    lines[starts[7] - 1] = "";                                   // game 6 has no verdict
    lines[starts[9]].replace(QByteArray(",\"played\":\"") +
                                 read[9].game.played.toString(Qt::ISODate).toLatin1() + '"',
                             ""); // untimed, as the simulator writes: takes the import's time
    refused.clear();
    const std::vector<TracedGame> damaged = traced(lines.join('\n').toStdString(), refused);
    EXPECT_EQ(refused, (std::vector<long long>{lineOf(starts[1]), lineOf(starts[3]),
                                               lineOf(starts[5]), lineOf(starts[6])}));
    ASSERT_EQ(damaged.size(), 8u);
    const QString third = dir.filePath("third.sqlite");
    History history(third);
    EXPECT_EQ(history.import(damaged, now).added, 8);
    const std::vector<PlayedGame> kept = history.games();
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(kept[5].record, read[9].game.record);
    EXPECT_EQ(kept[5].played, now);
}
