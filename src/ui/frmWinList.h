// The records window: shows a RecordsTable, cycles its view, clears the records.
#pragma once

#include "records/RecordsTable.h"
#include "settings/Store.h"
#include "ui/Toolkit.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace gorv::ui {

class frmWinList final : public QWidget {
    Q_OBJECT
  public:
    // The load step: placed at (left, top) in twips, view "TOTAL", full refresh.
    frmWinList(Store& store, const Dialogs& dialogs, int leftTwips, int topTwips);

    // The full refresh, as after a decided game: every cell from the store.
    void refresh();
    // Shows the per-line table for `caption` (as read from the store) with its rates.
    void showView(const QString& caption);

    QString target() const { return table_.lbl_Target; }
    const RecordsTable& table() const { return table_; }

  signals:
    // The window's own Close: hidden, still loaded.
    void hiddenByPlayer(); // by 閉じる or the window manager's close

  protected:
    // A close request from the window manager does what 閉じる does.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Display cells: labels drawn as read-only text boxes (lighter than line edits,
    // and the window is loaded at every start).
    struct RowCells {
        QLabel *wins, *losses, *draws, *rate;
    };
    QLabel* cell(QWidget* parent, const QString& name, int left, int top, int width, bool header,
                 const QString& text);
    RowCells row(QWidget* parent, const QString& suffix, const QString& label, int top,
                 int labelWidth, const std::array<int, 4>& lefts, const std::array<int, 4>& widths);
    void showRow(const RecordsRow& values, const RowCells& cells);
    void render();
    // ≫ (+1) and ≪ (-1).
    void turnView(int step);
    void cmd_Clear_Click();
    void cmd_Close_Click();

    Store& store_;
    Dialogs dialogs_;
    RecordsTable table_;
    QLabel *txt_ConW = nullptr, *txt_ConL = nullptr, *txt_ConNow = nullptr;
    RowCells total_{};
    std::array<RowCells, kLevels.size()> levels_{};
    std::array<RowCells, 5> lines_{};
    QLabel* lbl_Target = nullptr;
};

} // namespace gorv::ui
