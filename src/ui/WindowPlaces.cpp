#include "WindowPlaces.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace gorv::ui {

namespace {
const char* const kPlaceProperty = "gorvFramePlace";

bool frameKnown(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() && handle->frameMargins() != QMargins();
}
} // namespace

QPoint keptOnScreen(QPoint frameTopLeft, QSize frameSize, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frameTopLeft;
    const QRect frame(frameTopLeft, frameSize.expandedTo(QSize(1, 1)));
    // The screen that holds most of the frame, else the nearest by centre.
    const QRect* chosen = nullptr;
    qint64 most = 0;
    for (const QRect& area : screens) {
        const QRect common = area.intersected(frame);
        const qint64 held = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (held > most) most = held, chosen = &area;
    }
    for (qint64 nearest = -1; const QRect& area : screens) {
        if (most > 0) break;
        const QPoint d = area.center() - frame.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (nearest < 0 || distance < nearest) nearest = distance, chosen = &area;
    }
    const int x = std::clamp(frame.x(), chosen->left(),
                             std::max(chosen->left(), chosen->right() - frame.width() + 1));
    const int y = std::clamp(frame.y(), chosen->top(),
                             std::max(chosen->top(), chosen->bottom() - frame.height() + 1));
    return {x, y};
}

QSize frameSizeOf(const QWidget* window) {
    // A window not shown yet has its size once its layout has settled it.
    if (!window->isVisible()) {
        window->ensurePolished(); // its children's fonts and style, which size them
        if (QLayout* layout = window->layout()) layout->activate();
    }
    QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    // Before the window manager has framed it: the frame of a window it has.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (margins.isNull() && other->isVisible() && other->windowHandle())
            margins = other->windowHandle()->frameMargins();
    return window->size().grownBy(margins);
}

namespace {

QList<QRect> screenAreas() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return screens;
}

// Keeps a window's frame place: applied as it is shown (after Qt has settled
// the window's size and before it maps the window, so the window manager puts
// the frame there at once and nothing moves after it appears, the first time
// and every time it is shown again), followed as the window is moved, and
// kept while it is hidden. Once the real frame is known, a frame that would
// not stand wholly on a screen is moved onto it.
class FramePlacer final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const QVariant place = window->property(kPlaceProperty);
        if (event->type() == QEvent::Show && place.isValid()) {
            QWindow* handle = window->windowHandle();
            if (!frameKnown(window)) {
                // The native window first takes the widget's size, so that showing
                // finds nothing to correct and keeps the frame-inclusive place.
                handle->setGeometry(QRect(place.toPoint(), window->size()));
            }
            handle->setFramePosition(place.toPoint());
            awaited_ = place.toPoint();
            passed_ = 0;
        } else if (event->type() == QEvent::Move && frameKnown(window)) {
            const QPoint at = window->frameGeometry().topLeft();
            if (awaited_) {
                // While it maps again the window manager may first report a
                // place it is not going to keep: a move or two before it
                // stands where it was asked is passed over, not taken as the
                // player's.
                if (at != *awaited_ && ++passed_ <= 2) return false;
                awaited_.reset();
            }
            if (!checked_) {
                // Once, at its first showing (a stored place on a screen that
                // is gone, say); a place the player dragged it to is theirs.
                checked_ = true;
                const QPoint kept = keptOnScreen(at, window->frameGeometry().size(), screenAreas());
                if (kept != at) {
                    window->setProperty(kPlaceProperty, kept);
                    window->windowHandle()->setFramePosition(kept);
                    return false;
                }
            }
            window->setProperty(kPlaceProperty, at);
        }
        return false;
    }

  private:
    bool checked_ = false;          // the real frame was checked against the screens
    std::optional<QPoint> awaited_; // where it was asked to show
    int passed_ = 0;                // moves passed over while it was awaited
};

} // namespace

bool wholeOnScreen(const QWidget* window, QPoint frameTopLeft) {
    return keptOnScreen(frameTopLeft, frameSizeOf(window), screenAreas()) == frameTopLeft;
}

void placeFrame(QWidget* window, QPoint frameTopLeft) {
    const QPoint place = keptOnScreen(frameTopLeft, frameSizeOf(window), screenAreas());
    window->setProperty(kPlaceProperty, place);
    if (!window->property("gorvFramePlacer").toBool()) {
        window->setProperty("gorvFramePlacer", true);
        window->installEventFilter(new FramePlacer(window));
    }
    if (frameKnown(window)) {
        window->windowHandle()->setFramePosition(place);
        return;
    }
    window->move(place);
}

void centreOn(QWidget* dialog, const QWidget* owner) {
    const QRect ownerFrame(framePlace(owner), owner->frameGeometry().size());
    // The dialog's own frame is not known before it shows: the owner's is the best guess.
    const QMargins margins =
        owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    const QSize frame = dialog->size().grownBy(margins);
    placeFrame(dialog, ownerFrame.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

QPoint besideOwner(const QRect& owner, QSize frame, const QRect& screen) {
    constexpr int kGap = 8;
    const auto within = [&](int from, int length, int low, int high) {
        return std::clamp(from, low, std::max(low, high - length));
    };
    const int alongX = within(owner.left(), frame.width(), screen.left(), screen.right() + 1);
    const int alongY = within(owner.top(), frame.height(), screen.top(), screen.bottom() + 1);
    if (owner.right() + 1 + kGap + frame.width() <= screen.right() + 1)
        return {owner.right() + 1 + kGap, alongY};
    if (owner.left() - kGap - frame.width() >= screen.left())
        return {owner.left() - kGap - frame.width(), alongY};
    if (owner.bottom() + 1 + kGap + frame.height() <= screen.bottom() + 1)
        return {alongX, owner.bottom() + 1 + kGap};
    if (owner.top() - kGap - frame.height() >= screen.top())
        return {alongX, owner.top() - kGap - frame.height()};
    return owner.center() - QPoint(frame.width() / 2, frame.height() / 2);
}

QRect screenAreaOf(const QWidget* window) {
    const QRect frame(framePlace(window), window->frameGeometry().size());
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeBeside(QWidget* window, const QWidget* owner) {
    const QRect ownerFrame(framePlace(owner), owner->frameGeometry().size());
    placeFrame(window, besideOwner(ownerFrame, frameSizeOf(window), screenAreaOf(owner)));
}

bool frameSettled(const QWidget* window) {
    const QVariant asked = window->property(kPlaceProperty);
    return frameKnown(window) &&
           (!asked.isValid() || window->frameGeometry().topLeft() == asked.toPoint());
}

QPoint framePlace(const QWidget* window) {
    if (frameKnown(window)) return window->frameGeometry().topLeft();
    const QVariant asked = window->property(kPlaceProperty);
    return asked.isValid() ? asked.toPoint() : window->frameGeometry().topLeft();
}

void placeFrameTwips(QWidget* window, double leftTwips, double topTwips) {
    placeFrame(window, {tw(static_cast<int>(leftTwips)), tw(static_cast<int>(topTwips))});
}
int frameLeftTwips(const QWidget* window) {
    return twipsOf(framePlace(window).x());
}
int frameTopTwips(const QWidget* window) {
    return twipsOf(framePlace(window).y());
}

} // namespace gorv::ui
