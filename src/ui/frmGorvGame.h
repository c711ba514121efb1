// The main window: both cards, the stars, the information label, the command
// buttons and the menus. It shows the GorvGame it owns and drives it with the
// player's clicks, keys and menu choices; the rules stay in the core.
#pragma once

#include "game/GameRecord.h"
#include "game/GorvGame.h"
#include "history/History.h"
#include "records/Recording.h"
#include "settings/Store.h"
#include "ui/HelpWindow.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractNativeEventFilter;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace gorv::ui {

class ClickLabel;
class ReviewWindow;
class frmWinList;

class frmGorvGame final : public QMainWindow, private TurnView {
    Q_OBJECT
  public:
    // What the window stands on besides the store; the tests replace each.
    struct Services {
        Dialogs dialogs = Dialogs::standard();
        // Runs `then` after the seconds asked (tests: at once).
        std::function<void(float, std::function<void()>)> wait = afterSeconds;
        QString programFolder;  // where the help page and the review's module are looked for
        std::uint64_t seed = 0; // 0: from the clock
        // Ends the program. exit, not quit: it ends even if a window refused to close.
        std::function<void()> exit = [] { QCoreApplication::exit(0); };
        // Where each decided game is kept; none: only the last one, in memory.
        history::History* history = nullptr;
        // Makes the review; none: it is loaded from its module at its first opening.
        ReviewWindow* (*makeReview)(history::PastGames*, const Dialogs&) = nullptr;
        // The time a game is decided at.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    frmGorvGame(Store& store, Services services);
    ~frmGorvGame() override;

    // Form_Load: the start-up steps after the single-instance check, ending in Load_Setting.
    void Form_Load();

    const GorvGame& game() const { return game_; }
    frmWinList* loadedWinList() const { return winList_.get(); }
    // Any access to the records window loads it (hidden) first.
    frmWinList& winList();
    void unloadWinList();
    QString helpFile() const { return helpFile_; }
    QWidget* helpWindow() const { return help_.get(); }
    ReviewWindow* review() const { return review_.get(); }

    // Commands, as the buttons, menus and keys run them.
    void cmdEnd_Click();
    void mWinLose_Click();
    void mHelp_Click();
    void mVersion_Click();
    void mReview_Click();
    // Makes the review (closed), from its module; false when it cannot be
    // loaded, the player told why if `tellWhy`.
    bool makeReview(bool tellWhy);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void placeListUnderFrame();
    // Practice from a past game's position (the review's ここから練習).
    bool practiseFrom(const GameRecord& record, std::size_t steps);
    // Keyboard play on the player's card: arrows, Space, Enter and typed numbers.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool mayEnd();
    // TurnView
    void refresh() override;
    void waitTime(float seconds, std::function<void()> then) override;
    bool confirmSettingsReset() override;
    void settingsReset() override;
    void showDecided(const GameRecord& record) override;

    void buildWindow();
    // The records window's default place (twips), the one the program works out.
    QPoint listDefaultPlace() const;
    bool cellKey(int cell, QKeyEvent* event);
    void focusCell(int cell);
    void watchForDestruction();
    void buildMenus();
    QPushButton* button(const char* name, const QString& caption, const QString& tip, int left);
    void Load_Setting();
    void Save_Setting();
    bool acting() const { return isEnabled() && !quitting_; }
    void reset(); // Reset, by its button or by its menu item and key

    Store& store_;
    Services services_;
    Random random_;
    GorvGame game_;
    QString programFolder_; // where the program and its help page stand
    QString helpFile_;
    bool quitting_ = false;

    QLabel* lblInformation_ = nullptr;
    QWidget* fraSelect0_ = nullptr;
    QWidget* fraAite_ = nullptr;
    std::array<ClickLabel*, 50> lblPanel_{};
    std::array<QLabel*, 24> lblGetLine_{};
    QPushButton *cmdRandom_ = nullptr, *cmdOK_ = nullptr, *cmdStart_ = nullptr,
                *cmdReset_ = nullptr, *cmdEnd_ = nullptr;
    QMenu* mMode_ = nullptr;
    QAction *mStart_ = nullptr, *mRandom_ = nullptr, *mPause_ = nullptr, *mReset_ = nullptr,
            *mEnd_ = nullptr, *mVsMan_ = nullptr, *mWinLose_ = nullptr, *mSReset_ = nullptr,
            *mHelp_ = nullptr, *mVersion_ = nullptr, *mReview_ = nullptr;
    std::array<QAction*, kLevels.size() + 1> mCompLevel_{}; // by level number
    std::array<QAction*, 6> mWinLine_{};

    std::unique_ptr<frmWinList> winList_;
    // The records window's place (twips) and view while it is not made yet.
    struct PendingList {
        QPoint place;
        std::optional<QString> view;
    };
    std::optional<PendingList> pendingList_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<ReviewWindow> review_;
    history::HistoryKeeper keeper_{services_.history, services_.now};
    RecordsKeeper records_{store_};
    std::optional<std::pair<double, double>> reviewPlace_; // stored, twips
    bool reviewable_ = false;                              // a game to look back at
    std::optional<bool> weighAlways_;                      // stored: past games weighed always
    int computerWaits_ = 0;                                // the computer's call's waits running
    std::unique_ptr<QAbstractNativeEventFilter> destroyWatch_;
    bool listAtDefault_ = false; // the records window stands where its load step put it
    int focusCell_ = 12;         // the player's cell that has or last had the focus
    bool cardTookInput_ = false; // at the last refresh
    QString typed_;              // digits typed within a second of each other
    QElapsedTimer typedAt_;
};

} // namespace gorv::ui
