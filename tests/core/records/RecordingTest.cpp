/*
 * Checks how a game's result changes the stored records: a counter per level, line count and
 * result, the current streak, and the longest runs of wins and losses. Upd_WinLose is run against
 * a real ini file and an in-memory store that logs writes, while the streak text, key and number
 * helpers are tested directly on tables. Streaks are shared by all options, whereas counters are
 * kept apart.
 */
#include "records/Recording.h"

#include "TestStore.h"
#include "settings/StoreLayout.h"

#include <gtest/gtest.h>
#include <limits>

using namespace gorv;
using gorv::testing::LogStore;
using gorv::testing::TempIni;

TEST(UpdWinLose, WorkedExampleAgainstARealFile) {
    struct Row {
        Result result;
        const char* streakAfter; // "2Con" on disk
        const char* longestWins;
        const char* longestLosses;
        const char* counterKey;
        const char* counter;
    };
    // The rows share one store, so their order matters. The draw leaves the streak at 2 and the
    // next win makes it 3; a loss starts again at 1, while the longest run of wins stays 3 to the
    // end.
    const Row rows[] = {
        {Result::Won, "1連勝", "1", "<absent>", "25Win", "1"},
        {Result::Won, "2連勝", "2", "<absent>", "25Win", "2"},
        {Result::Draw, "2連勝", "2", "<absent>", "25Draw", "1"},
        {Result::Won, "3連勝", "3", "<absent>", "25Win", "3"},
        {Result::Lost, "1連敗", "3", "1", "25Lose", "1"},
        {Result::Lost, "2連敗", "3", "2", "25Lose", "2"},
        {Result::Won, "1連勝", "3", "2", "25Win", "4"},
    };
    TempIni ini;
    IniStore store(ini.path());
    int game = 0;
    for (const Row& r : rows) {
        ++game;
        ASSERT_TRUE(Upd_WinLose(store, Level::Normal, 5, r.result));
        // On disk before Upd_WinLose returned.
        EXPECT_EQ(ini.onDisk("WinLose", "2Con"), QString::fromUtf8(r.streakAfter))
            << "game " << game;
        // The longest runs have a key each, 1Con for wins and 0Con for losses, and the second
        // stays absent until the first loss.
        EXPECT_EQ(ini.onDisk("WinLose", "1Con"), r.longestWins) << "game " << game;
        EXPECT_EQ(ini.onDisk("WinLose", "0Con"), r.longestLosses) << "game " << game;
        EXPECT_EQ(ini.onDisk("WinLose", r.counterKey), r.counter) << "game " << game;
    }
}

TEST(UpdWinLose, FirstGamesWriteOnlyTheirKeys) {
    LogStore win;
    Upd_WinLose(win, Level::Easy, 1, Result::Won);
    // A win writes its counter, the longest run and the current streak, in that order, followed by
    // one sync. A draw touches its counter alone.
    EXPECT_EQ(win.writes, QStringList({"WinLose/11Win=1", "WinLose/1Con=1", "WinLose/2Con=1連勝"}));
    EXPECT_EQ(win.syncs, 1);

    LogStore draw;
    Upd_WinLose(draw, Level::Hard, 4, Result::Draw);
    EXPECT_EQ(draw.writes, QStringList({"WinLose/34Draw=1"}));
}

TEST(UpdWinLose, LongestStreaksAreAtLeastAndRunAcrossOptions) {
    LogStore s;
    // The streak keys carry no level or line count, so a run of 9 from other options becomes 10
    // with this win.
    s.values["WinLose/2Con"] = "9連勝";
    s.values["WinLose/1Con"] = "9";
    Upd_WinLose(s, Level::Hard, 1, Result::Won);
    EXPECT_EQ(s.values["WinLose/2Con"], "10連勝");
    EXPECT_EQ(s.values["WinLose/1Con"], "10");
    EXPECT_EQ(s.values["WinLose/31Win"], "1");
    // A restarted streak of 1 or 2 never replaces 10.
    Upd_WinLose(s, Level::Easy, 2, Result::Lost);
    Upd_WinLose(s, Level::Normal, 3, Result::Won);
    Upd_WinLose(s, Level::Normal, 4, Result::Won);
    EXPECT_EQ(s.values["WinLose/2Con"], "2連勝");
    EXPECT_EQ(s.values["WinLose/1Con"], "10");
    EXPECT_EQ(s.values["WinLose/0Con"], "1");
    // An equal length rewrites the same value.
    s.writes.clear();
    // The loss below ends a run of wins and starts a streak of 1, equal to the stored longest,
    // which must still be written.
    s.values["WinLose/0Con"] = "1";
    Upd_WinLose(s, Level::Normal, 4, Result::Lost);
    EXPECT_TRUE(s.writes.contains("WinLose/0Con=1"));
}

