/*
 * Forms and recognises the record keys, and converts numbers to and from their stored text. The
 * parsers report bad input through an empty optional, a zero or the caller's fallback, never by an
 * error. parseCount builds on parseWhole, and isWrittenCount on parseCount, so a change in what
 * parseWhole accepts reaches all three.
 */
#include "StoreLayout.h"

#include <cmath>
#include <limits>

namespace gorv::store {

QString counterKey(Level level, int lines, Result result) {
    // The words stand in the order of indexOf(result); a different order would file results under
    // the wrong counter.
    static const QString kWords[kResults.size()] = {QStringLiteral("Lose"), QStringLiteral("Win"),
                                                    QStringLiteral("Draw")};
    return QString::number(numberOf(level)) + QString::number(lines) + kWords[indexOf(result)];
}

QString longestKey(Result result) {
    return result == Result::Won ? QStringLiteral("1Con") : QStringLiteral("0Con");
}

RecordKey recordKeyOf(const QString& key) {
    if (key == QStringLiteral("0Con") || key == QStringLiteral("1Con")) return RecordKey::Longest;
    if (key == QStringLiteral("2Con")) return RecordKey::Streak;
    const auto digit = [&](qsizetype i) { return key[i] >= u'0' && key[i] <= u'9'; };
    // The shortest counter key, "11Win", has five characters. The size test must come first, as it
    // keeps the digit lookups in range. Digits are not checked against real levels, so "99Win" is
    // a counter too.
    if (key.size() < 5 || !digit(0) || !digit(1)) return RecordKey::None;
    const QStringView word = QStringView(key).sliced(2);
    return word == u"Win" || word == u"Lose" || word == u"Draw" ? RecordKey::Counter
                                                                : RecordKey::None;
}

// "007" reads as 7 and "2147483648" is clamped to 2147483647, so neither matches its own text.
bool isWrittenCount(const QString& text) {
    // What it writes is QString::number of a count: the text reads back to itself.
    return !text.isEmpty() && QString::number(parseCount(text)) == text;
}

std::optional<std::int64_t> parseWhole(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return std::nullopt;
    // Only a sign and digits get this far, so a failed conversion can only mean overflow.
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
    // Seven significant digits limit the fraction: 123456.78 is stored as "123456.8". Ten million
    // comes out as "1e+07", which parseNumber reads back.
    return QString::number(static_cast<double>(static_cast<float>(twips)), 'g', 7);
}

} // namespace gorv::store
