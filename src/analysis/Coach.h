// The coach's rules: what the review says of the player's calls, from the
// analysis's figures. No words here: the review words what these decide.
#pragma once

#include "analysis/Analysis.h"
#include "cards/Cards.h"
#include "computer/Level.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace gorv::analysis {

// Small rules, whole in this header: the review and the tests read them.

// A score or a loss as the player reads it: whole points, half up.
inline int points(double score) {
    return static_cast<int>(std::lround(100 * score));
}

// What a call lost against the best, graded on the points shown: nothing
// under 5 (within the figures' own reach), then dubious from 5, a mistake
// from 10, a blunder from 20; the call that lost the most in a lost game is
// the losing call, whatever its size past 5.
enum class Grade : std::uint8_t { None, Dubious, Mistake, Blunder, Losing };
inline constexpr int kBlunderPoints = 20;
inline Grade gradeOf(double lost, bool losingMost) {
    const int shown = points(lost);
    if (shown < 5) return Grade::None;
    if (losingMost) return Grade::Losing;
    return shown >= kBlunderPoints ? Grade::Blunder : shown >= 10 ? Grade::Mistake : Grade::Dubious;
}

// Whether calling `number` on `board` completes the player's `lines`: such a
// call decides the game, and only a draw is left uncertain.
inline bool completesPlayersLines(const Board& board, std::int16_t number, int lines) {
    const int cell = board.cellOf(Card::Player, number);
    return cell >= 0 &&
           lineCounts(LineTests<std::uint64_t>(bothCards(board) | std::uint64_t{1} << cell))
                   .first >= lines;
}

// The decision whose call lost the most, in a lost game alone (the earlier of
// equals); none in a game won or drawn, or with no decision.
inline const Decision* losingDecision(const std::vector<Decision>& decisions,
                                      std::optional<Result> result) {
    if (result != Result::Lost) return nullptr;
    const Decision* losing = nullptr;
    for (const Decision& d : decisions)
        if (!losing || d.lost() > losing->lost()) losing = &d;
    return losing;
}

} // namespace gorv::analysis
