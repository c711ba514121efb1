/*
 * Keeps text settings in one INI file through QSettings. Reads go straight to it, while each write
 * is also remembered in a map until a sync succeeds, so that sync can open the file afresh after a
 * failure and replay what is missing. The first write or sync prepares the file.
 */
#include "Store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace gorv {

IniStore::IniStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("GorvGorv"),
                                            QStringLiteral("GorvGorv"))) {}

IniStore::IniStore(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

QString IniStore::read(const QString& section, const QString& key, const QString& fallback) {
    const QVariant v = settings_->value(section + u'/' + key);
    return v.isValid() ? v.toString() : fallback;
}

void IniStore::write(const QString& section, const QString& key, const QString& value) {
    prepareForWriting();
    const QString name = section + u'/' + key;
    // A later write to the same key replaces the earlier one, so a replay sets only the newest
    // value.
    unsaved_[name] = value;
    settings_->setValue(name, value);
}

bool IniStore::sync() {
    prepareForWriting();
    if (failed_) {
        // QSettings keeps its first error for good, so a later success could not
        // be told apart: start afresh from the file with what is still unsaved.
        const QString file = settings_->fileName();
        settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
        for (auto it = unsaved_.cbegin(); it != unsaved_.cend(); ++it)
            settings_->setValue(it.key(), it.value());
    }
    settings_->sync();
    // A format error is what the read found; only an access error means the write failed.
    failed_ = settings_->status() == QSettings::AccessError;
    if (!failed_) unsaved_.clear();
    return !failed_;
}

void IniStore::prepareForWriting() {
    if (prepared_) return;
    // Set before the work, so the checks run once per store even if the copy fails.
    prepared_ = true;
    const QString file = settings_->fileName();
    removeStaleEmptyLock(file + QStringLiteral(".lock"));
    if (settings_->status() == QSettings::FormatError && QFileInfo::exists(file)) {
        const QString aside =
            file + QStringLiteral(".corrupt-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // QFile::copy does not overwrite an existing file; the path is remembered only when the
        // copy was made.
        if (QFile::copy(file, aside)) corruptCopy_ = aside;
    }
}

bool removeStaleEmptyLock(const QString& lockPath, int minimumAgeSeconds) {
    const QFileInfo info(lockPath);
    if (!info.exists() || !info.isFile() || info.size() != 0) return false;
    const QDateTime modified = info.lastModified();
    // With a minimum of 5, an age of 4 seconds keeps the file and 5 removes it. A time in the
    // future gives a negative age and keeps it too.
    if (modified.secsTo(QDateTime::currentDateTime()) < minimumAgeSeconds) return false;
    return QFile::remove(lockPath);
}

} // namespace gorv
