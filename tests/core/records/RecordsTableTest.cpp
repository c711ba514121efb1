#include "records/RecordsTable.h"

#include "TestStore.h"
#include "game/Options.h"
#include "records/Recording.h"
#include "settings/StoreLayout.h"

#include <gtest/gtest.h>

using namespace gorv;
using gorv::testing::LogStore;
using gorv::testing::TempIni;

TEST(WinRate, RoundsToThousandthsAndColours) {
    struct Case {
        const char *w, *l, *rate;
        RateColour colour;
    };
    // The colour follows the rounded text, not the exact ratio: 1499 of 1999 is 0.74987, which
    // becomes 0.750 and so Blue. Both limits are inclusive, 0.750 for Blue and 0.250 for Red, so
    // 0.251 is already WindowText. Text that is no number counts as 0, and 0 wins with 0 losses
    // must give 0.000 rather than divide by zero.
    const Case cases[] = {
        {"3", "1", "0.750", RateColour::Blue},
        {"1", "3", "0.250", RateColour::Red},
        {"1", "2", "0.333", RateColour::WindowText},
        {"2", "1", "0.667", RateColour::WindowText},
        {"1499", "500", "0.750", RateColour::Blue},
        {"0", "5", "0.000", RateColour::Red},
        {"0", "0", "0.000", RateColour::Red},
        {"5", "0", "1.000", RateColour::Blue},
        {"1", "1", "0.500", RateColour::WindowText},
        {"251", "749", "0.251", RateColour::WindowText},
        {"abc", "xyz", "0.000", RateColour::Red},
        {"7", "abc", "1.000", RateColour::Blue},
    };
    for (const Case& c : cases) {
        const QString rate = winRate(c.w, c.l);
        EXPECT_EQ(rate, c.rate) << c.w << "/" << c.l;
        EXPECT_EQ(rateColour(rate), c.colour) << c.w << "/" << c.l;
    }
}

TEST(RecordsTable, EmptyStoreShowsZerosInRed) {
    LogStore s;
    RecordsTable t;
    t.refresh(s);
    for (const RecordsRow* row : {&t.total, &t.levels[0], &t.levels[2], &t.lines[0], &t.lines[4]}) {
        EXPECT_EQ(row->wins, "0");
        EXPECT_EQ(row->losses, "0");
        EXPECT_EQ(row->draws, "0");
        EXPECT_EQ(row->rate, "0.000");
        EXPECT_EQ(row->colour, RateColour::Red);
    }
    EXPECT_EQ(t.conW, "0");
    EXPECT_EQ(t.conL, "0");
    EXPECT_EQ(t.conNow, "0");
    // Showing "0" for a missing counter must not create that key in the store.
    EXPECT_TRUE(s.writes.isEmpty());
}

TEST(RecordsTable, SumsAgreeInEveryView) {
    LogStore s;
    int n = 1;
    // The 45 counters get 7, 14, 21, 5, 12 and so on. Neighbouring cells never hold the same
    // number, which lets a mixed-up level, line or result show in the sums.
    for (const Level level : kEveryLevel)
        for (int lines = 1; lines <= 5; ++lines)
            for (const Result result : kResults)
                s.values["WinLose/" + store::counterKey(level, lines, result)] =
                    QString::number(n++ * 7 % 23);
    s.values["WinLose/2Con"] = "4連敗";
    RecordsTable t;
    t.refresh(s);
    EXPECT_EQ(t.conNow, "4連敗");
    auto num = [](const QString& text) { return text.toLongLong(); };
    for (const char* view : {"TOTAL", "EASY", "NORMAL", "HARD"}) {
        // The caption has to be set first, because Set_WinLoseB picks the counters by it.
        // Cal_WinRitu comes last, since the rates derive from the wins and losses just filled in.
        t.lbl_Target = view;
        t.Set_WinLoseB();
        t.Cal_WinRitu();
        for (int i = 0; i < 5; ++i) {
            long long w = 0, l = 0, d = 0;
            for (const Level level : kEveryLevel) {
                // TOTAL adds all three levels for a line; another view keeps the one level whose
                // caption matches, so its sum has a single term.
                if (QString(view) != "TOTAL" && levelCaption(level) != view) continue;
                w += num(s.values["WinLose/" + store::counterKey(level, i + 1, Result::Won)]);
                l += num(s.values["WinLose/" + store::counterKey(level, i + 1, Result::Lost)]);
                d += num(s.values["WinLose/" + store::counterKey(level, i + 1, Result::Draw)]);
            }
            EXPECT_EQ(num(t.lines[i].wins), w) << view << " line " << i;
            EXPECT_EQ(num(t.lines[i].losses), l) << view << " line " << i;
            EXPECT_EQ(num(t.lines[i].draws), d) << view << " line " << i;
            EXPECT_EQ(t.lines[i].rate, winRate(t.lines[i].wins, t.lines[i].losses));
        }
    }
    // Member pointers run the same check on wins, losses and draws: the five lines of a level view
    // must add up to that level's row, and the three level rows to the total.
    for (auto field : {&RecordsRow::wins, &RecordsRow::losses, &RecordsRow::draws}) {
        long long levels = 0;
        for (int k = 0; k < 3; ++k) {
            long long lines = 0;
            t.lbl_Target = k == 0 ? "EASY" : k == 1 ? "NORMAL" : "HARD";
            t.Set_WinLoseB();
            for (int i = 0; i < 5; ++i)
                lines += num(t.lines[i].*field);
            EXPECT_EQ(num(t.levels[k].*field), lines);
            levels += lines;
        }
        EXPECT_EQ(num(t.total.*field), levels);
    }
}

