// The level and winning-line options as the menus and the window title hold them.
//
// The title is itself the record of both options for display, and the option
// operations read it back: the line digit at character position 15 (from 1),
// the level part from the first "(". Neither rebuilds the other half.
#pragma once

#include "computer/Level.h"

#include <QString>
#include <array>
#include <cstdint>

namespace gorv {

inline constexpr Level kDefaultLevel = Level::Normal;
inline constexpr std::int16_t kDefaultWinLine = 5;

// "GORV × GORV → 1LINE", "… 2LINES" … "… 5LINES"; empty outside 1..5.
QString linePrefix(int lines);
// The caption of mCompLevel(level): "EASY", "NORMAL", "HARD".
QString levelCaption(Level level);
// The title for both options, as the menus build it: prefix, "(", caption, ")".
QString titleFor(int lines, Level level);

// The character at position 15 as a line count 1..5, or 0 when it is no such digit.
int titleLineDigit(const QString& title);
// The title from its first "(" to the end; empty when it has none.
QString titleLevelTail(const QString& title);

// Title and check marks of the option menus (indices as the menu arrays: 1-based).
struct OptionMenus {
    QString title = titleFor(kDefaultWinLine, kDefaultLevel); // the title before any option is set
    // By level number; [0] stands for none.
    std::array<bool, kLevels.size() + 1> compLevelChecked = [] {
        std::array<bool, kLevels.size() + 1> checked{};
        checked[numberOf(kDefaultLevel)] = true;
        return checked;
    }();
    bool vsManChecked = false;
    std::array<bool, 6> winLineChecked{false, false, false, false, false, true};
    bool winLoseChecked = false;
};

// What mCompLevel_Click and mWinLine_Click do to the menus and the title.
// Line counts outside 1..5 change nothing and return false.
void applyLevel(OptionMenus& menus, Level level);
bool applyWinLine(OptionMenus& menus, int index);

} // namespace gorv
