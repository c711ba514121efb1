// The store across processes: killed writers, an unwritable folder, the user's path.
#include "TestStore.h"
#include "records/Recording.h"
#include "settings/SettingsIO.h"
#include "settings/StoreLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

using gorv::kEveryLevel, gorv::kResults, gorv::Level, gorv::Result;

const QString kChild = QStringLiteral(GORV_STORE_CHILD);

long long gamesOnDisk(const QString& path, bool* parsed) {
    const gorv::testing::IniOnDisk file = gorv::testing::iniOnDisk(path);
    *parsed = file.readable;
    long long games = 0;
    for (const Level level : kEveryLevel)
        for (int lines = 1; lines <= 5; ++lines)
            for (const Result result : kResults) {
                const QString text = file.values.value(
                    "WinLose/" + gorv::store::counterKey(level, lines, result), "0");
                const auto v = gorv::store::parseWhole(text);
                if (!v) *parsed = false;
                games += v.value_or(0);
            }
    return games;
}

} // namespace

TEST(StoreProcess, NoAcknowledgedGameIsLostWhenTheWriterIsKilled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("GorvGorv.ini");
    std::mt19937 rng(20261220);
    std::uniform_int_distribution<int> delay(0, 40);
    long long acknowledged = 0;
    int kills = 0;
    for (int round = 0; round < 250; ++round) {
        QProcess child;
        child.start(kChild, {"record", path});
        ASSERT_TRUE(child.waitForStarted(5000));
        // Let it record a few games (or none), then kill it at a random moment.
        child.waitForReadyRead(delay(rng));
        QThread::msleep(static_cast<unsigned long>(delay(rng)) / 4);
        child.kill(); // SIGKILL
        child.waitForFinished(5000);
        acknowledged += child.readAllStandardOutput().count("recorded\n");
        ++kills;
        bool parsed = false;
        const long long onDisk = gamesOnDisk(path, &parsed);
        if (QFile::exists(path)) {
            ASSERT_TRUE(parsed) << "after kill " << kills;
        }
        ASSERT_GE(onDisk, acknowledged) << "after kill " << kills;
        ASSERT_LE(onDisk, acknowledged + kills) << "after kill " << kills;
    }
    EXPECT_GT(acknowledged, 0);
}

TEST(StoreProcess, WritersAtOnceOnOneStoreLoseNoGame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("GorvGorv.ini");
    // This process holds the store open from before the others write, as the
    // game does while gorvsim records into the same file.
    gorv::IniStore mine(path);
    ASSERT_TRUE(gorv::Upd_WinLose(mine, Level::Easy, 1, Result::Won));
    constexpr int kWriters = 4, kGames = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(kChild, {"record", path, QString::number(kGames)});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(60000));
        ASSERT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
    }
    bool parsed = false;
    EXPECT_EQ(gamesOnDisk(path, &parsed), 1 + kWriters * kGames);
    EXPECT_TRUE(parsed);
    // Its next game counts on what the file holds now, and so do the settings
    // written at End: neither puts back the records it read before.
    ASSERT_TRUE(gorv::Upd_WinLose(mine, Level::Easy, 1, Result::Won));
    ASSERT_TRUE(gorv::writeSettings(mine, gorv::WindowSettings{}));
    EXPECT_EQ(gamesOnDisk(path, &parsed), 2 + kWriters * kGames);
    // The children lose every EASY 1-line game they play (game i: level
    // i % 3 + 1, lines i % 5 + 1, result i * 7 % 3), so 11Win is this process's alone.
    EXPECT_EQ(gorv::testing::iniOnDisk(path).values.value("WinLose/11Win"), "2");
}

TEST(StoreProcess, AnUnwritableStoreFailsAtOnceLosesNothingAndTriesAgain) {
    QTemporaryDir base;
    base.setAutoRemove(true);
    const QString dir = base.filePath("store");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + "/GorvGorv.ini";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[WinLose]\n25Win=1\n");
        // A crashed writer's lock, which cannot be removed while the folder is read-only:
        // the write must fail at once, not spin.
        QFile lock(file + ".lock");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999999\nGorvGorv\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QString program = kChild;
    QStringList args = {"unwritable", file, dir};
    if (geteuid() == 0) {
        // Root ignores permissions: run the writer as an unprivileged user.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "running as root without setpriv";
        const QString copy = base.filePath("store_child");
        ASSERT_TRUE(QFile::copy(kChild, copy));
        for (const QString& p : {base.path(), dir, file, copy})
            ASSERT_EQ(chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
        QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                        QFile::ExeOther);
        args.prepend(copy);
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
        program = setpriv;
    }
    QFile::setPermissions(file, QFile::ReadOwner);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, args);
    ASSERT_TRUE(child.waitForFinished(30000)) << "the writer hung";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(QString(child.readAllStandardOutput()), "first not written\nsecond written\n");
    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value("WinLose/25Win").toString(), "3"); // 1 before, and both games of the run
    EXPECT_EQ(s.value("WinLose/2Con").toString(), QString::fromUtf8("2連勝"));
}

TEST(StoreProcess, TheUsersStoreFollowsXdgConfigHome) {
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path());
    child.setProcessEnvironment(env);
    child.start(kChild, {"default-path"});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(QString(child.readAllStandardOutput()).trimmed(),
              home.path() + "/GorvGorv/GorvGorv.ini");
}
