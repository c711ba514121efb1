#include "Options.h"

namespace gorv {

QString linePrefix(int lines) {
    static const QString kPrefixes[6] = {
        QString(),
        QStringLiteral("GORV × GORV → 1LINE"),
        QStringLiteral("GORV × GORV → 2LINES"),
        QStringLiteral("GORV × GORV → 3LINES"),
        QStringLiteral("GORV × GORV → 4LINES"),
        QStringLiteral("GORV × GORV → 5LINES"),
    };
    return (lines >= 1 && lines <= 5) ? kPrefixes[lines] : QString();
}

QString levelCaption(Level level) {
    const std::string_view caption = levelInfo(level).caption;
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

QString titleFor(int lines, Level level) {
    return linePrefix(lines) + u'(' + levelCaption(level) + u')';
}

int titleLineDigit(const QString& title) {
    if (title.size() < 15) return 0;
    const QChar c = title.at(14);
    return (c >= u'1' && c <= u'5') ? c.unicode() - u'0' : 0;
}

QString titleLevelTail(const QString& title) {
    const qsizetype open = title.indexOf(u'(');
    return open < 0 ? QString() : title.mid(open);
}

void applyLevel(OptionMenus& menus, Level level) {
    menus.compLevelChecked.fill(false);
    menus.compLevelChecked[static_cast<std::size_t>(numberOf(level))] = true;
    menus.vsManChecked = false;
    if (const int lines = titleLineDigit(menus.title); lines != 0)
        menus.title = titleFor(lines, level);
}

bool applyWinLine(OptionMenus& menus, int index) {
    if (index < 1 || index > 5) return false;
    menus.winLineChecked.fill(false);
    menus.winLineChecked[index] = true;
    const QString prefix = linePrefix(index);
    // Re-selecting the current line count gives back the same title; skip the rebuild.
    if (!(menus.title.startsWith(prefix) && menus.title.indexOf(u'(') == prefix.size()))
        menus.title = prefix + titleLevelTail(menus.title);
    return true;
}

} // namespace gorv
