// One card as the windows show it: its frame, the 25 cells on their grid and
// the 12 stars of its lines, named for a screen reader. The main window and
// the review build their cards with it, so both look and read alike.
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

// The card's frame at (left, top) twips in `frameParent` and its stars in
// `starParent`, named lblPanel_n and lblGetLine_n with the main window's
// indices (the computer's from 25 and 12).
CardFace buildCard(Card card, QWidget* frameParent, int left, int top, QWidget* starParent);

// The information label, lblInformation, at the top left of a board (a
// window's client): blue Mincho in a single border.
QLabel* buildInformationLabel(QWidget* board, const QString& text);

// Shows cell `cell` (0..49) with its number and state; a covered cell shows
// no number, to anyone. Its name changes only when its text does (so that a
// screen reader announces changes, not every refresh).
void showCell(ClickLabel* label, int cell, std::int16_t number, CellState state, bool covered);

// The card of a cell or star index, as a screen reader names it.
QString cardName(Card card);
// Full-width digits, as the names and the review write numbers.
QString fullWidth(int n);

} // namespace gorv::ui
