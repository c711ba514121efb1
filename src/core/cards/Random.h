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

    double draw() {
        if (scripted_) [[unlikely]]
            return scriptedDraw();
        // The top 53 bits give every double in [0, 1) on a 2^-53 grid; 1.0 is impossible.
        return static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    void reseed();

    // floor(u x n) + 1: an integer 1..n.
    int drawInt(int n);
    // floor(n x u): a position 0..n-1.
    int drawPos(int n);

    std::uint64_t reseeds() const { return reseeds_; }

  private:
    explicit Random(std::uint64_t seed);
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    double scriptedDraw();
    void setSeed(std::uint64_t seed);

    std::uint64_t s_[4]{};
    Clock clock_;
    std::vector<double> script_;
    std::size_t scriptPos_ = 0;
    bool scripted_ = false;
    std::uint64_t reseeds_ = 0;
};

// SplitMix64's output for state x: spreads nearby values over the whole range.
std::uint64_t splitmix64(std::uint64_t x);

// Nanoseconds of the monotonic clock.
std::uint64_t steadyNanos();

} // namespace gorv
