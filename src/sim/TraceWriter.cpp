#include "TraceWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gorv::sim {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path,
                                               const std::string& firstLine, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return start(fd, firstLine, error);
}

std::unique_ptr<TraceWriter> TraceWriter::openStdout(const std::string& firstLine,
                                                     std::string& error) {
    return start(::dup(STDOUT_FILENO), firstLine, error);
}

std::unique_ptr<TraceWriter> TraceWriter::start(int fd, const std::string& firstLine,
                                                std::string& error) {
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<TraceWriter> writer(new TraceWriter(fd));
    // A pipe or socket is written without blocking, waiting in poll() instead,
    // so that a stop is seen however long the reader takes (a signal that came
    // before a write began would not interrupt it).
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
        writer->flags_ = ::fcntl(fd, F_GETFL);
        if (writer->flags_ >= 0) ::fcntl(fd, F_SETFL, writer->flags_ | O_NONBLOCK);
    }
    writer->add(firstLine);
    if (!writer->flush()) {
        error = std::strerror(errno);
        return nullptr;
    }
    return writer;
}

TraceWriter::~TraceWriter() {
    flush();
    if (flags_ >= 0) ::fcntl(fd_, F_SETFL, flags_); // standard output is shared
    ::close(fd_);
}

void TraceWriter::add(const std::string& line) {
    if (failed_) return;
    pending_ += line;
    if (pending_.size() >= kBlock) flush();
}

bool TraceWriter::flush() {
    if (failed_) return false;
    std::size_t done = 0;
    while (done < pending_.size()) {
        const std::size_t wanted = pending_.size() - done;
        const ssize_t n = ::write(fd_, pending_.data() + done, wanted);
        // A reader that does not read: wait for room, a fifth of a second at a
        // time, and give up once a stop is asked for.
        const bool stopping = stop_ && stop_->load();
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !stopping) {
            pollfd room{fd_, POLLOUT, 0};
            ::poll(&room, 1, 200);
            continue;
        }
        if (n < 0 && errno == EINTR && !stopping) continue;
        if (n > 0) done += static_cast<std::size_t>(n);
        if (n <= 0 || (stopping && static_cast<std::size_t>(n) < wanted)) {
            const int saved = n < 0 ? errno : n == 0 ? ENOSPC : EINTR;
            stopped_ =
                stopping && (n > 0 || saved == EINTR || saved == EAGAIN || saved == EWOULDBLOCK);
            // Cut back to the last whole line that reached the file.
            const std::size_t lastFeed =
                done == 0 ? std::string::npos : pending_.rfind('\n', done - 1);
            const long long keep =
                committed_ +
                (lastFeed == std::string::npos ? 0 : static_cast<long long>(lastFeed + 1));
            if (::ftruncate(fd_, keep) != 0) (void)0; // a pipe cannot be cut; nothing more to do
            failed_ = true;
            pending_.clear();
            errno = saved;
            return false;
        }
    }
    committed_ += static_cast<long long>(pending_.size());
    pending_.clear();
    return true;
}

} // namespace gorv::sim
