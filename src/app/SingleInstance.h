// One running game per user: a lock file in the user's runtime folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace gorv::ui {

class SingleInstance {
  public:
    // Takes the lock at `path` (by default GorvGorv.lock in the runtime folder).
    // A lock left by a crashed instance never blocks: stale time 0, and an
    // empty lock file (a crash between creating and writing it) counts as stale.
    explicit SingleInstance(QString path = defaultPath());
    bool acquired() const { return acquired_; }
    static QString defaultPath();

  private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

} // namespace gorv::ui
