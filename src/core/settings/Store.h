// The per-user settings store: text values by section and key, read with a
// caller's default. The rest of the core sees only this interface.
#pragma once

#include "settings/IniFile.h"
#include "settings/LockFile.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace gorv {

class Store {
  public:
    virtual ~Store() = default;
    virtual QString read(const QString& section, const QString& key, const QString& fallback) = 0;
    virtual void write(const QString& section, const QString& key, const QString& value) = 0;
    // Puts what was written on disk now. false: it could not be written; the
    // values are kept and the next sync tries again.
    virtual bool sync() = 0;
};

// The production store: one INI file in QSettings' format, on a reader and
// writer of our own so that faults of the file and its lock stay harmless.
//
// - Nothing stored is lost by a write: before a write replaces a damaged file
//   (ini::Parsed::damaged) the file is copied aside, byte for byte, to
//   <file>.corrupt-<date-time>; what was whole in it is kept.
// - A write never blocks for long: a live writer's lock is waited for about a
//   second at most, leftovers are cleared at once; when the write cannot be
//   made the values are kept for the next sync.
// - Writes are atomic (a temporary file renamed over the store), under
//   <file>.lock, on top of what the file holds at that moment.
class IniStore final : public Store {
  public:
    // The user's file: $XDG_CONFIG_HOME (or ~/.config)/GorvGorv/GorvGorv.ini.
    IniStore();
    explicit IniStore(const QString& path, LockTiming timing = {});

    QString read(const QString& section, const QString& key, const QString& fallback) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    bool sync() override;

    QString path() const { return path_; }
    // Where a damaged file was copied aside this run, if it was.
    QString corruptCopy() const { return corruptCopy_; }

    static QString userPath();

  private:
    struct Stamp {
        qint64 size = -1, modifiedNs = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    void loadOnce();
    bool writeLocked();
    bool keepAside(const QByteArray& bytes);

    QString path_;
    LockTiming timing_;
    ini::Document document_; // the file as last read or written
    Stamp stamp_;            // of that file
    bool loaded_ = false;
    bool damagedOnDisk_ = false; // the file as last read must be kept before it is replaced
    // Written since the last successful sync, in the order first written (a
    // new file lists its keys in that order).
    struct Unsaved {
        QString section, key, value;
    };
    std::vector<Unsaved> unsaved_;
    QHash<std::pair<QString, QString>, std::size_t> unsavedIndex_;
    QString corruptCopy_;
};

} // namespace gorv
