// What the settings load reads and decides at start, and what End writes.
// Moving and showing the windows is the main window's part.
#pragma once

#include "game/Options.h"
#include "settings/Store.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace gorv {

// The eight settings keys, as read at start and written at End.
struct WindowSettings {
    double left = 0, top = 0;         // main window, twips
    double listLeft = 0, listTop = 0; // records window, twips; read as 32-bit integers
    Level level = kDefaultLevel;
    std::int16_t winLine = kDefaultWinLine;
    bool listShown = false;                 // "List": read, exactly "True"; written, the check mark
    QString line = QStringLiteral("TOTAL"); // the records view caption
    // The review's place, twips: ReviewLeft and ReviewTop, both there and
    // numbers, else none (an older file's: the review opens at its default).
    std::optional<std::pair<double, double>> review;
    // ReviewWeighing: "Always" when the past games are weighed with the review
    // closed too, "WhenOpen" when only while it is open; none when neither
    // (written only once the player had the review open).
    std::optional<bool> weighAlways;
    // False where the window system does not tell a client where its windows
    // stand: the four places are then not written, and the stored ones stay.
    bool placesKnown = true;
};

// Reads the settings with their defaults. Values the game never writes fall
// back to their defaults: a level outside the table (2), a line count outside 1..5
// (5), a position that is not a number (0), a position beyond ±10^7 twips (held
// there). The records window's place is read only when "List" is "True" (else 0, 0).
WindowSettings readSettings(Store& store);

// The eight keys in their order: Left, Top, ListLeft, ListTop, Level, Winner,
// List, Line (the caption without trailing spaces); the last four alone when
// the places are not known. After them ReviewLeft and ReviewTop, when the
// review has a place and places are known; ReviewWeighing when it is set.
bool writeSettings(Store& store, const WindowSettings& settings);

// The settings reset's immediate writes: "0" to ListLeft and ListTop.
bool resetListPlace(Store& store);

} // namespace gorv
