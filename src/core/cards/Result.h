// A game's result and its verdict, as the count of both cards decides them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace gorv {

// A decided game's result for the player. Its number is the stored form (the
// verdict's status in the history and traces, the records' index).
enum class Result : std::int16_t { Lost = 0, Won = 1, Draw = 2 };
inline constexpr std::array<Result, 3> kResults = {Result::Lost, Result::Won, Result::Draw};
constexpr std::size_t indexOf(Result r) {
    return static_cast<std::size_t>(r);
}
constexpr std::int16_t numberOf(Result r) {
    return static_cast<std::int16_t>(r);
}
// The result a stored status names; none for any other number.
constexpr std::optional<Result> resultFrom(long long status) {
    if (status < 0 || status >= static_cast<long long>(kResults.size())) return std::nullopt;
    return kResults[static_cast<std::size_t>(status)];
}
template <typename Whole>
constexpr std::optional<Result> resultFrom(const std::optional<Whole>& n) {
    return n ? resultFrom(static_cast<long long>(*n)) : std::nullopt;
}
// A result as a chance, the way the figures count it: 1 a win, ½ a draw.
constexpr double chanceOf(Result r) {
    return r == Result::Won ? 1.0 : r == Result::Draw ? 0.5 : 0.0;
}
// A game's verdict while it is played: none until it is decided.
using Verdict = std::optional<Result>;
// The stored status of a verdict: -1 for a game not decided.
constexpr std::int16_t statusOf(Verdict v) {
    return v ? numberOf(*v) : std::int16_t{-1};
}

} // namespace gorv
