// The coach's rules: what the review says of the player's calls, from the
// analysis's figures. No words here: the review words what these decide.
#pragma once

#include "analysis/Analysis.h"
#include "cards/Cards.h"
#include "computer/Level.h"
#include "trace/Trace.h"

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

// A decided game's result in two parts, in chances (1 a win, ½ a draw):
// what the player's calls gave up against the best (skill, never above 0; a
// call among the best gives up nothing, so that equal calls are equal) and
// what came of the computer's calls and rebuilds (luck), from the chance at
// the first call, the cards dealt, to the result. start + skill + luck is
// the result.
using Split = history::SummarySplit; // the summary line carries it as it is
inline std::optional<Split> splitOf(const std::vector<Decision>& decisions,
                                    std::optional<Result> result) {
    if (!result) return std::nullopt;
    Split s;
    s.result = chanceOf(*result);
    s.start = decisions.empty() ? s.result : decisions.front().best().score();
    // The chance after each call, as the coach credits it, against the chance
    // at the player's next call (or the result): the computer's doing between.
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        const double after = d.best().score() - d.lost();
        const double next = i + 1 < decisions.size() ? decisions[i + 1].best().score() : s.result;
        s.skill -= d.lost();
        s.luck += next - after;
    }
    return s;
}

} // namespace gorv::analysis
