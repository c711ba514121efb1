// The language of the game's texts: Japanese, always the default, or English
// once the player has chosen it. The Japanese texts are the sources the
// translations are keyed by, so the default shows them exactly as written.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace gorv {
class Store;
}

namespace gorv::ui {

// Every text the player sees goes through Say::tr.
struct Say {
    Q_DECLARE_TR_FUNCTIONS(GorvGorv)
};

enum class Language { Japanese, English };

// [WinOpt] Language: "en" is English; missing or anything else is Japanese.
// The locale never chooses.
Language storedLanguage(Store& store);
// Written at once, for the next start.
void storeLanguage(Store& store, Language language);

// Installs the translators of the language (the game's, and Qt's own for
// its buttons) and keeps it as the running one. Once, before any window.
void installLanguage(Language language);
Language runningLanguage();

// A text for the command line, which answers before any application exists:
// the Japanese source, or its English translation.
// With a count n (%n in the text), in the language's plural form.
QString commandLineText(Language language, const char* japanese, int n = -1);

// Digits as the language writes them in running text: full-width in Japanese.
QString digits(int n);
// What pads such digits into columns: the ideographic space in Japanese.
QChar padding();

} // namespace gorv::ui
