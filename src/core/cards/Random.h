// The game's one random source: uniform draws in [0, 1).
//
// Every routine that draws "reseeds from the clock" first. Replacing the state
// with the clock would repeat a sequence when two reseeds fall in the same tick,
// so the clock is stirred into the running state instead. A seeded source never
// reads the clock (reproducible runs); a scripted one replays given draws (tests).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gorv {

class Random {
  public:
    using Clock = std::function<std::uint64_t()>;

    // Production: seeded from the steady clock, stirred by it at every reseed.
    static Random fromClock();
    // Stirred by the given clock at every reseed (tests use a frozen clock).
    static Random withClock(std::uint64_t seed, Clock clock);
    // Reproducible: reseed() leaves the sequence alone.
    static Random seeded(std::uint64_t seed);
    // Returns exactly these draws, in order; running out is a test failure (throws).
    static Random scripted(std::vector<double> draws);

    double draw() { return scaled(1.0); }
    // n x draw(), rounded once.
    double scaled(double n) {
        if (scripted_) [[unlikely]]
            return n * scriptedDraw();
        return unit(next(), n);
    }
    void reseed() {
        ++reseeds_;
        if (clock_) stir();
    }
    // The draws of Random::seeded(seed) from their start, for a seeded source
    // (the simulator gives each game its own): no new object to build.
    void restart(std::uint64_t seed) {
        setSeed(seed);
        reseeds_ = 0;
    }

    // Calls body(draw) once, where draw(n) gives n x draw() for the same
    // draws as draw() would, in order (n is 1 by default). For the rules'
    // long runs of draws (the shuffles): the generator's state is held in
    // locals meanwhile, not read and written back at every draw.
    template <typename Body> void burst(Body&& body) {
        if (scripted_) [[unlikely]] {
            body([this](double n = 1.0) { return n * scriptedDraw(); });
            return;
        }
        std::uint64_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
        body([&](double n = 1.0) { return unit(step(s0, s1, s2, s3), n); });
        s_[0] = s0, s_[1] = s1, s_[2] = s2, s_[3] = s3;
    }

    // floor(u x n) + 1: an integer 1..n.
    int drawInt(int n) { return floorOf(scaled(n)) + 1; }
    // floor(n x u): a position 0..n-1.
    int drawPos(int n) { return floorOf(scaled(n)); }

    std::uint64_t reseeds() const { return reseeds_; }

  private:
    explicit Random(std::uint64_t seed);
    std::uint64_t next() { return step(s_[0], s_[1], s_[2], s_[3]); }
    // n x u for the draw u of a step's output. The top 53 bits give every
    // double in [0, 1) on a 2^-53 grid (1.0 is impossible), exactly, so
    // scaling by n x 2^-53 (exact too) rounds as n x u does, in one multiply.
    static double unit(std::uint64_t out, double n) {
        return static_cast<double>(out >> 11) * (n * 0x1.0p-53);
    }
    static std::uint64_t step(std::uint64_t& s0, std::uint64_t& s1, std::uint64_t& s2,
                              std::uint64_t& s3) {
        const std::uint64_t result = rotl(s1 * 5, 7) * 9;
        const std::uint64_t t = s1 << 17;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = rotl(s3, 45);
        return result;
    }
    // floor(x) as an int, without a library call (x86-64's baseline has no
    // rounding instruction): truncation, one less below zero.
    static int floorOf(double x) {
        const int t = static_cast<int>(x);
        return t - (x < static_cast<double>(t));
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    double scriptedDraw();
    void stir();
    void setSeed(std::uint64_t seed);

    std::uint64_t s_[4]{};
    Clock clock_;
    std::vector<double> script_;
    std::size_t scriptPos_ = 0;
    bool scripted_ = false;
    std::uint64_t reseeds_ = 0;
};

// SplitMix64's output for state x: spreads nearby values over the whole range.
constexpr std::uint64_t splitmix64(std::uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Nanoseconds of the monotonic clock.
std::uint64_t steadyNanos();

} // namespace gorv
