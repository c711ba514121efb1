#include "HelpWindow.h"

#include "Language.h"
#include "Look.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace gorv::ui {

namespace {

QString pageIn(const QString& folder, const QString& code) {
    const QString page = code == kSourceLanguage
                             ? QStringLiteral("gorvgorv-help.html")
                             : QStringLiteral("gorvgorv-help-%1.html").arg(code);
    const QString dir = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(dir.endsWith(u'/') ? dir + page : dir + u'/' + page);
}

} // namespace

QString helpFilePath(const QString& folder) {
    return pageIn(folder, runningLanguage());
}

QStringList helpPageCandidates(const QString& programFolder) {
    QStringList folders{programFolder,
                        QDir::cleanPath(programFolder + QStringLiteral("/../share/gorvgorv"))};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QStringLiteral("/gorvgorv"));
    folders.removeDuplicates();
    QStringList pages;
    for (const QString& folder : folders)
        pages << pageIn(folder, runningLanguage());
    if (runningLanguage() != kSourceLanguage)
        for (const QString& folder : folders)
            pages << pageIn(folder, kSourceLanguage);
    return pages;
}

QString findHelpPage(const QString& programFolder) {
    for (const QString& page : helpPageCandidates(programFolder))
        if (QFileInfo(page).isFile()) return QFileInfo(page).canonicalFilePath();
    return {};
}

HelpWindow::HelpWindow(const QString& page) : QTextBrowser(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    setPalette(lightPalette()); // before the children take theirs
    setWindowTitle(HelpText::tr("GorvGorv ヘルプ"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setOpenExternalLinks(false);
    resize(560, 480);
    setSource(QUrl::fromLocalFile(page));
}

} // namespace gorv::ui
