// One running game per user's data: a lock file in the data folder. A
// second start asks the running copy, over the session bus, to bring its
// window to the front, as the desktop's own single-window programs do.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class QWidget;

namespace gorv::ui {

class SingleInstance {
  public:
    // Takes the lock at `path` (by default GorvGorv.lock in the data folder).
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

// Asks the running copy to bring its window to the front; false when none
// answers (no session bus, or a copy that does not listen).
bool raiseRunningCopy();
// Listens for raiseRunningCopy for as long as the program runs: `window`, or
// the dialog it shows, comes to the front and takes the keyboard.
void answerRaising(QWidget& window);

} // namespace gorv::ui
