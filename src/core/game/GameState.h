// The run-long game state, under the names every rule uses. Flags are true = -1.
#pragma once

#include "settings/Options.h"

#include <cstdint>

namespace gorv {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

struct GameState {
    std::int16_t g_Level = kDefaultLevel;     // kEasy, kNormal, kHard
    std::int16_t g_WinLine = kDefaultWinLine; // completed lines that win, 1..5
    std::int16_t g_Count = 0;                 // calls of both sides in this game
    std::int16_t g_HardTurn = 0;
    std::int16_t g_SelNo = 0;
    std::int16_t g_SelOn = kFalse;
    std::int16_t g_LastNo = 0;
};

} // namespace gorv
