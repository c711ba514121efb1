#include "Simulator.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"
#include "records/Recording.h"
#include "trace/Trace.h"

#include <QFileInfo>
#include <algorithm>
#include <barrier>
#include <bit>
#include <chrono>
#include <csignal>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace gorv::sim {

Simulation::Simulation(std::uint64_t seed, PlayerKind kind, std::string* trace)
    : seed_(seed), gameRandom_(Random::seeded(seed)), playerRandom_(Random::seeded(~seed)),
      trace_(trace), kind_(kind) {
    game_.record = trace ? &record_ : nullptr;
    layOut();
}

Simulation::~Simulation() = default;

void Simulation::setOptions(Level level, std::int16_t lines) {
    game_.state.g_Level = level;
    game_.state.g_WinLine = lines;
}

void Simulation::layOut() {
    game_.board.clearAll();
    Set_Panel(game_.board, gameRandom_, Card::Player);
    Set_Panel(game_.board, gameRandom_, Card::Computer);
    game_.state.g_Count = 0;
}

void Simulation::seedFor(long long index) {
    // SplitMix64 spreads (seed, index) so that neighbouring games get unrelated streams.
    const std::uint64_t base = splitmix64(seed_ ^ splitmix64(static_cast<std::uint64_t>(index)));
    gameRandom_.restart(base);
    playerRandom_.restart(splitmix64(base));
}

void Simulation::prepare(long long index) {
    seedFor(index);
    layOut();
}

Verdict Simulation::play(long long index, long long next) {
    game_.start(gameRandom_);
    Verdict verdict;
    // 25 calls mark every number, which decides any game; the bound only
    // guards against a fault looping forever.
    for (int call = 0; call < 25 && !verdict; ++call) {
        const int cell = playerChoice(game_.board, playerRandom_, kind_);
        if (cell < 0) break;
        verdict = game_.call(cell, gameRandom_);
    }
    if (verdict && trace_) history::appendTrace(record_, index + 1, *trace_);
    // The Reset lays out the next game's cards: they come from its streams.
    if (next >= 0) seedFor(next);
    layOut();
    return verdict;
}

namespace {

// The store as the run records into it: each game's writes go in, in game
// order, and reach the file once a batch (a sync per game would cost a file
// replacement per game).
class BatchStore final : public Store {
  public:
    explicit BatchStore(Store& inner) : inner_(inner) {}
    QString read(const QString& section, const QString& key, const QString& fallback) override {
        return inner_.read(section, key, fallback);
    }
    void write(const QString& section, const QString& key, const QString& value) override {
        inner_.write(section, key, value);
    }
    void change(const Change& change) override { inner_.change(change); }
    // The game's own sync at each verdict only gathers; writeBatch writes.
    bool sync() override { return true; }
    bool writeBatch() { return inner_.sync(); }

  private:
    Store& inner_;
};

struct Outcome {
    Verdict verdict;
    std::int16_t calls;
};

// A run of games handed to whichever thread comes free: its outcomes and trace.
struct Chunk {
    long long first = 0, end = 0;
    std::vector<Outcome> outcomes;
    std::string trace;
};

// One thread's game, kept for the run.
struct Worker {
    Worker(std::uint64_t seed, PlayerKind kind, bool traced)
        : simulation(seed, kind, traced ? &trace : nullptr) {}
    std::string trace;
    Simulation simulation;
    std::optional<Level> level; // none before the first game
    std::int16_t lines = 0;

    void playChunk(const Config& config, const std::vector<Row>& rows, Chunk& chunk,
                   const std::atomic<bool>* stop) {
        chunk.outcomes.clear();
        trace.clear();
        simulation.prepare(chunk.first);
        for (long long g = chunk.first; g < chunk.end; ++g) {
            if (stop && stop->load(std::memory_order_relaxed)) break;
            const Row& row = rows[static_cast<std::size_t>(g / config.games)];
            if (row.level != level || row.lines != lines) {
                level = row.level;
                lines = row.lines;
                simulation.setOptions(row.level, lines);
            }
            const Verdict verdict = simulation.play(g, g + 1 < chunk.end ? g + 1 : -1);
            chunk.outcomes.push_back({verdict, static_cast<std::int16_t>(simulation.lastCalls())});
        }
        chunk.trace.swap(trace);
    }
};

} // namespace

