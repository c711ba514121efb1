#include "game/Options.h"

#include <gtest/gtest.h>

using namespace gorv;

TEST(Options, EveryTitleReadsBackItsDigitAndLevel) {
    const char* prefixes[] = {"GORV × GORV → 1LINE", "GORV × GORV → 2LINES", "GORV × GORV → 3LINES",
                              "GORV × GORV → 4LINES", "GORV × GORV → 5LINES"};
    const char* levels[] = {"EASY", "NORMAL", "HARD"};
    for (int lines = 1; lines <= 5; ++lines) {
        for (const Level level : kEveryLevel) {
            const QString expected =
                QString::fromUtf8(prefixes[lines - 1]) + "(" + levels[indexOf(level)] + ")";
            // Both orders of choosing lead to the same title.
            OptionMenus a;
            applyLevel(a, level);
            applyWinLine(a, lines);
            OptionMenus b;
            applyWinLine(b, lines);
            applyLevel(b, level);
            EXPECT_EQ(a.title, expected);
            EXPECT_EQ(b.title, expected);
            EXPECT_EQ(titleFor(lines, level), expected);
            EXPECT_EQ(titleLineDigit(expected), lines);
            EXPECT_EQ(titleLevelTail(expected), QString("(") + levels[indexOf(level)] + ")");
            for (std::size_t i = 1; i < a.compLevelChecked.size(); ++i)
                EXPECT_EQ(a.compLevelChecked[i], i == indexOf(level) + 1);
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(a.winLineChecked[i], i == lines);
        }
    }
}

TEST(Options, TitleTextIsExact) {
    // The signs are U+00D7 and U+2192 between ordinary spaces; the digit is at position 15.
    const QString t = titleFor(1, Level::Easy);
    EXPECT_EQ(t, QString::fromUtf16(u"GORV \u00D7 GORV \u2192 1LINE(EASY)"));
    EXPECT_EQ(t.at(14), u'1');
    EXPECT_EQ(OptionMenus{}.title, QString::fromUtf16(u"GORV \u00D7 GORV \u2192 5LINES(NORMAL)"));
}

TEST(Options, StoredHardWithTwoLinesAtStartUp) {
    OptionMenus m;
    applyLevel(m, Level::Hard);
    EXPECT_EQ(m.title, QString::fromUtf8("GORV × GORV → 5LINES(HARD)"));
    applyWinLine(m, 2);
    EXPECT_EQ(m.title, QString::fromUtf8("GORV × GORV → 2LINES(HARD)"));
}

TEST(Options, ReadBackEdgeCases) {
    // No digit 1..5 at position 15: the level changes its marks, not the title.
    OptionMenus m;
    m.title = QString::fromUtf8("GORV × GORV → 7LINES(NORMAL)");
    m.vsManChecked = true;
    applyLevel(m, Level::Easy);
    EXPECT_EQ(m.title, QString::fromUtf8("GORV × GORV → 7LINES(NORMAL)"));
    EXPECT_TRUE(m.compLevelChecked[1]);
    EXPECT_FALSE(m.compLevelChecked[2]);
    EXPECT_FALSE(m.vsManChecked);

    EXPECT_EQ(titleLineDigit("short"), 0);
    EXPECT_EQ(titleLineDigit(""), 0);
    EXPECT_EQ(titleLevelTail("no parenthesis"), QString());
    EXPECT_EQ(titleLevelTail("a(b)(c)"), QString("(b)(c)"));

    // The line option keeps whatever follows the first "(".
    m.title = "anything(ODD";
    applyWinLine(m, 4);
    EXPECT_EQ(m.title, QString::fromUtf8("GORV × GORV → 4LINES(ODD"));

    // Choosing the checked entry again changes nothing.
    OptionMenus same;
    const OptionMenus before = same;
    applyLevel(same, Level::Normal);
    applyWinLine(same, 5);
    EXPECT_EQ(same.title, before.title);
    EXPECT_EQ(same.compLevelChecked, before.compLevelChecked);
    EXPECT_EQ(same.winLineChecked, before.winLineChecked);
}

// A stored level or result is a number; only the table's make a value.
TEST(Options, StoredNumbersNameOnlyTheTablesLevelsAndResults) {
    for (long long bad : {-1LL, 0LL, 4LL, 99LL, 1LL << 40})
        EXPECT_FALSE(levelFrom(bad)) << bad;
    for (const LevelInfo& level : kLevels)
        EXPECT_EQ(levelFrom(level.number()), level.level);
    for (long long bad : {-1LL, 3LL, 1LL << 40})
        EXPECT_FALSE(resultFrom(bad)) << bad;
    for (const Result r : kResults)
        EXPECT_EQ(resultFrom(numberOf(r)), r);
    EXPECT_EQ(statusOf(std::nullopt), -1);
}

TEST(Options, OutOfRangeIndicesChangeNothing) {
    for (int bad : {-1, 0, 6, 99}) {
        OptionMenus m;
        EXPECT_FALSE(applyWinLine(m, bad));
        EXPECT_EQ(m.title, OptionMenus{}.title);
        EXPECT_EQ(m.winLineChecked, OptionMenus{}.winLineChecked);
    }
}
