#include "LockFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/file.h>
#include <sys/stat.h>

namespace gorv {
namespace {

QString programOf(const QString& procExe) {
    QString target = QFileInfo(procExe).symLinkTarget();
    if (target.endsWith(QStringLiteral(" (deleted)"))) target.chop(10); // rebuilt while running
    return QFileInfo(target).fileName();
}

// Which file a name stands for now: a lock released and made again is another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t changedNs = -1;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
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
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? LockHolder::Foreign : LockHolder::Gone;
    // QLockFile also flocks its file the moment it makes it, before it writes
    // what it names: a lock held so is live, whatever it says (or does not say
    // yet, on a loaded machine).
    if (::flock(file.handle(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return LockHolder::Alive;
    ::flock(file.handle(), LOCK_UN);
    const QByteArray content = file.read(4096);
    if (content.isEmpty()) return LockHolder::Empty;
    // QLockFile writes the pid, the program name and the host, one a line.
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 3) return LockHolder::Foreign;
    const QString host = QString::fromUtf8(lines.value(2));
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return LockHolder::Foreign;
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
        const FileIdentity judged = identityOf(path);
        const LockHolder holder = lockHolder(path, isOurs);
        if (holder == LockHolder::Gone) continue; // released meanwhile: try again
        bool leftover = holder == LockHolder::Dead;
        if (holder == LockHolder::Foreign) {
            const QDateTime modified = QFileInfo(path).lastModified();
            leftover = !modified.isValid() ||
                       modified.msecsTo(QDateTime::currentDateTime()) >= timing.foreignAgeMs;
        }
        if (holder == LockHolder::Empty) {
            if (emptySince < 0) emptySince = clock.elapsed();
            leftover = clock.elapsed() - emptySince >= timing.emptyGraceMs;
        } else {
            emptySince = -1;
        }
        if (leftover) {
            // Only the file that was judged: another writer may have cleared it
            // and made its own lock meanwhile.
            if (identityOf(path) == judged && !QFile::remove(path) && QFileInfo::exists(path))
                return LockResult::Failed;
            continue;
        }
        if (holder != LockHolder::Empty && clock.elapsed() >= timing.waitMs)
            return LockResult::Busy;
        QThread::msleep(10);
    }
}

} // namespace gorv