RunResult run(const Config& config, TraceWriter* trace, Store* store, const RunHooks& hooks) {
    RunResult result;
    result.seed = config.seed ? *config.seed : steadyNanos();
    for (const Level level : config.levels)
        for (const std::int16_t lines : config.lines)
            result.rows.push_back({level, lines, 0, 0, 0, 0, 0});
    result.planned = config.games * static_cast<long long>(result.rows.size());
    // A thread without a game would only cost its start.
    result.jobs = static_cast<int>(
        std::min<long long>(config.jobs > 0 ? config.jobs : usableCores(), result.planned));

    std::optional<BatchStore> batched;
    if (store) batched.emplace(*store);
    // The window's records keeper, counting into the batch.
    std::optional<RecordsKeeper> records;
    if (batched) records.emplace(*batched);
    // One worker a thread, each built on its own thread (so its game's memory
    // comes from that thread's arena, away from the others'), kept for the run
    // and started on each batch at a barrier.
    std::vector<std::unique_ptr<Worker>> workers(static_cast<std::size_t>(result.jobs));
    // A batch's games in chunks, each taken by the next thread free: no thread
    // waits at the batch's end for another's larger share.
    std::vector<Chunk> chunks;
    std::atomic<std::size_t> nextChunk{0};
    std::barrier sync(static_cast<std::ptrdiff_t>(workers.size()));
    bool finished = false; // read by the threads only after a barrier
    auto make = [&](std::size_t w) {
        workers[w] = std::make_unique<Worker>(result.seed, config.player, trace != nullptr);
    };
    auto play = [&](std::size_t w) {
        for (std::size_t c; (c = nextChunk.fetch_add(1)) < chunks.size();)
            workers[w]->playChunk(config, result.rows, chunks[c], hooks.stop);
    };
    std::vector<std::jthread> threads;
    for (std::size_t w = 1; w < workers.size(); ++w)
        threads.emplace_back([&, w] {
            // Signals (a stop) go to the thread that runs the loop, so they can
            // cut short a trace write that blocks.
            sigset_t stops;
            sigemptyset(&stops);
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                sigaddset(&stops, signal);
            pthread_sigmask(SIG_BLOCK, &stops, nullptr);
            make(w);
            sync.arrive_and_wait(); // built
            for (;;) {
                sync.arrive_and_wait(); // a batch starts, or the run is over
                if (finished) return;
                play(w);
                sync.arrive_and_wait(); // the batch is done
            }
        });
    make(0);
    sync.arrive_and_wait();

    // Batches keep memory flat in the number of games.
    constexpr long long kShare = 4096, kChunk = 128;
    const auto started = std::chrono::steady_clock::now();
    long long next = 0;
    while (next < result.planned && !result.interrupted && !result.traceFailed &&
           !result.storeFailed) {
        const long long batch = std::min(result.planned - next, kShare * result.jobs);
        // Small enough that every thread has a few, whatever the batch.
        const long long size = std::clamp(batch / (4LL * result.jobs), 1LL, kChunk);
        chunks.resize(static_cast<std::size_t>((batch + size - 1) / size));
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            chunks[c].first = next + static_cast<long long>(c) * size;
            chunks[c].end = std::min(chunks[c].first + size, next + batch);
        }
        nextChunk = 0;
        sync.arrive_and_wait();
        play(0);
        sync.arrive_and_wait();
        // Counted in run order, and only while no game is missing before them.
        for (Chunk& chunk : chunks) {
            if (trace) {
                trace->add(chunk.trace);
                if (!trace->flush()) result.traceFailed = true;
            }
            for (std::size_t i = 0; i < chunk.outcomes.size(); ++i) {
                const long long g = chunk.first + static_cast<long long>(i);
                Row& row = result.rows[static_cast<std::size_t>(g / config.games)];
                const Outcome& o = chunk.outcomes[i];
                ++row.games;
                row.calls += o.calls;
                row.wins += o.verdict == Result::Won;
                row.losses += o.verdict == Result::Lost;
                row.draws += o.verdict == Result::Draw;
                if (records && o.verdict) records->count(row.level, row.lines, *o.verdict);
            }
            result.games += static_cast<long long>(chunk.outcomes.size());
            if (static_cast<long long>(chunk.outcomes.size()) < chunk.end - chunk.first) {
                result.interrupted = true; // later chunks would leave a gap
                break;
            }
            if (result.traceFailed) break;
        }
        // A store that cannot be written after one bounded wait (a live writer
        // that holds its lock, stopped) ends the run: every later batch would
        // wait as long and fail as well.
        if (batched) {
            if (batched->writeBatch())
                result.stored = result.games;
            else
                result.storeFailed = true;
        }
        next += batch;
        if (hooks.stop && hooks.stop->load()) result.interrupted = result.games < result.planned;
        if (hooks.progress) hooks.progress(result.games, result.planned);
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    finished = true;
    sync.arrive_and_wait(); // lets the threads see it and end
    return result;
}

namespace {

// The file a path or descriptor stands for: a hard link or a second name is the
// same file. None when there is none.
using FileId = std::optional<std::pair<dev_t, ino_t>>;
FileId fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}
FileId fileIdOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}

} // namespace

FileCheck checkFiles(const Config& config) {
    if (!config.storePath.empty()) {
        const QFileInfo file(QString::fromStdString(config.storePath));
        const QFileInfo folder(file.absolutePath());
        const std::string store = "gorvsim: --store: '" + config.storePath + "' ";
        // The results (or the messages) would be replaced by the store: a
        // usage error, whoever may write where.
        const FileId id = fileIdOf(config.storePath);
        if (id && (id == fileIdOf(STDOUT_FILENO) || id == fileIdOf(STDERR_FILENO)))
            return {2, store + "is where the results or the messages go"};
        // A device, fifo or folder (or a link to one) is never a store: writing
        // one would replace it by a regular file.
        if (file.exists() && !file.isFile()) return {1, store + "is not a regular file"};
        if (!folder.exists())
            return {1, store + "cannot be written: its folder '" + folder.filePath().toStdString() +
                           "' does not exist"};
        if (!folder.isDir())
            return {1, store + "cannot be written: '" + folder.filePath().toStdString() +
                           "' is not a folder"};
        if (!folder.isWritable() || (file.exists() && !file.isWritable()))
            return {1, store + "cannot be written: permission denied"};
    }
    if (!config.storePath.empty() && !config.tracePath.empty()) {
        const FileId store = fileIdOf(config.storePath);
        const FileId trace =
            config.tracePath == "-" ? fileIdOf(STDOUT_FILENO) : fileIdOf(config.tracePath);
        auto where = [](const std::string& path) {
            const QFileInfo f(QString::fromStdString(path));
            return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
        };
        if ((store && store == trace) || where(config.storePath) == where(config.tracePath))
            return {2,
                    "gorvsim: --trace and --store name the same file '" + config.tracePath + "'"};
    }
    return {};
}

std::string traceHeader(const Config& config) {
    return history::runLine(config.games, config.seed,
                            config.player == PlayerKind::Greedy ? "greedy" : "random");
}

} // namespace gorv::sim
