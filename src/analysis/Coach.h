// The coach's rules: what the review says of the player's calls, from the
// analysis's figures. No words here: the review words what these decide.
#pragma once

#include "analysis/Analysis.h"
#include "cards/Cards.h"
#include "computer/Level.h"
#include "trace/Trace.h"

#include <algorithm>
#include <array>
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

// Whether a call is graded 疑問手 or worse: a call with a reason to give and to retry.
inline bool isGraded(const Decision& d) {
    return gradeOf(d.lost(), false) != Grade::None;
}

// The numbers the computer called itself in the record's first `steps` steps.
inline std::vector<std::int16_t> computerCallsBefore(const GameRecord& game, std::size_t steps) {
    std::vector<std::int16_t> called;
    for (std::size_t i = 0; i < steps && i < game.steps.size(); ++i)
        if (game.steps[i].byComputer && !game.steps[i].rebuild)
            called.push_back(game.steps[i].number);
    return called;
}

// The step of the computer's reply to the call made after `steps` steps,
// before step `until`; none when the game ended with the call.
inline std::optional<std::size_t> replyTo(const GameRecord& game, std::size_t steps,
                                          std::size_t until) {
    for (std::size_t j = steps + 1; j < until && j < game.steps.size(); ++j)
        if (game.steps[j].byComputer && !game.steps[j].rebuild) return j;
    return std::nullopt;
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

// Why a graded call gave up what it did, found on the cards as they stood
// (the computer's as the review shows it), first of these that holds:
// - PassedWin: another open number completed the winning lines (`number`);
// - HelpedComputer: the number called also marked a line of the computer's
//   it had called into before (`line` of its card, `left` open after it);
// - DeadLine: every line of the player's through the call needed more numbers
//   than the computer needed to win (`left`, the computer's need);
// - BestAdvances: the best call would have completed or advanced a line of
//   the player's (`number`, `line`, `left` open after it).
enum class ReasonKind : std::uint8_t { PassedWin, HelpedComputer, DeadLine, BestAdvances };
struct Reason {
    ReasonKind kind;
    std::int16_t number = 0;
    int line = -1; // 0..11 as kLines
    int left = 0;
};

// The fewest open cells of a card (bits 0..24 not open: `closed`) that
// complete `lines` lines in all, at most 25.
inline int cellsToComplete(std::uint32_t closed, int lines) {
    int complete = 0;
    std::array<std::uint32_t, 12> open{};
    int n = 0;
    for (const std::uint32_t bits : kLineBits) {
        if ((closed & bits) == bits)
            ++complete;
        else
            open[static_cast<std::size_t>(n++)] = bits & ~closed;
    }
    const int wanted = lines - complete;
    if (wanted <= 0) return 0;
    int fewest = 25;
    for (std::uint32_t set = 1; set < (1u << n); ++set) {
        if (bitCount(set) != wanted) continue;
        std::uint32_t cells = 0;
        for (int i = 0; i < n; ++i)
            if (set >> i & 1u) cells |= open[static_cast<std::size_t>(i)];
        fewest = std::min(fewest, bitCount(cells));
    }
    return fewest;
}

inline std::optional<Reason> reasonOf(const Board& board, const Decision& d, int lines,
                                      const std::vector<std::int16_t>& computerCalls) {
    const CandidateScore* made = d.find(d.called);
    if (!made || made->best) return std::nullopt;
    for (const CandidateScore& c : d.candidates)
        if (c.number != d.called && completesPlayersLines(board, c.number, lines))
            return Reason{ReasonKind::PassedWin, c.number};
    const std::uint32_t computerClosed = board.notOpenBits(Card::Computer);
    const int theirs = board.cellOf(Card::Computer, d.called) - kComputerBase;
    if (theirs >= 0 && !(computerClosed >> theirs & 1u)) {
        std::uint32_t calledByIt = 0;
        for (const std::int16_t n : computerCalls)
            if (const int cell = board.cellOf(Card::Computer, n) - kComputerBase; cell >= 0)
                calledByIt |= 1u << cell;
        int line = -1, left = 6;
        for (std::size_t l = 0; l < kLineBits.size(); ++l) {
            const std::uint32_t bits = kLineBits[l];
            if (!(bits >> theirs & 1u) || !(bits & calledByIt & computerClosed)) continue;
            const int open = bitCount(bits & ~computerClosed) - 1;
            if (open < left) line = static_cast<int>(l), left = open;
        }
        if (line >= 0) return Reason{ReasonKind::HelpedComputer, d.called, line, left};
    }
    const std::uint32_t playerClosed = board.notOpenBits(Card::Player);
    const auto fullest = [&](std::int16_t number) {
        const int cell = board.cellOf(Card::Player, number);
        std::pair<int, int> best{-1, 6}; // line, open cells after the call
        for (std::size_t l = 0; l < kLineBits.size(); ++l) {
            const std::uint32_t bits = kLineBits[l];
            if (cell < 0 || !(bits >> cell & 1u)) continue;
            const int open = bitCount(bits & ~playerClosed) - 1;
            if (open < best.second) best = {static_cast<int>(l), open};
        }
        return best;
    };
    const auto afterCall = computerClosed | (theirs >= 0 ? 1u << theirs : 0u);
    const int computerNeeds = cellsToComplete(afterCall, lines);
    if (const auto [line, left] = fullest(d.called); line >= 0 && left > computerNeeds)
        return Reason{ReasonKind::DeadLine, d.called, line, computerNeeds};
    const CandidateScore& best = d.best();
    const auto [line, left] = fullest(best.number);
    return Reason{ReasonKind::BestAdvances, best.number, line, left};
}

// The chance the computer's doing moved after each decision's call: from the
// call as the coach credits it (a call among the best gives up nothing) to
// the chance at the player's next call, or the result. What the computer's
// reply and any rebuild brought, call by call.
inline std::vector<double> lucksOf(const std::vector<Decision>& decisions, Result result) {
    std::vector<double> lucks;
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        const double after = d.best().score() - d.lost();
        const double next =
            i + 1 < decisions.size() ? decisions[i + 1].best().score() : chanceOf(result);
        lucks.push_back(next - after);
    }
    return lucks;
}
// A reply that moved the chance this many points or more is marked lucky or unlucky.
inline constexpr int kLuckPoints = 10;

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
    for (const Decision& d : decisions)
        s.skill -= d.lost();
    for (const double luck : lucksOf(decisions, *result))
        s.luck += luck;
    return s;
}

