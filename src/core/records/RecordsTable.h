// The records window's arithmetic: g_WinLoseTbl from the store, level and total
// sums, the per-line rows of a view, rates and their colours, the streak cells,
// the view cycling and Clear. The window shows a RecordsTable and nothing else.
#pragma once

#include "computer/Level.h"
#include "settings/Store.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace gorv {

// One entry per line count: the stored texts of its counters, as read, by
// level and result: counts[Easy][Won] is EasyW, counts[Hard][Draw] is HardD.
struct WinLoseRec {
    std::array<std::array<QString, kResults.size()>, kLevels.size()> counts;
    const QString& at(const LevelInfo& level, Result result) const {
        return counts[level.index()][indexOf(result)];
    }
};

enum class RateColour : std::uint8_t { WindowText, Blue, Red };

struct RecordsRow {
    QString wins = QStringLiteral("999"), losses = QStringLiteral("999"),
            draws = QStringLiteral("999");
    QString rate = QStringLiteral("1.000");
    RateColour colour = RateColour::WindowText;
};

// "0.000" when W is "0", "1.000" when L is "0", else W / (W + L) to 3 places.
QString winRate(const QString& wins, const QString& losses);
// Blue from "0.750", red up to "0.250", else the window-text colour.
RateColour rateColour(const QString& rate);
// ≫ and ≪ on the view caption (trailing spaces ignored); nullopt for an unknown view.
std::optional<QString> nextView(const QString& view);
std::optional<QString> previousView(const QString& view);
std::optional<QString> stepView(const QString& view, int step);

class RecordsTable {
  public:
    std::array<WinLoseRec, 5> g_WinLoseTbl;

    QString conW = QStringLiteral("999"), conL = QStringLiteral("999"),
            conNow = QStringLiteral("999連勝");
    RecordsRow total;
    std::array<RecordsRow, kLevels.size()> levels; // EASY, NORMAL, HARD
    std::array<RecordsRow, 5> lines;               // 1 to 5 lines, for the view
    QString lbl_Target = QStringLiteral("TOTAL");

    void Load_WinLose(Store& store);
    void Set_WinLoseH();
    void Set_WinLoseB();
    void Cal_WinRitu();
    void Get_ConData(Store& store);
    // Load_WinLose, Set_WinLoseH, Set_WinLoseB, Cal_WinRitu, Get_ConData.
    void refresh(Store& store);

    // ≫ / ≪: false when the caption names no view (the window then says so).
    // Either way the per-line table and the rates are refilled.
    bool cmd_Next_Click();
    bool cmd_Prev_Click();

    bool turnView(int step);

    // What a confirmed Clear writes, in its order, then the full refresh.
    void clear(Store& store);
};

} // namespace gorv
