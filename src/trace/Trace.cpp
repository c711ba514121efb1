// The history as JSON Lines and back: written in the simulator's trace format,
// read from it (an import, the games waiting beside the file) with every game
// replayed by the rules.
#include "Trace.h"

#include "cards/Cards.h"
#include "computer/MoveSelection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <string_view>
#include <tuple>

namespace gorv::history {

namespace {

void appendFraction(std::string& out, double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", x);
    out += text;
}

// One event line, written by hand: the simulator and --history write millions.
class Line {
  public:
    explicit Line(std::string& out) : out_(out) {}
    Line& text(std::string_view t) {
        out_.append(t);
        return *this;
    }
    Line& number(long long n) {
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        const bool negative = n < 0;
        unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(n)
                                        : static_cast<unsigned long long>(n);
        do
            *--p = static_cast<char>('0' + v % 10);
        while ((v /= 10) != 0);
        if (negative) *--p = '-';
        out_.append(p, static_cast<std::size_t>(end - p));
        return *this;
    }
    // ,"name":[n,n,...]
    Line& numbers(const char* name, const CardNumbers& card) {
        text(",\"").text(name).text("\":[");
        for (std::size_t i = 0; i < card.size(); ++i) {
            if (i) out_ += ',';
            number(card[i]);
        }
        out_ += ']';
        return *this;
    }
    Line& marks(const char* name, std::uint32_t bits) {
        text(",\"").text(name).text("\":[");
        for (int i = 0; i < 25; ++i) {
            if (i) out_ += ',';
            out_ += (bits >> i) & 1u ? "true" : "false";
        }
        out_ += ']';
        return *this;
    }
    void end() { out_ += "}\n"; }

