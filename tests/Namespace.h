// A child process with a user and mount namespace of its own, where a test
// may mount a small or read-only file system.
#pragma once

#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace gorv::testing {

// Runs `check` in a child process with a user and mount namespace of its own,
// where it may mount file systems; its code, or 77 where no namespace can be
// made (a container that forbids them).
inline int inNamespace(const std::function<int()>& check) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t child = fork();
    if (child < 0) return 77;
    if (child == 0) {
        auto writeFile = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok =
                fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        writeFile("/proc/self/setgroups", "deny");
        if (!writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            _exit(77);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Fills the file system `file` stands on, 4 KB at a time, until a write fails.
inline bool fillDisk(const char* file) {
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) == ssize_t(block.size())) {
    }
    ::close(fd);
    return true;
}

} // namespace gorv::testing
