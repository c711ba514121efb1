// The simulator's trace: JSON Lines that always end on a whole line. Lines are
// gathered and written in blocks; when a write fails the file is cut back to
// its last whole line and every later line is refused.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace gorv::sim {

class TraceWriter {
  public:
    // Opens (creates or empties) `path` and writes and flushes `firstLine`, so a
    // trace that cannot be written is known before anything else is done.
    // On failure: nullptr and `error` says why.
    static std::unique_ptr<TraceWriter> open(const std::string& path, const std::string& firstLine,
                                             std::string& error);
    // The same on standard output ("-").
    static std::unique_ptr<TraceWriter> openStdout(const std::string& firstLine,
                                                   std::string& error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // One whole line, with its line feed.
    void add(const std::string& line);
    // Writes what is gathered. false: a write failed (now or before).
    bool flush();
    bool failed() const { return failed_; }
    // A write blocked on a reader that stopped reading gives up once `stop`
    // is set; the trace then ends where that write left it.
    void stopOn(const std::atomic<bool>* stop) { stop_ = stop; }
    bool stopped() const { return stopped_; }

  private:
    explicit TraceWriter(int fd) : fd_(fd) {}
    static std::unique_ptr<TraceWriter> start(int fd, const std::string& firstLine,
                                              std::string& error);
    int fd_;
    std::string pending_;
    long long committed_ = 0; // bytes on disk, all of them whole lines
    bool failed_ = false;
    bool stopped_ = false;
    int flags_ = -1; // a pipe's own file status flags, put back at the end
    const std::atomic<bool>* stop_ = nullptr;
};

} // namespace gorv::sim
