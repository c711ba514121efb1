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
    // empty, a dead or reused pid; unreadable or of another host once a few
    // seconds old) never blocks, and neither does a folder where no lock can be made.
    explicit SingleInstance(QString path = defaultPath());
    bool acquired() const { return acquired_; }
    static QString defaultPath();

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace gorv::ui
