#include "Language.h"

#include "Look.h"
#include "settings/Store.h"
#include "settings/StoreLayout.h"
#include "settings/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <map>
#include <memory>

namespace gorv::ui {
namespace {

const QString kLanguageKey = QStringLiteral("Language");
const QString kCompiled = QStringLiteral(":/i18n");
const QString kDataFolder = QStringLiteral("gorvgorv/translations");

// A code names a file, so it is letters only: "en", "pt_BR", never a path.
// (By hand: a regular expression would load its engine at every start.)
bool wellFormed(const QString& code) {
    const auto letters = [&code](qsizetype from, qsizetype to, char16_t first, char16_t last) {
        for (qsizetype i = from; i < to; ++i)
            if (code[i].unicode() < first || code[i].unicode() > last) return false;
        return true;
    };
    const qsizetype bar = code.indexOf(u'_');
    const qsizetype language = bar < 0 ? code.size() : bar;
    if (language < 2 || language > 3 || !letters(0, language, u'a', u'z')) return false;
    return bar < 0 || (code.size() == bar + 3 && letters(bar + 1, bar + 3, u'A', u'Z'));
}

QString fileName(const QString& code) {
    return QStringLiteral("gorvgorv_%1.qm").arg(code);
}

// The folders a language's file is looked for in, the program's own first.
QStringList folders() {
    QStringList found{kCompiled};
    found += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kDataFolder,
                                       QStandardPaths::LocateDirectory);
    return found;
}

// The file of a language, or nothing.
QString filePath(const QString& code) {
    if (!wellFormed(code) || code == kSourceLanguage) return {};
    initResources();
    for (const QString& folder : folders())
        if (const QString path = folder + u'/' + fileName(code); QFileInfo(path).isFile())
            return path;
    return {};
}

// The game's texts in a language, loaded once; null where it has no file or
// the file is not one Qt can read (looked for again next time: it may come).
const QTranslator* translator(const QString& code) {
    static std::map<QString, std::unique_ptr<QTranslator>> loaded;
    if (const auto it = loaded.find(code); it != loaded.end()) return it->second.get();
    auto texts = std::make_unique<QTranslator>();
    const QString path = filePath(code);
    if (path.isEmpty() || !texts->load(path)) return nullptr;
    return loaded.emplace(code, std::move(texts)).first->second.get();
}

} // namespace

QStringList languageCodes() {
    initResources();
    QStringList codes;
    const QString prefix = QStringLiteral("gorvgorv_"), suffix = QStringLiteral(".qm");
    for (const QString& folder : folders())
        for (const QString& file : namesBetween(folder, prefix, suffix, QDir::Files))
            if (const QString code =
                    file.mid(prefix.size(), file.size() - prefix.size() - suffix.size());
                wellFormed(code) && code != kSourceLanguage && !codes.contains(code))
                codes << code;
    codes.sort();
    codes.prepend(kSourceLanguage);
    return codes;
}

QString languageName(const QString& code) {
    //: The name of the language of this file, in its own script, as the
    //: language menu lists it in every language: English, Français, ...
    static const char* const kName = QT_TRANSLATE_NOOP("Language", "日本語");
    if (code == kSourceLanguage) return QString::fromUtf8(kName);
    const QTranslator* texts = translator(code);
    const QString name = texts ? texts->translate("Language", kName) : QString();
    return name.isEmpty() ? code : name;
}

QString storedLanguage(Store& store) {
    const QString code = store.read(store::kWinOpt, kLanguageKey, kSourceLanguage);
    return translator(code) ? code : kSourceLanguage;
}

void storeLanguage(Store& store, const QString& code) {
    store.write(store::kWinOpt, kLanguageKey, code);
    store.sync();
}

void installLanguage(const QString& code) {
    const QString running = translator(code) ? code : kSourceLanguage;
    setRunningLanguage(running);
    auto* qt = new QTranslator(QCoreApplication::instance());
    // Qt's own texts are English already; the others come from Debian's files.
    if (running != QStringLiteral("en") &&
        qt->load(QLocale(running), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt; // English buttons, nothing worse
    if (running == kSourceLanguage) return;
    // A copy owned by the application: the one kept here answers the command line.
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(filePath(running)))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

QString commandLineText(const QString& code, const char* japanese, int n) {
    QString text = QString::fromUtf8(japanese);
    if (const QTranslator* texts = code == kSourceLanguage ? nullptr : translator(code))
        if (const QString translated = texts->translate(kCommandLine, japanese, nullptr, n);
            !translated.isEmpty())
            text = translated;
    if (n >= 0) text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

} // namespace gorv::ui
