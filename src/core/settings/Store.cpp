#include "Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>

namespace gorv {

QString IniStore::userPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/GorvGorv/GorvGorv.ini");
}

IniStore::IniStore() : IniStore(userPath()) {}

IniStore::IniStore(const QString& path, LockTiming timing) : path_(path), timing_(timing) {}

IniStore::Stamp IniStore::stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<qint64>(st.st_ino)};
}

void IniStore::loadOnce() {
    if (loaded_) return;
    loaded_ = true;
    const QFileInfo info(path_);
    // Only a regular file is read: a fifo would block, a device is not a store.
    if (!info.isFile()) return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    const Stamp before = stampOf(path_);
    ini::Parsed parsed = ini::parse(file.readAll());
    document_ = std::move(parsed.document);
    damagedOnDisk_ = parsed.damaged;
    stamp_ = before;
}

QString IniStore::read(const QString& section, const QString& key, const QString& fallback) {
    loadOnce();
    const auto pending = unsavedIndex_.constFind({section, key});
    if (pending != unsavedIndex_.cend()) return unsaved_[*pending].value;
    return document_.value(section, key).value_or(fallback);
}

void IniStore::write(const QString& section, const QString& key, const QString& value) {
    loadOnce();
    const auto at = unsavedIndex_.constFind({section, key});
    if (at != unsavedIndex_.cend()) {
        unsaved_[*at].value = value;
        return;
    }
    unsavedIndex_.insert({section, key}, unsaved_.size());
    unsaved_.push_back({section, key, value});
}

bool IniStore::sync() {
    loadOnce();
    if (unsaved_.empty()) return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QString lockPath = path_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (takeLock(lock, lockPath, timing_) != LockResult::Taken) return false;
    return writeLocked();
}

bool IniStore::writeLocked() {
    const QFileInfo info(path_);
    QString target = path_;
    if (info.isSymLink()) {
        if (!info.exists()) return false; // a dangling link: nothing to write into
        target = info.canonicalFilePath();
    }
    if (info.exists() && !info.isFile()) return false; // never replace a device, fifo or folder

    // Another writer may have changed the file since it was read: write on top of what it holds.
    const Stamp now = stampOf(target);
    if (!(now == stamp_) || damagedOnDisk_) {
        ini::Parsed parsed;
        if (now.size >= 0) {
            QFile file(target);
            if (!file.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = file.readAll();
            parsed = ini::parse(bytes);
            if (parsed.damaged && !keepAside(bytes)) return false;
        }
        document_ = std::move(parsed.document);
        damagedOnDisk_ = false;
        stamp_ = now;
    }

    // The document may run ahead of the file: what it holds beyond the file is
    // still in unsaved_, and goes out with the next sync.
    for (const Unsaved& u : unsaved_)
        document_.set(u.section, u.key, u.value);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = ini::serialize(document_);
    if (out.write(bytes) != bytes.size() || !out.commit()) return false;
    stamp_ = stampOf(target);
    unsaved_.clear();
    unsavedIndex_.clear();
    return true;
}

bool IniStore::keepAside(const QByteArray& bytes) {
    const QString base = path_ + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + u'-' + QString::number(n);
    QSaveFile copy(aside);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        return false;
    corruptCopy_ = aside;
    return true;
}

} // namespace gorv
