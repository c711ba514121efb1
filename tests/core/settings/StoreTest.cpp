#include "Namespace.h"
#include "TestStore.h"
#include "records/Recording.h"
#include "settings/IniFile.h"
#include "settings/SettingsIO.h"
#include "settings/StoreLayout.h"
#include "settings/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>

using namespace gorv;
using gorv::testing::fillDisk;
using gorv::testing::iniOnDisk;
using gorv::testing::inNamespace;
using gorv::testing::LogStore;
using gorv::testing::TempIni;

namespace {

// Replaces the whole file, as WriteOnly truncates, and closes it on return so that a store opened
// next sees all the bytes. A failed ASSERT leaves only this helper; the calling test runs on.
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
    // A second store on the same path has to take the values from disk, not from the first one's
    // memory.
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
    // A fixed seed gives the same junk at the same place in each run, so a failure can be
    // repeated.
    std::mt19937 rng(seed);
    QByteArray junk;
    for (int i = 0; i < 48; ++i)
        junk += static_cast<char>(rng() & 0xFF);
    QByteArray bytes = kSound;
    // The junk is inserted, not written over anything, so the original bytes all remain and at
    // most one original line is split. The place is 0 to size - 1, which means before some
    // existing byte.
    bytes.insert(static_cast<qsizetype>(rng() % static_cast<unsigned>(bytes.size())), junk);
    return bytes;
}

// The counter lines that the damage left whole, as (key, value).
QList<QPair<QString, QString>> wholeCounters(const QByteArray& bytes) {
    // A level digit 1 to 3, a line digit 1 to 5, a result name and digits up to the end of the
    // line. Junk anywhere in the line makes the match fail, so that counter is not expected to
    // survive.
    static const QRegularExpression counter(
        QStringLiteral("^([1-3][1-5](?:Win|Lose|Draw))=(\\d+)$"));
    QList<QPair<QString, QString>> out;
    bool inWinLose = false;
    for (const QByteArray& line : bytes.split('\n')) {
        // A header other than exactly [WinLose] ends the section, so a counter below a broken
        // header is not expected either.
        if (line.startsWith('[')) inWinLose = line == "[WinLose]";
        // Latin-1 maps each byte to one character, so random bytes cannot fail to decode before
        // the pattern sees them.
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
    // The explicit length of 12 is needed: without it the literal would end at its first NUL and
    // the replacement would be just "12Lo". Its key is now broken, so 12Lose is missing from the
    // expected counters.
    nulInKey.replace("12Lose=7", QByteArray("12Lo\0\0\0\0se=7", 12));
    QByteArray badUtf8 = kSound;
    // The invalid bytes get a line of their own, so the three real counters stay whole.
    badUtf8.replace("23Draw=4\n", "23Draw=4\n1\xff\xfeWin=2\n");
    QByteArray cut = kSound;
    // Only the last line is cut, to "Winn" with no equals sign; the counters are in an earlier
    // section.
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
        // Guards the test itself: a seed whose junk spoiled most counters would leave the loop
        // below with almost nothing to compare.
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
            // The copy is made at the first write, because that is when the damaged file gets
            // replaced. Level Hard with 5 lines is 35Win, which kSound does not have, so it must
            // become 1.
            ASSERT_TRUE(Upd_WinLose(s, Level::Hard, 5, Result::Won));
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
        ASSERT_TRUE(Upd_WinLose(next, Level::Hard, 5, Result::Won));
        EXPECT_TRUE(next.corruptCopy().isEmpty());
        // One copy after two runs: the first write kept the damaged file, the second found a sound
        // one.
        EXPECT_EQ(QDir(ini.dir.path()).entryList({"*.corrupt-*"}, QDir::Files).size(), 1);
    }
}

