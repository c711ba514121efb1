// Where windows stand: twips, the frame's place as the store keeps it, the
// screen a window is on, and places beside an owner or kept on a screen.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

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

} // namespace gorv::ui
