/*
 * Checks the simulator from its command line down to the records it leaves. Argument lists must
 * yield either a Config or a one-line message, and runs with a fixed seed must repeat and add up.
 * The trace tests go through tracedRun, which plays the games into a temporary file and hands back
 * the parsed events. From those events one test replays every game against the rules, and another
 * derives the streaks that the settings store should hold.
 */
#include "sim/Simulator.h"

#include "GameRules.h"
#include "cards/Cards.h"
#include "computer/Rebuild.h"
#include "sim/Report.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using namespace gorv;
using namespace gorv::sim;
using namespace gorv::testing;

TEST(SimArguments, GoodAndBad) {
    const auto parsed = parseArguments({"--games", "5", "--level", "hard", "--lines", "3", "--seed",
                                        "17", "--player", "greedy", "--json", "--trace", "t"});
    ASSERT_TRUE(std::holds_alternative<Config>(parsed));
    const Config& c = std::get<Config>(parsed);
    EXPECT_EQ(c.games, 5);
    // Naming one level or line count replaces the default set with a list of one.
    EXPECT_EQ(c.levels, std::vector<Level>{Level::Hard});
    EXPECT_EQ(c.lines, std::vector<std::int16_t>{3});
    EXPECT_EQ(c.seed, std::optional<std::uint64_t>{17});
    EXPECT_EQ(c.player, PlayerKind::Greedy);
    EXPECT_TRUE(c.json);
    EXPECT_EQ(c.tracePath, "t");

    // std::get throws if the empty list is answered with anything but a Config, which fails the
    // test. The defaults, 3 levels and 5 line counts, give the 15 rows expected in SimRun.
    const auto defaults = std::get<Config>(parseArguments({}));
    EXPECT_EQ(defaults.games, 10000);
    EXPECT_EQ(defaults.levels.size(), 3u);
    EXPECT_EQ(defaults.lines.size(), 5u);
    EXPECT_FALSE(defaults.seed.has_value());

    // The offending argument must come first in each list, because the loop searches the message
    // for args[0]. Values are matched strictly: "HARD" fails where "hard" is accepted, and "1e3"
    // is not taken as a number.
    const std::vector<std::vector<std::string>> bad = {{"--games", "0"}, {"--games", "1e3"},
                                                       {"--games"},      {"--level", "HARD"},
                                                       {"--lines", "6"}, {"--lines", "all5"},
                                                       {"--seed", "-1"}, {"--player"},
                                                       {"--trace", ""},  {"-x"},
                                                       {"games"}};
    for (const auto& args : bad) {
        const auto r = parseArguments(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << args[0];
        EXPECT_NE(std::get<std::string>(r).find(args[0]), std::string::npos)
            << "the message names the argument: " << std::get<std::string>(r);
    }
}

// Unknown options are named as they were given, dashes and all, whatever
// their shape; random argument lists are answered, never thrown out of.
TEST(SimArguments, AnyArgumentListIsAnsweredAndUnknownOnesAreNamedAsGiven) {
    // A valid option stands before the unknown one and a second unknown after it, so the message
    // has to pick out the right argument.
    for (const char* given : {"---", "--", "-=", "--=x", "---x", "-x"}) {
        const auto r = parseArguments({"--games", "5", given, "-y"});
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << given;
        const std::string& why = std::get<std::string>(r);
        // A bare "--" must still be refused, but its message need not quote it. The string_view
        // makes this a comparison of text, not of pointers.
        if (std::string_view(given) != "--") {
            EXPECT_NE(why.find("'" + std::string(given) + "'"), std::string::npos) << why;
        }
    }
    // The mix holds option names with and without values, stray dashes, an empty string, a byte
    // that is not valid UTF-8 and a dash before a multi-byte character. "-" is listed twice and so
    // is drawn twice as often.
    const std::vector<std::string> words = {"",
                                            "-",
                                            "--",
                                            "---",
                                            "=",
                                            "-=",
                                            "--=",
                                            "--games",
                                            "--games=",
                                            "--games=5",
                                            "5",
                                            "-h",
                                            "--help",
                                            "--store",
                                            "--store=",
                                            "--trace",
                                            "-",
                                            "--level",
                                            "all",
                                            "x",
                                            "--lines=all",
                                            "--jobs",
                                            "0",
                                            "-games",
                                            "--seed=-1",
                                            "\xff",
                                            "--json",
                                            "--version",
                                            "-\xe3\x81\x82"};
    // With a fixed seed and plain remainders instead of a library distribution, the same lists are
    // drawn on every platform, so a failure can be repeated.
    std::mt19937 draw(20261220);
    for (int run = 0; run < 2000; ++run) {
        // Gives 0 to 5 arguments, so the empty list is tried too.
        std::vector<std::string> args(draw() % 6);
        for (std::string& arg : args)
            arg = words[draw() % words.size()];
        const auto r = parseArguments(args);
        // Some random lists are valid, so only error texts are checked: one line, starting with
        // the program's name.
        if (const auto* why = std::get_if<std::string>(&r)) {
            EXPECT_EQ(why->find('\n'), std::string::npos) << *why;
            EXPECT_TRUE(why->starts_with("gorvsim: ")) << *why;
        }
    }
}

TEST(SimRun, SameSeedSameResultsAndCountsAddUp) {
    Config c;
    c.games = 300;
    c.seed = 4;
    const RunResult a = run(c, nullptr);
    const RunResult b = run(c, nullptr);
    // 3 levels times 5 line counts make 15 rows; at 300 games each that is the total of 4500
    // below.
    ASSERT_EQ(a.rows.size(), 15u);
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        EXPECT_EQ(a.rows[i].wins, b.rows[i].wins);
        EXPECT_EQ(a.rows[i].losses, b.rows[i].losses);
        EXPECT_EQ(a.rows[i].calls, b.rows[i].calls);
        EXPECT_EQ(a.rows[i].wins + a.rows[i].losses + a.rows[i].draws, 300);
    }
    EXPECT_EQ(a.games, 4500);
    const std::string json = formatJson(a);
    // Text that does not parse yields an empty object, so the row and game counts below would then
    // read 0 and fail.
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    EXPECT_EQ(o["rows"].toArray().size(), 15);
    EXPECT_EQ(o["games"].toInt(), 4500);
    EXPECT_EQ(o["seed"].toInt(), 4);
    EXPECT_EQ(o["rows"].toArray()[14].toObject()["level"].toString(), "hard");
}