TEST(IniStore, WhatItWritesItReadsBackAndNeverCallsDamaged) {
    // Each text strains some part of the format: outer spaces, a comma, "=" and ";", a leading
    // "@", quotes and a backslash, an empty value, and characters beyond ASCII. QSettings has to
    // read the same texts, so the escaping must suit both readers.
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
    // The first round reads what the block above wrote; the second reads it after one rewrite.
    // Escaping that grew or shrank with each save would show there.
    for (int round = 0; round < 2; ++round) {
        IniStore s(ini.path());
        for (int i = 0; i < std::ssize(values); ++i) {
            EXPECT_EQ(s.read("WinOpt", "Key" + QString::number(i), "<none>"), values[i]);
            EXPECT_EQ(ini.onDisk("WinOpt", "Key" + QString::number(i)),
                      values[i]); // QSettings agrees
        }
        // Gives sync something to write, so the untouched values go through a save as well.
        s.write("WinLose", "11Win", QString::number(round));
        ASSERT_TRUE(s.sync());
        EXPECT_TRUE(s.corruptCopy().isEmpty());
    }
    // Beside the store, the copy of its last write that a damaged store comes back from.
    EXPECT_EQ(QDir(ini.dir.path()).entryList(QDir::Files),
              QStringList({"GorvGorv.ini", "GorvGorv.ini.last-good"}));
    QFile store(ini.path()), good(ini.path() + ".last-good");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly) && good.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), good.readAll());
}

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store of 1,200 games, in one write: each game's own would cost a file each.
void record1200Games(Store& games, unsigned seed) {
    // The three rng() calls below share one argument list, and the compiler chooses their order.
    // The same seed may therefore give other games elsewhere, so compare with counters read back
    // and not with fixed totals.
    std::mt19937 rng(seed);
    for (int game = 0; game < 1200; ++game)
        Upd_WinLose(games, kEveryLevel[rng() % 3], static_cast<std::int16_t>(rng() % 5 + 1),
                    kResults[rng() % 3]);
}

// Collects the 45 counters and the two numeric Con keys so that two stores can be compared in one
// step. 2Con is left out because it holds text such as "5連勝", not a plain count.
QMap<QString, int> countersOf(IniStore& s) {
    QMap<QString, int> out;
    for (const Level level : kEveryLevel)
        for (int lines = 1; lines <= 5; ++lines)
            for (const Result result : kResults) {
                const QString key = store::counterKey(level, lines, result);
                out[key] = store::parseCount(s.read("WinLose", key, "0"));
            }
    for (const char* key : {"0Con", "1Con"})
        out[key] = store::parseCount(s.read("WinLose", key, "0"));
    return out;
}

} // namespace

