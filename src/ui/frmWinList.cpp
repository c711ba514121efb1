#include "frmWinList.h"

#include "Language.h"
#include "game/Options.h"
#include "ui/Texts.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <algorithm>

namespace gorv::ui {
namespace {

const QColor kHeader(192, 255, 192);

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return box;
}

// A borderless, disabled frame: its cells take neither focus nor input.
QWidget* inner(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
    // Disabling the parent disables the cells in it too, so they are drawn with the Disabled
    // palette group. That is why cell() and setTextColour() set their colours in all three groups.
    w->setEnabled(false);
    return w;
}

QColor colourOf(RateColour c, const QPalette& palette) {
    switch (c) {
    case RateColour::Blue:
        return QColor(0, 0, 255);
    case RateColour::Red:
        return QColor(255, 0, 0);
    case RateColour::WindowText:
        break;
    }
    // The Active group is named because the cells are disabled: their own group would give the
    // greyed text colour.
    return palette.color(QPalette::Active, QPalette::WindowText);
}

// Changes the text colour alone; the background and edge colours that cell() put in the palette
// are kept.
void setTextColour(QLabel* box, const QColor& colour) {
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, colour);
    box->setPalette(p);
}

} // namespace

frmWinList::frmWinList(Store& store, const Dialogs& dialogs, int leftTwips, int topTwips)
    : QWidget(nullptr, Qt::Window | kNoControlBox), store_(store), dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmWinList"));
    setPalette(lightPalette()); // before the children take theirs
    setWindowTitle(RecordsText::tr("勝敗表"));
    // Never keeps the program alive on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    // A row of the level frame for each level; the window grows by the rows past three.
    const int moreRows = 240 * (static_cast<int>(kLevels.size()) - 3);
    setFixedSize(tw(6630), tw(3015 + std::max(moreRows, 0)));
    setFont(makeFont(kPGothic, 9));

    auto* fraContinue =
        frame(this, "fra_Continue", RecordsText::tr("連勝/連敗記録"), 120, 60, 3315, 615);
    auto* streaks = inner(fraContinue, "fra_TotalB_1", 120, 180, 3075, 375);
    cell(streaks, "hdr_ConW", 0, 60, 435, true, RecordsText::tr("連勝"));
    txt_ConW = cell(streaks, "txt_ConW", 420, 60, 495, false, QStringLiteral("999"));
    cell(streaks, "hdr_ConL", 960, 60, 435, true, RecordsText::tr("連敗"));
    txt_ConL = cell(streaks, "txt_ConL", 1380, 60, 495, false, QStringLiteral("999"));
    cell(streaks, "hdr_ConNow", 1920, 60, 435, true, RecordsText::tr("現在"));
    txt_ConNow = cell(streaks, "txt_ConNow", 2340, 60, 735, false, RecordsText::tr("999連勝"));

    const std::array<int, 4> blockLefts{900, 1440, 1980, 2520};
    const std::array<int, 4> blockWidths{555, 555, 555, 555};
    auto headers = [this](QWidget* parent, const QString& prefix, const std::array<int, 4>& lefts,
                          const std::array<int, 4>& widths) {
        const QString texts[4] = {RecordsText::tr("勝"), RecordsText::tr("負"),
                                  RecordsText::tr("分"), RecordsText::tr("勝率")};
        for (int i = 0; i < 4; ++i)
            cell(parent, prefix + QString::number(i), lefts[i], 0, widths[i], true, texts[i]);
    };
    auto* fraTotal = frame(this, "fra_TotalA", RecordsText::tr("総合成績"), 120, 780, 3315, 795);
    auto* totals = inner(fraTotal, "fra_TotalB_0", 120, 180, 3075, 555);
    headers(totals, "hdr_Total", blockLefts, blockWidths);
    total_ = row(totals, "Total", QStringLiteral(" TOTAL"), 240, 915, blockLefts, blockWidths);

    auto* fraLevel =
        frame(this, "fra_LevelA", RecordsText::tr("レベル別"), 120, 1680, 3315, 1275 + moreRows);
    auto* levels = inner(fraLevel, "fra_LevelB", 120, 180, 3075, 1035 + moreRows);
    headers(levels, "hdr_Level", blockLefts, blockWidths);
    for (const LevelInfo& level : kLevels) {
        const int k = static_cast<int>(level.index());
        levels_[level.index()] =
            row(levels, "Level_" + QString::number(k), u' ' + levelCaption(level.level),
                240 + 240 * k, 915, blockLefts, blockWidths);
    }

    auto* fraLine = frame(this, "fra_LineA", RecordsText::tr("ライン別"), 3540, 60, 3015, 2295);
    auto* linesFrame = inner(fraLine, "fra_LineB", 120, 240, 2835, 1515);
    const std::array<int, 4> lineLefts{780, 1260, 1740, 2220};
    const std::array<int, 4> lineWidths{495, 495, 495, 555};
    headers(linesFrame, "hdr_Line", lineLefts, lineWidths);
    const QString lineNames[5] = {RecordsText::tr(" １Line"), RecordsText::tr(" ２Lines"),
                                  RecordsText::tr(" ３Lines"), RecordsText::tr(" ４Lines"),
                                  RecordsText::tr(" ５Lines")};
    for (int i = 0; i < 5; ++i)
        lines_[i] = row(linesFrame, "Line_" + QString::number(i), lineNames[i], 240 + 240 * i, 795,
                        lineLefts, lineWidths);

    auto* prev = new QPushButton(QStringLiteral("≪"), fraLine);
    prev->setObjectName("cmd_Prev");
    prev->setGeometry(tw(120), tw(1800), tw(435), tw(375));
    prev->setFont(makeFont(kPGothic, 9, true));
    lbl_Target = new QLabel(QStringLiteral("TOTAL"), fraLine);
    lbl_Target->setObjectName("lbl_Target");
    lbl_Target->setGeometry(tw(660), tw(1800), tw(1695), tw(375));
    lbl_Target->setAlignment(Qt::AlignCenter);
    lbl_Target->setFont(makeFont(kPGothic, 15.75, true));
    setBorder(lbl_Target);
    auto* next = new QPushButton(QStringLiteral("≫"), fraLine);
    next->setObjectName("cmd_Next");
    next->setGeometry(tw(2460), tw(1800), tw(435), tw(375));
    next->setFont(makeFont(kPGothic, 9, true));

    auto* clear = new QPushButton(RecordsText::tr("クリア"), this);
    clear->setObjectName("cmd_Clear");
    clear->setGeometry(tw(3720), tw(2460), tw(915), tw(375));
    auto* close = new QPushButton(RecordsText::tr("閉じる"), this);
    close->setObjectName("cmd_Close");
    close->setGeometry(tw(5580), tw(2460), tw(915), tw(375));

    connect(next, &QPushButton::clicked, this, [this] { turnView(1); });
    connect(prev, &QPushButton::clicked, this, [this] { turnView(-1); });
    connect(clear, &QPushButton::clicked, this, &frmWinList::cmd_Clear_Click);
    connect(close, &QPushButton::clicked, this, &frmWinList::cmd_Close_Click);

    placeFrameTwips(this, leftTwips, topTwips);
    refresh();
}

