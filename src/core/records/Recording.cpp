#include "Recording.h"

#include "settings/StoreLayout.h"

#include <limits>

namespace gorv {
namespace {

const QString kWinStreak = QStringLiteral("連勝");
const QString kLoseStreak = QStringLiteral("連敗");
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// The digits from the first character up to the first non-digit, plus one;
// no digits count as 0. A streak at the 32-bit maximum stays there.
std::int32_t leadingPlusOne(const QString& text) {
    // 64 bits leave room for value * 10 + 9 with value at the 32-bit maximum, so the clamp acts
    // before an overflow. "12連勝" gives 13.
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') break;
        value = std::min<std::int64_t>(value * 10 + (c.unicode() - u'0'), kMaxCount);
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(value + 1, kMaxCount));
}

bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

std::optional<Streak> streakOf(const QString& stored) {
    if (stored == QStringLiteral("0")) return Streak{};
    for (const auto& [suffix, kind] : {std::pair{kWinStreak, Streak::Kind::Wins},
                                       std::pair{kLoseStreak, Streak::Kind::Losses}}) {
        if (!stored.endsWith(suffix)) continue;
        const QString digits = stored.chopped(suffix.size());
        bool ok = false;
        const int length = digits.toInt(&ok);
        // toInt also takes a sign or outer spaces, so allDigits is what turns "+3連勝" away.
        if (ok && !digits.isEmpty() && allDigits(digits) && length >= 0)
            return Streak{kind, static_cast<std::int32_t>(length)};
    }
    return std::nullopt;
}

QString nextStreakText(const QString& before, Result result, std::int32_t& length) {
    length = 1;
    if (result == Result::Draw) return before;
    if (before == QStringLiteral("0連勝"))
        return result == Result::Won ? QStringLiteral("1連勝") : QStringLiteral("1連敗");
    if (before.endsWith(kWinStreak)) {
        if (result == Result::Lost) return QStringLiteral("1連敗");
        length = leadingPlusOne(before);
        return QString::number(length) + kWinStreak;
    }
    if (result == Result::Won) return QStringLiteral("1連勝");
    // A lone character such as "0" has no streak to extend, so a loss starts one at 1.
    if (before.size() == 1) return QStringLiteral("1連敗");
    if (before.size() > 1 && allDigits(before)) // never written by the game: left as it is
        return before;
    length = leadingPlusOne(before);
    return QString::number(length) + kLoseStreak;
}

namespace {

void countGame(Store& store, Level level, std::int16_t winLine, Result result) {
    using namespace store;
    const QString counter = counterKey(level, winLine, result);
    const std::int32_t count = parseCount(store.read(kWinLose, counter, QStringLiteral("0")));
    const QString streak = store.read(kWinLose, kStreakKey, QStringLiteral("0"));
    const QString streakKey = longestKey(result);
    const std::int32_t longest = parseCount(store.read(kWinLose, streakKey, QStringLiteral("0")));

    std::int32_t length = 1;
    const QString newStreak = nextStreakText(streak, result, length);

    // At the maximum the count stays put, as adding 1 would overflow.
    store.write(kWinLose, counter, QString::number(count == kMaxCount ? count : count + 1));
    // A draw touches neither the running streak nor the longest: 3連勝, a draw, then a win gives
    // 4連勝.
    if (result != Result::Draw) {
        if (length >= longest) store.write(kWinLose, streakKey, QString::number(length));
        store.write(kWinLose, kStreakKey, newStreak);
    }
}

} // namespace

void RecordsKeeper::gameDecided(const GameRecord& record) {
    if (!record.practice && record.result) count(record.level, record.lines, *record.result);
}

bool Upd_WinLose(Store& store, Level level, std::int16_t winLine, Result result) {
    // One read-modify-write: made on the store as another writer left it.
    return store.update([=](Store& s) { countGame(s, level, winLine, result); });
}

} // namespace gorv
