#include "ChartFigures.h"

#include <algorithm>

namespace gorv::ui {

namespace {

// The places of `points` of `n` items evenly, the first and last included;
// every place while they are few.
std::vector<std::size_t> thinnedPlaces(std::size_t n, int points) {
    const std::size_t most = static_cast<std::size_t>(std::max(points, 2));
    std::vector<std::size_t> places;
    const std::size_t count = std::min(n, most);
    places.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        places.push_back(n <= most ? i : i * (n - 1) / (most - 1));
    return places;
}

} // namespace

void RollingFigures::add(const history::GameSummary& game) {
    const int place = static_cast<int>(calls_.size()) + 1;
    calls_.push_back(callsInAll() + game.calls);
    auto& sums = levels_[indexOf(game.level)];
    Sums s = sums.empty() ? Sums{} : sums.back();
    s.game = place;
    s.wins += game.result == Result::Won;
    s.losses += game.result == Result::Lost;
    sums.push_back(s);
}

std::array<std::vector<RatePoint>, kLevels.size()> RollingFigures::winRates(int window,
                                                                            int points) const {
    const std::size_t w = static_cast<std::size_t>(std::max(window, 1));
    std::array<std::vector<RatePoint>, kLevels.size()> rates;
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        const auto& sums = levels_[l];
        for (const std::size_t k : thinnedPlaces(sums.size(), points)) {
            // The window's counts: the sums at its end less those before it.
            const Sums before = k >= w ? sums[k - w] : Sums{};
            const int wins = sums[k].wins - before.wins, losses = sums[k].losses - before.losses;
            rates[l].push_back(
                {sums[k].game, wins == 0 ? 0.0 : 100.0 * double(wins) / double(wins + losses)});
        }
    }
    return rates;
}

std::vector<RatePoint> RollingFigures::calls(int window, int points) const {
    const std::size_t w = static_cast<std::size_t>(std::max(window, 1));
    std::vector<RatePoint> means;
    for (const std::size_t i : thinnedPlaces(calls_.size(), points)) {
        const long long sum = calls_[i] - (i >= w ? calls_[i - w] : 0);
        means.push_back({static_cast<int>(i + 1), double(sum) / double(std::min(i + 1, w))});
    }
    return means;
}

} // namespace gorv::ui
