/*
 * Tests that pin down how settings survive in an ini file and how stored text turns into usable
 * values. The IniStore tests work on a real temporary file: they write, sync, then look at the
 * file through a second store or directly on disk. The SettingsIO tests swap the file for an
 * in-memory LogStore, which supplies chosen values and logs each write as a "key=value" string, so
 * order and spelling can be compared exactly.
 */
#include "TestStore.h"
#include "settings/SettingsIO.h"
#include "settings/StoreLayout.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utime.h>

using namespace gorv;
using gorv::testing::LogStore;
using gorv::testing::TempIni;

namespace {

// A failed ASSERT here returns from this helper only, and the calling test carries on. The bytes
// reach the disk when f is destroyed, so the file is complete once the call returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Moves the access and modification times into the past, so a test gets an old file without
// waiting.
void age(const QString& path, int seconds) {
    const time_t past = time(nullptr) - seconds;
    utimbuf times{past, past};
    utime(QFile::encodeName(path).constData(), &times);
}

} // namespace

TEST(IniStore, ReadsDefaultsAndKeepsTexts) {
    TempIni ini;
    {
        IniStore s(ini.path());
        EXPECT_EQ(s.read("WinLv", "Level", "2"), "2");
        s.write("WinLose", "2Con", QString::fromUtf8("12連敗"));
        s.write("WinOpt", "List", "True");
        EXPECT_TRUE(s.sync());
    }
    // Reading through a new store object checks what sync() left behind, not what the first object
    // remembers.
    IniStore again(ini.path());
    EXPECT_EQ(again.read("WinLose", "2Con", "0"), QString::fromUtf8("12連敗"));
    EXPECT_EQ(again.read("WinOpt", "List", "False"), "True");
    EXPECT_EQ(again.read("WinOpt", "list", "False"), "False"); // keys are case-sensitive
}

