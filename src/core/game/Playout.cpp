#include "Playout.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"

namespace gorv {

namespace {

void noteEnd(const Board& board, Result result, int p, int c, GameRecord& record) {
    record.result = result;
    record.playerLines = static_cast<std::int16_t>(p);
    record.computerLines = static_cast<std::int16_t>(c);
    record.computerAtEnd = board.numbers(Card::Computer);
    record.computerMarksAtEnd = board.markedBits(Card::Computer);
}

} // namespace

Verdict countLines(Board& board, std::int16_t winLine, GameRecord* record) {
    // Both cards in one word: as Cnt_Line on each, at half the cost.
    const LineTests<std::uint64_t> lines(bothCards(board));
    const std::uint64_t stars = lines.stars();
    board.showStars(static_cast<std::uint32_t>((stars & 0xFFFu) | stars >> 20));
    const auto [p, c] = lineCounts(lines);
    const Verdict verdict = decideResult(p, c, winLine);
    if (verdict && record) [[unlikely]]
        noteEnd(board, *verdict, p, c, *record);
    return verdict;
}

bool rebuildIfDue(Board& board, Random& random, RebuildLists& lists, std::int16_t count,
                  std::int16_t winLine, GameRecord* record) {
    // Once a game, at the trigger count: at any other the card stays.
    if (count != triggerCount(winLine)) return false;
    LinePlan plan;
    if (!rebuildComputerCard(board, random, lists, count, winLine, &plan)) return false;
    if (record) {
        GameRecord::Step& step = record->steps.emplace_back();
        step.rebuild = true;
        step.byComputer = true;
        step.count = count;
        step.plan = plan;
        step.computer = board.numbers(Card::Computer);
        step.computerMarks = board.markedBits(Card::Computer);
    }
    return true;
}

bool rebuildAfterCall(Board& board, Random& random, RebuildLists& lists, Level level,
                      std::int16_t winLine, std::int16_t hardTurn, std::int16_t count,
                      bool byComputer, GameRecord* record) {
    return rebuildDue(level, winLine, hardTurn, count, byComputer) &&
           rebuildIfDue(board, random, lists, count, winLine, record);
}

bool callingPosition(const GameRecord& record, std::size_t steps, Board& board, GameState& state) {
    if (steps > record.steps.size() || record.lines < 1 || record.lines > 5) return false;
    // The player calls first, and again after each reply of the computer's;
    // a rebuild belongs to the call before it.
    const GameRecord::Step* last = lastCallBefore(record, steps);
    if ((steps && !last) || (last && !last->byComputer)) return false;
    if (steps < record.steps.size() && record.steps[steps].rebuild) return false;
    Board position = positionAfter(record, steps);
    Board counted = position;
    if (countLines(counted, record.lines, nullptr)) return false;
    board = position;
    state.g_Level = record.level;
    state.g_WinLine = record.lines;
    state.g_HardTurn = record.hardTurn;
    state.g_Count = 0;
    state.g_LastNo = 0;
    for (std::size_t i = 0; i < steps; ++i)
        if (!record.steps[i].rebuild) {
            state.g_Count = record.steps[i].count;
            if (!record.steps[i].byComputer) state.g_LastNo = record.steps[i].number;
        }
    state.g_SelNo = 0;
    state.g_SelOn = false;
    return true;
}

Verdict Playout::count() {
    if (showsStars) return countLines(board, state.g_WinLine, record);
    // A card holds at most one mark a call, so with fewer calls than the
    // fewest cells of the winning lines nothing can be decided. Stars are
    // shown only by the count that decides, which shows them all.
    if (state.g_Count < fewestCellsFor(state.g_WinLine)) return std::nullopt;
    const LineTests<std::uint64_t> lines(bothCards(board));
    // No line complete: undecided, for any number of winning lines.
    if (!lines.any() && state.g_WinLine >= 1) return std::nullopt;
    if (state.g_WinLine != 1) {
        const auto [p, c] = lineCounts(lines);
        if (!decideResult(p, c, state.g_WinLine)) return std::nullopt;
    }
    return countLines(board, state.g_WinLine, record);
}

void Playout::start(Random& random) {
    if (levelInfo(state.g_Level).drawsTurn)
        state.g_HardTurn = Get_HardTurn(random, state.g_WinLine);
    calls_ = 0;
    if (!record) return;
    record->steps.clear(); // its room kept for the next game
    record->level = state.g_Level;
    record->lines = state.g_WinLine;
    record->hardTurn = state.g_HardTurn;
    record->player = board.numbers(Card::Player);
    record->computer = board.numbers(Card::Computer);
    record->result.reset();
    record->practice = false;
}

void Playout::noteStep(bool byComputer, std::int16_t number) {
    GameRecord::Step& step = record->steps.emplace_back();
    step.byComputer = byComputer;
    step.number = number;
    step.count = state.g_Count;
}

bool Playout::rebuildAfter(bool byComputer, Random& random) {
    LinePlan plan;
    GameRecord* const kept = record;
    const std::size_t steps = kept ? kept->steps.size() : 0;
    if (!rebuildAfterCall(board, random, lists_, state.g_Level, state.g_WinLine, state.g_HardTurn,
                          state.g_Count, byComputer, kept))
        return false;
    if (!followers.empty()) {
        if (kept && kept->steps.size() > steps) plan = kept->steps.back().plan;
        for (GameObserver* o : followers)
            o->cardRebuilt(plan);
    }
    return true;
}

Verdict Playout::playerCalls(int cell, Random& random) {
    if (cell < 0 || cell >= kComputerBase || board.isMarked(cell)) return std::nullopt;
    board.setState(cell, CellState::Marked);
    state.g_LastNo = board.number(cell);
    state.g_SelNo = 0;
    state.g_SelOn = false;
    ++state.g_Count;
    note(false, state.g_LastNo);
    Set_Mark(board, Card::Computer, state.g_LastNo);
    rebuildAfter(false, random);
    return count();
}

std::int16_t Playout::computerChooses(Random& random) {
    // Every chooser marks the cell it chooses on the computer's card.
    const std::int16_t n =
        chooseComputerNumber(board, random, state.g_Level, state.g_Count, state.g_HardTurn);
    note(true, n);
    return n;
}

Verdict Playout::computerMarks(std::int16_t number, Random& random) {
    // The rebuild sees the computer's call before the player's card does.
    rebuildAfter(true, random);
    Set_Mark(board, Card::Player, number);
    return count();
}

Verdict Playout::call(int cell, Random& random) {
    if (cell < 0 || cell >= kComputerBase || board.isMarked(cell)) return std::nullopt;
    if (const Verdict v = playerCalls(cell, random)) return v;
    computerThinks();
    return computerMarks(computerChooses(random), random);
}

} // namespace gorv
