// Where the main window and the records window stand, and the settings the
// store keeps for them: read at start, written at End.
#include "frmGorvGame.h"
#include "settings/SettingsIO.h"
#include "ui/ReviewWindow.h"
#include "ui/frmWinList.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace gorv::ui {

QPoint frmGorvGame::listDefaultPlace() const {
    // Directly under the main window: 4320 twips below its frame's top, or
    // below its frame's bottom where that frame is taller (a desktop font can
    // make the menu bar so).
    const QSize frame = frameSizeOf(this);
    const QPoint top = framePlace(this);
    QPoint place(twipsOf(top.x()), twipsOf(std::max(top.y() + tw(4320), top.y() + frame.height())));
    // Moved up just enough to fit on the screen (at 2x on a small screen it would
    // run off the bottom).
    const QScreen* screen = windowHandle() && windowHandle()->screen()
                                ? windowHandle()->screen()
                                : QGuiApplication::primaryScreen();
    if (!screen) return place;
    const int listHeight =
        tw(3015) + frame.height() - height(); // its client and this frame's margins
    const QRect area = screen->availableGeometry();
    if (tw(place.y()) + listHeight > area.bottom() + 1)
        place.setY(twipsOf(std::max(area.top(), area.bottom() + 1 - listHeight)));
    return place;
}

void frmGorvGame::Load_Setting() {
    const WindowSettings s = readSettings(store_);
    placeFrameTwips(this, s.left, s.top);
    reviewPlace_ = s.review;
    weighAlways_ = s.weighAlways;
    game_.mCompLevel_Click(s.level);
    game_.mWinLine_Click(s.winLine);
    if (s.listShown) {
        game_.setWinLoseChecked(true);
        // A stored place that no screen holds now (a screen unplugged) would be
        // brought back where the main window may stand as well: it goes beside
        // the main window instead, covering none of it.
        const QPoint stored(tw(static_cast<int>(s.listLeft)), tw(static_cast<int>(s.listTop)));
        if ((s.listLeft != 0 || s.listTop != 0) && !wholeOnScreen(&winList(), stored)) {
            placeBeside(&winList(), this);
            listAtDefault_ = false;
        } else if (s.listLeft != 0 || s.listTop != 0) {
            placeFrameTwips(&winList(), s.listLeft, s.listTop);
            listAtDefault_ = false;
        } else
            placeFrameTwips(&winList(), listDefaultPlace().x(), listDefaultPlace().y());
        winList().show();
    }
    if (winList_)
        winList_->showView(s.line);
    else
        pendingList_->view = s.line;
}

void frmGorvGame::Save_Setting() {
    WindowSettings v;
    v.left = frameLeftTwips(this);
    v.top = frameTopTwips(this);
    if (pendingList_) {
        v.listLeft = pendingList_->place.x();
        v.listTop = pendingList_->place.y();
    } else {
        v.listLeft = frameLeftTwips(&winList());
        v.listTop = frameTopTwips(&winList());
    }
    // The player's own, never a practice's.
    v.level = game_.chosenLevel();
    v.winLine = game_.chosenLines();
    v.listShown = game_.menus().winLoseChecked;
    v.line = pendingList_ && pendingList_->view ? *pendingList_->view : winList().target();
    // Where the player last had the review, this session or an earlier one.
    v.review = review_ ? std::optional(std::pair<double, double>(frameLeftTwips(review_.get()),
                                                                 frameTopTwips(review_.get())))
                       : reviewPlace_;
    v.weighAlways = review_ ? std::optional(review_->weighsAlways()) : weighAlways_;
    // A Wayland client is never told where its windows stand: what it would
    // read are made-up places, which would misplace the next X11 session.
    v.placesKnown = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    writeSettings(store_, v);
}

void frmGorvGame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeListUnderFrame();
}

void frmGorvGame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    placeListUnderFrame();
}

void frmGorvGame::placeListUnderFrame() {
    // The records window's default place was worked out before this window
    // had its frame: once the frame is known, under its real bottom.
    if (!listAtDefault_ || !(winList_ || pendingList_) || !isVisible() || !frameSettled(this))
        return;
    listAtDefault_ = false;
    const QPoint place = listDefaultPlace();
    if (winList_)
        placeFrameTwips(winList_.get(), place.x(), place.y());
    else
        pendingList_->place = place;
}

} // namespace gorv::ui