TEST(IniStore, DamagedFileIsCopiedAsideBeforeTheFirstWrite) {
    TempIni ini;
    // The third line is neither a section nor a key=value pair. 12Win comes after it, so finding
    // it on disk later shows that the rewrite keeps entries beyond the damage.
    const QByteArray damaged = "[WinLose]\n11Win=3\nthis line is not a setting\n12Win=4\n";
    writeFile(ini.path(), damaged);
    IniStore s(ini.path());
    EXPECT_EQ(s.read("WinLose", "11Win", "0"), "3"); // what could be read is used
    EXPECT_TRUE(s.corruptCopy().isEmpty());          // reading alone touches nothing
    s.write("WinLose", "13Win", "1");
    ASSERT_TRUE(s.sync());
    ASSERT_FALSE(s.corruptCopy().isEmpty());
    EXPECT_TRUE(s.corruptCopy().startsWith(ini.path() + ".corrupt-"));
    QFile copy(s.corruptCopy());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
    EXPECT_EQ(ini.onDisk("WinLose", "12Win"), "4");

    // A sound file is never copied.
    TempIni good;
    IniStore fine(good.path());
    fine.write("WinLose", "11Win", "1");
    fine.sync();
    // The second store is the one that counts: it writes over a file that already exists, where a
    // copy could have been made.
    IniStore fineAgain(good.path());
    fineAgain.write("WinLose", "11Win", "2");
    fineAgain.sync();
    EXPECT_TRUE(fineAgain.corruptCopy().isEmpty());
    EXPECT_EQ(QDir(good.dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(IniStore, EmptyLeftoverLockIsRemovedOnlyWhenOld) {
    TempIni ini;
    const QString lock = ini.path() + ".lock";
    writeFile(lock, "");
    EXPECT_FALSE(removeStaleEmptyLock(lock)); // fresh: may belong to a writer right now
    age(lock, 60);
    writeFile(ini.path() + ".other", "");
    EXPECT_TRUE(removeStaleEmptyLock(lock));
    EXPECT_FALSE(QFile::exists(lock));

    // The age is the same 60 seconds as for the empty lock removed above, so only the content
    // makes the difference.
    writeFile(lock, "12345\nhost\n");
    age(lock, 60);
    EXPECT_FALSE(removeStaleEmptyLock(lock)); // a real lock is QLockFile's business

    // The store clears an old empty lock before its first write, so the write does not stall.
    QFile::remove(lock);
    writeFile(lock, "");
    age(lock, 60);
    IniStore s(ini.path());
    s.write("WinLose", "11Win", "1");
    EXPECT_TRUE(s.sync());
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
}

TEST(SettingsIO, LoadDecidesEveryValue) {
    struct Case {
        QMap<QString, QString> stored;
        double left, top;
        int level, winLine;
        bool listShown;
        int listLeft, listTop;
        const char* line;
    };
    const Case cases[] = {
        {{}, 0, 0, 2, 5, false, 0, 0, "TOTAL"},
        {{{"WinPos/Left", "1200"},
          {"WinPos/Top", "450.5"},
          {"WinLv/Level", "3"},
          {"WinLv/Winner", "2"},
          {"WinOpt/List", "True"},
          {"WinPos/ListLeft", "0"},
          {"WinPos/ListTop", "500"},
          {"WinOpt/Line", "HARD"}},
         1200,
         450.5,
         3,
         2,
         true,
         0,
         500,
         "HARD"},
        {{{"WinOpt/List", "true"}, {"WinPos/ListLeft", "77"}}, 0, 0, 2, 5, false, 0, 0, "TOTAL"},
        {{{"WinOpt/List", "TRUE"}}, 0, 0, 2, 5, false, 0, 0, "TOTAL"},
        {{{"WinLv/Level", "0"}, {"WinLv/Winner", "6"}, {"WinPos/Left", "abc"}},
         0,
         0,
         2,
         5,
         false,
         0,
         0,
         "TOTAL"},
        {{{"WinLv/Level", "4"}, {"WinLv/Winner", "-1"}, {"WinOpt/Line", " odd "}},
         0,
         0,
         2,
         5,
         false,
         0,
         0,
         " odd "},
        {{{"WinLv/Level", "x"},
          {"WinLv/Winner", "1"},
          {"WinOpt/List", "True"},
          {"WinPos/ListLeft", "99999999999"},
          {"WinPos/ListTop", "12.6"}},
         0,
         0,
         2,
         1,
         true,
         10000000,
         13,
         "TOTAL"},
        {{{"WinPos/Left", "1e300"}, {"WinPos/Top", "-1e12"}},
         1e7,
         -1e7,
         2,
         5,
         false,
         0,
         0,
         "TOTAL"},
    };
    for (const Case& c : cases) {
        LogStore s;
        s.values = c.stored;
        const StoredSettings r = Load_Setting(s);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.winLine, c.winLine);
        EXPECT_EQ(r.listShown, c.listShown);
        EXPECT_EQ(r.listLeft, c.listLeft);
        EXPECT_EQ(r.listTop, c.listTop);
        EXPECT_EQ(r.line, c.line);
        // Loading must not write, not even to repair a value it rejected.
        EXPECT_TRUE(s.writes.isEmpty());
    }
}

TEST(SettingsIO, SaveWritesTheEightKeysInOrder) {
    LogStore s;
    SettingsToSave v;
    v.left = 1200;
    v.top = 30.5;
    v.listLeft = 1200;
    v.listTop = 4350;
    v.level = 3;
    v.winLine = 1;
    v.listChecked = true;
    // The trailing spaces are cut on saving, while loading keeps the spaces of " odd " as stored.
    v.lineCaption = "HARD  ";
    EXPECT_TRUE(Save_Setting(s, v));
    // Comparing whole lists fixes the order and also fails on an extra or missing write.
    EXPECT_EQ(s.writes, QStringList({"WinPos/Left=1200", "WinPos/Top=30.5", "WinPos/ListLeft=1200",
                                     "WinPos/ListTop=4350", "WinLv/Level=3", "WinLv/Winner=1",
                                     "WinOpt/List=True", "WinOpt/Line=HARD"}));
    LogStore reset;
    resetListPlace(reset);
    EXPECT_EQ(reset.writes, QStringList({"WinPos/ListLeft=0", "WinPos/ListTop=0"}));
}