  private:
    std::string& out_;
};

} // namespace

void appendTrace(const GameRecord& r, long long id, std::string& out, const std::string& played) {
    Line start(out);
    start.text("{\"game\":").number(id).text(",\"event\":\"start\"");
    // The time is text the history wrote itself (ISO 8601): no escaping is needed.
    if (!played.empty()) start.text(",\"played\":\"").text(played).text("\"");
    start.text(",\"level\":").number(numberOf(r.level)).text(",\"lines\":").number(r.lines);
    start.text(",\"hardTurn\":").number(r.hardTurn);
    if (r.practice) start.text(",\"practice\":true"); // only the window plays practice
    start.numbers("player", r.player).numbers("computer", r.computer).end();
    for (const GameRecord::Step& s : r.steps) {
        Line line(out);
        line.text("{\"game\":").number(id);
        if (s.rebuild)
            line.text(",\"event\":\"rebuild\",\"count\":")
                .number(s.count)
                .text(",\"plan\":[")
                .number(s.plan.P1)
                .text(",")
                .number(s.plan.P2)
                .text(",")
                .number(s.plan.P3)
                .text("]")
                .numbers("computer", s.computer)
                .marks("marked", s.computerMarks);
        else
            line.text(",\"event\":\"call\",\"by\":\"")
                .text(s.byComputer ? "computer" : "player")
                .text("\",\"number\":")
                .number(s.number)
                .text(",\"count\":")
                .number(s.count);
        line.end();
    }
    Line verdict(out);
    verdict.text("{\"game\":").number(id).text(",\"event\":\"verdict\",\"status\":");
    verdict.number(statusOf(r.result)).text(",\"playerLines\":").number(r.playerLines);
    verdict.text(",\"computerLines\":").number(r.computerLines);
    verdict.numbers("computer", r.computerAtEnd)
        .marks("computerMarked", r.computerMarksAtEnd)
        .end();
}

std::string runLine(long long games, std::optional<std::uint64_t> seed, std::string_view player) {
    std::string line = "{\"event\":\"run\",\"games\":" + std::to_string(games) +
                       ",\"seed\":" + (seed ? std::to_string(*seed) : "null") + ",\"player\":\"";
    line.append(player);
    return line + "\"}\n";
}

std::string analysisRunLine(std::uint64_t seed, long long playouts, int model) {
    return "{\"event\":\"run\",\"seed\":" + std::to_string(seed) +
           ",\"playouts\":" + std::to_string(playouts) + ",\"model\":" + std::to_string(model) +
           "}\n";
}

void appendAnalysisLine(const TracedDecision& d, long long game, std::string& out) {
    out += "{\"event\":\"analysis\",\"game\":" + std::to_string(game) +
           ",\"model\":" + std::to_string(d.model) + ",\"count\":" + std::to_string(d.count) +
           ",\"called\":" + std::to_string(d.called) + ",\"best\":" + std::to_string(d.best) +
           ",\"before\":";
    appendFraction(out, d.before);
    out += ",\"calls\":[";
    for (std::size_t i = 0; i < d.calls.size(); ++i) {
        const TracedCall& c = d.calls[i];
        const double n = c.playouts ? double(c.playouts) : 1.0;
        if (i) out += ',';
        out += "{\"number\":" + std::to_string(c.number) + ",\"win\":";
        appendFraction(out, c.playouts ? double(c.wins) / n : 0.0);
        out += ",\"draw\":";
        appendFraction(out, c.playouts ? double(c.draws) / n : 0.0);
        out += ",\"playouts\":" + std::to_string(c.playouts) +
               ",\"wins\":" + std::to_string(c.wins) + ",\"draws\":" + std::to_string(c.draws) +
               (c.best ? ",\"best\":true}" : ",\"best\":false}");
    }
    out += "]}\n";
}

void appendSummaryLine(long long game, std::size_t decisions, double lost, std::int16_t worstCount,
                       double worstLost, const std::optional<SummarySplit>& split,
                       std::string& out) {
    out += "{\"event\":\"summary\",\"game\":" + std::to_string(game) +
           ",\"decisions\":" + std::to_string(decisions) + ",\"lost\":";
    appendFraction(out, lost);
    out += ",\"worstCount\":" + std::to_string(worstCount) + ",\"worstLost\":";
    appendFraction(out, worstLost);
    if (split) {
        // Never "-0.0000": a sum that is nothing within the figures is nothing.
        const auto signedFraction = [&out](const char* name, double x) {
            out += name;
            appendFraction(out, std::abs(x) < 0.00005 ? 0.0 : x);
        };
        signedFraction(",\"start\":", split->start);
        signedFraction(",\"result\":", split->result);
        signedFraction(",\"skill\":", split->skill);
        signedFraction(",\"luck\":", split->luck);
    }
    out += "}\n";
}

std::string historyRunLine(long long games) {
    return runLine(games, std::nullopt, "human");
}

void appendHistoryTrace(const PlayedGame& g, std::string& out) {
    appendTrace(g.record, g.id, out, g.played.toUTC().toString(Qt::ISODate).toStdString());
}

std::string historyTrace(const std::vector<PlayedGame>& games) {
    std::string out = historyRunLine(static_cast<long long>(games.size()));
    for (const PlayedGame& g : games)
        appendHistoryTrace(g, out);
    return out;
}

namespace {

// One value of an event: the trace holds whole numbers, plain strings, and
// arrays of numbers or of true and false; anything else is Other.
struct Value {
    enum class Kind : std::uint8_t { Missing, Number, String, Numbers, Bools, Bool, Other };
    Kind kind = Kind::Missing;
    long long number = 0;
    std::string_view text;
    std::vector<long long> numbers; // also the bools, as 0 and 1
    std::string owned;              // a text with escapes, as decoded
};

// A JSON number as the trace's whole number, if it is one (3.0 and 3e0 are 3).
std::optional<long long> whole(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<long long>(d);
}

// An event line as its fields. The lines the program writes are read without
// a general JSON parser (an import must keep up with tens of thousands of
// games a second); any other valid JSON is read by Qt's.
class Event {
  public:
    // False for a line that is no JSON object.
    bool parse(std::string_view line) {
        json_ = QJsonObject();
        if (fast(line)) return true;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(
            QByteArray::fromRawData(line.data(), qsizetype(line.size())), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
        json_ = doc.object();
        count_ = 0;
        for (auto it = json_.constBegin(); it != json_.constEnd() && count_ < kMost; ++it) {
            Field& f = fields_[count_++];
            f.keyOwned = it.key().toStdString();
            f.key = f.keyOwned;
            convert(it.value(), f.value);
        }
        return true;
    }
    // The whole line as Qt read it, where the fast reading could not (the
    // analysis lines, whose candidates are objects); else empty.
    const QJsonObject& json() const { return json_; }
    const Value& operator[](std::string_view key) const {
        static const Value missing;
        for (std::size_t i = 0; i < count_; ++i)
            if (fields_[i].key == key) return fields_[i].value;
        return missing;
    }

  private:
    static void convert(const QJsonValue& from, Value& v) {
        v.numbers.clear();
        v.text = {};
        v.kind = Value::Kind::Other;
        if (from.isString()) {
            v.owned = from.toString().toStdString();
            v.text = v.owned;
            v.kind = Value::Kind::String;
        } else if (from.isBool()) {
            v.kind = Value::Kind::Bool;
            v.number = from.toBool();
        } else if (const auto n = whole(from)) {
            v.kind = Value::Kind::Number;
            v.number = *n;
        } else if (from.isArray()) {
            const QJsonArray a = from.toArray();
            const bool bools = !a.isEmpty() && a.first().isBool();
            v.kind = bools ? Value::Kind::Bools : Value::Kind::Numbers;
            for (const QJsonValue e : a) {
                const auto item =
                    bools ? (e.isBool() ? std::optional<long long>(e.toBool()) : std::nullopt)
                          : whole(e);
                if (!item) {
                    v.kind = Value::Kind::Other;
                    v.numbers.clear();
                    return;
                }
                v.numbers.push_back(*item);
            }
        }
    }
    // The trace's own lines: whole numbers, strings without escapes, arrays
    // of numbers or of true and false; false for anything else.
    bool fast(std::string_view line) {
        count_ = 0;
        p_ = line.data();
        end_ = p_ + line.size();
        space();
        if (!eat('{')) return false;
        space();
        if (eat('}')) return done();
        do {
            space();
            std::string_view key;
            if (!string(key)) return false;
            space();
            if (!eat(':')) return false;
            space();
            if (count_ == kMost) return false;
            Field& f = fields_[count_++];
            f.key = key;
            if (!value(f.value)) return false;
            space();
        } while (eat(','));
        return eat('}') && done();
    }

  private:
    struct Field {
        std::string_view key;
        std::string keyOwned; // where the key was decoded
        Value value;
    };
    static constexpr std::size_t kMost = 16;

    bool done() {
        space();
        return p_ == end_;
    }
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n'))
            ++p_;
    }
    bool eat(char c) {
        if (p_ < end_ && *p_ == c) return ++p_, true;
        return false;
    }
    // A string without escapes (the trace writes none); one with them is refused.
    bool string(std::string_view& out) {
        if (!eat('"')) return false;
        const char* from = p_;
        while (p_ < end_ && *p_ != '"') {
            if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out = std::string_view(from, static_cast<std::size_t>(p_ - from));
        ++p_;
        return true;
    }
    bool integer(long long& out) {
        const bool negative = eat('-');
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        long long n = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
            if (n > (std::numeric_limits<long long>::max() - 9) / 10) return false;
            n = n * 10 + (*p_++ - '0');
        }
        if (p_ < end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        out = negative ? -n : n;
        return true;
    }
    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }
    bool value(Value& v) {
        v.numbers.clear();
        if (p_ == end_) return false;
        if (*p_ == '"') return v.kind = Value::Kind::String, string(v.text);
        if (*p_ == '[') {
            ++p_;
            space();
            v.kind = Value::Kind::Numbers;
            if (eat(']')) return true;
            do {
                space();
                long long n = 0;
                if (word("true") || word("false")) {
                    if (!v.numbers.empty() && v.kind != Value::Kind::Bools) return false;
                    v.kind = Value::Kind::Bools;
                    n = p_[-1] == 'e' && p_[-2] == 'u'; // "true"
                } else if (v.kind == Value::Kind::Bools || !integer(n)) {
                    return false;
                }
                v.numbers.push_back(n);
                space();
            } while (eat(','));
            return eat(']');
        }
        if (word("true")) return v.kind = Value::Kind::Bool, v.number = 1, true;
        if (word("false")) return v.kind = Value::Kind::Bool, v.number = 0, true;
        if (word("null")) return v.kind = Value::Kind::Other, true;
        return v.kind = Value::Kind::Number, integer(v.number);
    }

