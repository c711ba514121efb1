#include "RecordsTable.h"

#include "settings/StoreLayout.h"

#include <algorithm>

namespace gorv {
namespace {

// Texts that are not decimal numbers count as 0. Sums are 64-bit and every term
// is held within 2^58, so no sum of the table (15 terms at most) can overflow.
std::int64_t count(const QString& text) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 58;
    return std::clamp<std::int64_t>(store::parseWhole(text).value_or(0), -kLimit, kLimit);
}

QString sum(const QString& a, const QString& b, const QString& c) {
    return QString::number(count(a) + count(b) + count(c));
}

QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

void rate(RecordsRow& row) {
    row.rate = winRate(row.wins, row.losses);
    row.colour = rateColour(row.rate);
}

} // namespace

QString winRate(const QString& wins, const QString& losses) {
    if (wins == QStringLiteral("0")) return QStringLiteral("0.000");
    if (losses == QStringLiteral("0")) return QStringLiteral("1.000");
    const double w = static_cast<double>(count(wins));
    const double l = static_cast<double>(count(losses));
    if (w + l == 0) return QStringLiteral("0.000");
    return QString::number(w / (w + l), 'f', 3);
}

RateColour rateColour(const QString& rate) {
    if (rate >= QStringLiteral("0.750")) return RateColour::Blue;
    if (rate <= QStringLiteral("0.250")) return RateColour::Red;
    return RateColour::WindowText;
}

// The views in ≫ order; ≪ walks it backwards.
std::optional<QString> stepView(const QString& view, int step) {
    static const QString kViews[4] = {QStringLiteral("TOTAL"), QStringLiteral("HARD"),
                                      QStringLiteral("NORMAL"), QStringLiteral("EASY")};
    const QString v = trimmedRight(view);
    for (int i = 0; i < 4; ++i)
        if (v == kViews[i]) return kViews[(i + step + 4) % 4];
    return std::nullopt;
}

std::optional<QString> nextView(const QString& view) {
    return stepView(view, 1);
}

std::optional<QString> previousView(const QString& view) {
    return stepView(view, -1);
}

void RecordsTable::Load_WinLose(Store& s) {
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < 5; ++i) {
        auto read = [&](int level, int result) {
            return s.read(store::kWinLose, store::counterKey(level, i + 1, result), zero);
        };
        WinLoseRec& r = g_WinLoseTbl[i];
        r.EasyW = read(1, 1);
        r.EasyL = read(1, 0);
        r.EasyD = read(1, 2);
        r.NormalW = read(2, 1);
        r.NormalL = read(2, 0);
        r.NormalD = read(2, 2);
        r.HardW = read(3, 1);
        r.HardL = read(3, 0);
        r.HardD = read(3, 2);
    }
}

void RecordsTable::Set_WinLoseH() {
    std::int64_t w[3] = {}, l[3] = {}, d[3] = {};
    for (const WinLoseRec& r : g_WinLoseTbl) {
        w[0] += count(r.EasyW), l[0] += count(r.EasyL), d[0] += count(r.EasyD);
        w[1] += count(r.NormalW), l[1] += count(r.NormalL), d[1] += count(r.NormalD);
        w[2] += count(r.HardW), l[2] += count(r.HardL), d[2] += count(r.HardD);
    }
    for (int k = 0; k < 3; ++k) {
        levels[k].wins = QString::number(w[k]);
        levels[k].losses = QString::number(l[k]);
        levels[k].draws = QString::number(d[k]);
    }
    total.wins = sum(levels[0].wins, levels[1].wins, levels[2].wins);
    total.losses = sum(levels[0].losses, levels[1].losses, levels[2].losses);
    total.draws = sum(levels[0].draws, levels[1].draws, levels[2].draws);
}

void RecordsTable::Set_WinLoseB() {
    const QString view = trimmedRight(lbl_Target);
    for (int i = 0; i < 5; ++i) {
        const WinLoseRec& r = g_WinLoseTbl[i];
        RecordsRow& row = lines[i];
        if (view == QStringLiteral("TOTAL")) {
            row.wins = sum(r.EasyW, r.NormalW, r.HardW);
            row.losses = sum(r.EasyL, r.NormalL, r.HardL);
            row.draws = sum(r.EasyD, r.NormalD, r.HardD);
        } else if (view == QStringLiteral("EASY")) {
            row.wins = r.EasyW, row.losses = r.EasyL, row.draws = r.EasyD;
        } else if (view == QStringLiteral("NORMAL")) {
            row.wins = r.NormalW, row.losses = r.NormalL, row.draws = r.NormalD;
        } else if (view == QStringLiteral("HARD")) {
            row.wins = r.HardW, row.losses = r.HardL, row.draws = r.HardD;
        }
    }
}

void RecordsTable::Cal_WinRitu() {
    rate(total);
    for (RecordsRow& row : levels)
        rate(row);
    for (RecordsRow& row : lines)
        rate(row);
}

void RecordsTable::Get_ConData(Store& s) {
    const QString zero = QStringLiteral("0");
    conW = s.read(store::kWinLose, store::conKey(1), zero);
    conL = s.read(store::kWinLose, store::conKey(0), zero);
    conNow = s.read(store::kWinLose, store::conKey(2), zero);
}

void RecordsTable::refresh(Store& s) {
    Load_WinLose(s);
    Set_WinLoseH();
    Set_WinLoseB();
    Cal_WinRitu();
    Get_ConData(s);
}

bool RecordsTable::cmd_Next_Click() {
    return turnView(1);
}

bool RecordsTable::cmd_Prev_Click() {
    return turnView(-1);
}

bool RecordsTable::turnView(int step) {
    const auto view = stepView(lbl_Target, step);
    if (view) lbl_Target = *view;
    Set_WinLoseB();
    Cal_WinRitu();
    return view.has_value();
}

void RecordsTable::clear(Store& s) {
    const QString zero = QStringLiteral("0");
    for (int winLines = 1; winLines <= 5; ++winLines)
        for (int level = 1; level <= 3; ++level)
            for (int result : {1, 0, 2})
                s.write(store::kWinLose, store::counterKey(level, winLines, result), zero);
    for (int result : {0, 1, 2})
        s.write(store::kWinLose, store::conKey(result), zero);
    s.sync();
    refresh(s);
}

} // namespace gorv
