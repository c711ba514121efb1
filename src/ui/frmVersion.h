// The version dialog: the program's name and version, the credits, and a thanks
// line that a double click on the icon reveals.
#pragma once

#include <QDialog>

class QLabel;

namespace gorv::ui {

class frmVersion final : public QDialog {
    Q_OBJECT
  public:
    explicit frmVersion(QWidget* owner);

    // Enter, Escape and OK all close it the same way.
    void reject() override { accept(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A window manager may minimise a modal dialog whatever its hints say:
    // back at once, since its owner takes no input until it closes.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* picIcon_ = nullptr;
    QLabel* lblThanks_ = nullptr;
};

} // namespace gorv::ui