    Field fields_[kMost];
    std::size_t count_ = 0;
    QJsonObject json_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
};

// A whole number that fits the rules' 16-bit fields, else none.
std::optional<std::int16_t> small(long long n) {
    if (n < std::numeric_limits<std::int16_t>::min() ||
        n > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}
std::optional<std::int16_t> small(const Value& v) {
    if (v.kind != Value::Kind::Number) return std::nullopt;
    return small(v.number);
}

std::optional<CardNumbers> card(const Value& v) {
    if (v.kind != Value::Kind::Numbers || v.numbers.size() != 25) return std::nullopt;
    CardNumbers numbers{};
    // Every number once: the rules' check of the whole game does the rest.
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < 25; ++i) {
        const long long n = v.numbers[i];
        if (n < 1 || n > 25 || (seen >> n & 1u)) return std::nullopt;
        seen |= 1u << n;
        numbers[i] = static_cast<std::int16_t>(n);
    }
    return numbers;
}

std::optional<std::uint32_t> marks(const Value& v) {
    if (v.kind != Value::Kind::Bools || v.numbers.size() != 25) return std::nullopt;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 25; ++i)
        if (v.numbers[i]) bits |= 1u << i;
    return bits;
}

// Lines from a device, read in blocks (a pipe as much as a file), each
// searched once; a line longer than any trace writes stops the reading, so
// that endless input without a line end is never held.
class Lines {
  public:
    enum class Read : std::uint8_t { Line, End, TooLong };
    explicit Lines(QIODevice& in) : in_(in) {}
    Read next(std::string_view& line) {
        for (;;) {
            const auto at = buffer_.indexOf('\n', scanned_);
            if (at - from_ > kMaxTraceLine || (at < 0 && buffer_.size() - from_ > kMaxTraceLine))
                return Read::TooLong;
            if (at >= 0) {
                line = std::string_view(buffer_.constData() + from_,
                                        static_cast<std::size_t>(at - from_));
                from_ = scanned_ = at + 1;
                return Read::Line;
            }
            scanned_ = buffer_.size();
            buffer_.remove(0, from_);
            scanned_ -= from_;
            from_ = 0;
            const QByteArray more = in_.read(kBlock);
            if (more.isEmpty()) { // the end (a pipe's read waits for more)
                if (buffer_.isEmpty()) return Read::End;
                // The last line, without its end.
                line =
                    std::string_view(buffer_.constData(), static_cast<std::size_t>(buffer_.size()));
                from_ = scanned_ = buffer_.size();
                return Read::Line;
            }
            buffer_ += more;
        }
    }