// A mean over games with its 95 % band (1.96 standard errors of the mean,
// none under two games): the figures of a player's standing.
struct Mean {
    int games = 0;
    double mean = 0;
    std::optional<double> band;
};
class Tally {
  public:
    void add(double x) {
        ++n_;
        sum_ += x;
        squares_ += x * x;
    }
    Mean mean() const {
        Mean m;
        m.games = n_;
        if (n_ == 0) return m;
        m.mean = sum_ / n_;
        if (n_ >= 2) {
            const double variance = std::max(0.0, (squares_ - sum_ * m.mean) / (n_ - 1));
            m.band = 1.96 * std::sqrt(variance / n_);
        }
        return m;
    }

  private:
    int n_ = 0;
    double sum_ = 0, squares_ = 0;
};

// A decided game's result with the luck taken out: the chance at the start
// plus what the player's calls gave up. Over many games it tells a player's
// skill with far less noise than the results, which luck moves most.
inline std::optional<double> luckAdjusted(const std::vector<Decision>& decisions,
                                          std::optional<Result> result) {
    const std::optional<Split> s = splitOf(decisions, result);
    if (!s) return std::nullopt;
    return s->start + s->skill;
}

// What the review's summary says decided a game. A loss: luck, when the
// computer's doing took more than the player's calls gave up; else the call
// that gave up the most, when it is graded; else many small losses. A win:
// whether a graded call gave up chances on the way (luck cannot be weighed
// against skill there: every win above the start is the computer's doing).
enum class GameVerdict : std::uint8_t {
    Drawn,
    LostToLuck,
    LostToCall,
    LostToCalls,
    WonWell,
    WonDespiteCall
};
struct Decided {
    GameVerdict verdict;
    const Decision* call; // the call that gave up the most; none without decisions
};
inline std::optional<Decided> decidedBy(const std::vector<Decision>& decisions,
                                        std::optional<Result> result) {
    const std::optional<Split> split = splitOf(decisions, result);
    if (!split) return std::nullopt;
    const Decision* worst = nullptr;
    for (const Decision& d : decisions)
        if (!worst || d.lost() > worst->lost()) worst = &d;
    const bool graded = worst && isGraded(*worst);
    switch (*result) {
    case Result::Draw:
        return Decided{GameVerdict::Drawn, worst};
    case Result::Won:
        return Decided{graded ? GameVerdict::WonDespiteCall : GameVerdict::WonWell, worst};
    case Result::Lost:
        break;
    }
    if (split->luck < 0 && -split->luck > -split->skill)
        return Decided{GameVerdict::LostToLuck, worst};
    return Decided{graded ? GameVerdict::LostToCall : GameVerdict::LostToCalls, worst};
}

} // namespace gorv::analysis