TEST(IniStore, DamageThatStillParsesIsNoticedKeptAsideAndTheRecordsComeBack) {
    // A store of 1,200 games that the program wrote, then damaged as a tester did.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        QByteArray (*damage)(QByteArray bytes);
        bool lastGood; // the copy of the last write is there
    };
    // The first case keeps everything up to the first line end at least 40 bytes past the start of
    // the header, so what is left is well-formed text with counters missing. "{" differs from "s"
    // in one bit, which makes [WinLo{e] a valid but unknown section.
    const Case cases[] = {
        {"cut at a line end in [WinLose]",
         [](QByteArray b) { return b.left(b.indexOf('\n', b.indexOf("[WinLose]") + 40) + 1); },
         true},
        {"a bit flipped in the header",
         [](QByteArray b) { return b.replace("[WinLose]", "[WinLo{e]"); }, true},
        {"... and no copy of the last write: the records found by their shape",
         [](QByteArray b) { return b.replace("[WinLose]", "[WinLo{e]"); }, false},
        {"the header cut", [](QByteArray b) { return b.replace("[WinLose]", "ZWinLose]"); }, false},
        {"a line feed flipped into a letter",
         [](QByteArray b) {
             const qsizetype at = b.indexOf("11Lose=");
             // "J" differs from a line feed in one bit. The line after 11Lose is joined to it, so
             // one flip spoils two counters.
             b[b.indexOf('\n', at)] = 'J';
             return b;
         },
         true},
        {"a count the program never writes",
         [](QByteArray b) {
             // Adding 6 skips "11Win=", so only the digits up to the line end are replaced and the
             // line keeps its form.
             const qsizetype at = b.indexOf("11Win=") + 6;
             return b.replace(at, b.indexOf('\n', at) - at, "99999999999");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempIni ini;
        QMap<QString, int> before;
        {
            IniStore s(ini.path());
            // change groups the 1,200 updates into one write; the setting after it waits for sync.
            s.change([](Store& games) { record1200Games(games, 7); });
            s.write("WinLv", "Level", "3");
            ASSERT_TRUE(s.sync());
            before = countersOf(s);
        }
        const QByteArray damaged = c.damage(bytesOf(ini.path()));
        ASSERT_NE(damaged, bytesOf(ini.path()));
        writeFile(ini.path(), damaged);
        // Without this copy, the records can come only from the damaged file itself.
        if (!c.lastGood) QFile::remove(ini.path() + ".last-good");

        IniStore s(ini.path());
        ASSERT_TRUE(Upd_WinLose(s, Level::Normal, 3, Result::Lost)); // one more game, a loss
        EXPECT_EQ(bytesOf(s.corruptCopy()), damaged) << "kept aside byte for byte";
        // The expected result is the state before the damage plus this one game: Normal with 3
        // lines lost is 23Lose. A loss is a run of at least one, so a 0Con of 0 becomes 1, while a
        // larger record stays.
        before["23Lose"] += 1;
        before["0Con"] = std::max(before["0Con"], 1);
        IniStore next(ini.path());
        EXPECT_EQ(countersOf(next), before);
        // The default is "2", so a "3" can come only from the recovered file.
        EXPECT_EQ(next.read("WinLv", "Level", "2"), "3");
        EXPECT_TRUE(gorv::testing::iniOnDisk(ini.path()).readable);
    }
}

// Damage of every shape to a store the program wrote: a cut at each line end,
// a bit flipped in each line, the empty file. Each comes back exactly as the
// last sound write, every record and setting, and no count grows that no game
// made; the damaged file is kept aside byte for byte. A flip that leaves a
// setting's line whole cannot be told from the player's edit: that setting
// reads as the line now says (as QSettings reads it), the rest as written,
// and nothing is kept aside.
TEST(IniStore, EveryDamageComesBackAsTheLastSoundWrite) {
    TempIni ini;
    {
        IniStore s(ini.path());
        s.change([](Store& games) { record1200Games(games, 11); });
        for (const auto& [section, key, value] : {std::tuple{"WinLv", "Level", "3"},
                                                  {"WinLv", "Line", "TOTAL"},
                                                  {"WinPos", "Left", "1200"},
                                                  {"WinOpt", "ListTop", "4360"}})
            s.write(section, key, value);
        ASSERT_TRUE(s.sync());
    }
    const QByteArray sound = bytesOf(ini.path());
    const ini::Document expected = ini::parse(sound).document;
    // The first value that reads otherwise than written, but for `edited`
    // ("Section/Key"), which must read as QSettings reads the damaged file.
    const auto readsAsWritten = [&](const QString& path, const QString& edited) {
        IniStore s(path);
        const auto onDisk = iniOnDisk(path).values;
        for (const auto& section : expected.sections())
            for (const auto& [key, value] : section.keys) {
                const QString name = section.name + u'/' + key;
                const QString want = name == edited ? onDisk.value(name, "<absent>") : value;
                if (s.read(section.name, key, "<absent>") != want)
                    return name + u'=' + s.read(section.name, key, "<absent>");
            }
        return QString();
    };
    struct Damage {
        std::string name;
        QByteArray bytes;
        QString edited; // a setting whose line the flip left whole
    };
    std::vector<Damage> cases = {{"empty", {}, {}}};
    for (qsizetype at = sound.indexOf('\n'); at >= 0 && at + 1 < sound.size();
         at = sound.indexOf('\n', at + 1))
        cases.push_back({"cut after byte " + std::to_string(at), sound.left(at + 1), {}});
    QString section;
    for (qsizetype start = 0, line = 0; start < sound.size(); ++line) {
        const qsizetype end = sound.indexOf('\n', start);
        const QByteArray text = sound.mid(start, end - start);
        if (text.startsWith('[')) section = QString::fromUtf8(text.mid(1, text.size() - 2));
        for (int bit : {0, 1, 4}) {
            QByteArray flipped = sound;
            const qsizetype at = start + (end - start) * 3 / 4; // in the value, mostly
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const QByteArray now = flipped.mid(start, end - start);
            const qsizetype eq = text.indexOf('=');
            // A setting's value changed into other printable text, its key whole.
            const bool edit = section != "WinLose" && eq > 0 && at > start + eq &&
                              now.indexOf('=') == eq && now[at - start] > 0x20 &&
                              now[at - start] < 0x7f && now[at - start] != '"' &&
                              now[at - start] != '\\';
            cases.push_back({"bit " + std::to_string(bit) + " of line " + std::to_string(line),
                             flipped,
                             edit ? section + u'/' + QString::fromUtf8(text.left(eq)) : QString()});
        }
        start = end + 1;
    }
    int edits = 0;
    for (const auto& [name, damaged, edited] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath("GorvGorv.ini");
        writeFile(path, damaged);
        QFile::copy(ini.path() + ".last-good", path + ".last-good");
        EXPECT_EQ(readsAsWritten(path, edited), QString());
        {
            IniStore s(path);
            ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
            if (edited.isEmpty())
                EXPECT_EQ(bytesOf(s.corruptCopy()), damaged) << "kept aside byte for byte";
            else
                EXPECT_EQ(s.corruptCopy(), QString()) << "an edit is no damage";
        }
        edits += !edited.isEmpty();
        EXPECT_EQ(IniStore(path).read("WinLose", "11Win", "?").toInt(),
                  expected.value("WinLose", "11Win")->toInt() + 1);
    }
    EXPECT_GE(edits, 6) << "the flips reach the settings' values";
}

// Damage costs the part it hit and no more, a setting edited by hand is the
// player's, the records stay guarded, and a store that came back is said once.
TEST(IniStore, DamageCostsOnlyItsSectionAndAnEditedSettingIsThePlayers) {
    TempIni ini;
    const QString good = ini.path() + ".last-good";
    QMap<QString, int> later;
    QByteArray older;
    {
        IniStore s(ini.path());
        s.change([](Store& games) { record1200Games(games, 5); });
        s.write("WinOpt", "ListTop", "4360");
        ASSERT_TRUE(s.sync());
        older = bytesOf(good);
        s.change([](Store& games) { record1200Games(games, 6); });
        ASSERT_TRUE(s.sync());
        later = countersOf(s);
    }
    const QByteArray sound = bytesOf(ini.path());
    ASSERT_TRUE(sound.endsWith("ListTop=4360\n"));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool olderCopy;               // the copy beside it is an older write's
        IniStore::Recovery recovery;  // how it comes back
        std::optional<int> winsAt11;  // 11Win as read (none: as written)
        std::optional<QString> level; // WinLv/Level as read
    };
    QByteArray checkOff = sound;
    checkOff[2] = 'b'; // "; check" -> "; bheck": the whole file's check gone
    const QByteArray raised = QByteArray(checkOff).replace(
        "\n11Win=" + QByteArray::number(later["11Win"]) + '\n', "\n11Win=999\n");
    const QByteArray huge = QByteArray(sound).replace(
        "\n11Win=" + QByteArray::number(later["11Win"]) + '\n', "\n11Win=99999999999999999999\n");
    const QByteArray edited = QByteArray(sound)
                                  .replace("ListTop=4360\n", "ListTop=4360\nLevel=1\n")
                                  .replace("[WinOpt]", "[WinLv]\nLevel=3\n\n[WinOpt]");
    const std::vector<Case> cases = {
        {"the last 5 bytes cut, inside [WinOpt]", sound.chopped(5), true,
         IniStore::Recovery::FromCopy, std::nullopt, std::nullopt},
        {"the check's prefix flipped, a count raised", raised, false, IniStore::Recovery::FromCopy,
         std::nullopt, std::nullopt},
        {"... and no copy: read, and said", raised, false, IniStore::Recovery::Salvaged, 999,
         std::nullopt},
        {"a count past any game's, no copy", huge, false, IniStore::Recovery::Salvaged,
         std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {"a setting edited by hand", edited, false, IniStore::Recovery::None, std::nullopt, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("GorvGorv.ini");
        writeFile(path, c.bytes);
        const bool noCopy = c.recovery == IniStore::Recovery::Salvaged;
        if (!noCopy) writeFile(path + ".last-good", c.olderCopy ? older : sound);
        {
            IniStore s(path);
            EXPECT_EQ(s.recovery(), c.recovery);
            QMap<QString, int> expected = later;
            if (c.winsAt11) expected["11Win"] = *c.winsAt11;
            EXPECT_EQ(countersOf(s), expected);
            EXPECT_EQ(s.read("WinLv", "Level", "<absent>"), c.level.value_or("<absent>"));
            const QString aside = s.repair();
            if (c.recovery == IniStore::Recovery::None) {
                EXPECT_EQ(aside, QString());
            } else {
                EXPECT_EQ(bytesOf(aside), c.bytes) << "kept aside byte for byte, and named";
                EXPECT_EQ(s.repair(), QString()) << "said once";
            }
        }
        // Written back sound: the next start finds nothing to say, the edit kept.
        IniStore next(path);
        EXPECT_EQ(next.recovery(), IniStore::Recovery::None);
        ASSERT_TRUE(Upd_WinLose(next, Level::Easy, 1, Result::Won));
        EXPECT_EQ(next.corruptCopy(), QString());
        EXPECT_EQ(ini::parse(bytesOf(path)).check, ini::Check::Sound);
        EXPECT_EQ(next.read("WinLv", "Level", "<absent>"), c.level.value_or("<absent>"));
    }
}

// Of two sound copies the later write wins: a run killed between the store's
// write and its copy's, and a store put back from an older copy.
TEST(IniStore, OfTwoSoundCopiesTheLaterGenerationWins) {
    TempIni ini;
    const QString good = ini.path() + ".last-good";
    {
        IniStore s(ini.path());
        ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won)); // generation 1
    }
    const QByteArray first = bytesOf(ini.path());
    {
        IniStore s(ini.path());
        ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won)); // generation 2
    }
    const QByteArray second = bytesOf(ini.path());
    // A write raises the generation by one, which is what puts the two copies in order; the test
    // does not depend on file times.
    EXPECT_EQ(ini::parse(second).generation, ini::parse(first).generation + 1);
    // The store is now generation 2 and its copy generation 1, so the store's 2 wins are read.
    writeFile(good, first); // the copy's write never happened
    EXPECT_EQ(IniStore(ini.path()).read("WinLose", "11Win", "?"), "2");
    writeFile(good, second);
    // The other way round: the store itself is sound but at generation 1, and the copy's
    // generation 2 must win over it.
    writeFile(ini.path(), first); // an older sound store beside a later copy
    EXPECT_EQ(IniStore(ini.path()).read("WinLose", "11Win", "?"), "2");
    IniStore s(ini.path());
    ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "3");
    // The write continues from the later copy, giving generation 2 + 1 and 2 + 1 wins. Counting on
    // from the older store would give 2 for both.
    EXPECT_EQ(ini::parse(bytesOf(ini.path())).generation, 3u);
}