  private:
    static constexpr qint64 kBlock = 1 << 18;
    QIODevice& in_;
    QByteArray buffer_;
    qsizetype from_ = 0, scanned_ = 0;
};

// An "analysis" line's decision, or none where it is not one. Its candidates'
// counts are the line's "wins" and "draws"; lines written before they were
// (only the fractions) give them back from the fractions.
std::optional<TracedDecision> decisionOf(const QJsonObject& line) {
    // (The line's own "best" is the highest score, which the reader makes again.)
    const auto number = [](const QJsonObject& o, const char* key) -> std::optional<std::int16_t> {
        const auto n = whole(o.value(QLatin1String(key)));
        return n ? small(*n) : std::nullopt;
    };
    TracedDecision d;
    const auto model = number(line, "model"), count = number(line, "count"),
               called = number(line, "called");
    const QJsonValue calls = line.value(QLatin1String("calls"));
    if (!model || !count || !called || !calls.isArray()) return std::nullopt;
    d.model = *model;
    d.count = *count;
    d.called = *called;
    for (const QJsonValue c : calls.toArray()) {
        const QJsonObject o = c.toObject();
        const auto n = number(o, "number");
        const auto done = whole(o.value(QLatin1String("playouts")));
        if (!n || !done || *done < 0 || !o.value(QLatin1String("best")).isBool())
            return std::nullopt;
        TracedCall s;
        s.number = *n;
        s.playouts = *done;
        s.best = o.value(QLatin1String("best")).toBool();
        for (const auto& [key, fraction, out] :
             {std::tuple{"wins", "win", &s.wins}, std::tuple{"draws", "draw", &s.draws}}) {
            if (const auto exact = whole(o.value(QLatin1String(key))))
                *out = *exact;
            else if (const QJsonValue f = o.value(QLatin1String(fraction)); f.isDouble())
                *out = std::llround(f.toDouble() * double(s.playouts));
            else
                return std::nullopt;
        }
        d.calls.push_back(s);
    }
    return d;
}

} // namespace

