#include "GameRecord.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace gorv {

namespace {

// Bit i is the card's i-th cell. All 25 cells are written, so a mark left from before the rebuild
// cannot survive.
void setMarks(Board& board, Card card, std::uint32_t marks) {
    for (int i = 0; i < 25; ++i)
        board.setState(baseOf(card) + i, (marks >> i) & 1u ? CellState::Marked : CellState::Open);
}

} // namespace

std::size_t GameRecord::calls() const {
    return static_cast<std::size_t>(
        std::count_if(steps.begin(), steps.end(), [](const Step& s) { return !s.rebuild; }));
}

bool playable(const GameRecord& r) {
    if (r.lines < 1 || r.lines > 5) return false;
    // HARD draws its turn at Start; another level keeps whatever it was (0 at
    // first, else an earlier HARD game's).
    const bool turnDrawn =
        levelInfo(r.level).drawsTurn ? isHardTurn(r.lines, r.hardTurn) : r.hardTurn == 0 || [&] {
            for (std::int16_t lines = 1; lines <= 5; ++lines)
                if (isHardTurn(lines, r.hardTurn)) return true;
            return false;
        }();
    if (!turnDrawn) return false;
    const auto permutation = [](const CardNumbers& card) {
        std::uint32_t seen = 0;
        for (const std::int16_t n : card)
            if (n >= 1 && n <= 25) seen |= 1u << n;
        return seen == ((1u << 26) - 2);
    };
    if (!permutation(r.player) || !permutation(r.computer)) return false;
    // Replayed step by step: who calls, each count, the rebuild where its
    // rule puts it, and a verdict at the last call and at no other.
    Board board;
    board.setCard(Card::Player, r.player);
    board.setCard(Card::Computer, r.computer);
    std::uint32_t called = 0;
    std::int16_t count = 0;
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
        const GameRecord::Step& s = r.steps[i];
        if (s.rebuild) {
            // Straight after the call it follows (where the rule says one is
            // due: see below), counted as that call.
            if (i == 0 || r.steps[i - 1].rebuild || s.count != count || s.computerMarks >> 25 ||
                !permutation(s.computer))
                return false;
            board.hideStars(Card::Computer);
            board.setCard(Card::Computer, s.computer);
            setMarks(board, Card::Computer, s.computerMarks);
        } else {
            // The player calls first, then each in turn: the player's counts are odd.
            if (s.number < 1 || s.number > 25 || (called >> s.number & 1u) ||
                s.count != count + 1 || s.byComputer != (s.count % 2 == 0))
                return false;
            called |= 1u << s.number;
            count = s.count;
            Set_Mark(board, Card::Computer, s.number);
            Set_Mark(board, Card::Player, s.number);
            // A rebuild follows this call exactly where one is due.
            const bool next = i + 1 < r.steps.size() && r.steps[i + 1].rebuild;
            if (rebuildDue(r.level, r.lines, r.hardTurn, count, s.byComputer) != next) return false;
        }
        if (i + 1 < r.steps.size() && r.steps[i + 1].rebuild)
            continue; // its call's count is after it
        const std::int16_t p = Cnt_Line(board, Card::Player);
        const std::int16_t c = Cnt_Line(board, Card::Computer);
        const Verdict verdict = decideResult(p, c, r.lines);
        if (i + 1 < r.steps.size()) {
            if (verdict) return false; // a call after the deciding one
            continue;
        }
        return p == r.playerLines && c == r.computerLines && r.result && verdict == r.result &&
               board.numbers(Card::Computer) == r.computerAtEnd;
    }
    return false; // no call: nothing decided
}

Board positionAfter(const GameRecord& record, std::size_t steps) {
    Board board;
    board.setCard(Card::Player, record.player);
    board.setCard(Card::Computer, record.computer);
    // A steps value beyond the record's end gives the final position.
    for (std::size_t i = 0; i < std::min(steps, record.steps.size()); ++i) {
        const GameRecord::Step& step = record.steps[i];
        if (step.rebuild) {
            // The same order as in rebuildComputerCard: stars off, then the new numbers, then
            // their marks. The player's card is not touched.
            board.hideStars(Card::Computer);
            board.setCard(Card::Computer, step.computer);
            setMarks(board, Card::Computer, step.computerMarks);
        } else {
            // A call marks its number on both cards, whichever side made it.
            Set_Mark(board, Card::Computer, step.number);
            Set_Mark(board, Card::Player, step.number);
        }
        // The returned counts are dropped; the calls are made for what they leave on the board.
        Cnt_Line(board, Card::Player);
        Cnt_Line(board, Card::Computer);
    }
    return board;
}

} // namespace gorv
