#include "CardFace.h"

#include "Language.h"
#include "Look.h"

#include <algorithm>

namespace gorv::ui {

namespace {

// Cell backgrounds by state: showCell picks one of them, and buildCard starts each cell on kOpen.
const QColor kOpen(255, 255, 255);
const QColor kHighlighted(0, 255, 0);
const QColor kMarked(0, 255, 255);

// Star places by star index: the player's relative to the main window's
// client, the computer's to fra_Aite.
constexpr int kStarPlaces[24][2] = {
    {120, 900},  {120, 1320},  {120, 1740},  {120, 2160},  {120, 2580},  {120, 2940},
    {540, 2940}, {1005, 2940}, {1515, 2940}, {1980, 2940}, {2520, 2940}, {2940, 2940},
    {120, 240},  {120, 660},   {120, 1080},  {120, 1500},  {120, 1920},  {120, 2280},
    {540, 2280}, {1005, 2280}, {1515, 2280}, {1980, 2280}, {2460, 2280}, {2880, 2280},
};

// What a screen reader says of a cell: card, row and column (full-width
// digits), then its number and state; a covered cell, its place alone.
QString cellName(int cell, std::int16_t number, CellState state) {
    const int r = (cell % 25) / 5, k = cell % 5;
    QString name =
        CardText::tr("%1　%2行目%3列目").arg(cardName(cardOf(cell)), digits(r + 1), digits(k + 1));
    if (number == 0) return name;
    const QString what = state == CellState::Marked        ? CardText::tr("呼ばれた番号")
                         : state == CellState::Highlighted ? CardText::tr("選択中")
                                                           : CardText::tr("空き");
    return CardText::tr("%1　%2番　%3").arg(name, QString::number(number), what);
}

// The line a star marks, numbered as the stars are (rows, one diagonal, columns, the other).
QString starName(int star) {
    const int line = star % 12;
    QString what;
    if (line < 5)
        what = CardText::tr("%1行目").arg(digits(line + 1));
    else if (line == 5)
        what = CardText::tr("右上から左下の斜め");
    else if (line < 11)
        what = CardText::tr("%1列目").arg(digits(line - 5));
    else
        what = CardText::tr("左上から右下の斜め");
    return CardText::tr("%1　%2のライン完成")
        .arg(cardName(star < 12 ? Card::Player : Card::Computer), what);
}

// A card's frame at (left, top) twips in `frameParent`, its stars in `starParent`.
CardFace buildCard(Card card, QWidget* frameParent, int left, int top, QWidget* starParent) {
    CardFace face;
    // Goes into the frame's name and, times 12, into the star index: 0 for the player's card, 1
    // for the computer's.
    const int number = card == Card::Player ? 0 : 1;
    auto* frame = new QWidget(frameParent);
    frame->setObjectName(QStringLiteral("fra_Select_%1").arg(number));
    frame->setGeometry(tw(left), tw(top), tw(2475), tw(2235));
    face.frame = frame;
    for (int i = 0; i < 25; ++i) {
        const int r = i / 5, k = i % 5;
        auto* cell = new ClickLabel(frame);
        cell->setObjectName(QStringLiteral("lblPanel_%1").arg(baseOf(card) + i));
        // Cells are 15 twips larger than their step (495 against 480, 435 against 420), so
        // neighbours overlap by the width of the line they share and leave no gap under the grid.
        cell->setGeometry(tw(480 * k), tw(60 + 420 * r), tw(495), tw(435));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(makeFont(kGothic, 18));
        paint(cell, kOpen, Qt::black); // its box is the card's GridLines
        face.cells[static_cast<std::size_t>(i)] = cell;
    }
    // Every column's left edge and the last one's right edge; the same down.
    QList<int> xs, ys;
    // The top row (cells 0..4) gives the left edges and the first column (0, 5, .. 20) the top
    // edges. They are read back from the placed widgets, so the lines follow whatever rounding
    // tw() did.
    for (int k = 0; k < 5; ++k) {
        xs << face.cells[static_cast<std::size_t>(k)]->x();
        ys << face.cells[static_cast<std::size_t>(5 * k)]->y();
    }
    // QRect::right() and bottom() are the last pixel inside the cell, so the closing lines fall on
    // the cell and not beside it.
    xs << face.cells[24]->geometry().right();
    ys << face.cells[24]->geometry().bottom();
    // Made after the cells, since it must lie above them to be seen; the frame owns it.
    new GridLines(frame, xs, ys, Qt::black);
    for (int i = 0; i < 12; ++i) {
        const int index = 12 * number + i;
        auto* star = new QLabel(QStringLiteral("★"), starParent);
        star->setObjectName(QStringLiteral("lblGetLine_%1").arg(index));
        star->setGeometry(tw(kStarPlaces[index][0]), tw(kStarPlaces[index][1]), tw(255), tw(135));
        star->setAlignment(Qt::AlignCenter);
        star->setFont(makeFont(kPGothic, 8.25));
        paint(star, QColor(), card == Card::Player ? QColor(255, 0, 0) : QColor(255, 0, 255));
        star->hide();
        star->setAccessibleName(starName(index));
        face.stars[static_cast<std::size_t>(i)] = star;
    }
    return face;
}

QLabel* informationLabel(QWidget* board, const QString& text) {
    auto* label = new QLabel(text, board);
    label->setObjectName(QStringLiteral("lblInformation"));
    label->setGeometry(tw(120), tw(60), tw(3165), tw(555));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(makeFont(kMincho, 9.75));
    setBorder(label);
    paint(label, QColor(), QColor(0, 0, 255));
    return label;
}

} // namespace

QString cardName(Card card) {
    return card == Card::Player ? CardText::tr("あなたのカード") : CardText::tr("相手のカード");
}

BoardFace buildBoard(QWidget* client, const QString& information) {
    BoardFace board;
    board.information = informationLabel(client, information);
    board.fraAite = new QWidget(client);
    board.fraAite->setObjectName(QStringLiteral("fra_Aite"));
    board.fraAite->setGeometry(tw(3300), tw(660), tw(3195), tw(2535));
    board.player = buildCard(Card::Player, client, 420, 720, client);
    // The same spot as the player's card, seen from fra_Aite: 660 + 60 = 720 twips down the
    // client, level with the player's 720.
    board.computer = buildCard(Card::Computer, board.fraAite, 420, 60, board.fraAite);
    return board;
}

void showCell(ClickLabel* label, int cell, std::int16_t number, CellState state, bool covered) {
    label->setText(number == 0 || covered ? QString() : QString::number(number));
    // A covered cell is named as if it had no number, in step with the empty text above.
    const QString name = cellName(cell, covered ? 0 : number, state);
    if (label->accessibleName() != name) label->setAccessibleName(name); // announced
    paint(label,
          state == CellState::Marked        ? kMarked
          : state == CellState::Highlighted ? kHighlighted
                                            : kOpen,
          Qt::black);
}

int cellAfterArrow(int cell, int key) {
    static constexpr struct {
        int key, rowStep, columnStep;
    } kArrows[] = {
        {Qt::Key_Left, 0, -1}, {Qt::Key_Right, 0, 1}, {Qt::Key_Up, -1, 0}, {Qt::Key_Down, 1, 0}};
    for (const auto& arrow : kArrows)
        if (key == arrow.key)
            return 5 * std::clamp(cell / 5 + arrow.rowStep, 0, 4) +
                   std::clamp(cell % 5 + arrow.columnStep, 0, 4);
    return -1;
}

} // namespace gorv::ui
