#include "Language.h"

#include "Look.h"
#include "settings/Store.h"
#include "settings/StoreLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>
#include <map>
#include <memory>

namespace gorv::ui {
namespace {

const QString kLanguageKey = QStringLiteral("Language");
const QString kCompiled = QStringLiteral(":/i18n");
const QString kDataFolder = QStringLiteral("gorvgorv/translations");

QString g_running = kSourceLanguage;

// A code names a file, so it is letters only: "en", "pt_BR", never a path.
bool wellFormed(const QString& code) {
    static const QRegularExpression form(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    return form.match(code).hasMatch();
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
    static const QRegularExpression named(QStringLiteral("^gorvgorv_(.+)\\.qm$"));
    for (const QString& folder : folders())
        for (const QString& file : QDir(folder).entryList({QStringLiteral("gorvgorv_*.qm")}))
            if (const QString code = named.match(file).captured(1);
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
    g_running = translator(code) ? code : kSourceLanguage;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // Qt's own texts are English already; the others come from Debian's files.
    if (g_running != QStringLiteral("en") &&
        qt->load(QLocale(g_running), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt; // English buttons, nothing worse
    if (g_running == kSourceLanguage) return;
    // A copy owned by the application: the one kept here answers the command line.
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(filePath(g_running)))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

QString runningLanguage() {
    return g_running;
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

QString digits(int n) {
    const QString ascii = QString::number(n);
    if (g_running != kSourceLanguage) return ascii;
    QString wide;
    for (const QChar c : ascii)
        wide += c.isDigit() ? QChar(u'０' + (c.unicode() - u'0')) : c;
    return wide;
}

QChar padding() {
    return g_running != kSourceLanguage ? QChar(u' ') : QChar(u'　');
}

} // namespace gorv::ui
