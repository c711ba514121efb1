// The records window and the version dialog, each on its own.
#include "UiFixture.h"
#include "records/Recording.h"
#include "ui/frmVersion.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QTimer>

using namespace gorv;
using namespace gorv::ui;

namespace {

// Drives the records window and the version dialog through their widgets, which are found by
// object name. The fixture fills a store with four known results, builds the window on it with
// both message callbacks replaced, and lets each test press buttons and read the labels back.
// Callback texts collect in one list as "title|text", so a test can check what was said and that
// nothing was. The version dialog tests use no fixture: one runs the dialog modally and closes it
// by key, the other measures the pixels it draws.
struct RecordsWindow : ::testing::Test {
    gorv::testing::LogStore store;
    Dialogs dialogs;
    QStringList said;
    bool answer = true;
    // Declared last so that it is destroyed first, before the store and the dialogs it was built
    // with.
    std::unique_ptr<frmWinList> list;

    void SetUp() override {
        // The lambda reads the answer when the question is asked, so a test can change it between
        // two presses without rebuilding the window.
        dialogs.askYesNo = [this](QWidget*, const QString& title, const QString& text) {
            said << title + "|" + text;
            return answer;
        };
        dialogs.inform = [this](QWidget*, const QString& title, const QString& text,
                                QMessageBox::Icon) { said << title + "|" + text; };
        // Three wins and then one loss, all at two lines. The loss has to come last: it makes the
        // current streak one loss while the longest winning streak stays 3.
        Upd_WinLose(store, Level::Hard, 2, Result::Won);
        Upd_WinLose(store, Level::Hard, 2, Result::Won);
        Upd_WinLose(store, Level::Hard, 2, Result::Won);
        Upd_WinLose(store, Level::Easy, 2, Result::Lost);
        // Built after the results are stored, so the first fill already shows them. The position
        // is in twips, 15 to the pixel here: 1500 and 4500 become (100, 300).
        list = std::make_unique<frmWinList>(store, dialogs, 1500, 4500);
    }
    // A wrong name is reported but does not stop the test: null is returned, and the caller's next
    // arrow would dereference it.
    QLabel* edit(const QString& name) const {
        auto* e = list->findChild<QLabel*>(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        return e;
    }
    void press(const char* name) {
        QTest::mouseClick(list->findChild<QPushButton*>(name), Qt::LeftButton);
    }
};

} // namespace

TEST_F(RecordsWindow, LayoutCaptionsAndFirstFill) {
    EXPECT_EQ(list->windowTitle(), QString::fromUtf8("勝敗表"));
    EXPECT_EQ(list->size(), QSize(tw(6630), tw(3015)));
    EXPECT_EQ(list->pos(), QPoint(100, 300));
    const std::pair<const char*, const char*> frames[] = {{"fra_Continue", "連勝/連敗記録"},
                                                          {"fra_TotalA", "総合成績"},
                                                          {"fra_LevelA", "レベル別"},
                                                          {"fra_LineA", "ライン別"}};
    for (const auto& [name, caption] : frames)
        EXPECT_EQ(list->findChild<QGroupBox*>(name)->title(), QString::fromUtf8(caption));
    EXPECT_EQ(list->findChild<QGroupBox*>("fra_LineA")->geometry(),
              QRect(tw(3540), tw(60), tw(3015), tw(2295)));
    EXPECT_EQ(edit("txt_ConNow")->geometry(), QRect(tw(2340), tw(60), tw(735), tw(270)));
    EXPECT_EQ(edit("txt_Line_4Rate")->geometry(), QRect(tw(2220), tw(240 + 960), tw(555), tw(270)));
    EXPECT_EQ(edit("lbl_Line_0")->text(), QString::fromUtf8(" １Line"));
    EXPECT_EQ(edit("lbl_Level_1")->text(), " NORMAL");
    EXPECT_FALSE(list->findChild<QWidget*>("fra_LineB")->isEnabled()); // no cell takes the focus
    EXPECT_EQ(edit("lbl_Total")->palette().color(QPalette::Window), QColor(192, 255, 192));

    EXPECT_EQ(edit("txt_ConW")->text(), "3");
    EXPECT_EQ(edit("txt_ConL")->text(), "1");
    EXPECT_EQ(edit("txt_ConNow")->text(), QString::fromUtf8("1連敗"));
    EXPECT_EQ(edit("txt_TotalW")->text(), "3");
    // Wins over games played: 3 / (3 + 1) = 0.750.
    EXPECT_EQ(edit("txt_TotalRate")->text(), "0.750");
    EXPECT_EQ(edit("txt_TotalRate")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(edit("txt_Level_0Rate")->text(), "0.000");
    // The colour is read from the Disabled group because a disabled label is painted from it; red
    // set for the active group alone would not show.
    EXPECT_EQ(edit("txt_Level_0Rate")->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(255, 0, 0));
    // No game was stored at this level, so zero games must read 0.000 too.
    EXPECT_EQ(edit("txt_Level_1Rate")->text(), "0.000");
    // The name counts from 0, so Line_1 is the two-line row. In the TOTAL view it adds both
    // levels: three Hard wins and one Easy loss.
    EXPECT_EQ(edit("txt_Line_1W")->text(), "3");
    EXPECT_EQ(edit("txt_Line_1L")->text(), "1");
    EXPECT_EQ(list->findChild<QLabel*>("lbl_Target")->text(), "TOTAL");
}

TEST_F(RecordsWindow, ViewButtonsCycleAndRefill) {
    press("cmd_Next");
    EXPECT_EQ(list->target(), "HARD");
    EXPECT_EQ(edit("txt_Line_1W")->text(), "3");
    EXPECT_EQ(edit("txt_Line_1L")->text(), "0");
    EXPECT_EQ(edit("txt_Line_1Rate")->text(), "1.000");
    // Two presses lead from HARD to EASY; the view between them is passed without a check.
    press("cmd_Next");
    press("cmd_Next");
    EXPECT_EQ(list->target(), "EASY");
    EXPECT_EQ(edit("txt_Line_1L")->text(), "1");
    press("cmd_Next");
    EXPECT_EQ(list->target(), "TOTAL");
    press("cmd_Prev");
    EXPECT_EQ(list->target(), "EASY");
    EXPECT_TRUE(said.isEmpty());

    // From an unknown view the button has no next one to go to: the target stays as it was and
    // exactly one message appears.
    list->showView("BOGUS");
    press("cmd_Next");
    EXPECT_EQ(list->target(), "BOGUS");
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], QString::fromUtf8("GorvGorv|すいません、バグのようです。連絡ください。"));
}

