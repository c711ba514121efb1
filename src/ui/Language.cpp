#include "Language.h"

#include "Look.h"
#include "settings/Store.h"
#include "settings/StoreLayout.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gorv::ui {
namespace {

const QString kLanguageKey = QStringLiteral("Language");
const QString kEnglish = QStringLiteral("en");
const QString kJapanese = QStringLiteral("ja");
// Built from the repository's .ts file and compiled into the program.
const QString kGameTranslation = QStringLiteral(":/i18n/gorvgorv_en.qm");

Language g_running = Language::Japanese;

// The game's English texts, or none when they cannot be loaded.
QTranslator* englishTexts(QObject* parent) {
    initResources();
    auto* texts = new QTranslator(parent);
    if (texts->load(kGameTranslation)) return texts;
    delete texts;
    return nullptr;
}

} // namespace

Language storedLanguage(Store& store) {
    return store.read(store::kWinOpt, kLanguageKey, kJapanese) == kEnglish ? Language::English
                                                                           : Language::Japanese;
}

void storeLanguage(Store& store, Language language) {
    store.write(store::kWinOpt, kLanguageKey, language == Language::English ? kEnglish : kJapanese);
    store.sync();
}

void installLanguage(Language language) {
    g_running = language;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // Qt's own texts are English already; Japanese ones come from Debian's files.
    if (language == Language::Japanese &&
        qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt; // English buttons, nothing worse
    if (language != Language::English) return;
    if (QTranslator* texts = englishTexts(QCoreApplication::instance()))
        QCoreApplication::installTranslator(texts);
}

Language runningLanguage() {
    return g_running;
}

QString commandLineText(Language language, const char* japanese, int n) {
    QString text = QString::fromUtf8(japanese);
    static QTranslator* const english =
        language == Language::English ? englishTexts(nullptr) : nullptr;
    if (english)
        if (const QString translated = english->translate("GorvGorv", japanese, nullptr, n);
            !translated.isEmpty())
            text = translated;
    if (n >= 0) text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

QString digits(int n) {
    const QString ascii = QString::number(n);
    if (g_running == Language::English) return ascii;
    QString wide;
    for (const QChar c : ascii)
        wide += c.isDigit() ? QChar(u'０' + (c.unicode() - u'0')) : c;
    return wide;
}

QChar padding() {
    return g_running == Language::English ? QChar(u' ') : QChar(u'　');
}

} // namespace gorv::ui
