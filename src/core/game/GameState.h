// The run-long game state, under the names every rule uses.
#pragma once

#include "game/Options.h"

#include <cstdint>

namespace gorv {

struct GameState {
    Level g_Level = kDefaultLevel;
    std::int16_t g_WinLine = kDefaultWinLine; // completed lines that win, 1..5
    std::int16_t g_Count = 0;                 // calls of both sides in this game
    std::int16_t g_HardTurn = 0;
    std::int16_t g_SelNo = 0;
    bool g_SelOn = false; // a cell is picked, waiting for OK
    std::int16_t g_LastNo = 0;
};

} // namespace gorv
