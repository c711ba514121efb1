// Readable QStrings in test failure messages.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Levels and results by their stored numbers, in failure messages.
#include <cstdint>
namespace gorv {
enum class Level : std::int16_t;
enum class Result : std::int16_t;
inline std::ostream& operator<<(std::ostream& os, Level level) {
    return os << "level " << static_cast<int>(level);
}
inline std::ostream& operator<<(std::ostream& os, Result result) {
    return os << "result " << static_cast<int>(result);
}
} // namespace gorv