TEST(IniStore, CopiesKeptAsideWithinOneSecondEachKeepTheirName) {
    TempIni ini;
    QStringList copies;
    for (const QByteArray& damaged :
         {QByteArray("junk\n[WinLose]\n11Win=1\n"), QByteArray("junk\n[WinLose]\n11Win=2\n"),
          QByteArray("junk\n[WinLose]\n11Win=3\n")}) {
        // Puts new damage over the store that the previous round had just repaired, so every round
        // has something to set aside.
        writeFile(ini.path(), damaged);
        IniStore s(ini.path());
        ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Lost));
        EXPECT_EQ(bytesOf(s.corruptCopy()), damaged);
        copies << s.corruptCopy();
    }
    // The names carry a time down to the second, and these three writes can fall within one. Fewer
    // than three distinct names would mean that a later copy had replaced an earlier one.
    copies.removeDuplicates();
    EXPECT_EQ(copies.size(), 3);
}

// Only the new files of a killed save go: the player's own files named
// after the store stay, whatever their suffix.
TEST(IniStore, AWriteRemovesOnlyTheFilesAKilledWriteLeft) {
    TempIni ini;
    const QStringList own = {"GorvGorv.ini.backup",
                             "GorvGorv.ini.old123",
                             "GorvGorv.ini.saved1",
                             "GorvGorv.ini.Ab12Cd",
                             "GorvGorv.ini.corrupt-20261220-101010",
                             "GorvGorv.ini.gorv-Ab12Cd.part.txt",
                             "notes.txt"};
    for (const QString& name : own + QStringList{"GorvGorv.ini.gorv-Ab12Cd.part",
                                                 "GorvGorv.ini.last-good.gorv-Xy34Zw.part"})
        writeFile(ini.dir.filePath(name), "left behind\n");
    IniStore s(ini.path());
    ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
    QStringList expected = own + QStringList{"GorvGorv.ini", "GorvGorv.ini.last-good"};
    expected.sort();
    EXPECT_EQ(QDir(ini.dir.path()).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : own)
        EXPECT_EQ(bytesOf(ini.dir.filePath(name)), "left behind\n") << name.toStdString();
}

