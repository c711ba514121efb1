#include "SingleInstance.h"

#include "settings/LockFile.h"

#include <QDir>
#include <QStandardPaths>

namespace gorv::ui {

QString SingleInstance::defaultPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/GorvGorv.lock");
}

SingleInstance::SingleInstance(QString path) : lock_(std::make_unique<QLockFile>(path)) {
    // Refused only by a running copy of this program; any other lock is a
    // leftover. A lock that cannot be made at all (a full or read-only runtime
    // folder) can tell of no other copy: the game starts.
    acquired_ = takeLock(*lock_, path, {.waitMs = 0}, runsThisProgram) != LockResult::Busy;
}

} // namespace gorv::ui
