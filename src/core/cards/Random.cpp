// xoshiro256** seeded through splitmix64: fast, well distributed, 2^256 period.
#include "Random.h"

#include <chrono>
#include <stdexcept>

namespace gorv {
namespace {

// The generator's step: the next output, and the state moved on.
std::uint64_t splitmix(std::uint64_t& x) {
    const std::uint64_t out = splitmix64(x);
    x += 0x9E3779B97F4A7C15ULL;
    return out;
}

} // namespace

std::uint64_t steadyNanos() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

Random::Random(std::uint64_t seed) {
    setSeed(seed);
}

void Random::setSeed(std::uint64_t seed) {
    for (auto& word : s_)
        word = splitmix(seed);
}

Random Random::fromClock() {
    return withClock(steadyNanos(), steadyNanos);
}

Random Random::withClock(std::uint64_t seed, Clock clock) {
    Random r(seed);
    r.clock_ = std::move(clock);
    return r;
}

Random Random::seeded(std::uint64_t seed) {
    return Random(seed);
}

Random Random::scripted(std::vector<double> draws) {
    Random r(0);
    r.scripted_ = true;
    r.script_ = std::move(draws);
    return r;
}

double Random::scriptedDraw() {
    if (scriptPos_ >= script_.size())
        throw std::logic_error("scripted random source ran out of draws");
    return script_[scriptPos_++];
}

void Random::stir() {
    // Stir, never replace: the running state carries on, so an unchanged clock
    // reading still leads somewhere new.
    std::uint64_t x = clock_();
    s_[0] ^= splitmix(x);
    s_[3] ^= splitmix(x);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[1] = 1;
    next();
}

} // namespace gorv