TEST(UpdWinLose, CountersTheGameNeverWrites) {
    struct Case {
        const char* stored;
        const char* written;
    };
    // Text that is not a whole number, or is negative, counts as 0, so the win gives 1. A leading
    // space is accepted, and values at or above 2147483647 stay at that limit instead of wrapping.
    const Case cases[] = {{"abc", "1"},
                          {"", "1"},
                          {"-4", "1"},
                          {"12.5", "1"},
                          {" 7", "8"},
                          {"2147483646", "2147483647"},
                          {"2147483647", "2147483647"},
                          {"99999999999999999999", "2147483647"}};
    for (const Case& c : cases) {
        LogStore s;
        s.values["WinLose/25Win"] = c.stored;
        s.values["WinLose/1Con"] = "abc";
        Upd_WinLose(s, Level::Normal, 5, Result::Won);
        EXPECT_EQ(s.values["WinLose/25Win"], c.written) << c.stored;
        EXPECT_EQ(s.values["WinLose/1Con"], "1") << c.stored;
    }
}

TEST(StreakText, EveryRuleAndEdge) {
    struct Case {
        const char* before;
        Result result;
        const char* after;
        // For a draw the length is 1 whatever the text says: "3連勝" stays as it is, yet the length
        // is not 3.
        int length;
    };
    const Case cases[] = {
        {"0", Result::Won, "1連勝", 1},
        {"0", Result::Lost, "1連敗", 1},
        {"0", Result::Draw, "0", 1},
        {"0連勝", Result::Won, "1連勝", 1},
        {"0連勝", Result::Lost, "1連敗", 1},
        {"0連勝", Result::Draw, "0連勝", 1},
        {"3連勝", Result::Won, "4連勝", 4},
        {"3連勝", Result::Lost, "1連敗", 1},
        {"3連勝", Result::Draw, "3連勝", 1},
        {"1連敗", Result::Lost, "2連敗", 2},
        {"12連敗", Result::Lost, "13連敗", 13},
        {"12連敗", Result::Won, "1連勝", 1},
        {"9連勝", Result::Won, "10連勝", 10},
        {"99連敗", Result::Draw, "99連敗", 1},
        // Texts the game never writes: no leading digits is no streak.
        {"連敗", Result::Lost, "1連敗", 1},
        {"連勝", Result::Won, "1連勝", 1},
        {"abc", Result::Lost, "1連敗", 1},
        {"x", Result::Lost, "1連敗", 1},
        {"0連敗", Result::Lost, "1連敗", 1},
        {"12", Result::Lost, "12", 1},
        {"12", Result::Won, "1連勝", 1},
        {"", Result::Won, "1連勝", 1},
        {"", Result::Lost, "1連敗", 1},
        {"", Result::Draw, "", 1},
        {"2147483647連勝", Result::Won, "2147483647連勝", 2147483647},
        {"99999999999999999999連敗", Result::Lost, "2147483647連敗", 2147483647},
    };
    for (const Case& c : cases) {
        // Starts at 0, which no case expects, so a call that failed to set the length would be
        // noticed.
        std::int32_t length = 0;
        EXPECT_EQ(nextStreakText(QString::fromUtf8(c.before), c.result, length),
                  QString::fromUtf8(c.after))
            << c.before << " result " << numberOf(c.result);
        EXPECT_EQ(length, c.length) << c.before << " result " << numberOf(c.result);
    }
}

TEST(StoreLayout, KeysAndNumbers) {
    // A counter key joins the level's number (Easy 1, Normal 2, Hard 3), the line count and the
    // result.
    EXPECT_EQ(store::counterKey(Level::Easy, 1, Result::Won), "11Win");
    EXPECT_EQ(store::counterKey(Level::Hard, 5, Result::Draw), "35Draw");
    EXPECT_EQ(store::counterKey(Level::Normal, 3, Result::Lost), "23Lose");
    EXPECT_EQ(store::longestKey(Result::Lost), "0Con");
    EXPECT_EQ(store::longestKey(Result::Won), "1Con");
    EXPECT_EQ(store::positionText(1200), "1200");
    EXPECT_EQ(store::positionText(1200.5), "1200.5");
    EXPECT_EQ(store::positionText(-30), "-30");
    EXPECT_EQ(store::parseWhole("+12"), 12);
    EXPECT_FALSE(store::parseWhole("1 2").has_value());
    EXPECT_FALSE(store::parseWhole("-").has_value());
    // Neither NaN nor a value beyond the range of a double is accepted; the second argument comes
    // back instead.
    EXPECT_EQ(store::parseNumber("nan", 7), 7);
    EXPECT_EQ(store::parseNumber("1e400", 7), 7);
}

// The stored streak read as a value; what the game never writes is none.
TEST(StreakText, TheStoredTextReadsAsAValue) {
    using Kind = Streak::Kind;
    // Reading is stricter than nextStreakText: a length past 32 bits gives no value here, while
    // there it is cut to 2147483647. "0" is the default Streak, but "0連勝" is a run of wins of
    // length 0.
    const struct {
        const char* stored;
        std::optional<Streak> streak;
    } cases[] = {
        {"0", Streak{}},
        {"1連勝", Streak{Kind::Wins, 1}},
        {"12連敗", Streak{Kind::Losses, 12}},
        {"0連勝", Streak{Kind::Wins, 0}},
        {"2147483647連勝", Streak{Kind::Wins, 2147483647}},
        {"連勝", std::nullopt},
        {"x連敗", std::nullopt},
        {"-3連敗", std::nullopt},
        {"99999999999連勝", std::nullopt}, // past 32 bits
        {"5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streakOf(QString::fromUtf8(c.stored)), c.streak) << c.stored;
}
