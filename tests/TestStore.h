// Stores for tests: a real INI file in a temporary folder, and an in-memory
// store that logs every write in order.
#pragma once

#include "settings/Store.h"

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace gorv::testing {

// The file's bytes as QSettings reads them, as another process would see them:
// "Section/Key" to value. Read from a copy under a name never used before, since
// QSettings caches a file by size and modification time, and two writes of one
// size within a clock tick would read back the first.
struct IniOnDisk {
    bool readable = false; // QSettings read it without a format error
    QMap<QString, QString> values;
};
inline IniOnDisk iniOnDisk(const QString& path) {
    IniOnDisk result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.readAll()) < 0) return result;
    out.close();
    QSettings s(copy, QSettings::IniFormat);
    for (const QString& key : s.allKeys())
        result.values.insert(key, s.value(key).toString());
    result.readable = s.status() == QSettings::NoError;
    return result;
}

struct TempIni {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("GorvGorv.ini")); }
    QString onDisk(const QString& section, const QString& key) const {
        return iniOnDisk(path()).values.value(section + u'/' + key, QStringLiteral("<absent>"));
    }
};

class LogStore final : public Store {
  public:
    QMap<QString, QString> values;
    QStringList writes; // "Section/Key=value" in order
    int syncs = 0;

    QString read(const QString& section, const QString& key, const QString& fallback) override {
        return values.value(section + u'/' + key, fallback);
    }
    void write(const QString& section, const QString& key, const QString& value) override {
        values[section + u'/' + key] = value;
        writes << section + u'/' + key + u'=' + value;
    }
    bool sync() override {
        ++syncs;
        return true;
    }
};

} // namespace gorv::testing
