// What the main window shows besides the cards: which information it gives,
// the command state and what is enabled. The rules set it; the window decides
// how it looks (texts, fonts, sizes).
#pragma once

#include <cstdint>

namespace gorv {

// The information the label gives: a kind, and for the computer's call its number.
struct Information {
    enum class Kind : std::uint8_t {
        Empty,
        StartHint,    // after start-up and Reset
        AfterStart,   // how to call
        Thinking,     // while the computer thinks
        Announcement, // the computer's number
        YourTurn,     // the announcement, then the player's turn
        Lose,         // the verdicts, which the label shows large
        Win,
        Draw,
    };
    Kind kind = Kind::Empty;
    std::int16_t number = 0;

    bool isVerdict() const { return kind == Kind::Lose || kind == Kind::Win || kind == Kind::Draw; }
    bool operator==(const Information&) const = default;
};

enum class CommandState : std::uint8_t { Ready, Playing };

struct Screen {
    Information information;

    CommandState commandState = CommandState::Ready;
    bool cmdOKEnabled = false;
    bool mainEnabled = true;
    bool playerCardEnabled = false;   // fra_Select(0)
    bool computerCardShown = false;   // fra_Aite
    bool modeMenuEnabled = true;      // mMode
    bool settingsResetEnabled = true; // mSReset

    // Derived from the command state, as the buttons and menu entries show it.
    bool ready() const { return commandState == CommandState::Ready; }
    bool randomEnabled() const { return ready(); } // cmdRandom, mRandom
    bool startEnabled() const { return ready(); }  // cmdStart, mStart
    bool resetEnabled() const { return !ready(); } // mReset; cmdReset shown
};

} // namespace gorv
