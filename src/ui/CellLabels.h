// The cards' cells: a label that takes clicks and double clicks as the rules
// expect them, and grid lines of one width at every scale.
#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace gorv::ui {

// A label that reports clicks the way the game's rules expect them: a click on
// release, and for a double click the double click only (its first click has
// already been reported), never a second click after it.
class ClickLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // QLabel builds a text editor's machinery (a document and its layout) for
    // any label that can take the focus, at every text it is given; a cell
    // paints its number itself and needs none of it.
    void setText(const QString& text);

  protected:
    bool event(QEvent* event) override; // its polish builds the same machinery
  signals:
    void clicked();
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The number in its ink, kept while input is blocked, and the keyboard
    // focus as a dotted frame inside the border; the cell's colours stay.
    void paintEvent(QPaintEvent* event) override;
    // The focus moves the frame only: a QLabel would build a text editor's
    // machinery for it, which also paints a blocked cell grey.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Between a double click and its release. The release may never come (it
    // is dropped while the window is disabled), so every press starts afresh.
    bool inDoubleClick_ = false;
};

// Lines one logical pixel wide, drawn over the widgets they frame as the same
// whole number of device pixels wherever they fall: Qt's 1-px frames come out
// 1 or 2 px at 1.5x, depending on whether they land on a half pixel, and
// overlapping cells' boxes add up. Clicks and keys go through to what is below.
class GridLines final : public QWidget {
  public:
    // The lines of a block of cells: at these logical x and y of the parent,
    // each running from the first line across to the last.
    GridLines(QWidget* parent, QList<int> xs, QList<int> ys, const QColor& colour);
    // A box on the parent's own edges in its text colour, following its size.
    explicit GridLines(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<int> xs_, ys_;
    QColor colour_;
    bool box_ = false; // the parent's own edges, in its text colour
};

} // namespace gorv::ui
