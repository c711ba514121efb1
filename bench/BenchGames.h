// Whole games for the benchmarks, played through the turn cycle as the window
// plays them (the player calls a random open cell, as gorvsim's does).
#pragma once

#include "game/GameRecord.h"
#include "game/GorvGame.h"
#include "sim/Simulator.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace gorv::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Every level and number of lines in turn.
inline std::vector<GameRecord> playGames(int count) {
    std::vector<GameRecord> records;
    struct NoWaits final : TurnView {
        std::vector<GameRecord>& records;
        explicit NoWaits(std::vector<GameRecord>& r) : records(r) {}
        void waitTime(float, std::function<void()> then) override { then(); }
        bool confirmSettingsReset() override { return false; }
        void showDecided(const GameRecord& r) override { records.push_back(r); }
    } view(records);
    Random random = Random::seeded(1), player = Random::seeded(2);
    GorvGame game(view, random);
    game.setUp();
    for (int g = 0; g < count; ++g) {
        game.mCompLevel_Click(kLevels[static_cast<std::size_t>(g) % kLevels.size()].level);
        game.mWinLine_Click(static_cast<std::int16_t>(1 + g % 5));
        game.cmdStart_Click();
        while (records.size() == static_cast<std::size_t>(g)) {
            const auto cell = static_cast<std::int16_t>(
                sim::playerChoice(game.board(), player, sim::PlayerKind::Random));
            game.lblPanel_Click(cell);
            game.lblPanel_DblClick(cell);
        }
        game.cmdReset_Click();
    }
    return records;
}

} // namespace gorv::bench
