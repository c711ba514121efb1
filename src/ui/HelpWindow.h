// The program's own help: a page that ships with it, in a browser window.
// Japanese is gorvgorv-help.html, another language gorvgorv-help-<code>.html.
#pragma once

#include <QString>
#include <QTextBrowser>

namespace gorv::ui {

// The help page's path: the program's folder, then the name of the page in
// the running language, with a separator between unless the folder already
// ends in one; in this platform's separators.
QString helpFilePath(const QString& folder);

// Where the help page is looked for, in order: beside the program (the build
// tree, or a program unpacked anywhere), the installed data folder, then
// gorvgorv in the XDG data folders; first the running language's page, then,
// as for a text its language lacks, the Japanese one.
QStringList helpPageCandidates(const QString& programFolder);
// The first candidate that is a file; empty when there is none.
QString findHelpPage(const QString& programFolder);

class HelpWindow final : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpWindow(const QString& page);
};

} // namespace gorv::ui
