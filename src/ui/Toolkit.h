// What every window of the game stands on, in four rooms: where windows stand
// (WindowPlaces), the look (Look), the cards' cells (CellLabels), and message
// boxes with the wait (Dialogs).
#pragma once

#include "ui/CellLabels.h"
#include "ui/Dialogs.h"
#include "ui/Look.h"
#include "ui/WindowPlaces.h"