TEST(SimPlayer, GreedyTakesTheCentreThenItsFullestLine) {
    // Cell i holds number i + 1, and cells run row by row from 0, which puts the centre at 12.
    Board b;
    for (int i = 0; i < 25; ++i)
        b.setNumber(i, static_cast<std::int16_t>(i + 1));
    Random r = Random::seeded(1);
    EXPECT_EQ(playerChoice(b, r, PlayerKind::Greedy), 12);
    // Row 4 is cells 15 to 19 and the anti-diagonal is 4, 8, 12, 16, 20. Cell 4 is the first open
    // one on that diagonal, hence the expected answer.
    for (int c : {12, 15, 16})
        b.setState(c, CellState::Marked);
    // The anti-diagonal (12, 16) ties row 4 (15, 16) at 2 marks and comes first in scan order.
    EXPECT_EQ(playerChoice(b, r, PlayerKind::Greedy), 4);
    // Three of the 25 cells are marked, so a uniform pick that ignored marks would hit one about
    // 24 times in 200 draws. The range is asserted first because isMarked takes the cell as its
    // index.
    for (int i = 0; i < 200; ++i) {
        const int cell = playerChoice(b, r, PlayerKind::Random);
        ASSERT_GE(cell, 0);
        ASSERT_FALSE(b.isMarked(cell));
    }
}

