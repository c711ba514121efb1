#include "Look.h"

#include "CellLabels.h"
#include "Language.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolTip>
#include <QVariant>

namespace gorv::ui {

void registerFontSubstitutes() {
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
    f.setStyleHint(family == kMincho ? QFont::Serif : QFont::SansSerif, QFont::NoFontMerging);
    return f;
}

QString shown(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

namespace {

constexpr const char* kRunningLanguage = "gorvRunningLanguage";

} // namespace

QString runningLanguage() {
    const QCoreApplication* app = QCoreApplication::instance();
    const QVariant code = app ? app->property(kRunningLanguage) : QVariant();
    return code.isValid() ? code.toString() : kSourceLanguage;
}

void setRunningLanguage(const QString& code) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kRunningLanguage, code);
}

QString digits(int n) {
    const QString ascii = QString::number(n);
    if (runningLanguage() != kSourceLanguage) return ascii;
    QString wide;
    for (const QChar c : ascii)
        wide += c.isDigit() ? QChar(u'０' + (c.unicode() - u'0')) : c;
    return wide;
}

QChar padding() {
    return runningLanguage() != kSourceLanguage ? QChar(u' ') : QChar(u'　');
}

QPalette lightPalette() {
    const QColor face(239, 239, 239), text(Qt::black), base(Qt::white), muted(120, 120, 120);
    QPalette p(text, face, base, QColor(160, 160, 160), QColor(160, 160, 160), text, base, base,
               face);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, base);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, QColor(0, 0, 238));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    return p;
}

void paint(QLabel* label, const QColor& background, const QColor& text) {
    // A refresh paints every cell: only a change of colour costs a new palette.
    const QPalette& now = label->palette();
    if (label->testAttribute(Qt::WA_SetPalette) && now.color(QPalette::Window) == background &&
        now.color(QPalette::WindowText) == text &&
        label->autoFillBackground() == background.isValid())
        return;
    QPalette p = now;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    label->setAutoFillBackground(background.isValid());
}

void setBorder(QLabel* label) {
    new GridLines(label);
    label->setContentsMargins(1, 1, 1, 1); // the room a frame would take
}

bool blockedOnly(const QWidget* widget) {
    return widget && !widget->isEnabled() && !widget->testAttribute(Qt::WA_ForceDisabled);
}

namespace {

// Draws what is disabled only through its window or frame as it stands enabled.
class InkStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawPrimitive(element, o, painter, widget);
        });
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // A menu bar title greys when its own menu is disabled, not when the window is.
        if (element == CE_MenuBarItem) {
            const auto* bar = qobject_cast<const QMenuBar*>(widget);
            const QAction* action = bar ? bar->actionAt(option->rect.center()) : nullptr;
            // A menu follows its window's state into its title's action: only
            // one disabled on its own counts.
            const QMenu* menu = action ? action->menu() : nullptr;
            if (action && !action->isEnabled() && !(menu && blockedOnly(menu)))
                return QProxyStyle::drawControl(element, option, painter, widget);
        }
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawControl(element, o, painter, widget);
        });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        asEnabled(option, widget, [&](const QStyleOption* o) {
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o),
                                            painter, widget);
        });
    }

  private:
    template <typename Draw>
    static void asEnabled(const QStyleOption* option, const QWidget* widget, Draw draw) {
        if (!blockedOnly(widget) || (option->state & State_Enabled)) return draw(option);
        // The option is the caller's own copy: changed for this drawing and put back.
        auto* o = const_cast<QStyleOption*>(option);
        const State state = o->state;
        const QPalette::ColorGroup group = o->palette.currentColorGroup();
        o->state |= State_Enabled;
        o->palette.setCurrentColorGroup(widget->isActiveWindow() ? QPalette::Active
                                                                 : QPalette::Inactive);
        draw(o);
        o->state = state;
        o->palette.setCurrentColorGroup(group);
    }
};

} // namespace

namespace {

// The records window and the review are top-level windows built on a plain
// widget, which a screen reader would take for a filler: they read as windows.
QAccessibleInterface* windowAccessible(const QString& key, QObject* object) {
    if ((key == u"gorv::ui::frmWinList" || key == u"gorv::ui::frmReview") && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void applyGameLook() {
    registerFontSubstitutes();
    static const bool windowsRead = (QAccessible::installFactory(windowAccessible), true);
    Q_UNUSED(windowsRead);
    if (!dynamic_cast<InkStyle*>(QApplication::style()))
        QApplication::setStyle(new InkStyle(QApplication::style()->name()));
    // For every widget class: a desktop theme's own palettes for menus and the
    // like go with it.
    QApplication::setPalette(lightPalette());
    QToolTip::setPalette(lightPalette());
    // Menus, buttons and message boxes in the Japanese desktop's own face,
    // 9-point ＭＳ Ｐゴシック: every glyph from one font, where the desktop's
    // Latin face would fall back to a Japanese one for each script in turn.
    QApplication::setFont(makeFont(kPGothic, 9));
}

} // namespace gorv::ui
