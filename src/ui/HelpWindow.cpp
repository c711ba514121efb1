/*
 * Finds the help page for the running language and shows it in a text browser; the language must
 * be installed before a path is asked for.
 */
#include "HelpWindow.h"

#include "Language.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace gorv::ui {

QString helpFilePath(const QString& folder) {
    const QString page = runningLanguage() == Language::English
                             ? QStringLiteral("gorvgorv-help-en.html")
                             : QStringLiteral("gorvgorv-help.html");
    // Compared with forward slashes, so one test for a trailing separator serves every platform.
    const QString dir = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(dir.endsWith(u'/') ? dir + page : dir + u'/' + page);
}

QStringList helpPageCandidates(const QString& programFolder) {
    // From /usr/bin the second folder comes out as /usr/share/gorvgorv.
    return {helpFilePath(programFolder),
            helpFilePath(QDir::cleanPath(programFolder + QStringLiteral("/../share/gorvgorv")))};
}

QString findHelpPage(const QString& programFolder) {
    for (const QString& page : helpPageCandidates(programFolder))
        if (QFileInfo(page).isFile()) return QFileInfo(page).canonicalFilePath();
    return {};
}

HelpWindow::HelpWindow(const QString& page) : QTextBrowser(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    setPalette(lightPalette()); // before the children take theirs
    setWindowTitle(Say::tr("GorvGorv ヘルプ"));
    // An open help window does not keep the program running once the other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setOpenExternalLinks(false);
    resize(560, 480);
    setSource(QUrl::fromLocalFile(page));
}

} // namespace gorv::ui
