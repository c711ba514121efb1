#include "SettingsIO.h"

#include "settings/StoreLayout.h"

#include <algorithm>
#include <cmath>

namespace gorv {
namespace {

std::int16_t wholeIn(const QString& text, int low, int high, std::int16_t fallback) {
    // The range is tested on the 64-bit value before narrowing: "65541" cast straight to 16 bits
    // would wrap to 5 and pass as a line count.
    const auto v = store::parseWhole(text);
    return v && *v >= low && *v <= high ? static_cast<std::int16_t>(*v) : fallback;
}

// Window places far beyond any screen are held within ±10^7 twips (about 11 km
// of screen), so every later conversion stays in range.
constexpr double kFarthest = 1e7;

double positionOf(const QString& text) {
    return std::clamp(store::parseNumber(text, 0), -kFarthest, kFarthest);
}

std::int32_t int32Of(const QString& text) {
    // The clamp in positionOf keeps this cast within 32 bits. Halves round away from zero: "12.5"
    // gives 13, "-12.5" gives -13.
    return static_cast<std::int32_t>(std::round(positionOf(text)));
}

} // namespace

WindowSettings readSettings(Store& s) {
    using namespace store;
    const QString zero = QStringLiteral("0");
    WindowSettings r;
    r.left = positionOf(s.read(kWinPos, QStringLiteral("Left"), zero));
    r.top = positionOf(s.read(kWinPos, QStringLiteral("Top"), zero));
    const auto level = parseWhole(
        s.read(kWinLv, QStringLiteral("Level"), QString::number(numberOf(kDefaultLevel))));
    r.level = levelFrom(level).value_or(kDefaultLevel);
    r.winLine = wholeIn(s.read(kWinLv, QStringLiteral("Winner"), QString::number(kDefaultWinLine)),
                        1, 5, kDefaultWinLine);
    r.listShown =
        s.read(kWinOpt, QStringLiteral("List"), QStringLiteral("False")) == QStringLiteral("True");
    if (r.listShown) {
        r.listLeft = int32Of(s.read(kWinPos, QStringLiteral("ListLeft"), zero));
        r.listTop = int32Of(s.read(kWinPos, QStringLiteral("ListTop"), zero));
    }
    r.line = s.read(kWinOpt, QStringLiteral("Line"), QStringLiteral("TOTAL"));
    const QString none = QStringLiteral("none");
    const QString reviewLeft = s.read(kWinPos, QStringLiteral("ReviewLeft"), none);
    const QString reviewTop = s.read(kWinPos, QStringLiteral("ReviewTop"), none);
    const double nan = std::nan("");
    const double x = store::parseNumber(reviewLeft, nan), y = store::parseNumber(reviewTop, nan);
    if (!std::isnan(x) && !std::isnan(y))
        r.review = {std::clamp(x, -kFarthest, kFarthest), std::clamp(y, -kFarthest, kFarthest)};
    const QString weighing = s.read(kWinOpt, QStringLiteral("ReviewWeighing"), none);
    if (weighing == QLatin1String("Always") || weighing == QLatin1String("WhenOpen"))
        r.weighAlways = weighing == QLatin1String("Always");
    return r;
}

bool writeSettings(Store& s, const WindowSettings& v) {
    using namespace store;
    QString line = v.line;
    while (line.endsWith(u' '))
        line.chop(1);
    if (v.placesKnown) {
        s.write(kWinPos, QStringLiteral("Left"), positionText(v.left));
        s.write(kWinPos, QStringLiteral("Top"), positionText(v.top));
        s.write(kWinPos, QStringLiteral("ListLeft"), positionText(v.listLeft));
        s.write(kWinPos, QStringLiteral("ListTop"), positionText(v.listTop));
    }
    s.write(kWinLv, QStringLiteral("Level"), QString::number(numberOf(v.level)));
    s.write(kWinLv, QStringLiteral("Winner"), QString::number(v.winLine));
    s.write(kWinOpt, QStringLiteral("List"),
            v.listShown ? QStringLiteral("True") : QStringLiteral("False"));
    s.write(kWinOpt, QStringLiteral("Line"), line);
    if (v.placesKnown && v.review) {
        s.write(kWinPos, QStringLiteral("ReviewLeft"), positionText(v.review->first));
        s.write(kWinPos, QStringLiteral("ReviewTop"), positionText(v.review->second));
    }
    if (v.weighAlways)
        s.write(kWinOpt, QStringLiteral("ReviewWeighing"),
                *v.weighAlways ? QStringLiteral("Always") : QStringLiteral("WhenOpen"));
    return s.sync();
}

// Both writes share one sync; on false the store still holds them for the next one.
bool resetListPlace(Store& s) {
    s.write(store::kWinPos, QStringLiteral("ListLeft"), QStringLiteral("0"));
    s.write(store::kWinPos, QStringLiteral("ListTop"), QStringLiteral("0"));
    return s.sync();
}

} // namespace gorv
