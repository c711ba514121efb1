#include "Store.h"

#include "settings/StoreLayout.h"
#include "settings/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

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

QString lastGoodPath(const QString& target) {
    return target + QStringLiteral(".last-good");
}

// The copy of the last write, when it is sound.
std::optional<ini::Parsed> lastGood(const QString& target) {
    QFile file(lastGoodPath(target));
    // A link there is not the program's: it may name any file.
    if (!ownOrAbsent(file.fileName()) || !QFileInfo(file).isFile() ||
        !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ini::Parsed good = ini::parse(file.read(1 << 20));
    if (good.check != ini::Check::Sound || good.damaged) return std::nullopt;
    return good;
}

// A change that is not the player's edit of a setting: a key the last write
// had is gone (the file was cut short), or a section that fails its check
// holds just what the last write did (its check line was hit).
bool notAnEdit(const ini::Parsed& file, const ini::Parsed& good) {
    for (const auto& section : good.document.sections())
        for (const auto& entry : section.keys)
            if (!file.document.value(section.name, entry.first)) return true;
    for (const auto& section : file.document.sections()) {
        if (file.parts.value(section.name) != ini::Parsed::Part::Edited) continue;
        bool same = true;
        for (const auto& [key, value] : section.keys)
            same = same && good.document.value(section.name, key) == value;
        if (same) return true;
    }
    return false;
}

} // namespace

// Only a regular file is read: a fifo would block, a device is not a store.
IniStore::Reading IniStore::readFile(const QString& target) {
    Reading r;
    const QFileInfo info(target);
    r.exists = info.exists();
    if (!r.exists) return r;
    if (!info.isFile()) return r;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) return r;
    r.bytes = file.readAll();
    r.readable = true;
    r.parsed = ini::parse(r.bytes);
    std::optional<ini::Parsed> good = lastGood(target);
    // The program never writes an empty file: beside a sound copy it is damage.
    if (r.bytes.isEmpty() && good) r.parsed.damaged = true;
    if (!r.parsed.damaged && r.parsed.judgedBySection() && good && notAnEdit(r.parsed, *good))
        r.parsed.damaged = true;
    if (r.parsed.damaged) {
        // A damaged file comes back as its last sound write; where its sections
        // carry their own checks, only the damaged ones do, and the sound
        // sections (and the player's edits of settings) are the file's. What
        // is whole in a damaged section is read only when no sound copy is
        // left, since no line of it can be trusted over one.
        if (good) {
            if (r.parsed.judgedBySection()) {
                for (const auto& section : r.parsed.document.sections())
                    if (r.parsed.parts.value(section.name) != ini::Parsed::Part::Damaged)
                        for (const auto& [key, value] : section.keys)
                            good->document.set(section.name, key, value);
                good->generation = std::max(good->generation, r.parsed.generation);
            }
            good->damaged = true;
            r.parsed = std::move(*good);
            r.recovery = Recovery::FromCopy;
        } else {
            // A count no game can make is read as the nearest one, and said.
            ini::Document& d = r.parsed.document;
            for (const auto& section : std::vector(d.sections()))
                for (const auto& [key, value] : section.keys)
                    if (store::growsOnly(key) && !store::isWrittenCount(value))
                        d.set(section.name, key, QString::number(store::parseCount(value)));
            r.recovery = Recovery::Salvaged;
        }
    } else if (good && r.parsed.check == ini::Check::Sound &&
               good->generation > r.parsed.generation) {
        // Two sound copies: the later write wins.
        r.parsed = std::move(*good);
    }
    return r;
}

void IniStore::loadOnce() {
    if (loaded_) return;
    loaded_ = true;
    const QFileInfo info(path_);
    Reading r = readFile(info.isSymLink() ? info.canonicalFilePath() : path_);
    if (r.readable) document_ = std::move(r.parsed.document);
    recovery_ = r.recovery;
}

QString IniStore::repair() {
    loadOnce();
    if (recovery_ == Recovery::None || !corruptCopy_.isEmpty() || !writeUnderLock()) return {};
    return corruptCopy_;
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
    return writeUnderLock();
}

bool IniStore::writeUnderLock() {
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

    // Under the lock, which every save of its files holds: none is a live one's.
    removeLeftoverSaves(target);
    // Read again whatever the file looks like: another writer may have changed
    // it within the same size and clock tick.
    Reading now = readFile(target);
    if (now.exists && !now.readable) return false;
    if (now.parsed.damaged && !keepAside(now.bytes)) return false;
    DocumentStore onDisk(now.parsed.document);
    for (const Change& change : pending_)
        change(onDisk);
    document_ = std::move(now.parsed.document);

    const std::optional<ini::Parsed> previous = lastGood(target);
    const std::uint64_t generation =
        std::max(now.parsed.generation, previous ? previous->generation : 0) + 1;
    const QByteArray bytes = ini::serialize(document_, generation);
    if (saveWhole(target, bytes) != SaveResult::Saved) return false;
    pending_.clear();
    // The generation a damaged file comes back from. Not having it loses
    // nothing written: the store itself is on disk.
    saveWhole(lastGoodPath(target), bytes, target);
    return true;
}

bool IniStore::keepAside(const QByteArray& bytes) {
    const QString aside = corruptCopyName(path_);
    if (saveWhole(aside, bytes, path_) != SaveResult::Saved) return false;
    corruptCopy_ = aside;
    return true;
}

} // namespace gorv