TEST_F(RecordsWindow, ClearAsksAndOnlyYesClears) {
    answer = false;
    press("cmd_Clear");
    EXPECT_EQ(said.back(),
              QString::fromUtf8("勝敗表初期化|勝敗表の全てをクリアします。\rよろしいですか？"));
    EXPECT_EQ(edit("txt_TotalW")->text(), "3");
    // Checked in the store as well as on the label, since a refusal must leave both alone.
    EXPECT_EQ(store.values["WinLose/32Win"], "3");
    answer = true;
    press("cmd_Clear");
    // Clearing leaves the key in place with "0" rather than removing it.
    EXPECT_EQ(store.values["WinLose/32Win"], "0");
    EXPECT_EQ(edit("txt_TotalW")->text(), "0");
    EXPECT_EQ(edit("txt_ConNow")->text(), "0");
    EXPECT_EQ(edit("txt_TotalRate")->text(), "0.000");
}

TEST(VersionDialog, TextsThanksAndClosing) {
    QWidget owner;
    owner.show();
    // Each key needs a dialog of its own, because the key closes it.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmVersion dialog(&owner);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("バージョン情報\u3000GORV × GORV"));
        EXPECT_EQ(dialog.size(), QSize(tw(3360), tw(2325)));
        EXPECT_EQ(dialog.findChild<QLabel*>("lblVersion")->text(), "Version: 2.0");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblTitle")->text(),
                  QString::fromUtf8("作品名: GorvGorv"));
        // Asked before exec(), which makes a dialog modal by itself and would hide a missing
        // setting.
        EXPECT_TRUE(dialog.isModal());
        auto* thanks = dialog.findChild<QLabel*>("lblThanks");
        auto* icon = dialog.findChild<QLabel*>("picIcon");
        ASSERT_TRUE(thanks && icon);
        EXPECT_FALSE(icon->pixmap().isNull());
        // Each starts at the opposite of what is expected, so the checks fail if the timer's
        // lambda never runs.
        bool thanksBefore = true, thanksAfter = false, stillOpenAfterF1 = false;
        // Queued before exec() because exec() blocks: the lambda runs inside the dialog's own
        // event loop. If its last key did not close the dialog, exec() would not return.
        QTimer::singleShot(0, [&] {
            thanksBefore = thanks->isVisible();
            QTest::mouseDClick(icon, Qt::LeftButton);
            // The second double click shows that the thanks stay: a plain toggle would have hidden
            // them again.
            QTest::mouseDClick(icon, Qt::LeftButton);
            thanksAfter = thanks->isVisible();
            QTest::keyClick(&dialog, Qt::Key_F1);
            stillOpenAfterF1 = dialog.isVisible();
            QTest::keyClick(dialog.findChild<QPushButton*>("cmdOK"), static_cast<Qt::Key>(key));
        });
        dialog.exec();
        EXPECT_FALSE(thanksBefore);
        EXPECT_TRUE(thanksAfter);
        EXPECT_TRUE(stillOpenAfterF1);
        EXPECT_FALSE(dialog.isVisible()) << "key " << key;
    }
}

