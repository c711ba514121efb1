// One running game per user: a lock file in the user's runtime folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace gorv::ui {

class SingleInstance {
  public:
    // Takes the lock at `path` (by default GorvGorv.lock in the runtime folder).
    // A lock that names no running copy of this program (a crash's leftover:
    // empty, unreadable, a dead or reused pid) never blocks.
    explicit SingleInstance(QString path = defaultPath());
    bool acquired() const { return acquired_; }
    static QString defaultPath();

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace gorv::ui
