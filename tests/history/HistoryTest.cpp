#include "history/History.h"

#include "GameRules.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gorv;
using namespace gorv::history;

namespace {

// Whole games through the turn cycle, recorded as the window records them.
struct Games : TurnView {
    Random random = Random::seeded(31);
    Random player = Random::seeded(32);
    GorvGame game{*this, random};
    GameRecorder recorder{game};
    std::vector<GameRecord> decided;

    Games() {
        game.addObserver(&recorder);
        recorder.decided = [this](const GameRecord& r) { decided.push_back(r); };
        game.setUp();
    }
    void waitTime(float, std::function<void()> then) override { then(); }
    bool confirmSettingsReset() override { return false; }

    const GameRecord& play(std::int16_t level, std::int16_t lines) {
        game.mCompLevel_Click(level);
        game.mWinLine_Click(lines);
        game.cmdStart_Click();
        const std::size_t before = decided.size();
        while (decided.size() == before)
            gorv::testing::callRandomCell(game, player);
        game.cmdReset_Click();
        return decided.back();
    }
};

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
        for (std::int16_t level = kEasy; level <= kHard; ++level)
            for (std::int16_t lines = 1; lines <= 5; ++lines) {
                played.push_back(games.play(level, lines));
                const auto id = history.add(played.back(), at(lines + 5 * level));
                ASSERT_TRUE(id.has_value());
            }
        EXPECT_EQ(history.problem().kind, Problem::Kind::None);
    }
    const History reader(path, History::Mode::Read);
    const std::vector<PlayedGame> kept = reader.games();
    ASSERT_EQ(kept.size(), played.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].record, played[i]) << "game " << i;
        EXPECT_EQ(kept[i].played, at(kept[i].record.lines + 5 * kept[i].record.level));
    }
    EXPECT_TRUE(reader.readError().isEmpty()) << reader.readError().toStdString();
    ASSERT_TRUE(reader.game(kept[3].id).has_value());
    EXPECT_EQ(reader.game(kept[3].id)->record, played[3]);
    EXPECT_FALSE(reader.game(9999).has_value());
}

// A file the history cannot use is kept aside as it was, and the game goes
// into a new one.
TEST(History, ADamagedFileIsKeptAsideByteForByteAndANewOneBegun) {
    Games games;
    const GameRecord game = games.play(kHard, 3);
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
        ASSERT_EQ(history.problem().kind, Problem::Kind::MovedAside);
        EXPECT_TRUE(history.problem().aside.startsWith(path + ".corrupt-"));
        EXPECT_EQ(bytesOf(history.problem().aside), bytes);
        const std::vector<PlayedGame> kept = History(path, History::Mode::Read).games();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].record, game);
    }
}

TEST(History, ALockedFileIsLeftToItsHolderAndAnUnwritableOneStopsNothing) {
    Games games;
    const GameRecord game = games.play(kNormal, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    History history(path);
    ASSERT_TRUE(history.add(game, at(0)));
    {
        // Another program holds the write lock past the busy timeout.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(history.add(game, at(1)).has_value());
        EXPECT_EQ(history.problem().kind, Problem::Kind::MovedAside);
        ASSERT_TRUE(lock.exec("COMMIT"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    EXPECT_EQ(History(path, History::Mode::Read).games().size(), 1u);
    EXPECT_EQ(History(history.problem().aside, History::Mode::Read).games().size(), 1u)
        << "the first game stays in the file kept aside";

    // A folder that cannot be made: the game is not kept, and nothing fails.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    History nowhere(dir.filePath("file/GorvGorv/history.sqlite"));
    EXPECT_FALSE(nowhere.add(game, at(2)).has_value());
    EXPECT_EQ(nowhere.problem().kind, Problem::Kind::Unwritable);
    EXPECT_TRUE(nowhere.games().empty());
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
        for (int i = 0; i < 4; ++i)
            ids.push_back(*history.add(games.play(kEasy, 1), at(i)));
    }
    const char* edits[] = {
        "UPDATE steps SET number = 99 WHERE game = %1 AND step = 0",
        "UPDATE games SET status = 1 - status WHERE id = %1", // a verdict its cards deny
        "UPDATE games SET player = '1,2,3' WHERE id = %1",
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "editor");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (std::size_t i = 0; i < std::size(edits); ++i)
            ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(edits[i]).arg(ids[i])));
        db.close();
    }
    QSqlDatabase::removeDatabase("editor");
    const std::vector<PlayedGame> kept = History(path, History::Mode::Read).games();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, ids[3]);
}

TEST(History, TheTraceIsTheSimulatorsWithTheTimePlayed) {
    Games games;
    std::vector<PlayedGame> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back({10 + i, at(i), games.play(kHard, 5)});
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

TEST(History, RollingWinRatesPerLevel) {
    // Level and result of each game, oldest first.
    const struct {
        std::int16_t level, status;
    } results[] = {{kEasy, kPlayerWon}, {kHard, kPlayerLost}, {kEasy, kPlayerLost}, {kEasy, kDraw},
                   {kHard, kPlayerWon}, {kEasy, kPlayerWon},  {kEasy, kPlayerWon}};
    std::vector<PlayedGame> games;
    for (const auto& r : results) {
        PlayedGame g;
        g.record.level = r.level;
        g.record.status = r.status;
        games.push_back(g);
    }
    const auto rates = rollingWinRates(games, 3);
    using P = std::vector<RatePoint>;
    EXPECT_EQ(rates[0], P({{1, 100}, {3, 50}, {4, 100.0 / 3}, {6, 100.0 / 3}, {7, 200.0 / 3}}));
    EXPECT_EQ(rates[1], P{});
    EXPECT_EQ(rates[2], P({{2, 0}, {5, 50}}));
}
