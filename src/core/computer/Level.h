// The computer's levels, each with what it is: its caption, its name on
// gorvsim's command line, how it chooses its number, whether it draws a
// switch-over turn at Start, takes the centre first and rebuilds its card.
// g_Level and the menu mCompLevel(1..n) number them, and that number is also
// the level's digit in the stored record keys. Another level is another row
// here, with its chooser: the menus, the settings' range, the records window's
// rows and views, the charts and gorvsim's names all follow the table.
#pragma once

#include "cards/Result.h"

#include <array>
#include <cstdint>
#include <optional>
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

// Its number is g_Level's stored form (the settings' Level, the records' keys,
// the history's column); inside the program a level travels as this type.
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

// Every level, in the table's order.
inline constexpr std::array<Level, kLevels.size()> kEveryLevel = [] {
    std::array<Level, kLevels.size()> all{};
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        all[i] = kLevels[i].level;
    return all;
}();

constexpr std::size_t indexOf(Level level) {
    return static_cast<std::size_t>(level) - 1;
}
constexpr std::int16_t numberOf(Level level) {
    return static_cast<std::int16_t>(level);
}
// The row of a level. Every Level is one of the table (levelFrom makes them).
constexpr const LevelInfo& levelInfo(Level level) {
    return kLevels[indexOf(level)];
}
// The level a stored number names; none outside the table.
constexpr std::optional<Level> levelFrom(long long number) {
    if (number < 1 || number > static_cast<long long>(kLevels.size())) return std::nullopt;
    return kLevels[static_cast<std::size_t>(number - 1)].level;
}
static_assert(
    [] {
        for (std::size_t i = 0; i < kLevels.size(); ++i)
            if (kLevels[i].index() != i) return false;
        return true;
    }(),
    "the table's rows are its levels in order");

// The same of a stored number that may be missing.
template <typename Whole> constexpr std::optional<Level> levelFrom(const std::optional<Whole>& n) {
    return n ? levelFrom(static_cast<long long>(*n)) : std::nullopt;
}
} // namespace gorv
