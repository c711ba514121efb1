// The main window played from the keyboard: the focus on the card, arrows,
// Space, Enter and typed numbers.
#include "frmGorvGame.h"
#include "ui/CardFace.h"

#include <QKeyEvent>
#include <algorithm>

namespace gorv::ui {

bool frmGorvGame::eventFilter(QObject* watched, QEvent* event) {
    const auto at = std::find(lblPanel_.begin(), lblPanel_.begin() + 25, watched);
    if (at == lblPanel_.begin() + 25) return QMainWindow::eventFilter(watched, event);
    const int cell = static_cast<int>(at - lblPanel_.begin());
    if (event->type() == QEvent::FocusIn) {
        lblPanel_[focusCell_]->setFocusPolicy(Qt::ClickFocus);
        focusCell_ = cell;
        lblPanel_[cell]->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::KeyPress) {
        return cellKey(cell, static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

// The keys stand for clicks and act where those would (the card takes no keys
// while it is disabled, before Start, during the computer's call, after the verdict).
bool frmGorvGame::cellKey(int cell, QKeyEvent* event) {
    if (const int to = cellAfterArrow(cell, event->key()); to >= 0) {
        focusCell(to);
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        game_.lblPanel_Click(static_cast<std::int16_t>(cell));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: // a click, then a double click
        game_.lblPanel_Click(static_cast<std::int16_t>(cell));
        game_.lblPanel_DblClick(static_cast<std::int16_t>(cell));
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isDigit() || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (!typedAt_.isValid() || typedAt_.elapsed() > 1000) typed_.clear();
    typed_ += text;
    typedAt_.restart();
    const int n = typed_.toInt();
    const int target = game_.board().cellOf(Card::Player, static_cast<std::int16_t>(n));
    if (target >= 0 && !game_.board().isMarked(target)) {
        game_.lblPanel_Click(static_cast<std::int16_t>(target));
        focusCell(target);
    }
    return true;
}

void frmGorvGame::focusCell(int cell) {
    lblPanel_[cell]->setFocus(Qt::OtherFocusReason);
}

} // namespace gorv::ui
