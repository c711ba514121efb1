// What every window of the game stands on: twips, the Japanese fonts, texts
// with a lone carriage return, labels with click and double-click, the wait
// that keeps windows alive, and message boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

namespace gorv::ui {

// A fixed-size window without control box: a title bar, no system menu, no
// close, minimise or maximise button (a window manager may still add some).
inline constexpr Qt::WindowFlags kNoControlBox =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// 15 twips are one logical pixel; Qt scales logical pixels on high-DPI screens.
constexpr int tw(int twips) {
    return (twips + (twips >= 0 ? 7 : -7)) / 15;
}
constexpr int twipsOf(int pixels) {
    return pixels * 15;
}

// Window places: the top-left corner of the outer frame, title bar included,
// as the store keeps them. placeFrame asks the window manager to put the frame
// there (before the window is shown, so it appears in place); framePlace reads
// it back, from the frame itself once the window manager has told its size.
void placeFrame(QWidget* window, QPoint frameTopLeft);
QPoint framePlace(const QWidget* window);
// The window manager has framed the window and put the frame where it was asked.
bool frameSettled(const QWidget* window);
// The same in twips, as the store keeps places.
void placeFrameTwips(QWidget* window, double leftTwips, double topTwips);
int frameLeftTwips(const QWidget* window);
int frameTopTwips(const QWidget* window);
// Places a dialog's frame centred on its owner's frame.
void centreOn(QWidget* dialog, const QWidget* owner);
// The free area of the screen a window's frame stands on (the primary screen's
// when it stands on none), or an empty rectangle without any screen.
QRect screenAreaOf(const QWidget* window);
// Places a window's frame beside its owner's (besideOwner), on the owner's screen.
void placeBeside(QWidget* window, const QWidget* owner);
// Where a window's frame stands beside its owner's without covering any of it:
// to the right when the owner's screen has room there, else to the left, else
// below, else above (aligned with the owner's near edge, kept on the screen);
// centred on the owner when no side has room.
QPoint besideOwner(const QRect& ownerFrame, QSize frameSize, const QRect& screen);
// The place of a frame wholly on the screen that holds most of it (or, off
// every screen, the nearest): moved no further than it must.
QPoint keptOnScreen(QPoint frameTopLeft, QSize frameSize, const QList<QRect>& screens);
// Whether a window's frame at that place would stand wholly on a screen.
bool wholeOnScreen(const QWidget* window, QPoint frameTopLeft);
// A window's outer frame size: its real frame once the window manager has
// framed it, before that the frame of another window it has framed.
QSize frameSizeOf(const QWidget* window);

// The Windows font names the layouts use, mapped onto the IPA fonts so that
// every glyph (Latin and digits included) comes from them whatever the locale.
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
void registerFontSubstitutes();
// The icon and other built-in resources (a static library needs them registered).
void initResources();
// The program's window icon, 16 to 64 px, drawn from the scalable one.
QIcon programIcon();
QFont makeFont(const QString& family, double points, bool bold = false);

// The game's texts break lines with a lone carriage return (13), which Qt
// draws as a space: turn it into a line feed for showing only.
QString shown(const QString& text);

// Loads Qt's own Japanese translation, so the standard buttons read はい, いいえ.
void installJapaneseTranslation();

// The light window face the game's colours are made for, whatever the desktop
// theme: every window of the game (and its message boxes) uses it.
QPalette lightPalette();

// The game's own look for the whole program, whatever the desktop theme: the
// font substitutes, the light palette for every widget, popup menus and tooltips included, and a
// style under which a control disabled only because its window or frame is
// (input blocked while the computer calls) keeps its ink. Only a control
// disabled on its own (the OK button, a menu) greys.
void applyGameLook();
// Disabled only through a window or frame that holds it.
bool blockedOnly(const QWidget* widget);

// Background and text colour of a label, and a single border in its text colour.
void paint(QLabel* label, const QColor& background, const QColor& text);
void setBorder(QLabel* label);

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

// Runs `then` from the event loop after `seconds` (a single-shot timer): every
// window paints and stays usable meanwhile, and nothing waits on the stack.
void afterSeconds(float seconds, std::function<void()> then);

// The message boxes of the game. Tests replace them with scripted answers.
struct Dialogs {
    // Yes and No with the question icon, Yes the default. true: Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
    // OK only; `icon` None or Information.
    std::function<void(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon)>
        inform;
    static Dialogs standard();
};

} // namespace gorv::ui
