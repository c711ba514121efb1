#include "Dialogs.h"

#include "Look.h"

#include <QApplication>
#include <QTimer>

namespace gorv::ui {

void afterSeconds(float seconds, std::function<void()> then) {
    // Adding 0.5 rounds to the nearest millisecond instead of cutting off. With qApp as context,
    // `then` is dropped if the application goes first.
    QTimer::singleShot(static_cast<int>(seconds * 1000.0f + 0.5f), Qt::PreciseTimer, qApp,
                       std::move(then));
}

Dialogs Dialogs::standard() {
    Dialogs d;
    const auto ask = [](QMessageBox::StandardButton byDefault) {
        return [byDefault](QWidget* parent, const QString& title, const QString& text) {
            QMessageBox box(QMessageBox::Question, title, shown(text),
                            QMessageBox::Yes | QMessageBox::No, parent);
            box.setPalette(lightPalette());
            box.setDefaultButton(byDefault);
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        };
    };
    d.askYesNo = ask(QMessageBox::Yes);
    d.askNoByDefault = ask(QMessageBox::No);
    d.inform = [](QWidget* parent, const QString& title, const QString& text,
                  QMessageBox::Icon icon) {
        QMessageBox box(icon, title, shown(text), QMessageBox::Ok, parent);
        box.setPalette(lightPalette());
        box.exec();
    };
    return d;
}

} // namespace gorv::ui