// A save is whole or not made: on a full disk (a file system of its own) the
// old file stays byte for byte and nothing is left beside it; a link is not
// the program's to write; a new file keeps the mode of the one it replaces or
// copies.
TEST(SaveWhole, KeepsTheOldFileUnlessTheNewOneIsWholeOnDisk) {
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray before(3000, 'a'), after(9000, 'b');
    const int code = inNamespace([&] {
        if (mount("none", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        const QString path = mountPoint + "/GorvGorv.ini";
        if (saveWhole(path, before) != SaveResult::Saved) return 10;
        // One page left: room for the store's lock, none for the store.
        const QString reserve = mountPoint + "/reserve";
        if (saveWhole(reserve, QByteArray(4096, 'r')) != SaveResult::Saved) return 10;
        if (!fillDisk(QFile::encodeName(mountPoint + "/filler").constData())) return 11;
        QFile::remove(reserve);
        if (saveWhole(path, after) != SaveResult::Failed) return 12;
        if (bytesOf(path) != before) return 13;
        if (QDir(mountPoint).entryList(QDir::Files, QDir::Name) !=
            QStringList({"GorvGorv.ini", "filler"}))
            return 14;
        // The store's write fails with it, says so, and is made once there is room.
        IniStore store(path);
        if (Upd_WinLose(store, Level::Easy, 1, Result::Won)) return 15;
        if (bytesOf(path) != before) return 16;
        QFile::remove(mountPoint + "/filler");
        if (!store.sync() || iniOnDisk(path).values.value("WinLose/11Win") != "1") return 17;
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "no user and mount namespace here";
    EXPECT_EQ(code, 0) << "the child's check that failed (see the test)";

    const QString target = dir.filePath("elsewhere.txt"), link = dir.filePath("link");
    writeFile(target, "not ours\n");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(saveWhole(link, after), SaveResult::NotOurs);
    EXPECT_EQ(saveWhole(dir.path(), after), SaveResult::NotOurs);
    EXPECT_EQ(bytesOf(target), "not ours\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const QString privateFile = dir.filePath("private");
    writeFile(privateFile, before);
    ASSERT_EQ(::chmod(QFile::encodeName(privateFile).constData(), 0600), 0);
    ASSERT_EQ(saveWhole(privateFile, after), SaveResult::Saved);
    EXPECT_EQ(modeOf(privateFile), 0600u);
    ASSERT_EQ(saveWhole(dir.filePath("copy"), after, privateFile), SaveResult::Saved);
    EXPECT_EQ(modeOf(dir.filePath("copy")), 0600u);
    EXPECT_EQ(bytesOf(dir.filePath("copy")), after);
}

// The store's copies are its own: a link at the copy's name is neither read
// nor written, and every copy keeps a private store private.
TEST(IniStore, ItsCopiesAreNeverWrittenThroughALinkAndKeepItsMode) {
    TempIni ini;
    const QString target = ini.dir.filePath("other.ini");
    writeFile(target, "[WinLose]\n11Win=99\n");
    ASSERT_TRUE(QFile::link(target, ini.path() + ".last-good"));
    writeFile(ini.path(), "[WinLose]\n11Win=2\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini.path()).constData(), 0600), 0);
    {
        IniStore s(ini.path());
        ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
    }
    EXPECT_EQ(bytesOf(target), "[WinLose]\n11Win=99\n");
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "3");
    // Damage with no sound copy beside it: the damaged file is kept aside, as private.
    QFile::remove(ini.path() + ".last-good");
    QByteArray damaged = bytesOf(ini.path());
    damaged.append("\x01\x02garbage\n");
    writeFile(ini.path(), damaged);
    IniStore again(ini.path());
    ASSERT_TRUE(Upd_WinLose(again, Level::Easy, 1, Result::Won));
    struct stat st {};
    for (const QString& file : {ini.path(), ini.path() + ".last-good", again.corruptCopy()}) {
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
    }
}

TEST(IniParse, ADuplicatedKeyKeepsTheLargerRecordAndTheLaterSetting) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* reads;
    };
    const Case cases[] = {
        {"[WinLose]\n11Win=40\n11Win=3\n", "WinLose", "11Win", "40"},
        {"[WinLose]\n11Win=3\n11Win=40\n", "WinLose", "11Win", "40"},
        {"[WinLose]\n1Con=9\n1Con=4\n", "WinLose", "1Con", "9"},
        {"[WinLose]\n11Win=99999999999\n11Win=3\n", "WinLose", "11Win", "3"},
        {"[WinLose]\n2Con=5連勝\n2Con=1連敗\n", "WinLose", "2Con", "1連敗"},
        {"[WinLv]\nLevel=3\nLevel=1\n", "WinLv", "Level", "1"},
        {"[WinPos]\nLeft=9000\nLeft=15\n", "WinPos", "Left", "15"},
    };
    for (const Case& c : cases) {
        const ini::Parsed parsed = ini::parse(QByteArray(c.text));
        EXPECT_TRUE(parsed.damaged) << c.text;
        EXPECT_EQ(parsed.document.value(c.section, c.key), QString::fromUtf8(c.reads)) << c.text;
    }
    // What the program writes carries its check, and any change of it shows.
    ini::Document d;
    d.set("WinLose", "11Win", "5");
    const QByteArray written = ini::serialize(d, 41);
    EXPECT_EQ(ini::parse(written).check, ini::Check::Sound);
    EXPECT_FALSE(ini::parse(written).damaged);
    EXPECT_EQ(ini::parse(written).generation, 41u);
    for (const QByteArray& changed :
         {QByteArray(written).replace("=5", "=6"), written.chopped(1), written + "11Lose=2\n",
          QByteArray(written).replace("generation 41", "generation 44")})
        EXPECT_TRUE(ini::parse(changed).damaged) << changed.toStdString();
    // A file without its check (edited by hand) names its generation in
    // plain digits, or it is damaged and of none.
    const struct {
        const char* line;
        std::uint64_t generation;
        bool damaged;
    } generations[] = {{"; generation 41\n", 41, false},
                       {"; generation 041\n", 0, true},
                       {"; generation +41\n", 0, true},
                       {"; generation \n", 0, true},
                       {"; generation 4x1\n", 0, true}};
    for (const auto& g : generations) {
        const ini::Parsed parsed = ini::parse(QByteArray(g.line) + "[WinLose]\n11Win=5\n");
        EXPECT_EQ(parsed.generation, g.generation) << g.line;
        EXPECT_EQ(parsed.damaged, g.damaged) << g.line;
        EXPECT_EQ(parsed.document.value("WinLose", "11Win"), "5") << g.line;
    }
}

TEST(IniStore, NoLockHoldsAWriteLong) {
    // A lock QLockFile would wait on (empty: about 30 s; dead or unreadable: for good
    // when its folder is read-only); here each is cleared at once, an
    // unreadable one or another host's once it is a few seconds old.
    struct Leftover {
        QByteArray content;
        int ageSeconds;
    };
    // In order: an empty lock, one naming a process of this host that is not running, one that
    // cannot be read, and one from another host. The last two are backdated 60 seconds because a
    // fresh one is waited for instead, as the next block shows.
    const Leftover leftovers[] = {
        {"", 0},
        {"999999999\nGorvGorv\n" + QSysInfo::machineHostName().toUtf8() + "\n", 0},
        {QByteArray("\0\0\0\0garbage", 11), 60},
        {"4242\ngorvsim\nanother-host\n", 60},
    };
    for (const auto& [content, age] : leftovers) {
        TempIni ini;
        writeFile(ini.path() + ".lock", content);
        QFile lock(ini.path() + ".lock");
        // ReadWrite opens the file without truncating it, so the content stays while its time is
        // set back.
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        lock.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                         QFileDevice::FileModificationTime);
        lock.close();
        IniStore s(ini.path());
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
        // The limit is far below the 30 seconds an empty lock could cost, yet loose enough for a
        // slow machine.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
        EXPECT_FALSE(QFile::exists(ini.path() + ".lock"));
    }

    // Another host's lock of this instant is waited for (a bounded time), not taken.
    {
        TempIni ini;
        writeFile(ini.path() + ".lock", "4242\ngorvsim\nanother-host\n");
        IniStore s(ini.path(), {.waitMs = 200});
        EXPECT_FALSE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
        // Giving up must leave the other host's lock in place, since its holder may still be
        // writing.
        EXPECT_TRUE(QFile::exists(ini.path() + ".lock"));
    }

    // The default wait for a live holder is about a second: a write never holds
    // the game longer than that (the tests below pass a shorter one).
    {
        TempIni ini;
        QLockFile held(ini.path() + ".lock");
        // A wait of 0 takes the lock at once or fails. The lock is held for the rest of the block,
        // so the store faces a live holder.
        ASSERT_TRUE(held.tryLock(0));
        IniStore s(ini.path());
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
        // The lower limit shows that the store did wait for the holder, the upper one that it then
        // gave up.
        EXPECT_GE(clock.elapsed(), 500);
        EXPECT_LT(clock.elapsed(), 5000);
    }

    // A live holder is waited for a bounded time; the values wait for the next sync.
    TempIni ini;
    QLockFile held(ini.path() + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    IniStore s(ini.path(), {.waitMs = 200});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "<absent>");
    // After the failed write the game is in the store's memory and not yet in the file. The sync
    // after unlock writes it without the game being recorded again.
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
    // A pipe, a link to a file that does not exist in a folder that does not exist, and a folder:
    // none can hold a store, so reads give the default and writes return false.
    for (const QString& path : {fifo, dangling, ini.dir.path()}) {
        IniStore s(path);
        EXPECT_EQ(s.read("WinLose", "11Win", "0"), "0"); // a fifo would block here
        EXPECT_FALSE(Upd_WinLose(s, Level::Easy, 1, Result::Won));
    }
    // Writing by replacing the path would have turned the pipe or the link into a regular file.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());

    // A link to a store writes through to the file it names.
    const QString link = ini.dir.filePath("link.ini");
    writeFile(ini.path(), "[WinLv]\nLevel=3\n");
    ASSERT_TRUE(QFile::link(ini.path(), link));
    IniStore viaLink(link);
    ASSERT_TRUE(Upd_WinLose(viaLink, Level::Easy, 1, Result::Won));
    // The link itself must survive: the write replaces the file it points to, and that file keeps
    // its earlier Level.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ini.onDisk("WinLose", "11Win"), "1");
    EXPECT_EQ(ini.onDisk("WinLv", "Level"), "3");
}

TEST(SettingsIO, LoadDecidesEveryValue) {
    // Each row names only what differs from an empty store's result.
    struct Case {
        // Keys are "section/key", as in LogStore. The defaults of the fields below are the results
        // for an empty store, so the first row checks exactly those.
        QMap<QString, QString> stored;
        double left = 0, top = 0;
        Level level = Level::Normal;
        int winLine = 5;
        bool listShown = false;
        double listLeft = 0, listTop = 0;
        const char* line = "TOTAL";
    };
    // A level outside 1 to 3 falls back to Normal and a line count outside 1 to 5 to 5. The list's
    // place is read only when the list is shown, hence 77 gives 0. Places are limited to
    // 10,000,000 either way, so 99999999999 and 1e300 both end there. The list's place is also
    // rounded, 12.6 to 13, while the window's Top keeps 450.5.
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
         .level = Level::Hard,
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
        // Replacing bad values by defaults happens in the result only; the stored texts are left
        // as they were.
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
    v.level = Level::Hard;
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
    // The review's place, once it has one, after the eight; read back only
    // when both keys are numbers.
    LogStore review;
    v.placesKnown = true;
    v.review = std::pair(7000.0, -45.0);
    writeSettings(review, v);
    EXPECT_EQ(review.writes.mid(8),
              QStringList({"WinPos/ReviewLeft=7000", "WinPos/ReviewTop=-45"}));
    EXPECT_EQ(readSettings(review).review, v.review);
    for (const char* top : {"", "x", "nan"}) {
        review.values["WinPos/ReviewTop"] = top;
        EXPECT_FALSE(readSettings(review).review.has_value()) << top;
    }
    review.values.remove("WinPos/ReviewTop");
    EXPECT_FALSE(readSettings(review).review.has_value());
    // Whether past games are weighed with the review closed: written once
    // chosen, read back only as one of its two words.
    for (const bool always : {true, false}) {
        LogStore weighing;
        v.weighAlways = always;
        writeSettings(weighing, v);
        EXPECT_EQ(weighing.writes.back(),
                  always ? "WinOpt/ReviewWeighing=Always" : "WinOpt/ReviewWeighing=WhenOpen");
        EXPECT_EQ(readSettings(weighing).weighAlways, always);
    }
    for (const char* word : {"", "always", "True", "1"}) {
        LogStore weighing;
        weighing.values["WinOpt/ReviewWeighing"] = word;
        EXPECT_FALSE(readSettings(weighing).weighAlways.has_value()) << word;
    }
}
