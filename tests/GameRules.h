// The rules every position of a game keeps, for the tests that play whole
// games through the turn cycle and those that replay the simulator's trace.
#pragma once

#include "cards/Board.h"
#include "cards/Cards.h"
#include "game/GameRecord.h"
#include "game/GorvGame.h"

#include <array>
#include <functional>
#include <set>
#include <vector>

namespace gorv::testing {

// A card shows every number 1..25 once.
inline bool isPermutation(const CardNumbers& card) {
    const std::set<int> numbers(card.begin(), card.end());
    return numbers.size() == 25 && *numbers.begin() == 1 && *numbers.rbegin() == 25;
}

inline std::set<int> markedNumbers(const Board& b, Card card) {
    std::set<int> marked;
    for (int i = baseOf(card); i < baseOf(card) + 25; ++i)
        if (b.isMarked(i)) marked.insert(b.number(i));
    return marked;
}

// The complete lines of a card showing `card` once `called` are called.
inline int completeLines(const CardNumbers& card, const std::set<int>& called) {
    Board b;
    for (int i = 0; i < 25; ++i)
        if (called.count(card[i])) b.setState(i, CellState::Marked);
    return Cnt_Line(b, Card::Player);
}

// The player calls a random open cell of their card: a click, then a double click.
inline void callRandomCell(GorvGame& game, Random& player) {
    std::vector<int> open;
    for (int i = 0; i < 25; ++i)
        if (!game.board().isMarked(i)) open.push_back(i);
    const int cell = open[static_cast<std::size_t>(player.drawPos(static_cast<int>(open.size())))];
    game.lblPanel_Click(static_cast<std::int16_t>(cell));
    game.lblPanel_DblClick(static_cast<std::int16_t>(cell));
}

// Whole games through the turn cycle, recorded as the window records them.
struct Games : TurnView {
    Random random = Random::seeded(31);
    Random player = Random::seeded(32);
    GorvGame game{*this, random};
    std::vector<GameRecord> decided;

    Games() { game.setUp(); }
    void showDecided(const GameRecord& r) override { decided.push_back(r); }
    void waitTime(float, std::function<void()> then) override { then(); }
    bool confirmSettingsReset() override { return false; }

    const GameRecord& play(Level level, std::int16_t lines) {
        game.mCompLevel_Click(level);
        game.mWinLine_Click(lines);
        game.cmdStart_Click();
        const std::size_t before = decided.size();
        while (decided.size() == before)
            callRandomCell(game, player);
        game.cmdReset_Click();
        return decided.back();
    }
};

} // namespace gorv::testing
