// The computer's levels, each with what it is: its caption, its name on
// gorvsim's command line, how it chooses its number, whether it draws a
// switch-over turn at Start, takes the centre first and rebuilds its card.
// g_Level and the menu mCompLevel(1..n) number them, and that number is also
// the level's digit in the stored record keys. Another level is another row
// here, with its chooser: the menus, the settings' range, the records window's
// rows and views, the charts and gorvsim's names all follow the table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gorv {

class Board;
class Random;

// How a level chooses the number it calls at `count` (MoveSelection.cpp).
using Chooser = std::int16_t (*)(Board& board, Random& random, std::int16_t count,
                                 std::int16_t hardTurn);
std::int16_t chooseEasy(Board& board, Random& random, std::int16_t count, std::int16_t hardTurn);
std::int16_t chooseNormal(Board& board, Random& random, std::int16_t count, std::int16_t hardTurn);
std::int16_t chooseHard(Board& board, Random& random, std::int16_t count, std::int16_t hardTurn);

enum class Level : std::int16_t { Easy = 1, Normal = 2, Hard = 3 };

struct LevelInfo {
    Level level;
    std::string_view caption; // the menu's, the title's and the records window's
    std::string_view simName; // gorvsim --level
    Chooser choose;
    bool drawsTurn;   // draws the switch-over turn (Get_HardTurn) at Start
    bool centreFirst; // its line choice takes the centre first (Sel_Normal)
    bool rebuilds;    // the HARD rebuild of the computer's card, once a game
    constexpr std::int16_t number() const { return static_cast<std::int16_t>(level); }
    constexpr std::size_t index() const { return static_cast<std::size_t>(level) - 1; }
};

inline constexpr std::array<LevelInfo, 3> kLevels = {{
    {Level::Easy, "EASY", "easy", chooseEasy, false, true, false},
    {Level::Normal, "NORMAL", "normal", chooseNormal, false, true, false},
    {Level::Hard, "HARD", "hard", chooseHard, true, false, true},
}};

// The level that g_Level `number` names; none outside the table.
constexpr const LevelInfo* levelInfo(int number) {
    return number >= 1 && number <= static_cast<int>(kLevels.size())
               ? &kLevels[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

// The rules' selectors for g_Level.
inline constexpr std::int16_t kEasy = static_cast<std::int16_t>(Level::Easy);
inline constexpr std::int16_t kNormal = static_cast<std::int16_t>(Level::Normal);
inline constexpr std::int16_t kHard = static_cast<std::int16_t>(Level::Hard);

// A decided game's result for the player; its number is the verdict's status
// (kPlayerLost, kPlayerWon, kDraw) and the records' index.
enum class Result : std::int16_t { Lost = 0, Won = 1, Draw = 2 };
inline constexpr std::array<Result, 3> kResults = {Result::Lost, Result::Won, Result::Draw};
constexpr std::size_t indexOf(Result r) {
    return static_cast<std::size_t>(r);
}

} // namespace gorv
