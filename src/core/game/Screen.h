// What the main window shows besides the cards: the information text, the
// command state and what is enabled. The rules set it; the window renders it.
#pragma once

#include <QString>
#include <cstdint>

namespace gorv {

// The information texts. Kept as a kind and a number rather than a string so
// that a turn costs no text building; text() gives the label's exact caption,
// with a lone carriage return (13) between two lines.
struct Information {
    enum class Kind : std::uint8_t {
        Empty,
        StartHint,    // after start-up and Reset
        AfterStart,   // how to call
        Thinking,     // while the computer thinks
        Announcement, // the computer's number
        YourTurn,     // the announcement, then the player's turn
        Lose,
        Win,
        Draw,
    };
    Kind kind = Kind::Empty;
    std::int16_t number = 0;

    QString text() const;
    bool operator==(const Information&) const = default;
};

enum class CommandState : std::uint8_t { Ready, Playing };

struct Screen {
    Information information;
    double infoFontPoints = 10.0;
    bool infoItalic = false;
    int infoWidthTwips = 3165;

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
