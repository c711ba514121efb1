// The board as the windows show it: the information label and both cards,
// each with its frame, its 25 cells on their grid and the 12 stars of its
// lines, named for a screen reader. The main window and the review build
// their boards with it, so both look and read alike.
#pragma once

#include "cards/Board.h"
#include "ui/Toolkit.h"

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <array>

namespace gorv::ui {

struct CardFace {
    QWidget* frame = nullptr; // fra_Select(card)
    std::array<ClickLabel*, 25> cells{};
    std::array<QLabel*, 12> stars{};
};

struct BoardFace {
    QLabel* information = nullptr; // lblInformation: blue Mincho in a single border
    QWidget* fraAite = nullptr;    // the computer's card and its stars
    CardFace player, computer;
    // By the main window's indices: cells 0..49, stars 0..23.
    ClickLabel* cell(int i) const {
        return (i < kComputerBase ? player : computer).cells[static_cast<std::size_t>(i % 25)];
    }
    QLabel* star(int i) const {
        return (i < 12 ? player : computer).stars[static_cast<std::size_t>(i % 12)];
    }
};

// The board laid out in `client` as the main window's client area: cells
// named lblPanel_n and stars lblGetLine_n (the computer's from 25 and 12).
BoardFace buildBoard(QWidget* client, const QString& information);

// Shows cell `cell` (0..49) with its number and state; a covered cell shows
// no number, to anyone. Its name changes only when its text does (so that a
// screen reader announces changes, not every refresh).
void showCell(ClickLabel* label, int cell, std::int16_t number, CellState state, bool covered);

// The card of a cell or star index, as a screen reader names it.
QString cardName(Card card);

// The player's cell an arrow key moves to from `cell` (0..24): a step of row
// or column, held at the card's edges; -1 for any other key.
int cellAfterArrow(int cell, int key);

} // namespace gorv::ui