namespace {

// Runs the simulator with a trace file and returns the trace's events in order.
std::vector<QJsonObject> tracedRun(const Config& config, Store* store = nullptr) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("trace.jsonl"));
    {
        // This inner block destroys the writer before the file is opened for reading.
        std::string why;
        auto trace = TraceWriter::open(path.toStdString(), traceHeader(config), why);
        EXPECT_NE(trace, nullptr) << why;
        // ASSERT macros need a function returning void, so a failed open is reported by EXPECT and
        // then left by hand with an empty list.
        if (!trace) return {};
        run(config, trace.get(), store);
        EXPECT_TRUE(trace->flush());
    }
    std::vector<QJsonObject> events;
    QFile in(QString::fromLocal8Bit(path));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        EXPECT_FALSE(e.isEmpty()) << line.toStdString();
        // Drops the "run" lines, leaving callers only the events of single games. The replay test
        // files events by game number, where a line without one would count as game 0.
        if (e["event"].toString() != "run") events.push_back(e);
    }
    return events;
}

} // namespace

// Replays a trace from its events alone and checks every game against the rules.
TEST(SimTrace, HardTracesReplay) {
    Config c;
    c.games = 40;
    c.seed = 12;
    c.levels = {Level::Hard};
    const std::vector<QJsonObject> trace = tracedRun(c);
    // What is known of one game so far, built up from its events only. The computer's card is
    // replaced on a rebuild, and called holds numbers, not cells, so it stays valid for either
    // card.
    struct Replay {
        CardNumbers player{}, computer{};
        std::set<int> called;
        int lines = 0, count = 0, rebuilds = 0, hardTurn = 0;
        bool decided = false;
    };
    // Indexing by game number creates a fresh Replay on first sight, so events of different games
    // may be interleaved as long as each game's own are in order.
    std::map<int, Replay> games;
    // An entry that is missing or not a number becomes 0.
    auto toCard = [](const QJsonArray& a) {
        CardNumbers card{};
        for (int i = 0; i < 25; ++i)
            card[i] = static_cast<std::int16_t>(a[i].toInt());
        return card;
    };
    for (const QJsonObject& e : trace) {
        Replay& g = games[e["game"].toInt()];
        const QString kind = e["event"].toString();
        if (kind == "start") {
            g.player = toCard(e["player"].toArray());
            g.computer = toCard(e["computer"].toArray());
            ASSERT_TRUE(isPermutation(g.player));
            ASSERT_TRUE(isPermutation(g.computer));
            g.lines = e["lines"].toInt();
            g.hardTurn = e["hardTurn"].toInt();
            ASSERT_EQ(e["level"].toInt(), 3);
            // The rebuild happens at triggerCount calls, so the hard turn must lie at least one
            // call later.
            ASSERT_GE(g.hardTurn, triggerCount(static_cast<std::int16_t>(g.lines)) + 1);
        } else if (kind == "call") {
            // These checks look at the state before this call, so they must stay above the insert.
            // A call after the verdict, or after either side has enough lines, fails here.
            ASSERT_FALSE(g.decided);
            // The game goes on only while no side has reached the winning lines.
            ASSERT_LT(completeLines(g.player, g.called), g.lines);
            ASSERT_LT(completeLines(g.computer, g.called), g.lines);
            ASSERT_EQ(e["count"].toInt(), ++g.count);
            // Calls alternate and the player opens, so odd counts are the player's.
            ASSERT_EQ(e["by"].toString(), g.count % 2 ? "player" : "computer");
            const int n = e["number"].toInt();
            ASSERT_TRUE(n >= 1 && n <= 25 && !g.called.count(n)) << n;
            g.called.insert(n);
        } else if (kind == "rebuild") {
            ++g.rebuilds;
            // Together the two checks place the rebuild directly after the call that reaches the
            // trigger count, before the next one.
            ASSERT_EQ(e["count"].toInt(), triggerCount(static_cast<std::int16_t>(g.lines)));
            ASSERT_EQ(e["count"].toInt(), g.count);
            const auto card = toCard(e["computer"].toArray());
            const QJsonArray marked = e["marked"].toArray();
            // The marks are given by cell, so they are turned into the numbers on the new card.
            // These must be exactly the numbers called: a rebuild may move numbers about but not
            // gain or lose a mark.
            std::set<int> markedOnCard;
            for (int i = 0; i < 25; ++i)
                if (marked[i].toBool()) markedOnCard.insert(card[i]);
            ASSERT_TRUE(isPermutation(card));
            ASSERT_EQ(markedOnCard, g.called);
            // From here on the computer's lines are counted on the new card.
            g.computer = card;
        } else if (kind == "verdict") {
            // Both line counts are worked out again from the replayed cards, so the verdict is
            // checked against the rules and not against the trace's own figures.
            const int p = completeLines(g.player, g.called);
            const int q = completeLines(g.computer, g.called);
            ASSERT_EQ(e["playerLines"].toInt(), p);
            ASSERT_EQ(e["computerLines"].toInt(), q);
            ASSERT_TRUE(decideResult(p, q, g.lines));
            ASSERT_EQ(e["status"].toInt(), statusOf(decideResult(p, q, g.lines)));
            ASSERT_EQ(toCard(e["computer"].toArray()), g.computer);
            g.decided = true;
        }
    }
    // 40 games for one level times 5 line counts.
    EXPECT_EQ(games.size(), 200u);
    for (const auto& [number, g] : games) {
        EXPECT_TRUE(g.decided) << "game " << number;
        EXPECT_EQ(g.rebuilds, 1) << "game " << number;
    }
    // Guards against a nearly empty trace. Start, rebuild and verdict take three events per game,
    // so more than ten on average means more than seven calls.
    EXPECT_GT(trace.size(), 200u * 10);
}

