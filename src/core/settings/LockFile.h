// Lock files that never freeze the game: a bounded wait for a live holder, and
// leftovers of crashed holders cleared at once instead of after QLockFile's
// stale time.
#pragma once

#include <QLockFile>
#include <QString>
#include <functional>

namespace gorv {

enum class LockHolder {
    Empty, // no content (yet): a crash between creating and filling it, or a writer this instant
    // Cannot be read, holds what no QLockFile writes, or names another host.
    // The lock folder belongs to this machine and a write holds its lock for
    // milliseconds: such a lock is a leftover once it is a few seconds old.
    Foreign,
    Gone,  // no longer there: released this instant
    Dead,  // names a process of this host that no longer runs
    Alive, // flocked by its holder, or names a running process of this host
};

// Who holds the lock at `path`, by its content. `isOurs`, when given, is asked
// about a running process of this host: one that is not ours counts as Dead
// (its pid was reused).
LockHolder lockHolder(const QString& path, const std::function<bool(qint64 pid)>& isOurs = {});

// Whether the running process `pid` runs the same program file as this one.
bool runsThisProgram(qint64 pid);

struct LockTiming {
    int waitMs = 800;        // how long a live holder is waited for
    int emptyGraceMs = 150;  // a live holder fills its lock within microseconds
    int foreignAgeMs = 3000; // a foreign lock this old is a leftover
};

enum class LockResult { Taken, Busy, Failed };

// Takes `lock` (stale time 0: only its content decides). Leftovers (empty past
// the grace, foreign past its age, dead) are removed; when one cannot be
// removed, or the lock cannot be created at all, Failed comes back at once.
LockResult takeLock(QLockFile& lock, const QString& path, LockTiming timing = {},
                    const std::function<bool(qint64 pid)>& isOurs = {});

} // namespace gorv