// Makes one cell, 270 twips high. Rows are placed 240 apart, so each overlaps the one above by 30.
// Headers get the green base and values a white one. A header whose text starts with a space is a
// row label and aligned left; all other cells are centred.
QLabel* frmWinList::cell(QWidget* parent, const QString& name, int left, int top, int width,
                         bool header, const QString& text) {
    auto* box = new QLabel(text, parent);
    box->setObjectName(name);
    box->setGeometry(tw(left), tw(top), tw(width), tw(270));
    box->setAlignment(header && text.startsWith(u' ') ? Qt::AlignLeft | Qt::AlignVCenter
                                                      : Qt::AlignCenter);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    QPalette p = box->palette();
    const QColor base = header ? kHeader : QColor(Qt::white);
    // Read from the Active group before the loop, so that the disabled cells get the normal text
    // colour and not the grey one.
    const QColor ink = p.color(QPalette::Active, QPalette::WindowText);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, base);
        p.setColor(group, QPalette::WindowText, ink);
        // The sunken edge's lower and right side: white on the white cells, the
        // table's last column and row would have no border at all.
        p.setColor(group, QPalette::Light, QColor(160, 160, 160));
    }
    box->setPalette(p);
    // Without this a label leaves its background unpainted and the base colour would not show.
    box->setAutoFillBackground(true);
    return box;
}