std::vector<TracedGame> readTrace(QIODevice& in, std::vector<long long>& refused) {
    std::vector<TracedGame> games;
    TraceReading reading;
    readTrace(in, reading, [&games](TracedGame&& g) {
        games.push_back(std::move(g));
        return true;
    });
    refused = std::move(reading.refused);
    if (reading.tooLong) refused.push_back(reading.tooLong);
    return games;
}

void readTrace(QIODevice& in, TraceReading& reading,
               const std::function<bool(TracedGame&&)>& take) {
    std::vector<long long>& refused = reading.refused;
    std::optional<TracedGame> open; // the game whose lines are being read
    long long openId = 0;
    bool openWhole = true;
    auto refuse = [&] {
        if (open) refused.push_back(open->line);
        open.reset();
    };
    // A whole game read to its verdict, held for the analysis lines after it.
    std::optional<TracedGame> decided;
    long long decidedId = 0;
    bool more = true;
    const auto hand = [&] {
        if (decided && more) more = take(std::move(*decided));
        decided.reset();
        return more;
    };
    Lines lines(in);
    Event event;
    std::string_view text;
    long long number = 0;
    for (;;) {
        const Lines::Read read = lines.next(text);
        ++number;
        if (read == Lines::Read::TooLong) {
            reading.tooLong = number;
            open.reset(); // its game is not read to its end, and is no refusal of its own
            hand();
            return;
        }
        if (read == Lines::Read::End) break;
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const bool parsed = event.parse(text);
        const Value& kind = event["event"];
        if (!parsed || kind.kind != Value::Kind::String) {
            // A line that is no event: the game it stands in is not whole.
            if (open)
                openWhole = false;
            else
                refused.push_back(number);
            continue;
        }
        const Value& gameId = event["game"];
        const long long id = gameId.kind == Value::Kind::Number ? gameId.number : -1;
        // The run's line, and what was written of a game after its verdict:
        // its analysis goes with it, its summary is made again from that.
        if (kind.text == "run" || kind.text == "summary") continue;
        if (kind.text == "analysis") {
            if (decided && id == decidedId)
                if (auto d = decisionOf(event.json())) decided->analysis.push_back(std::move(*d));
            continue;
        }
        if (kind.text == "start") {
            refuse(); // a game begun before has no verdict
            if (!hand()) return;
            open = TracedGame{};
            open->line = number;
            open->game.id = id; // the trace's own number for it
            openId = id;
            openWhole = gameId.kind == Value::Kind::Number;
            GameRecord& r = open->game.record;
            const auto level = levelFrom(small(event["level"]));
            const auto lineCount = small(event["lines"]);
            const auto turn = small(event["hardTurn"]);
            const auto player = card(event["player"]);
            const auto computer = card(event["computer"]);
            if (!level || !lineCount || !turn || !player || !computer) openWhole = false;
            r.level = level.value_or(Level::Normal);
            r.lines = lineCount.value_or(0);
            r.hardTurn = turn.value_or(0);
            r.player = player.value_or(CardNumbers{});
            r.computer = computer.value_or(CardNumbers{});
            if (const Value& practice = event["practice"]; practice.kind != Value::Kind::Missing) {
                r.practice = practice.number != 0;
                if (practice.kind != Value::Kind::Bool) openWhole = false;
            }
            if (const Value& played = event["played"]; played.kind != Value::Kind::Missing) {
                open->game.played = QDateTime::fromString(
                    QString::fromLatin1(played.text.data(), qsizetype(played.text.size())),
                    Qt::ISODate);
                open->timed = true;
                if (played.kind != Value::Kind::String || !open->game.played.isValid())
                    openWhole = false;
            }
            continue;
        }
        if (!open || id != openId) {
            // A line of a game whose start was not seen.
            refuse();
            refused.push_back(number);
            continue;
        }
        GameRecord& r = open->game.record;
        if (kind.text == "call" || kind.text == "rebuild") {
            GameRecord::Step s;
            const auto count = small(event["count"]);
            s.count = count.value_or(0);
            if (!count) openWhole = false;
            if (kind.text == "call") {
                const Value& by = event["by"];
                const auto n = small(event["number"]);
                const bool known = by.kind == Value::Kind::String &&
                                   (by.text == "player" || by.text == "computer");
                if (!known || !n) openWhole = false;
                s.byComputer = known && by.text == "computer";
                s.number = n.value_or(0);
            } else {
                s.rebuild = true;
                s.byComputer = true;
                const Value& plan = event["plan"];
                const auto after = card(event["computer"]);
                const auto marked = marks(event["marked"]);
                const bool planned = plan.kind == Value::Kind::Numbers && plan.numbers.size() == 3;
                if (!planned || !after || !marked) openWhole = false;
                if (planned) {
                    const auto p1 = small(plan.numbers[0]), p2 = small(plan.numbers[1]),
                               p3 = small(plan.numbers[2]);
                    if (!p1 || !p2 || !p3) openWhole = false;
                    s.plan = {p1.value_or(0), p2.value_or(0), p3.value_or(0)};
                }
                s.computer = after.value_or(CardNumbers{});
                s.computerMarks = marked.value_or(0);
            }
            r.steps.push_back(s);
            continue;
        }
        if (kind.text == "verdict") {
            const auto status = resultFrom(small(event["status"]));
            const auto p = small(event["playerLines"]);
            const auto c = small(event["computerLines"]);
            const auto atEnd = card(event["computer"]);
            const auto marked = marks(event["computerMarked"]);
            if (!status || !p || !c || !atEnd || !marked) openWhole = false;
            r.result = status;
            r.playerLines = p.value_or(0);
            r.computerLines = c.value_or(0);
            r.computerAtEnd = atEnd.value_or(CardNumbers{});
            r.computerMarksAtEnd = marked.value_or(0);
            if (openWhole && playable(r)) {
                if (!hand()) return;
                decided = std::move(*open);
                decidedId = openId;
                open.reset();
            } else {
                refuse();
            }
            continue;
        }
        openWhole = false; // an event no trace holds
    }
    refuse();
    hand();
}

} // namespace gorv::history
