// The per-user settings store: text values by section and key, read with a
// caller's default. The rest of the core sees only this interface.
#pragma once

#include "settings/IniFile.h"
#include "settings/LockFile.h"

#include <QString>
#include <functional>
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

    // A change that reads what it writes (a counter + 1). A store that other
    // processes share makes it at sync, under its lock, on what the file holds
    // then: no writer puts back a value it read before another moved it on.
    using Change = std::function<void(Store&)>;
    virtual void change(const Change& change) { change(*this); }
    // The change, and a sync.
    bool update(const Change& c) {
        change(c);
        return sync();
    }
};

// The production store: one INI file in QSettings' format, on a reader and
// writer of our own so that faults of the file and its lock stay harmless.
//
// - Nothing stored is lost by a write: before a write replaces a damaged file
//   (ini::Parsed::damaged; an empty file beside a sound copy too) the file is
//   copied aside, byte for byte, to <file>.corrupt-<date-time>, and the store
//   comes back exactly as <file>.last-good, the copy of the last write, holds
//   it; only without a sound copy is what was whole in the damaged file read.
//   Of two sound copies the later generation (the writes' count) wins.
// - A write never blocks for long: a live writer's lock is waited for about a
//   second at most, leftovers are cleared at once; when the write cannot be
//   made the values are kept for the next sync.
// - Writes are atomic (a temporary file renamed over the store), under
//   <file>.lock, on what the file holds at that moment: the file is read again
//   under the lock, and every write and change since the last sync is made on
//   it in its order. What a failed sync held is made again at the next one.
class IniStore final : public Store {
  public:
    // The user's file: $XDG_CONFIG_HOME (or ~/.config)/GorvGorv/GorvGorv.ini.
    IniStore();
    explicit IniStore(const QString& path, LockTiming timing = {});

    QString read(const QString& section, const QString& key, const QString& fallback) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    void change(const Change& change) override;
    bool sync() override;

    QString path() const { return path_; }
    // Where a damaged file was copied aside this run, if it was.
    QString corruptCopy() const { return corruptCopy_; }
    // How the file read at start came back, when it was damaged: from the
    // copy of the last write (its damaged sections), or, with no sound copy,
    // as what was whole in it (any value may then be wrong).
    enum class Recovery : std::uint8_t { None, FromCopy, Salvaged };
    Recovery recovery() {
        loadOnce();
        return recovery_;
    }
    // Keeps a damaged file aside now and writes the store back sound: where
    // it was kept, once; empty when there was nothing to do or it could not
    // be done (the next write tries again).
    QString repair();

    static QString userPath();

  private:
    struct Reading {
        bool exists = false, readable = false;
        QByteArray bytes;
        ini::Parsed parsed; // a damaged file replaced by its last sound copy, if any
        Recovery recovery = Recovery::None;
    };
    static Reading readFile(const QString& target);
    void loadOnce();
    bool writeUnderLock();
    bool writeLocked();
    bool keepAside(const QByteArray& bytes);

    QString path_;
    LockTiming timing_;
    // The file as last read or written, with every write and change since.
    ini::Document document_;
    bool loaded_ = false;
    // The writes (a change with a fixed value) and changes since the last
    // successful sync, in their order (a new file lists its keys in it).
    std::vector<Change> pending_;
    QString corruptCopy_;
    Recovery recovery_ = Recovery::None;
};

} // namespace gorv
