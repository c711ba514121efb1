#include "TestStore.h"
#include "records/Recording.h"
#include "settings/SettingsIO.h"
#include "settings/StoreLayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace gorv;
using gorv::testing::LogStore;
using gorv::testing::TempIni;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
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
    IniStore again(ini.path());
    EXPECT_EQ(again.read("WinLose", "2Con", "0"), QString::fromUtf8("12連敗"));
    EXPECT_EQ(again.read("WinOpt", "List", "False"), "True");
    EXPECT_EQ(again.read("WinOpt", "list", "False"), "False"); // keys are case-sensitive
}

namespace {

// A store as the game writes it, and what a tester does to it.
const QByteArray kSound = QByteArray("[WinLose]\n11Win=500\n12Lose=7\n23Draw=4\n2Con=") +
                          QByteArray("3\xe9\x80\xa3\xe5\x8b\x9d") + // 連勝
                          "\n1Con=9\n\n[WinLv]\nLevel=3\nWinner=2\n";

QByteArray withRandomBytes(unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray junk;
    for (int i = 0; i < 48; ++i)
        junk += static_cast<char>(rng() & 0xFF);
    QByteArray bytes = kSound;
    bytes.insert(static_cast<qsizetype>(rng() % static_cast<unsigned>(bytes.size())), junk);
    return bytes;
}

// The counter lines that the damage left whole, as (key, value).
QList<QPair<QString, QString>> wholeCounters(const QByteArray& bytes) {
    static const QRegularExpression counter(
        QStringLiteral("^([1-3][1-5](?:Win|Lose|Draw))=(\\d+)$"));
    QList<QPair<QString, QString>> out;
    bool inWinLose = false;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith('[')) inWinLose = line == "[WinLose]";
        const auto m = counter.match(QString::fromLatin1(line));
        if (inWinLose && m.hasMatch()) out.append({m.captured(1), m.captured(2)});
    }
    return out;
}

} // namespace

TEST(IniStore, ADamagedFileIsKeptWholeAndWhatIsWholeInItIsRead) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QPair<QString, QString>> whole; // counters that must survive
    };
    const QList<QPair<QString, QString>> all = {{"11Win", "500"}, {"12Lose", "7"}, {"23Draw", "4"}};
    QByteArray nulInKey = kSound;
    nulInKey.replace("12Lose=7", QByteArray("12Lo\0\0\0\0se=7", 12));
    QByteArray badUtf8 = kSound;
    badUtf8.replace("23Draw=4\n", "23Draw=4\n1\xff\xfeWin=2\n");
    QByteArray cut = kSound;
    cut.chop(QByteArray("Winner=2\n").size());
    cut += "Winn";
    std::vector<Case> cases = {
        {"nul prefix", QByteArray(512, '\0') + kSound, all},
        {"nul block inside a key", nulInKey, {{"11Win", "500"}, {"23Draw", "4"}}},
        {"junk before the first section", "not a setting\n\xff\xfe\n" + kSound, all},
        {"junk in an unknown section", kSound + "\n[Other]\nno equals sign\nx=1\n", all},
        {"invalid utf-8", badUtf8, all},
        {"duplicate key",
         kSound + "\n[WinLose]\n11Win=20\n12Lose=8\n",
         {{"11Win", "500"}, {"12Lose", "8"}, {"23Draw", "4"}}},
        {"a line cut short", cut, all},
        {"crlf line ends", QByteArray(kSound).replace("\n", "\r\n"), all},
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        const QByteArray bytes = withRandomBytes(seed);
        cases.push_back({"random bytes", bytes, wholeCounters(bytes)});
        EXPECT_GE(cases.back().whole.size(), 2) << "seed " << seed << " leaves too little to check";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempIni ini;
        writeFile(ini.path(), c.bytes);
        {
            IniStore s(ini.path());
            for (const auto& [key, value] : c.whole)
                EXPECT_EQ(s.read("WinLose", key, "0"), value) << key.toStdString();
            EXPECT_TRUE(s.corruptCopy().isEmpty()); // reading alone touches nothing
            ASSERT_TRUE(Upd_WinLose(s, 3, 5, 1));
            ASSERT_TRUE(s.corruptCopy().startsWith(ini.path() + ".corrupt-"));
            QFile copy(s.corruptCopy());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), c.bytes);
        }
        for (const auto& [key, value] : c.whole)
            EXPECT_EQ(ini.onDisk("WinLose", key), value) << key.toStdString();
        EXPECT_EQ(ini.onDisk("WinLose", "35Win"), "1");
        // What was written is sound: the next run keeps no copy.
        IniStore next(ini.path());
        ASSERT_TRUE(Upd_WinLose(next, 3, 5, 1));
        EXPECT_TRUE(next.corruptCopy().isEmpty());
        EXPECT_EQ(QDir(ini.dir.path()).entryList({"*.corrupt-*"}, QDir::Files).size(), 1);
    }
}