// With a store every simulated game is recorded as the game records it: the
// counters add up and the streak keys follow the results in their order.
TEST(SimStore, RecordsEveryGameAndItsStreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    Config c;
    c.games = 20;
    c.seed = 2;
    std::vector<int> results; // in order, from the trace
    {
        // The store goes out of scope before QSettings opens the same file below.
        IniStore store(path);
        for (const QJsonObject& e : tracedRun(c, &store))
            if (e["event"].toString() == "verdict") results.push_back(e["status"].toInt());
    }
    ASSERT_EQ(results.size(), 300u);

    // Streaks counted plainly: draws neither end nor extend one.
    int run = 0, runResult = -1, longestWin = 0, longestLoss = 0;
    for (int r : results) {
        if (r == 2) continue;
        run = r == runResult ? run + 1 : 1;
        runResult = r;
        (r == 1 ? longestWin : longestLoss) = std::max(r == 1 ? longestWin : longestLoss, run);
    }
    QSettings s(path, QSettings::IniFormat);
    long long total = 0;
    // Keys ending in "Con" hold streaks, not tallies, and would spoil the sum.
    for (const QString& key : s.allKeys())
        if (key.startsWith("WinLose/") && !key.endsWith("Con"))
            total += s.value(key).toString().toLongLong();
    EXPECT_EQ(total, 300);
    EXPECT_EQ(s.value("WinLose/1Con").toString(), QString::number(longestWin));
    EXPECT_EQ(s.value("WinLose/0Con").toString(), QString::number(longestLoss));
    // This key holds the streak still running at the end, as its length followed by the word for
    // wins or losses.
    EXPECT_EQ(s.value("WinLose/2Con").toString(),
              QString::number(run) +
                  (runResult == 1 ? QString::fromUtf8("連勝") : QString::fromUtf8("連敗")));
    // The three tallies sharing the prefix 11 cover one of the 15 combinations, hence 20 games.
    // The "0" default covers a result that never occurred and so may have no key.
    EXPECT_EQ(s.value("WinLose/11Win", "0").toString().toInt() +
                  s.value("WinLose/11Lose", "0").toString().toInt() +
                  s.value("WinLose/11Draw", "0").toString().toInt(),
              20);
}
