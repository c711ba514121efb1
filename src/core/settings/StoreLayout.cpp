#include "StoreLayout.h"

#include <cmath>
#include <limits>

namespace gorv::store {

QString counterKey(int level, int lines, int result) {
    static const QString kWords[3] = {QStringLiteral("Lose"), QStringLiteral("Win"),
                                      QStringLiteral("Draw")};
    return QString::number(level) + QString::number(lines) +
           kWords[result < 0 || result > 2 ? 2 : result];
}

QString conKey(int result) {
    return QString::number(result) + QStringLiteral("Con");
}

std::optional<std::int64_t> parseWhole(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) // beyond 64 bits: as far as it goes
        return t[0] == u'-' ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
    return v;
}

std::int32_t parseCount(const QString& text) {
    const auto v = parseWhole(text);
    if (!v || *v < 0) return 0;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(*v, std::numeric_limits<std::int32_t>::max()));
}

double parseNumber(const QString& text, double fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

QString positionText(double twips) {
    return QString::number(static_cast<double>(static_cast<float>(twips)), 'g', 7);
}

} // namespace gorv::store
