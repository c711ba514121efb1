#include "Toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <utility>

static void initGorvResources() {
    Q_INIT_RESOURCE(gorvgorv);
}

namespace gorv::ui {

void initResources() {
    static const bool done = (initGorvResources(), true);
    (void)done;
}

void registerFontSubstitutes() {
    initResources();
    QFont::insertSubstitutions(kGothic,
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(kPGothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(kMincho, {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")});
}

QIcon programIcon() {
    // Each size is decoded as it is added. A window manager scales the largest
    // for its switcher; the bigger sizes are the desktop entry's own files.
    initResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/gorvgorv/gorvgorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

QFont makeFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleHint(family == kMincho ? QFont::Serif : QFont::SansSerif, QFont::NoFontMerging);
    return f;
}

QString shown(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

void installJapaneseTranslation() {
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator; // English buttons, nothing worse
}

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

QPalette lightPalette() {
    const QColor face(239, 239, 239), text(Qt::black), base(Qt::white), muted(120, 120, 120);
    QPalette p(text, face, base, QColor(160, 160, 160), QColor(160, 160, 160), text, base, base,
               face);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, base);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, QColor(0, 0, 238));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    return p;
}

void paint(QLabel* label, const QColor& background, const QColor& text) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    label->setAutoFillBackground(background.isValid());
}

void setBorder(QLabel* label) {
    new GridLines(label);
    label->setContentsMargins(1, 1, 1, 1); // the room a frame would take
}

bool blockedOnly(const QWidget* widget) {
    return widget && !widget->isEnabled() && !widget->testAttribute(Qt::WA_ForceDisabled);
}

namespace {

// Draws what is disabled only through its window or frame as it stands enabled.
class InkStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawPrimitive(element, o, painter, widget);
        });
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // A menu bar title greys when its own menu is disabled, not when the window is.
        if (element == CE_MenuBarItem) {
            const auto* bar = qobject_cast<const QMenuBar*>(widget);
            const QAction* action = bar ? bar->actionAt(option->rect.center()) : nullptr;
            // A menu follows its window's state into its title's action: only
            // one disabled on its own counts.
            const QMenu* menu = action ? action->menu() : nullptr;
            if (action && !action->isEnabled() && !(menu && blockedOnly(menu)))
                return QProxyStyle::drawControl(element, option, painter, widget);
        }
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawControl(element, o, painter, widget);
        });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o),
                                            painter, widget);
        });
    }

  private:
    template <typename Draw>
    static void asEnabled(const QStyleOption* option, const QWidget* widget, Draw draw) {
        if (!blockedOnly(widget) || (option->state & State_Enabled)) return draw(option);
        // The option is the caller's own copy: changed for this drawing and put back.
        auto* o = const_cast<QStyleOption*>(option);
        const State state = o->state;
        const QPalette::ColorGroup group = o->palette.currentColorGroup();
        o->state |= State_Enabled;
        o->palette.setCurrentColorGroup(widget->isActiveWindow() ? QPalette::Active
                                                                 : QPalette::Inactive);
        draw(o);
        o->state = state;
        o->palette.setCurrentColorGroup(group);
    }
};

} // namespace

namespace {

// The records window and the review are top-level windows built on a plain
// widget, which a screen reader would take for a filler: they read as windows.
QAccessibleInterface* windowAccessible(const QString& key, QObject* object) {
    if ((key == u"gorv::ui::frmWinList" || key == u"gorv::ui::frmReview") && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void applyGameLook() {
    registerFontSubstitutes();
    static const bool windowsRead = (QAccessible::installFactory(windowAccessible), true);
    Q_UNUSED(windowsRead);
    if (!dynamic_cast<InkStyle*>(QApplication::style()))
        QApplication::setStyle(new InkStyle(QApplication::style()->name()));
    // For every widget class: a desktop theme's own palettes for menus and the
    // like go with it.
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());
    // Menus, buttons and message boxes in the Japanese desktop's own face,
    // 9-point ＭＳ Ｐゴシック: every glyph from one font, where the desktop's
    // Latin face would fall back to a Japanese one for each script in turn.
    QApplication::setFont(makeFont(kPGothic, 9));
}

void ClickLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPalette ink = palette();
    if (blockedOnly(this))
        ink.setCurrentColorGroup(isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), ink,
                          isEnabled() || blockedOnly(this), text(), foregroundRole());
    if (!hasFocus()) return;
    painter.setPen(QPen(ink.color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

namespace {

// QLabel decides whether it needs its text editor's machinery by the focus policy.
template <typename Step> auto asUnfocusable(QLabel* label, Step step) {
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

GridLines::GridLines(QWidget* parent) : GridLines(parent, {}, {}, QColor()) {
    box_ = true;
    parent->installEventFilter(this);
}

bool GridLines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void GridLines::paintEvent(QPaintEvent*) {
    const QList<int> xs = box_ ? QList<int>{0, width() - 1} : xs_;
    const QList<int> ys = box_ ? QList<int>{0, height() - 1} : ys_;
    if (xs.isEmpty() || ys.isEmpty()) return;
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    const int thickness = std::max(1, qRound(toDevice.m11()));
    // A line starts on the first whole device pixel of its logical pixel; one
    // on this widget's far edge ends on the last whole one, so as not to be cut.
    const auto start = [&](int logical, bool vertical) {
        const int extent = vertical ? width() : height();
        const auto device = [&](int at) {
            const QPointF p = toDevice.map(QPointF(at, at));
            return vertical ? p.x() : p.y();
        };
        if (logical == extent - 1) return qFloor(device(extent) + 1e-6) - thickness;
        return qCeil(device(logical) - 1e-6);
    };
    const auto x = [&](int logical) { return start(logical, true); };
    const auto y = [&](int logical) { return start(logical, false); };
    painter.setWorldTransform(toDevice.inverted()); // whole device pixels from here on
    const QColor colour = box_ ? parentWidget()->palette().color(QPalette::WindowText) : colour_;
    const int left = x(xs.front()), right = x(xs.back()) + thickness;
    const int top = y(ys.front()), bottom = y(ys.back()) + thickness;
    for (const int at : xs)
        painter.fillRect(QRect(x(at), top, thickness, bottom - top), colour);
    for (const int at : ys)
        painter.fillRect(QRect(left, y(at), right - left, thickness), colour);
}

void afterSeconds(float seconds, std::function<void()> then) {
    QTimer::singleShot(static_cast<int>(seconds * 1000.0f + 0.5f), Qt::PreciseTimer, qApp,
                       std::move(then));
}

Dialogs Dialogs::standard() {
    Dialogs d;
    d.askYesNo = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, shown(text),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setPalette(lightPalette());
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
    d.inform = [](QWidget* parent, const QString& title, const QString& text,
                  QMessageBox::Icon icon) {
        QMessageBox box(icon, title, shown(text), QMessageBox::Ok, parent);
        box.setPalette(lightPalette());
        box.exec();
    };
    return d;
}

} // namespace gorv::ui
