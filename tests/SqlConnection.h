// Another program's connection to a history file: for editing it by hand or
// holding its lock while the game writes.
#pragma once

#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace gorv::testing {

class SqlConnection {
  public:
    explicit SqlConnection(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK) close();
    }
    ~SqlConnection() { close(); }
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    bool isOpen() const { return db_ != nullptr; }
    bool exec(const QString& sql) {
        return db_ &&
               sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void close() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

} // namespace gorv::testing
