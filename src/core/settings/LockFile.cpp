#include "LockFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>

namespace gorv {
namespace {

QString programOf(const QString& procExe) {
    QString target = QFileInfo(procExe).symLinkTarget();
    if (target.endsWith(QStringLiteral(" (deleted)"))) target.chop(10); // rebuilt while running
    return QFileInfo(target).fileName();
}

bool processRuns(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool runsThisProgram(qint64 pid) {
    const QString theirs = programOf(QStringLiteral("/proc/%1/exe").arg(pid));
    return !theirs.isEmpty() && theirs == programOf(QStringLiteral("/proc/self/exe"));
}

LockHolder lockHolder(const QString& path, const std::function<bool(qint64)>& isOurs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LockHolder::Alive; // cannot tell: assume held
    const QByteArray content = file.read(4096);
    if (content.isEmpty()) return LockHolder::Empty;
    // QLockFile writes the pid, the program name and the host, one a line.
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 3) return LockHolder::Unreadable;
    const QString host = QString::fromUtf8(lines.value(2));
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return LockHolder::Alive;
    if (!processRuns(pid)) return LockHolder::Dead;
    if (isOurs && !isOurs(pid)) return LockHolder::Dead;
    return LockHolder::Alive;
}

LockResult takeLock(QLockFile& lock, const QString& path, LockTiming timing,
                    const std::function<bool(qint64)>& isOurs) {
    lock.setStaleLockTime(0);
    QElapsedTimer clock;
    clock.start();
    qint64 emptySince = -1;
    for (;;) {
        if (lock.tryLock(0)) return LockResult::Taken;
        if (lock.error() != QLockFile::LockFailedError) return LockResult::Failed;
        const LockHolder holder = lockHolder(path, isOurs);
        bool leftover = holder == LockHolder::Unreadable || holder == LockHolder::Dead;
        if (holder == LockHolder::Empty) {
            if (emptySince < 0) emptySince = clock.elapsed();
            leftover = clock.elapsed() - emptySince >= timing.emptyGraceMs;
        } else {
            emptySince = -1;
        }
        if (leftover) {
            if (!QFile::remove(path) && QFileInfo::exists(path)) return LockResult::Failed;
            continue;
        }
        if (holder != LockHolder::Empty && clock.elapsed() >= timing.waitMs)
            return LockResult::Busy;
        QThread::msleep(10);
    }
}

} // namespace gorv
