/*
 * Supplies what the windows share: fonts and their substitutes, translated button texts, label
 * colours and borders, clickable labels, a timed wait and message boxes. Registering the
 * substitutes loads the compiled-in resources first, and the message boxes pass their text through
 * shown().
 */
#include "Toolkit.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

// Stays outside the namespace because the macro declares a global function, which would not be
// found from inside one.
static void initGorvResources() {
    Q_INIT_RESOURCE(gorvgorv);
}

namespace gorv::ui {

void initResources() {
    // A static's initialiser runs once, so later calls do nothing.
    static const bool done = (initGorvResources(), true);
    (void)done;
}

void registerFontSubstitutes() {
    initResources();
    QFont::insertSubstitutions(kGothic,
                               {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(kPGothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    QFont::insertSubstitutions(kMincho, {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")});
}

QFont makeFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleHint(family == kMincho ? QFont::Serif : QFont::SansSerif);
    return f;
}

QString shown(const QString& text) {
    QString s = text;
    // Pairs go first: replacing lone "\r" first would turn one "\r\n" into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

void installJapaneseTranslation() {
    // Needs the QApplication to exist, since it becomes the owner; installing a translator does
    // not pass ownership.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator; // English buttons, nothing worse
}

void paint(QLabel* label, const QColor& background, const QColor& text) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    // An invalid background colour turns filling off, so what lies behind the label shows through.
    label->setAutoFillBackground(background.isValid());
}

void setBorder(QLabel* label, bool single) {
    label->setFrameStyle(single ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    label->setLineWidth(1);
}

// A double click arrives as press, release, double click, release. The first release emits
// clicked(), and the flag swallows the second, so listeners get clicked() then doubleClicked(),
// not a further clicked().
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (inDoubleClick_)
            inDoubleClick_ = false;
        else if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        inDoubleClick_ = true;
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}

// Blocks the caller but keeps handling events, so clicks and timers can run other code before it
// returns.
void waitSeconds(float seconds) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // The half rounds to the nearest millisecond: 0.0006 s gives 1.1, cut to 1.
    timer.start(static_cast<int>(seconds * 1000.0f + 0.5f));
    loop.exec();
}

Dialogs Dialogs::standard() {
    Dialogs d;
    d.askYesNo = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, shown(text),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::Yes);
        // Closing the box without choosing Yes counts as no.
        return box.exec() == QMessageBox::Yes;
    };
    d.inform = [](QWidget* parent, const QString& title, const QString& text,
                  QMessageBox::Icon icon) {
        QMessageBox box(icon, title, shown(text), QMessageBox::Ok, parent);
        box.exec();
    };
    return d;
}

} // namespace gorv::ui
