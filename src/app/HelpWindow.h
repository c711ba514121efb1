// The program's own help: a Japanese page that ships with it, in a browser window.
#pragma once

#include <QString>
#include <QTextBrowser>

namespace gorv::ui {

// The help file's path by the program's rule: the program's folder, then
// "Gorv.hlp", with a "\" between unless the folder already ends in one.
QString helpFilePath(const QString& programFolder);

// The help page beside the program (build tree) or in its data folder (installed).
// Empty when there is none.
QString findHelpPage(const QString& programFolder);

class HelpWindow final : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpWindow(const QString& page);
};

} // namespace gorv::ui