TEST(RecordsTable, ValuesTheGameNeverWritesNeitherCrashNorOverflow) {
    LogStore s;
    s.values["WinLose/11Win"] = "abc";
    // This is the largest signed 64-bit number, so levels 2 and 3 together exceed what a long long
    // holds. The total's text must still fit one, as toLongLong gives 0 for text out of range.
    s.values["WinLose/21Win"] = "9223372036854775807";
    s.values["WinLose/31Win"] = "9223372036854775807";
    s.values["WinLose/12Win"] = "5";
    RecordsTable t;
    t.refresh(s);
    EXPECT_EQ(t.levels[0].wins, "5");        // "abc" counts as 0
    EXPECT_GT(t.total.wins.toLongLong(), 0); // no wrap-around to a negative sum
    t.lbl_Target = "EASY";
    t.Set_WinLoseB();
    EXPECT_EQ(t.lines[0].wins, "abc"); // a level view copies the texts unchanged
}

TEST(RecordsTable, ViewCycling) {
    struct Case {
        const char *view, *next, *previous;
    };
    // Next steps through TOTAL, HARD, NORMAL, EASY and back to TOTAL; previous goes the other way.
    // Spaces after a caption do not count.
    const Case cases[] = {{"TOTAL", "HARD", "EASY"},
                          {"HARD", "NORMAL", "TOTAL"},
                          {"NORMAL", "EASY", "HARD"},
                          {"EASY", "TOTAL", "NORMAL"},
                          {"HARD   ", "NORMAL", "TOTAL"}};
    for (const Case& c : cases) {
        EXPECT_EQ(nextView(c.view), QString(c.next));
        EXPECT_EQ(previousView(c.view), QString(c.previous));
    }
    RecordsTable t;
    // Four clicks make one full turn, so each loop ends on the caption it began with.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.cmd_Next_Click());
    EXPECT_EQ(t.lbl_Target, "TOTAL");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.cmd_Prev_Click());
    EXPECT_EQ(t.lbl_Target, "TOTAL");

    // An unknown caption stays, and the per-line cells are left as they are.
    LogStore s;
    s.values["WinLose/11Win"] = "3";
    t.refresh(s);
    // Captions are compared with their case, so "hard" is not a view and both clicks return false.
    t.lbl_Target = "hard";
    EXPECT_FALSE(t.cmd_Next_Click());
    EXPECT_FALSE(t.cmd_Prev_Click());
    EXPECT_EQ(t.lbl_Target, "hard");
    EXPECT_EQ(t.lines[0].wins, "3");
    s.values["WinLose/11Win"] = "4";
    // With an unknown caption, refresh still rebuilds the level rows, hence the 4 below, but has
    // no view to fill the lines for, so they keep 3.
    t.refresh(s);
    EXPECT_EQ(t.lines[0].wins, "3");
    EXPECT_EQ(t.levels[0].wins, "4");
}

TEST(RecordsTable, ClearWrites48ZerosInOrderAndShowsZeros) {
    TempIni ini;
    IniStore file(ini.path());
    // These two games set 32Win and 15Lose, so that clear has something other than zeros to
    // overwrite on disk.
    Upd_WinLose(file, Level::Hard, 2, Result::Won);
    Upd_WinLose(file, Level::Easy, 5, Result::Lost);
    RecordsTable t;
    t.refresh(file);
    EXPECT_EQ(t.total.wins, "1");
    t.clear(file);
    EXPECT_EQ(t.total.wins, "0");
    EXPECT_EQ(t.conNow, "0");
    EXPECT_EQ(t.total.rate, "0.000");
    for (const Level level : kEveryLevel)
        for (int lines = 1; lines <= 5; ++lines)
            for (const Result result : kResults)
                EXPECT_EQ(ini.onDisk("WinLose", store::counterKey(level, lines, result)), "0");
    for (const char* key : {"0Con", "1Con", "2Con"})
        EXPECT_EQ(ini.onDisk("WinLose", key), "0");

    LogStore log;
    RecordsTable u;
    u.clear(log);
    // That is 45 counters and the three Con keys. A counter's place is (lines - 1) * 9 + (level -
    // 1) * 3 + the result's place, so 12Win is at 9 and 35Draw at 36 + 6 + 2 = 44.
    ASSERT_EQ(log.writes.size(), 48);
    EXPECT_EQ(log.writes[0], "WinLose/11Win=0");
    EXPECT_EQ(log.writes[1], "WinLose/11Lose=0");
    EXPECT_EQ(log.writes[2], "WinLose/11Draw=0");
    EXPECT_EQ(log.writes[3], "WinLose/21Win=0");
    EXPECT_EQ(log.writes[9], "WinLose/12Win=0");
    EXPECT_EQ(log.writes[44], "WinLose/35Draw=0");
    EXPECT_EQ(log.writes[45], "WinLose/0Con=0");
    EXPECT_EQ(log.writes[46], "WinLose/1Con=0");
    EXPECT_EQ(log.writes[47], "WinLose/2Con=0");
}