TEST(IniStore, WhatItWritesItReadsBackAndNeverCallsDamaged) {
    const QString values[] = {
        "0",
        "1200.5",
        QString::fromUtf8("12連敗"),
        " odd, spaced ",
        "a=b;c",
        "@at",
        "quote\" and \\ back",
        "",
        QString::fromUtf8("ＴＯＴＡＬ"),
    };
    TempIni ini;
    {
        IniStore s(ini.path());
        for (int i = 0; i < std::ssize(values); ++i)
            s.write("WinOpt", "Key" + QString::number(i), values[i]);
        ASSERT_TRUE(s.sync());
    }
    for (int round = 0; round < 2; ++round) {
        IniStore s(ini.path());
        for (int i = 0; i < std::ssize(values); ++i) {
            EXPECT_EQ(s.read("WinOpt", "Key" + QString::number(i), "<none>"), values[i]);
            EXPECT_EQ(ini.onDisk("WinOpt", "Key" + QString::number(i)),
                      values[i]); // QSettings agrees
        }
        s.write("WinLose", "11Win", QString::number(round));
        ASSERT_TRUE(s.sync());
        EXPECT_TRUE(s.corruptCopy().isEmpty());
    }
    EXPECT_EQ(QDir(ini.dir.path()).entryList(QDir::Files), QStringList{"GorvGorv.ini"});
}

TEST(IniStore, NoLockHoldsAWriteLong) {
    // A lock QLockFile would wait on (empty: about 30 s; dead or unreadable: for good
    // when its folder is read-only); here each is cleared at once.
    const QByteArray leftovers[] = {
        "",
        "999999999\nGorvGorv\n" + QSysInfo::machineHostName().toUtf8() + "\n",
        QByteArray("\0\0\0\0garbage", 11),
    };
    for (const QByteArray& content : leftovers) {
        TempIni ini;
        writeFile(ini.path() + ".lock", content);
        IniStore s(ini.path());
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Upd_WinLose(s, 1, 1, 1));
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
        EXPECT_FALSE(QFile::exists(ini.path() + ".lock"));
    }

    // A live holder is waited for a bounded time; the values wait for the next sync.
    TempIni ini;
    QLockFile held(ini.path() + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    IniStore s(ini.path(), {.waitMs = 200});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Upd_WinLose(s, 1, 1, 1));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "<absent>");
    EXPECT_EQ(s.read("WinLose", "11Win", "0"), "1");
    held.unlock();
    EXPECT_TRUE(s.sync());
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
}

TEST(IniStore, OnlyARegularFileIsReadOrReplaced) {
    TempIni ini;
    const QString fifo = ini.dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = ini.dir.filePath("dangling");
    ASSERT_TRUE(QFile::link(ini.dir.filePath("nowhere/x.ini"), dangling));
    for (const QString& path : {fifo, dangling, ini.dir.path()}) {
        IniStore s(path);
        EXPECT_EQ(s.read("WinLose", "11Win", "0"), "0"); // a fifo would block here
        EXPECT_FALSE(Upd_WinLose(s, 1, 1, 1));
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());

    // A link to a store writes through to the file it names.
    const QString link = ini.dir.filePath("link.ini");
    writeFile(ini.path(), "[WinLv]\nLevel=3\n");
    ASSERT_TRUE(QFile::link(ini.path(), link));
    IniStore viaLink(link);
    ASSERT_TRUE(Upd_WinLose(viaLink, 1, 1, 1));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
    EXPECT_EQ(ini.onDisk("WinLv", "Level"), "3");
}

