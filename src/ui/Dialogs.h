// What the game asks and tells through message boxes, and the wait that keeps
// every window alive meanwhile.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

namespace gorv::ui {

// Runs `then` from the event loop after `seconds` (a single-shot timer): every
// window paints and stays usable meanwhile, and nothing waits on the stack.
void afterSeconds(float seconds, std::function<void()> then);

// The message boxes of the game. Tests replace them with scripted answers.
struct Dialogs {
    // Yes and No with the question icon, Yes the default. true: Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
    // The same with No the default: for what cannot be undone.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askNoByDefault;
    // OK only; `icon` None or Information.
    std::function<void(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon)>
        inform;
    static Dialogs standard();
};

} // namespace gorv::ui
