// Prints what a whole simulated game costs next to its floor, the two shuffles
// of its cards, measured in one run on one core; then the simulator's games per
// second on 1 to N threads, side by side. Not a test: the figures are for
// reading, nothing passes or fails on them.
#include "cards/Cards.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double timed(auto&& body) {
    const auto t0 = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The instructions this thread retires in user space, where the machine
// counts them (many virtual machines do not: then none).
class Instructions {
  public:
    Instructions() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~Instructions() {
        if (fd_ >= 0) close(fd_);
    }
    bool counted() const { return fd_ >= 0; }
    long long now() const {
        long long n = 0;
        return fd_ >= 0 && read(fd_, &n, sizeof n) == sizeof n ? n : 0;
    }

  private:
    int fd_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    using namespace gorv;
    const long long games = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 20000;
    const int rounds = 15;

    Board board;
    Random shuffleRandom = Random::seeded(1);
    sim::Simulation simulation(1, sim::PlayerKind::Random);
    simulation.setOptions(Level::Hard, 5);
    long long played = 0;
    simulation.prepare(played);
    long long checksum = 0;
    long memoryAfterFirstRound = 0;

    // Rounds alternate between the two, so that both see the same machine;
    // the best round of each is the figure.
    double shuffleSeconds = 1e300;
    double gameSeconds = 1e300;
    for (int round = 0; round < rounds; ++round) {
        shuffleSeconds = std::min(shuffleSeconds, timed([&] {
                                      for (long long i = 0; i < games; ++i) {
                                          Set_Panel(board, shuffleRandom, Card::Player);
                                          Set_Panel(board, shuffleRandom, Card::Computer);
                                      }
                                  }));
        gameSeconds = std::min(gameSeconds, timed([&] {
                                   for (long long i = 0; i < games; ++i, ++played)
                                       checksum += statusOf(simulation.play(played, played + 1));
                               }));
        if (round == 0) memoryAfterFirstRound = peakKiB();
    }

    const double shuffleMicros = 1e6 * shuffleSeconds / games;
    const double gameMicros = 1e6 * gameSeconds / games;
    std::printf("best of %d rounds of %lld on one core\n", rounds, games);
    std::printf("two shuffles (400 exchanges, 800 draws): %8.3f us  %10.0f per second\n",
                shuffleMicros, 1 / (shuffleMicros * 1e-6));
    std::printf("HARD game with 5 lines, no trace:        %8.3f us  %10.0f games per second\n",
                gameMicros, 1 / (gameMicros * 1e-6));
    std::printf("game / shuffles: %.2f\n", gameMicros / shuffleMicros);
    std::printf("peak memory: %ld KiB after %lld games, %ld KiB after %lld games (checksum %lld)\n",
                memoryAfterFirstRound, games, peakKiB(), games * rounds, checksum);

    // Instructions per whole game, beside the plain bit-mask program of the
    // same rules (-O2, one core) that the engine is measured against.
    const struct {
        Level level;
        std::int16_t lines;
        long long bitMask;
    } rows[] = {{Level::Hard, 5, 28245}, {Level::Easy, 1, 21460}};
    Instructions instructions;
    for (const auto& row : rows) {
        if (!instructions.counted()) {
            std::printf("instructions per game: this machine counts none (bench/instructions.sh "
                        "counts them under callgrind)\n");
            break;
        }
        sim::Simulation counted(1, sim::PlayerKind::Random);
        counted.setOptions(row.level, row.lines);
        counted.prepare(0);
        const long long before = instructions.now();
        for (long long i = 0; i < games; ++i)
            checksum += statusOf(counted.play(i, i + 1));
        const double perGame = double(instructions.now() - before) / double(games);
        std::printf("%s %d lines: %.0f instructions per game (the bit-mask program: %lld)\n",
                    levelInfo(row.level).caption.data(), row.lines, perGame, row.bitMask);
    }

    // Thread scaling: the same run of every level and line count on 1..N threads.
    const int cores = sim::usableCores();
    sim::Config config;
    config.games = games;
    config.seed = 1;
    double oneThread = 0;
    std::printf("gorvsim run of %lld games a row, 15 rows (best of 3):\n", config.games);
    for (int jobs = 1; jobs <= cores; ++jobs) {
        config.jobs = jobs;
        double best = 0;
        for (int round = 0; round < 3; ++round) {
            const sim::RunResult r = sim::run(config, nullptr);
            best = std::max(best, r.games / r.seconds);
        }
        if (jobs == 1) oneThread = best;
        std::printf("  %2d threads: %10.0f games per second  %5.2f x one thread (%.2f x N)\n", jobs,
                    best, best / oneThread, best / oneThread / jobs);
    }
    std::printf("peak memory after the thread runs: %ld KiB\n", peakKiB());
    return 0;
}
