#include "Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace gorv {

QString IniStore::userPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/GorvGorv/GorvGorv.ini");
}

IniStore::IniStore() : IniStore(userPath()) {}

IniStore::IniStore(const QString& path, LockTiming timing) : path_(path), timing_(timing) {}

namespace {

// A change's view of a document: what it reads and writes is that document.
class DocumentStore final : public Store {
  public:
    explicit DocumentStore(ini::Document& document) : document_(document) {}
    QString read(const QString& section, const QString& key, const QString& fallback) override {
        return document_.value(section, key).value_or(fallback);
    }
    void write(const QString& section, const QString& key, const QString& value) override {
        document_.set(section, key, value);
    }
    bool sync() override { return true; }

  private:
    ini::Document& document_;
};

} // namespace

void IniStore::loadOnce() {
    if (loaded_) return;
    loaded_ = true;
    const QFileInfo info(path_);
    // Only a regular file is read: a fifo would block, a device is not a store.
    if (!info.isFile()) return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    document_ = ini::parse(file.readAll()).document;
}

QString IniStore::read(const QString& section, const QString& key, const QString& fallback) {
    loadOnce();
    return document_.value(section, key).value_or(fallback);
}

void IniStore::write(const QString& section, const QString& key, const QString& value) {
    change([section, key, value](Store& s) { s.write(section, key, value); });
}

void IniStore::change(const Change& change) {
    loadOnce();
    DocumentStore view(document_);
    change(view);
    pending_.push_back(change);
}

bool IniStore::sync() {
    loadOnce();
    if (pending_.empty()) return true;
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

    // Read again whatever the file looks like: another writer may have changed
    // it within the same size and clock tick.
    ini::Parsed now;
    if (info.exists()) {
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.readAll();
        now = ini::parse(bytes);
        if (now.damaged && !keepAside(bytes)) return false;
    }
    DocumentStore onDisk(now.document);
    for (const Change& change : pending_)
        change(onDisk);
    document_ = std::move(now.document);

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = ini::serialize(document_);
    if (out.write(bytes) != bytes.size() || !out.commit()) return false;
    pending_.clear();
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
