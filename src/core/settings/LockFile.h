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
    Unreadable, // content that no QLockFile writes
    Dead,       // names a process of this host that no longer runs
    Alive,      // names a running process (or one on another host, which cannot be checked)
};

// Who holds the lock at `path`, by its content. `isOurs`, when given, is asked
// about a running process of this host: one that is not ours counts as Dead
// (its pid was reused).
LockHolder lockHolder(const QString& path, const std::function<bool(qint64 pid)>& isOurs = {});

// Whether the running process `pid` runs the same program file as this one.
bool runsThisProgram(qint64 pid);

struct LockTiming {
    int waitMs = 800;       // how long a live holder is waited for
    int emptyGraceMs = 150; // a live holder fills its lock within microseconds
};

enum class LockResult { Taken, Busy, Failed };

// Takes `lock` (stale time 0: only its content decides). Leftovers (empty past
// the grace, unreadable, dead) are removed; when one cannot be removed the
// lock cannot be taken either, and Failed comes back at once.
LockResult takeLock(QLockFile& lock, const QString& path, LockTiming timing = {},
                    const std::function<bool(qint64 pid)>& isOurs = {});

} // namespace gorv
