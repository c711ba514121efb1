// A decided game as a value: how it began, every call and rebuild in order,
// and how it ended. The simulator's trace, the player's history and the
// review are all written or drawn from it.
#pragma once

#include "cards/Board.h"
#include "computer/Level.h"
#include "computer/Rebuild.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gorv {

struct GameRecord {
    // A call (by either side), or the computer's rebuild with its card after it.
    struct Step {
        bool rebuild = false;
        bool byComputer = false;
        std::int16_t number = 0; // the number called; 0 for a rebuild
        std::int16_t count = 0;  // g_Count at the step
        LinePlan plan;
        CardNumbers computer{};          // a rebuild's card
        std::uint32_t computerMarks = 0; // and its marked cells as bits 0..24
        bool playersCall() const { return !rebuild && !byComputer; }
        bool operator==(const Step&) const = default;
    };

    Level level = Level::Normal;
    std::int16_t lines = 0, hardTurn = 0;
    CardNumbers player{}, computer{}; // at Start
    std::vector<Step> steps;
    Verdict result; // none until decided
    std::int16_t playerLines = 0, computerLines = 0;
    CardNumbers computerAtEnd{};
    std::uint32_t computerMarksAtEnd = 0;
    bool practice = false; // played on from a past game's position: no game of the records

    std::size_t calls() const;
    bool operator==(const GameRecord&) const = default;
};

// Whether the rules could have played the game as recorded, ending in the
// verdict it names: both cards (and a rebuild's) hold 1..25 once, the calls
// are distinct and counted in order, and a replay gives the lines and verdict.
// What is read from outside (the history, an import) must pass it.
bool playable(const GameRecord& record);

// Whether the player was to call after the first `steps` steps of a played
// game: its next step is their call.
inline bool playerToCallAt(const GameRecord& record, std::size_t steps) {
    return steps < record.steps.size() && record.steps[steps].playersCall();
}

// The last call (not a rebuild) among the first `steps` steps, or none.
inline const GameRecord::Step* lastCallBefore(const GameRecord& record, std::size_t steps) {
    for (std::size_t i = std::min(steps, record.steps.size()); i-- > 0;)
        if (!record.steps[i].rebuild) return &record.steps[i];
    return nullptr;
}

// Whether a rebuild follows the call of `count`: in a level that rebuilds, at
// its trigger count, after the computer's call, or after the player's only
// before the switch-over turn (`hardTurn`).
inline bool rebuildDue(Level level, std::int16_t winLine, std::int16_t hardTurn, std::int16_t count,
                       bool byComputer) {
    return levelInfo(level).rebuilds && count == triggerCount(winLine) &&
           (byComputer || count < hardTurn);
}

// Both cards, their marks and stars as they stood after the first `steps`
// steps (0: at Start), worked out again by the rules from the record.
Board positionAfter(const GameRecord& record, std::size_t steps);

} // namespace gorv
