// The review window as the main window sees it. The review, with the charts
// it draws, is a module of its own, loaded when it first opens: most sessions
// never open it, and its libraries would cost every start.
#pragma once

#include "history/History.h"
#include "ui/Dialogs.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace gorv::ui {

class ReviewWindow : public QWidget {
  public:
    using QWidget::QWidget;
    // Reads the past games again and shows `latest` (the game just decided,
    // which the history may have failed to keep), or the newest kept game.
    virtual void reload(const std::optional<history::PlayedGame>& latest) = 0;
    // A game decided since the review was made: listed first, and shown. While
    // the review is closed it is only noted, and shown when it opens again.
    virtual void add(const history::PlayedGame& game) = 0;
    // Sizes the window to its whole content, or to `screen` (less the frame's
    // margins) where that is smaller.
    virtual void fitTo(const QRect& screen, QSize frameMargins) = 0;
    // The past games not weighed yet are weighed in the background while the
    // review is open, and while it is closed too when `always` (the player's
    // choice in the review, which the main window keeps).
    virtual void setWeighAlways(bool always) = 0;
    virtual bool weighsAlways() const = 0;
    // Held while the main window's game waits on the computer's call: the
    // weighing waits, so that nothing slows the game's own moves.
    virtual void holdWeighing(bool hold) = 0;
    // Plays on from a position of a past game in the main window, as practice;
    // false when the main window cannot now. Set by the main window.
    std::function<bool(const GameRecord& record, std::size_t steps)> practise;
};

// Makes the review over `history` (none: only the games given are shown),
// asking and telling through `dialogs`.
using ReviewMaker = ReviewWindow* (*)(history::PastGames* history, const Dialogs& dialogs);

// Where the module is looked for, in order: beside the program (the build
// tree), then where the package installs it, found from the program's folder.
QStringList reviewModuleCandidates(const QString& programFolder);
// The maker of the first candidate that loads and was built with this
// program; none when there is none, with why in the player's words.
ReviewMaker loadReviewMaker(const QString& programFolder, QString& why);

} // namespace gorv::ui

// The module's two entry points.
extern "C" gorv::ui::ReviewWindow* gorv_make_review(gorv::history::PastGames* history,
                                                    const gorv::ui::Dialogs& dialogs);
extern "C" const char* gorv_review_version();
