// A main window on a store in a temporary folder, with instant waits and
// scripted message boxes.
#pragma once

#include "TestStore.h"
#include "ui/ReviewWindow.h"
#include "ui/Toolkit.h"
#include "ui/frmGorvGame.h"
#include "ui/frmWinList.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace gorv::testing {

// Every push button of the window shows its whole caption within the room
// its style gives the caption.
inline void expectButtonsFit(const QWidget* window) {
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int text =
            button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        EXPECT_LE(text, room) << window->objectName().toStdString() << " "
                              << button->objectName().toStdString() << " '"
                              << button->text().toStdString() << "'";
    }
}

struct UiFixture : ::testing::Test {
    TempIni ini;
    std::unique_ptr<IniStore> store;
    std::unique_ptr<ui::frmGorvGame> window;
    std::vector<float> waits;
    QStringList questions, notes;
    bool answer = true;
    int exits = 0;
    std::function<void()> duringWait;          // input that arrives while the turn waits
    std::unique_ptr<history::History> history; // none unless a test makes one
    QString programFolder;                     // set: the review is loaded from a module there

    ui::frmGorvGame::Services services() {
        ui::frmGorvGame::Services o;
        o.wait = [this](float s, std::function<void()> then) {
            waits.push_back(s);
            if (auto during = std::exchange(duringWait, nullptr)) during();
            then();
        };
        o.dialogs.askYesNo = [this](QWidget*, const QString& title, const QString& text) {
            questions << title + "|" + text;
            return answer;
        };
        o.dialogs.askNoByDefault = [this](QWidget*, const QString& title, const QString& text) {
            questions << "(No by default) " + title + "|" + text;
            return answer;
        };
        o.dialogs.inform = [this](QWidget*, const QString& title, const QString& text,
                                  QMessageBox::Icon) { notes << title + "|" + text; };
        o.programFolder = QString::fromUtf8(GORV_PROGRAM_FOLDER);
        o.seed = 77;
        o.exit = [this] { ++exits; }; // a real exit would end every later event loop of the run
        o.history = history.get();
        if (programFolder.isEmpty()) // the review's library, which the tests link
            o.makeReview = &gorv_make_review;
        else
            o.programFolder = programFolder;
        o.now = [] { return QDateTime(QDate(2026, 12, 20), QTime(9, 30), Qt::UTC); };
        return o;
    }
    // Starts the program as start-up does, on whatever the store holds.
    void start() {
        store = std::make_unique<IniStore>(ini.path());
        window = std::make_unique<ui::frmGorvGame>(*store, services());
        window->Form_Load();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }
    void SetUp() override { start(); }

    template <typename T> T* find(const QString& name) const {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLabel* cell(int i) const { return find<QLabel>(QStringLiteral("lblPanel_%1").arg(i)); }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QString info() const { return find<QLabel>("lblInformation")->text(); }

    // A real click (press and release), and a real double click as the
    // platform delivers it: press, release, double click, release. The last
    // release comes while the computer thinks, with the window disabled, as a
    // real mouse's does.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void doubleClick(QWidget* w) {
        QTest::mousePress(w, Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton);
        duringWait = [w] { QTest::mouseRelease(w, Qt::LeftButton); };
        QTest::mouseDClick(w, Qt::LeftButton);
        if (auto late = std::exchange(duringWait, nullptr))
            late(); // no wait: the call decided the game
    }
    QColor background(QWidget* w) const { return w->palette().color(QPalette::Window); }
};

} // namespace gorv::testing
