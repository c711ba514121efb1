// The game's look: the Japanese fonts, the icon, texts with a lone carriage
// return, the light palette and the style that keeps blocked controls' ink.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace gorv::ui {

// The Windows font names the layouts use, mapped onto the IPA fonts so that
// every glyph (Latin and digits included) comes from them whatever the locale.
inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
void registerFontSubstitutes();
// The icon and other built-in resources (a static library needs them registered).
void initResources();
// The program's window icon, 16 to 64 px, drawn from the scalable one.
QIcon programIcon();
QFont makeFont(const QString& family, double points, bool bold = false);

// The game's texts break lines with a lone carriage return (13), which Qt
// draws as a space: turn it into a line feed for showing only.
QString shown(const QString& text);

// The running language, kept on the application (the review's library reads
// it there too): Japanese until one is installed.
QString runningLanguage();
void setRunningLanguage(const QString& code);
// Digits as the running language writes them in running text: full-width in Japanese.
QString digits(int n);
// What pads such digits into columns: the ideographic space in Japanese.
QChar padding();

// The light window face the game's colours are made for, whatever the desktop
// theme: every window of the game (and its message boxes) uses it.
QPalette lightPalette();

// The game's own look for the whole program, whatever the desktop theme: the
// font substitutes, the light palette for every widget, popup menus and tooltips included, and a
// style under which a control disabled only because its window or frame is
// (input blocked while the computer calls) keeps its ink. Only a control
// disabled on its own (the OK button, a menu) greys.
void applyGameLook();
// Disabled only through a window or frame that holds it.
bool blockedOnly(const QWidget* widget);

// Background and text colour of a label, and a single border in its text colour.
void paint(QLabel* label, const QColor& background, const QColor& text);
void setBorder(QLabel* label);

} // namespace gorv::ui
