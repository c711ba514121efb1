/*
 * Paints the cells' numbers and focus frame, turns mouse events into clicked and doubleClicked,
 * and draws grid lines in whole device pixels. ClickLabel takes over the parts of QLabel that
 * depend on the focus policy, passing text changes and polishing through asUnfocusable. GridLines
 * is a transparent overlay that either keeps fixed line positions or, as a box, follows its
 * parent's size through an event filter.
 */
#include "CellLabels.h"

#include "Look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QtMath>
#include <utility>

namespace gorv::ui {

void ClickLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPalette ink = palette();
    // A disabled widget's palette stands on the Disabled group; this puts back the group an
    // enabled one would have, so the number keeps its colour.
    if (blockedOnly(this))
        ink.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), ink,
                          isEnabled() || blockedOnly(this), text(), foregroundRole());
    if (!hasFocus()) return;
    painter.setPen(QPen(ink.color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence -5 against
    // 4: the dots stay 4 pixels from every edge.
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

namespace {

// QLabel decides whether it needs its text editor's machinery by the focus policy.
template <typename Step> auto asUnfocusable(QLabel* label, Step step) {
    // Takes the focus policy away while `step` runs and then puts it back. `step` must return a
    // value, which is why setText's lambda ends in `true`.
    const Qt::FocusPolicy policy = label->focusPolicy();
    label->setFocusPolicy(Qt::NoFocus);
    const auto done = step();
    label->setFocusPolicy(policy);
    return done;
}

} // namespace

void ClickLabel::setText(const QString& text) {
    asUnfocusable(this, [&] { return QLabel::setText(text), true; });
}

bool ClickLabel::event(QEvent* event) {
    if (event->type() != QEvent::Polish) return QLabel::event(event);
    return asUnfocusable(this, [&] { return QLabel::event(event); });
}

void ClickLabel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ClickLabel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) inDoubleClick_ = false;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Qt sends press, release, double click, release. The first release emits clicked, the
        // double click emits doubleClicked and sets the flag, and the last release only clears it.
        // A release outside the label emits nothing.
        if (inDoubleClick_)
            inDoubleClick_ = false;
        else if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        inDoubleClick_ = true;
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}

GridLines::GridLines(QWidget* parent, QList<int> xs, QList<int> ys, const QColor& colour)
    : QWidget(parent), xs_(std::move(xs)), ys_(std::move(ys)), colour_(colour) {
    setGeometry(parent->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    raise();
}

// A box passes no lines of its own: paintEvent takes them from the current size, and the filter on
// the parent keeps that size up to date.
GridLines::GridLines(QWidget* parent) : GridLines(parent, {}, {}, QColor()) {
    box_ = true;
    parent->installEventFilter(this);
}

bool GridLines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only watched; returning true would keep the parent from handling its own
    // resize.
    return false;
}

void GridLines::paintEvent(QPaintEvent*) {
    const QList<int> xs = box_ ? QList<int>{0, width() - 1} : xs_;
    const QList<int> ys = box_ ? QList<int>{0, height() - 1} : ys_;
    if (xs.isEmpty() || ys.isEmpty()) return;
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    // At 1.5x this is 2 device pixels, at 1.25x it is 1, and never less than 1.
    const int thickness = std::max(1, qRound(toDevice.m11()));
    // A line starts on the first whole device pixel of its logical pixel; one
    // on this widget's far edge ends on the last whole one, so as not to be cut.
    const auto start = [&](int logical, bool vertical) {
        const int extent = vertical ? width() : height();
        const auto device = [&](int at) {
            const QPointF p = toDevice.map(QPointF(at, at));
            return vertical ? p.x() : p.y();
        };
        // At 1.5x with no offset, logical 3 maps to 4.5 and starts at 5. In a widget 33 wide,
        // logical 32 is the edge: 33 maps to 49.5, so the line takes 47 and 48. The 1e-6 keeps a
        // rounding error from moving a whole result by a pixel.
        if (logical == extent - 1) return qFloor(device(extent) + 1e-6) - thickness;
        return qCeil(device(logical) - 1e-6);
    };
    const auto x = [&](int logical) { return start(logical, true); };
    const auto y = [&](int logical) { return start(logical, false); };
    // Undoes the device scale, so it must come after toDevice is taken; the rectangles below are
    // already in device pixels.
    painter.setWorldTransform(toDevice.inverted()); // whole device pixels from here on
    const QColor colour = box_ ? parentWidget()->palette().color(QPalette::WindowText) : colour_;
    // The far ends include the last line's thickness, so the corners are filled.
    const int left = x(xs.front()), right = x(xs.back()) + thickness;
    const int top = y(ys.front()), bottom = y(ys.back()) + thickness;
    for (const int at : xs)
        painter.fillRect(QRect(x(at), top, thickness, bottom - top), colour);
    for (const int at : ys)
        painter.fillRect(QRect(left, y(at), right - left, thickness), colour);
}

} // namespace gorv::ui
