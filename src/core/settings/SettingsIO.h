// What the settings load reads and decides at start, and what End writes.
// Moving and showing the windows is the main window's part.
#pragma once

#include "settings/Options.h"
#include "settings/Store.h"

#include <QString>
#include <cstdint>

namespace gorv {

struct StoredSettings {
    double left = 0, top = 0; // main window, twips
    std::int16_t level = kDefaultLevel;
    std::int16_t winLine = kDefaultWinLine;
    bool listShown = false;                 // "List" is exactly "True"
    std::int32_t listLeft = 0, listTop = 0; // records window, twips; both 0: no stored place
    QString line = QStringLiteral("TOTAL"); // the records view caption, as read
};

// Reads the settings with their defaults. Values the game never writes fall
// back to their defaults: a level outside 1..3 (2), a line count outside 1..5
// (5), a position that is not a number (0), a position beyond ±10^7 twips (held there).
StoredSettings Load_Setting(Store& store);

struct SettingsToSave {
    double left = 0, top = 0, listLeft = 0, listTop = 0;
    std::int16_t level = kDefaultLevel, winLine = kDefaultWinLine;
    bool listChecked = false;
    QString lineCaption = QStringLiteral("TOTAL");
};

// The eight keys in their order: Left, Top, ListLeft, ListTop, Level, Winner, List, Line.
bool Save_Setting(Store& store, const SettingsToSave& settings);

// The settings reset's immediate writes: "0" to ListLeft and ListTop.
bool resetListPlace(Store& store);

} // namespace gorv
