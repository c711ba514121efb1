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
    // The first column of the first row, or -1.
    long long number(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        long long n = -1;
        if (db_ &&
            sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    }
    void close() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

} // namespace gorv::testing
