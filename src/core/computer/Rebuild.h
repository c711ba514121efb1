// The HARD rebuild of the computer's card: once a game, at a trigger count that
// depends on the winning lines, the numbers called so far are moved onto lines
// and the open numbers refill the rest.
#pragma once

#include "cards/Board.h"
#include "cards/Random.h"

#include <array>
#include <cstdint>

namespace gorv {

// g_CalledNo holds positions 0..k and g_OpenNo 0..25-k; the top position of each stays 0.
struct RebuildLists {
    std::array<std::int16_t, 26> g_CalledNo{};
    std::array<std::int16_t, 26> g_OpenNo{};
    int calledSize = 0; // k + 1
    int openSize = 0;   // 26 - k
};

struct LinePlan {
    std::int16_t P1 = 0;
    std::int16_t P2 = 0;
    std::int16_t P3 = 0;
    bool operator==(const LinePlan&) const = default;
};

// The trigger count k for 1..5 winning lines; 0 for any other value.
constexpr std::int16_t triggerCount(std::int16_t winLine) {
    constexpr std::int16_t kTrigger[5] = {4, 8, 11, 13, 16};
    return (winLine >= 1 && winLine <= 5) ? kTrigger[winLine - 1] : 0;
}

void Get_Numbers(const Board& board, Random& random, RebuildLists& lists, std::int16_t winLine);
LinePlan Get_LinePlan(Random& random, std::int16_t winLine);
// 1 to 4 winning lines. Returns the plan as placed: P3 moved off the first
// crossing where the third line would run through it.
LinePlan Put_Lines(Board& board, const RebuildLists& lists, std::int16_t winLine, LinePlan plan);
void Put_Line5(Board& board, const RebuildLists& lists, std::int16_t P1, std::int16_t P2);
void Put_Rest(Board& board, const RebuildLists& lists, std::int16_t winLine);

// The rebuild itself: when count equals k, hides the computer's stars, gathers
// and shuffles the numbers, clears the card, draws the plan, places and refills.
// Returns whether it rebuilt; `plan` receives the plan as drawn.
// A card that does not hold exactly k marked cells (impossible in play) is left alone.
bool rebuildComputerCard(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                         std::int16_t winLine, LinePlan* plan = nullptr);

} // namespace gorv
