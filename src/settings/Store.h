// The per-user settings store: text values by section and key, read with a
// caller's default. The rest of the core sees only this interface.
#pragma once

#include <QMap>
#include <QSettings>
#include <QString>
#include <memory>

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

// The production store: one INI file through QSettings.
//
// Before its first write in a run it makes sure nothing stored is lost by that
// write: a file QSettings could not parse is copied aside first (QSettings
// would silently drop what it could not read), and an empty lock file left by a
// crash in the middle of a write (which would stall every sync for about 30 s)
// is removed once it is a few seconds old.
class IniStore final : public Store {
  public:
    // The user's file: $XDG_CONFIG_HOME (or ~/.config)/GorvGorv/GorvGorv.ini.
    IniStore();
    explicit IniStore(const QString& path);

    QString read(const QString& section, const QString& key, const QString& fallback) override;
    void write(const QString& section, const QString& key, const QString& value) override;
    bool sync() override;

    QString path() const { return settings_->fileName(); }
    // Where a damaged file was copied aside this run, if it was.
    QString corruptCopy() const { return corruptCopy_; }

  private:
    void prepareForWriting();

    std::unique_ptr<QSettings> settings_;
    QMap<QString, QString> unsaved_; // written since the last successful sync
    bool failed_ = false;
    bool prepared_ = false;
    QString corruptCopy_;
};

// Removes `lockPath` when it is an empty file older than `minimumAgeSeconds`.
// Returns whether it removed it.
bool removeStaleEmptyLock(const QString& lockPath, int minimumAgeSeconds = 5);

} // namespace gorv