TEST_F(RecordsWindow, TheTableIsClosedOnEverySide) {
    // The last column's right edge and the last row's bottom edge, drawn as the others are.
    for (const char* name : {"txt_Line_4Rate", "txt_Level_2Rate", "txt_TotalRate", "txt_ConNow"}) {
        QLabel* c = edit(name);
        const QImage image = c->grab().toImage();
        // Sampled halfway along each side, clear of the corners, where a neighbouring side's line
        // would hide a missing one. White here means no line was drawn.
        const QColor right = image.pixelColor(image.width() - 1, image.height() / 2);
        const QColor bottom = image.pixelColor(image.width() / 2, image.height() - 1);
        const QColor left = image.pixelColor(0, image.height() / 2);
        EXPECT_NE(right, QColor(Qt::white)) << name;
        EXPECT_NE(bottom, QColor(Qt::white)) << name;
        EXPECT_NE(left, QColor(Qt::white)) << name;
    }
}

TEST(VersionDialog, NoLineHasItsGlyphTopsCut) {
    // As the dialog draws itself: ink in a label's top row is a glyph that runs
    // above it and is cut there.
    frmVersion dialog(nullptr);
    // Hidden until asked for, so it is shown here to be measured with the rest.
    dialog.findChild<QLabel*>("lblThanks")->show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage window = dialog.grab().toImage();
    const double scale = dialog.devicePixelRatio();
    const int face = qGray(dialog.palette().color(QPalette::Window).rgb());
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue; // the icon
        // The grab is in device pixels and label positions are logical: at 1.5x a label at y 21
        // starts at 31.5, rounded to row 32. pos() is relative to the parent, so this holds for
        // labels placed directly in the dialog.
        const QRect place =
            QRectF(QPointF(label->pos()) * scale, QSizeF(label->size()) * scale).toRect();
        int ink = 0;
        // Counts the pixels of the top row whose grey is more than 60 from the window's face, so
        // faint smoothing passes: on a face of 240, 190 is ignored and 170 counts. QRect's right()
        // is the last column inside, hence <=.
        for (int x = place.left(); x <= place.right(); ++x)
            ink += qAbs(qGray(window.pixel(x, place.top())) - face) > 60;
        EXPECT_EQ(ink, 0) << label->objectName().toStdString() << " at " << scale << "x";
    }
}
