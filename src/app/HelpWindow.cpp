/*
 * Locates the help page on disk and shows it in a text browser window.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QUrl>

namespace gorv::ui {

QString helpFilePath(const QString& programFolder) {
    return programFolder.endsWith(u'\\') ? programFolder + QStringLiteral("Gorv.hlp")
                                         : programFolder + QStringLiteral("\\Gorv.hlp");
}

QString findHelpPage(const QString& programFolder) {
    // The folder beside the program comes first, so its page wins when both exist.
    const QString candidates[] = {
        programFolder + QStringLiteral("/gorvgorv-help.html"),
        programFolder + QStringLiteral("/../share/gorvgorv/gorvgorv-help.html"),
    };
    // The canonical path has the ".." and any links resolved.
    for (const QString& page : candidates)
        if (QFileInfo(page).isFile()) return QFileInfo(page).canonicalFilePath();
    return {};
}

HelpWindow::HelpWindow(const QString& page) : QTextBrowser(nullptr) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("GorvGorv ヘルプ"));
    // An open help window does not keep the program running once the other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setOpenExternalLinks(false);
    resize(560, 480);
    setSource(QUrl::fromLocalFile(page));
}

} // namespace gorv::ui
