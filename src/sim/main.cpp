// gorvsim: plays the computer against a simulated player and prints the results.
#include "Version.h"
#include "analysis/Analysis.h"
#include "cards/Random.h"
#include "history/History.h"
#include "sim/Report.h"
#include "sim/Simulator.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gorv::sim;

namespace {

std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;

void onStop(int signal) {
    stopSignal = signal;
    stopRequested.store(true);
}

void catchStops() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the run as TERM does: whole lines and a summary.
    sigaction(SIGHUP, &action, nullptr);
}

// What went to standard output reached it; a closed pipe ends the program
// silently before this, as SIGPIPE does.
int flushed(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "gorvsim: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}

// A progress line on a terminal, redrawn a few times a second once the run
// has taken a second; erased at the end.
class ProgressLine {
  public:
    explicit ProgressLine(bool shown) : shown_(shown) {}
    ~ProgressLine() {
        if (drawn_) std::fputs("\r\033[K", stderr);
    }
    void update(long long done, long long planned) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        if (elapsed < 1.0 || now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        const double rate = done / elapsed;
        const double left = rate > 0 ? (planned - done) / rate : 0;
        std::fprintf(stderr, "\r\033[K%lld/%lld games, %.0f games/s, %.0f s left", done, planned,
                     rate, left);
        std::fflush(stderr);
        drawn_ = true;
    }

  private:
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
};

// --analyse: every call of every sound game read, weighed; a game that is not
// one is named by its line and skipped, and the rest go on.
int analyseGames(const Config& config) {
    QFile in;
    const bool fromStdin = config.analysePath == "-";
    const bool opened = fromStdin ? in.open(stdin, QIODevice::ReadOnly)
                                  : (in.setFileName(QString::fromStdString(config.analysePath)),
                                     QFileInfo(in).isFile() && in.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "gorvsim: --analyse: cannot read '%s'%s\n", config.analysePath.c_str(),
                     !fromStdin && QFileInfo(in).exists() && !QFileInfo(in).isFile()
                         ? ": not a regular file"
                         : "");
        return 1;
    }
    std::vector<long long> refused;
    const std::vector<gorv::history::TracedGame> games = gorv::history::readTrace(in, refused);
    for (const long long line : refused)
        std::fprintf(stderr,
                     "gorvsim: --analyse: line %lld: not a whole game the rules could produce; "
                     "skipped\n",
                     line);
    gorv::analysis::Settings settings;
    settings.playouts = config.playouts;
    settings.seed = *config.seed;
    settings.jobs = config.jobs > 0 ? config.jobs : usableCores();
    std::fputs(gorv::history::analysisRunLine(settings.seed, settings.playouts,
                                              static_cast<int>(settings.model))
                   .c_str(),
               stdout);
    for (const gorv::history::TracedGame& g : games) {
        if (stopRequested.load()) break;
        std::string out;
        gorv::analysis::appendAnalysis(gorv::analysis::analyse(g.game.record, g.game.id, settings),
                                       g.game.id, g.game.record.result, out);
        std::fputs(out.c_str(), stdout);
    }
    if (stopRequested.load()) return flushed(128 + (stopSignal ? stopSignal : SIGINT));
    return flushed(refused.empty() ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, said as a full disk is,
    // instead of the signal killing the run mid-line.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseArguments(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 2;
    }
    Config& config = std::get<Config>(parsed);
    if (config.help) {
        std::fputs(usage().c_str(), stdout);
        return flushed(0);
    }
    if (config.version) {
        std::printf("gorvsim %s\n", gorv::kVersionText);
        return flushed(0);
    }
    // Drawn here, so that the trace's first line names the seed that replays it.
    if (!config.seed) config.seed = gorv::steadyNanos();
    if (!config.analysePath.empty()) {
        if (!config.tracePath.empty() || !config.storePath.empty()) {
            std::fprintf(stderr,
                         "gorvsim: --analyse plays no games: it takes no --trace or --store\n");
            return 2;
        }
        catchStops();
        return analyseGames(config);
    }
    if (const FileCheck check = checkFiles(config); check.status != 0) {
        std::fprintf(stderr, "%s\n", check.why.c_str());
        return check.status;
    }
    const bool traceToStdout = config.tracePath == "-";
    std::unique_ptr<TraceWriter> trace;
    if (!config.tracePath.empty()) {
        std::string why;
        trace = traceToStdout ? TraceWriter::openStdout(traceHeader(config), why)
                              : TraceWriter::open(config.tracePath, traceHeader(config), why);
        if (trace) trace->stopOn(&stopRequested);
        if (!trace) {
            std::fprintf(stderr, "gorvsim: --trace: cannot write '%s': %s\n",
                         config.tracePath.c_str(), why.c_str());
            return 1;
        }
    }
    std::unique_ptr<gorv::IniStore> store;
    if (!config.storePath.empty())
        store = std::make_unique<gorv::IniStore>(QString::fromStdString(config.storePath));

    catchStops();
    RunResult result;
    {
        ProgressLine progress(isatty(STDERR_FILENO));
        RunHooks hooks;
        hooks.stop = &stopRequested;
        hooks.progress = [&progress](long long done, long long planned) {
            progress.update(done, planned);
        };
        result = run(config, trace.get(), store.get(), hooks);
    }
    int status = 0;
    const bool traceStopped = trace && trace->stopped();
    if (trace && !traceStopped && (result.traceFailed || !trace->flush())) {
        std::fprintf(stderr, "gorvsim: --trace: writing '%s' failed after %lld games\n",
                     config.tracePath.c_str(), result.games);
        status = 1;
    }
    if (store && result.storeFailed) {
        std::fprintf(stderr,
                     "gorvsim: --store: writing '%s' failed; the run stopped after %lld games, "
                     "%lld of them recorded\n",
                     config.storePath.c_str(), result.games, result.stored);
        status = 1;
    }
    trace.reset(); // the trace ends before the results, which may share its stream
    std::FILE* results = traceToStdout ? stderr : stdout;
    std::fputs((config.json ? formatJson(result) : formatTable(result)).c_str(), results);
    std::fflush(results);
    std::fputs(formatTiming(result, config.json).c_str(), stderr);
    if ((result.interrupted || traceStopped) && status == 0)
        status = 128 + (stopSignal ? stopSignal : SIGINT);
    return flushed(status);
}
