#include "RecordsTable.h"

#include "game/Options.h"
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

// The counts of every level, added as integers, as decimal text.
template <typename Text> QString sumOverLevels(Text textOf) {
    std::int64_t total = 0;
    for (const LevelInfo& level : kLevels)
        total += count(textOf(level));
    return QString::number(total);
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
    // Wins are tested first, so "0" against "0" gives 0.000 and not 1.000. The match is on exact
    // text: "00" goes on to the arithmetic below.
    if (wins == QStringLiteral("0")) return QStringLiteral("0.000");
    if (losses == QStringLiteral("0")) return QStringLiteral("1.000");
    const double w = static_cast<double>(count(wins));
    const double l = static_cast<double>(count(losses));
    // Two texts that are no numbers pass the tests above and both count as 0; dividing would then
    // give NaN.
    if (w + l == 0) return QStringLiteral("0.000");
    return QString::number(w / (w + l), 'f', 3);
}

// Comparing text gives numeric order because rates from 0.000 to 1.000 share one shape: a digit,
// the point, three digits. The rounded text decides, so 2999 wins in 4000 games, 0.74975, read
// "0.750" and are blue.
RateColour rateColour(const QString& rate) {
    if (rate >= QStringLiteral("0.750")) return RateColour::Blue;
    if (rate <= QStringLiteral("0.250")) return RateColour::Red;
    return RateColour::WindowText;
}

// The views in ≫ order; ≪ walks it backwards.
std::optional<QString> stepView(const QString& view, int step) {
    // TOTAL, then the levels from the hardest down.
    static const std::array<QString, kLevels.size() + 1> kViews = [] {
        std::array<QString, kLevels.size() + 1> views{QStringLiteral("TOTAL")};
        for (std::size_t i = 0; i < kLevels.size(); ++i)
            views[i + 1] = levelCaption(kLevels[kLevels.size() - 1 - i].level);
        return views;
    }();
    const QString v = trimmedRight(view);
    const int n = static_cast<int>(kViews.size());
    // The double remainder keeps the index in range for negative steps: from TOTAL, 0 - 1 gives
    // -1, -1 % 4 stays -1 in C++, and (-1 + 4) % 4 = 3 picks the last view.
    for (int i = 0; i < n; ++i)
        if (v == kViews[static_cast<std::size_t>(i)])
            return kViews[static_cast<std::size_t>(((i + step) % n + n) % n)];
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
    for (int i = 0; i < 5; ++i)
        for (const LevelInfo& level : kLevels)
            for (const Result result : kResults)
                g_WinLoseTbl[i].counts[level.index()][indexOf(result)] =
                    s.read(store::kWinLose, store::counterKey(level.level, i + 1, result), zero);
}

void RecordsTable::Set_WinLoseH() {
    for (const LevelInfo& level : kLevels) {
        std::int64_t w = 0, l = 0, d = 0;
        for (const WinLoseRec& r : g_WinLoseTbl) {
            w += count(r.at(level, Result::Won));
            l += count(r.at(level, Result::Lost));
            d += count(r.at(level, Result::Draw));
        }
        RecordsRow& row = levels[level.index()];
        row.wins = QString::number(w);
        row.losses = QString::number(l);
        row.draws = QString::number(d);
    }
    auto ofLevel = [this](const LevelInfo& level) -> const RecordsRow& {
        return levels[level.index()];
    };
    // Adds up the level rows filled just above, so the loop has to come first.
    total.wins = sumOverLevels([&](const LevelInfo& l) { return ofLevel(l).wins; });
    total.losses = sumOverLevels([&](const LevelInfo& l) { return ofLevel(l).losses; });
    total.draws = sumOverLevels([&](const LevelInfo& l) { return ofLevel(l).draws; });
}

// A caption that matches neither TOTAL nor a level leaves the five rows as they were.
void RecordsTable::Set_WinLoseB() {
    const QString view = trimmedRight(lbl_Target);
    for (int i = 0; i < 5; ++i) {
        const WinLoseRec& r = g_WinLoseTbl[i];
        RecordsRow& row = lines[i];
        auto sumOf = [&](Result result) {
            return sumOverLevels([&](const LevelInfo& level) { return r.at(level, result); });
        };
        if (view == QStringLiteral("TOTAL")) {
            row.wins = sumOf(Result::Won);
            row.losses = sumOf(Result::Lost);
            row.draws = sumOf(Result::Draw);
            continue;
        }
        for (const LevelInfo& level : kLevels)
            if (view == levelCaption(level.level)) {
                // A single level takes its stored texts untouched, so one that is no number
                // appears as it is, while TOTAL counts it as 0.
                row.wins = r.at(level, Result::Won);
                row.losses = r.at(level, Result::Lost);
                row.draws = r.at(level, Result::Draw);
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
    conW = s.read(store::kWinLose, store::longestKey(Result::Won), zero);
    conL = s.read(store::kWinLose, store::longestKey(Result::Lost), zero);
    conNow = s.read(store::kWinLose, store::kStreakKey, zero);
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

// The total and level rows do not depend on the view, so only the per-line rows are refilled. An
// unknown caption stays in place.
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
        for (const LevelInfo& level : kLevels)
            for (const Result result : {Result::Won, Result::Lost, Result::Draw})
                s.write(store::kWinLose, store::counterKey(level.level, winLines, result), zero);
    s.write(store::kWinLose, store::longestKey(Result::Lost), zero);
    s.write(store::kWinLose, store::longestKey(Result::Won), zero);
    s.write(store::kWinLose, store::kStreakKey, zero);
    s.sync();
    // Reads back from the store instead of zeroing the members, so the table shows what the store
    // now holds.
    refresh(s);
}

} // namespace gorv
