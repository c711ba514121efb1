// The language of the game's texts: Japanese, always the default, or another
// once the player has chosen it. The Japanese texts are the sources the
// translations are keyed by, so the default shows them exactly as written.
//
// A language is one file, gorvgorv_<code>.qm: those built from
// resources/translations are compiled into the program; more are found in
// gorvgorv/translations of the XDG data folders (~/.local/share, then
// /usr/local/share and /usr/share), where a translator can try a new one
// without building anything.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace gorv {
class Store;
}

namespace gorv::ui {

// Every text the player sees goes through the tr of its window's context, so
// that a translator can put one word two ways where two windows use it so.
struct MainText {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
struct ReviewText {
    Q_DECLARE_TR_FUNCTIONS(Review)
};
struct RecordsText {
    Q_DECLARE_TR_FUNCTIONS(Records)
};
struct VersionText {
    Q_DECLARE_TR_FUNCTIONS(Version)
};
struct HelpText {
    Q_DECLARE_TR_FUNCTIONS(Help)
};
// The cards' cells as a screen reader reads them, in both windows.
struct CardText {
    Q_DECLARE_TR_FUNCTIONS(Card)
};
// The command line's: its texts are QT_TRANSLATE_NOOP("CommandLine", ...) where
// no application exists yet.
struct CommandLineText {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
inline constexpr char kCommandLine[] = "CommandLine";

// The language the texts are written in.
inline const QString kSourceLanguage = QStringLiteral("ja");

// The codes of the languages the game can speak: Japanese first, then those
// it has a file for, by code.
QStringList languageCodes();
// A language's name in its own script, as its file gives it (the code when
// the file names none).
QString languageName(const QString& code);

// [WinOpt] Language: the code of a language the game has a file for;
// missing, malformed or without its file it is Japanese. The locale never
// chooses.
QString storedLanguage(Store& store);
// Written at once, for the next start.
void storeLanguage(Store& store, const QString& code);

// Installs the translators of the language (the game's, and Qt's own for
// its buttons) and keeps it as the running one. Once, before any window.
void installLanguage(const QString& code);

// A text for the command line, which answers before any application exists:
// the Japanese source, or its translation into the language.
// With a count n (%n in the text), in the language's plural form.
QString commandLineText(const QString& code, const char* japanese, int n = -1);

} // namespace gorv::ui
