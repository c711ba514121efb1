// Stores for tests: a real INI file in a temporary folder, and an in-memory
// store that logs every write in order.
#pragma once

#include "settings/Store.h"

#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace gorv::testing {

struct TempIni {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("GorvGorv.ini")); }
    // A fresh look at the file, as another process would see it.
    QString onDisk(const QString& section, const QString& key) const {
        QSettings s(path(), QSettings::IniFormat);
        return s.value(section + u'/' + key, QStringLiteral("<absent>")).toString();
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
