/*
 * Holds a lock file for the object's lifetime, so a second process can tell that one is running.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace gorv::ui {

QString SingleInstance::defaultPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/GorvGorv.lock");
}

SingleInstance::SingleInstance(QString path) : lock_(std::make_unique<QLockFile>(path)) {
    // With 0, age never makes a lock stale, so a long game keeps its own.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
    if (!acquired_ && lock_->error() == QLockFile::LockFailedError) {
        const QFileInfo info(path);
        // An empty file names no process to check.
        if (info.exists() && info.size() == 0 && QFile::remove(path)) acquired_ = lock_->tryLock(0);
    }
}

} // namespace gorv::ui