// Adds a row's label and its four value cells. The label's pointer is not kept, since its text
// never changes. The returned list fills RowCells by position, so it must follow the order of the
// struct's members: wins, losses, draws, rate.
frmWinList::RowCells frmWinList::row(QWidget* parent, const QString& suffix, const QString& label,
                                     int top, int labelWidth, const std::array<int, 4>& lefts,
                                     const std::array<int, 4>& widths) {
    cell(parent, "lbl_" + suffix, 0, top, labelWidth, true, label);
    const QString placeholder = QStringLiteral("999"); // until the first fill
    return {cell(parent, "txt_" + suffix + "W", lefts[0], top, widths[0], false, placeholder),
            cell(parent, "txt_" + suffix + "L", lefts[1], top, widths[1], false, placeholder),
            cell(parent, "txt_" + suffix + "D", lefts[2], top, widths[2], false, placeholder),
            cell(parent, "txt_" + suffix + "Rate", lefts[3], top, widths[3], false,
                 QStringLiteral("1.000"))};
}

void frmWinList::showRow(const RecordsRow& values, const RowCells& cells) {
    cells.wins->setText(values.wins);
    cells.losses->setText(values.losses);
    cells.draws->setText(values.draws);
    cells.rate->setText(values.rate);
    // The plain colour comes from the window's palette, not the cell's, which may still hold the
    // blue or red of an earlier fill. So a rate can go back to plain.
    setTextColour(cells.rate, colourOf(values.colour, palette()));
}

// Reads table_ alone and computes no figures; whoever calls it must have brought the table up to
// date first.
void frmWinList::render() {
    txt_ConW->setText(table_.conW);
    txt_ConL->setText(table_.conL);
    txt_ConNow->setText(streakText(table_.conNow));
    showRow(table_.total, total_);
    for (int k = 0; k < 3; ++k)
        showRow(table_.levels[k], levels_[k]);
    for (int i = 0; i < 5; ++i)
        showRow(table_.lines[i], lines_[i]);
    lbl_Target->setText(table_.lbl_Target);
}

void frmWinList::refresh() {
    table_.refresh(store_); // Load_WinLose, Set_WinLoseH, Set_WinLoseB, Cal_WinRitu, Get_ConData
    render();
}

void frmWinList::showView(const QString& caption) {
    // The caption goes in first, because the two calls after it take no argument and work on what
    // the table holds. The store is not passed here: a change in the records needs refresh().
    table_.lbl_Target = caption;
    table_.Set_WinLoseB();
    table_.Cal_WinRitu();
    render();
}

void frmWinList::turnView(int step) {
    const bool known = table_.turnView(step);
    render();
    if (!known)
        dialogs_.inform(this, QStringLiteral("GorvGorv"),
                        RecordsText::tr("すいません、バグのようです。連絡ください。"),
                        QMessageBox::NoIcon);
}

void frmWinList::cmd_Clear_Click() {
    if (!dialogs_.askYesNo(this, RecordsText::tr("勝敗表初期化"),
                           RecordsText::tr("勝敗表の全てをクリアします。\rよろしいですか？")))
        return;
    table_.clear(store_);
    render();
}

void frmWinList::closeEvent(QCloseEvent* event) {
    event->ignore(); // hidden, not unloaded
    cmd_Close_Click();
}

void frmWinList::cmd_Close_Click() {
    // Hidden before the signal, so a receiver already finds the window invisible. Both 閉じる and the
    // window manager's close come through here; a plain hide() from elsewhere sends no signal.
    hide();
    emit hiddenByPlayer();
}

} // namespace gorv::ui