TEST(SettingsIO, LoadDecidesEveryValue) {
    // Each row names only what differs from an empty store's result.
    struct Case {
        QMap<QString, QString> stored;
        double left = 0, top = 0;
        int level = 2, winLine = 5;
        bool listShown = false;
        double listLeft = 0, listTop = 0;
        const char* line = "TOTAL";
    };
    const Case cases[] = {
        {.stored = {}},
        {.stored = {{"WinPos/Left", "1200"},
                    {"WinPos/Top", "450.5"},
                    {"WinLv/Level", "3"},
                    {"WinLv/Winner", "2"},
                    {"WinOpt/List", "True"},
                    {"WinPos/ListLeft", "0"},
                    {"WinPos/ListTop", "500"},
                    {"WinOpt/Line", "HARD"}},
         .left = 1200,
         .top = 450.5,
         .level = 3,
         .winLine = 2,
         .listShown = true,
         .listTop = 500,
         .line = "HARD"},
        {.stored = {{"WinOpt/List", "true"}, {"WinPos/ListLeft", "77"}}}, // not exactly "True"
        {.stored = {{"WinOpt/List", "TRUE"}}},
        {.stored = {{"WinLv/Level", "0"}, {"WinLv/Winner", "6"}, {"WinPos/Left", "abc"}}},
        {.stored = {{"WinLv/Level", "4"}, {"WinLv/Winner", "-1"}, {"WinOpt/Line", " odd "}},
         .line = " odd "},
        {.stored = {{"WinLv/Level", "x"},
                    {"WinLv/Winner", "1"},
                    {"WinOpt/List", "True"},
                    {"WinPos/ListLeft", "99999999999"},
                    {"WinPos/ListTop", "12.6"}},
         .winLine = 1,
         .listShown = true,
         .listLeft = 10000000,
         .listTop = 13},
        {.stored = {{"WinPos/Left", "1e300"}, {"WinPos/Top", "-1e12"}}, .left = 1e7, .top = -1e7},
    };
    for (const Case& c : cases) {
        LogStore s;
        s.values = c.stored;
        const WindowSettings r = readSettings(s);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.winLine, c.winLine);
        EXPECT_EQ(r.listShown, c.listShown);
        EXPECT_EQ(r.listLeft, c.listLeft);
        EXPECT_EQ(r.listTop, c.listTop);
        EXPECT_EQ(r.line, c.line);
        EXPECT_TRUE(s.writes.isEmpty());
    }
}

TEST(SettingsIO, SaveWritesTheEightKeysInOrder) {
    LogStore s;
    WindowSettings v;
    v.left = 1200;
    v.top = 30.5;
    v.listLeft = 1200;
    v.listTop = 4350;
    v.level = 3;
    v.winLine = 1;
    v.listShown = true;
    v.line = "HARD  ";
    EXPECT_TRUE(writeSettings(s, v));
    EXPECT_EQ(s.writes, QStringList({"WinPos/Left=1200", "WinPos/Top=30.5", "WinPos/ListLeft=1200",
                                     "WinPos/ListTop=4350", "WinLv/Level=3", "WinLv/Winner=1",
                                     "WinOpt/List=True", "WinOpt/Line=HARD"}));
    // A window system that does not tell where windows stand (Wayland): the
    // places already stored stay as they are.
    LogStore unknown;
    v.placesKnown = false;
    EXPECT_TRUE(writeSettings(unknown, v));
    EXPECT_EQ(unknown.writes, QStringList({"WinLv/Level=3", "WinLv/Winner=1", "WinOpt/List=True",
                                           "WinOpt/Line=HARD"}));
    LogStore reset;
    resetListPlace(reset);
    EXPECT_EQ(reset.writes, QStringList({"WinPos/ListLeft=0", "WinPos/ListTop=0"}));
}
