#include "frmVersion.h"

#include "Language.h"
#include "Version.h"
#include "ui/Toolkit.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace gorv::ui {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height, const QColor& colour, double points) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    l->setFont(makeFont(kMincho, points));
    paint(l, QColor(), colour);
    return l;
}

void separator(QWidget* parent, const char* name, int left, int top, int right) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(tw(left), tw(top) - 1, tw(right - left), 2);
}

} // namespace

frmVersion::frmVersion(QWidget* owner) : QDialog(owner, Qt::Dialog | kNoControlBox) {
    initResources();
    setObjectName(QStringLiteral("frmVersion"));
    setPalette(lightPalette()); // before the children take theirs
    setWindowTitle(VersionText::tr("バージョン情報\u3000GORV × GORV"));
    setFixedSize(tw(3360), tw(2325));
    setModal(true);

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName("picIcon");
    picIcon_->setGeometry(tw(120), tw(120), tw(480), tw(480));
    picIcon_->setPixmap(programIcon().pixmap(tw(480), tw(480)));
    picIcon_->installEventFilter(this);

    const QColor blue(0, 0, 255);
    // Top-aligned: centred, the 12-point line box is taller than the label and its first row is
    // cut.
    label(this, "lblTitle", VersionText::tr("作品名: GorvGorv"), 720, 120, 2565, 240, blue, 12)
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(this, "lblVersion",
          QStringLiteral("Version: ") + QString::number(kVersionMajor) + u'.' +
              QString::number(kVersionMinor),
          720, 480, 2475, 225, blue, 11.25);
    separator(this, "Line1", 600, 770, 3240);
    label(this, "lblMaker", VersionText::tr("制作: GorvGorv 開発チーム"), 720, 840, 2445, 210,
          Qt::black, 9);
    label(this, "lblProducer", VersionText::tr("企画: GorvGorv 企画室"), 720, 1080, 2445, 210,
          Qt::black, 9);
    // Centred, the 9-point line box is taller than this 165-twip label and its
    // glyph tops are cut at 1x: top-aligned, as the title.
    label(this, "Label1", QStringLiteral("© 2026 GORVGORV"), 720, 1320, 2445, 165, Qt::black, 9)
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    separator(this, "Line2", 600, 1560, 3240);
    lblThanks_ = label(this, "lblThanks", VersionText::tr("けいちゃん、ありがとう"), 720, 1680,
                       2565, 210, QColor(192, 64, 0), 9.75);
    // Its glyphs rise a row above the font's ascent: start the line a row lower.
    lblThanks_->setContentsMargins(0, 1, 0, 0);
    lblThanks_->hide();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("cmdOK");
    ok->setGeometry(tw(1000), tw(1920), tw(1310), tw(345));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVersion::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        event->accept(); // discarded: F1 reaching the dialog starts nothing
        return;
    }
    // The base class turns Escape into reject(), which the class redirects to accept(), and Enter
    // into a click on the default button.
    QDialog::keyPressEvent(event);
}

void frmVersion::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, once the state change has been dealt with. Only the
            // minimised bit is cleared, so other state flags survive; with `this` as context, the
            // call is dropped if the dialog is destroyed first.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        });
}

// Sees the icon's events before the icon does. The double click is consumed; everything else goes
// on to the base class. Nothing hides the line again, so it stays for the life of this dialog
// object.
bool frmVersion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picIcon_ && event->type() == QEvent::MouseButtonDblClick) {
        lblThanks_->show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gorv::ui
