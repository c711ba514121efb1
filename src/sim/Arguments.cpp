#include "Arguments.h"

#include "analysis/Analysis.h"
#include "computer/Level.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace gorv::sim {
namespace {

constexpr long long kMostGames = 1000000000000LL; // in all the rows of a run

// A command-line number: digits only (no sign, no space), within low..high.
// Stricter than the store's reading of its own texts, which takes a sign.
bool parseDigits(const std::string& text, long long low, long long high, long long& out) {
    // Nineteen digits can still exceed a long long, as 9999999999999999999 does. strtoll then
    // gives the type's largest value, which is above each limit used in this file, so the range
    // test refuses it.
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::strtoll(text.c_str(), nullptr, 10);
    // out is written even when the range test fails, so a caller must heed the result.
    return out >= low && out <= high;
}

} // namespace

namespace {

// One option: its name, whether it takes a value, and what it does with it
// (an empty result) or why it refuses it (the one line to print).
struct Option {
    const char* name;
    bool takesValue;
    std::string (*apply)(Config& config, const std::string& value);
};

std::string wholeOption(const std::string& v, long long low, long long high, long long& out,
                        const char* need) {
    return parseDigits(v, low, high, out) ? std::string() : std::string(need);
}

// A value chosen from named choices.
template <typename T, std::size_t N>
std::string choice(const std::string& v, const std::pair<const char*, T> (&choices)[N], T& out,
                   const std::string& need) {
    // The texts must match exactly, case included. On a match out is set, and the empty result
    // means success.
    for (const auto& [name, value] : choices)
        if (v == name) {
            out = value;
            return {};
        }
    return v.empty() ? need : need + ", not '" + v + "'";
}

// Qt's parser is filled from this table, so a new option takes an entry here, a place in Config
// and its lines in usage(). The lambdas capture nothing, which lets them convert to the plain
// function pointer.
const Option kOptions[] = {
    {"--help", false, [](Config& c, const std::string&) { return c.help = true, std::string(); }},
    {"--version", false,
     [](Config& c, const std::string&) { return c.version = true, std::string(); }},
    {"--json", false, [](Config& c, const std::string&) { return c.json = true, std::string(); }},
    {"--jobs", true,
     [](Config& c, const std::string& v) {
         // Read into a local first; the field is set only once 1 to 1024 is assured, so the cast
         // to int loses nothing.
         long long n = 0;
         std::string why =
             wholeOption(v, 1, 1024, n, "gorvsim: --jobs needs a whole number from 1 to 1024");
         if (why.empty()) c.jobs = static_cast<int>(n);
         return why;
     }},
    {"--games", true,
     [](Config& c, const std::string& v) {
         // c.games may take an out-of-range number here, but the refusal drops the whole Config.
         // The limit for all rows together is checked at the end of parseArguments.
         return wholeOption(v, 1, kMostGames, c.games,
                            "gorvsim: --games needs a whole number from 1 to 10^12");
     }},
    {"--level", true,
     [](Config& c, const std::string& v) {
         // Collected while searching so that the refusal can list the levels; the list is complete
         // only when no level matched.
         std::string names;
         for (const LevelInfo& level : kLevels) {
             names += (names.empty() ? "" : ", ") + std::string(level.simName);
             if (v == level.simName) {
                 c.levels = {level.level};
                 return std::string();
             }
         }
         if (v == "all") {
             // Cleared first, so that all replaces the list instead of adding to it.
             c.levels.clear();
             for (const LevelInfo& level : kLevels)
                 c.levels.push_back(level.level);
             return std::string();
         }
         const std::string need = "gorvsim: --level needs " + names + " or all";
         return v.empty() ? need : need + ", not '" + v + "'";
     }},
    {"--lines", true,
     [](Config& c, const std::string& v) {
         long long n = 0;
         if (v == "all")
             c.lines = {1, 2, 3, 4, 5};
         else if (parseDigits(v, 1, 5, n))
             c.lines = {static_cast<std::int16_t>(n)};
         else
             return std::string("gorvsim: --lines needs 1 to 5 or all") +
                    (v.empty() ? "" : ", not '" + v + "'");
         return std::string();
     }},
    {"--seed", true,
     [](Config& c, const std::string& v) {
         // Eighteen nines fit a long long and no sign is accepted, so the cast to unsigned keeps
         // the value.
         long long n = 0;
         std::string why = wholeOption(v, 0, 999999999999999999LL, n,
                                       "gorvsim: --seed needs a whole number from 0 to 10^18 - 1");
         if (why.empty()) c.seed = static_cast<std::uint64_t>(n);
         return why;
     }},
    {"--player", true,
     [](Config& c, const std::string& v) {
         static const std::pair<const char*, PlayerKind> players[] = {
             {"random", PlayerKind::Random}, {"greedy", PlayerKind::Greedy}};
         return choice(v, players, c.player, "gorvsim: --player needs random or greedy");
     }},
    {"--store", true,
     [](Config& c, const std::string& v) {
         c.storePath = v;
         return v.empty() ? std::string("gorvsim: --store needs a file name") : std::string();
     }},
    {"--analyse", true,
     [](Config& c, const std::string& v) {
         c.analysePath = v;
         return v.empty() ? std::string("gorvsim: --analyse needs a file name (or - for stdin)")
                          : std::string();
     }},
    {"--playouts", true,
     [](Config& c, const std::string& v) {
         return wholeOption(v, 1, 10000000, c.playouts,
                            "gorvsim: --playouts needs a whole number from 1 to 10^7");
     }},
    {"--trace", true,
     [](Config& c, const std::string& v) {
         c.tracePath = v;
         return v.empty() ? std::string("gorvsim: --trace needs a file name (or - for stdout)")
                          : std::string();
     }},
};

} // namespace

std::variant<Config, std::string> parseArguments(const std::vector<std::string>& args) {
    // QCommandLineParser gives the GNU forms (--games=30, -h, --); the values
    // keep their own strict checks.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& o : kOptions) {
        QStringList names{QString::fromLatin1(o.name + 2)};
        if (std::string_view(o.name) == "--help") names << QStringLiteral("h");
        parser.addOption(o.takesValue ? QCommandLineOption(names, {}, QStringLiteral("value"))
                                      : QCommandLineOption(names));
    }
    QStringList arguments{QStringLiteral("gorvsim")};
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    const auto refused = [](std::string why) {
        return why + " (gorvsim --help lists the options)";
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            // Qt's words for a value missing or not wanted, said as gorvsim says the rest.
            static const QRegularExpression said(
                QStringLiteral("^(Missing|Unexpected) value after '([^']*)'"));
            const QRegularExpressionMatch m = said.match(parser.errorText());
            if (!m.hasMatch()) return refused("gorvsim: " + parser.errorText().toStdString());
            return refused("gorvsim: " + m.captured(2).toStdString() +
                           (m.captured(1) == u"Missing" ? " needs a value" : " takes no value"));
        }
        // Named as it was given, dashes and all.
        std::string given = "-" + unknown.first().toStdString();
        // The parser takes one dash or two off a name ("---" is the name "-").
        const std::string name = unknown.first().toStdString();
        for (const std::string& arg : args) {
            const std::string_view named = std::string_view(arg).substr(0, arg.find('='));
            if ((named.starts_with("--") && named.substr(2) == name) ||
                (named.starts_with('-') && named.substr(1) == name)) {
                given = arg;
                break;
            }
        }
        return refused("gorvsim: unknown option '" + given + "'");
    }
    if (!parser.positionalArguments().isEmpty())
        return refused("gorvsim: unexpected argument '" +
                       parser.positionalArguments().first().toStdString() + "'");
    Config config;
    // In the order given, so that a later copy of an option wins.
    for (const QString& found : parser.optionNames()) {
        const QString name = found == u"h" ? QStringLiteral("help") : found;
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (name == QLatin1String(o.name + 2)) option = &o;
        if (!option) continue;
        const std::string value =
            option->takesValue ? parser.value(name).toStdString() : std::string();
        if (std::string why = option->apply(config, value); !why.empty()) return refused(why);
    }
    const long long rows = static_cast<long long>(config.levels.size() * config.lines.size());
    if (config.games > kMostGames / rows)
        return refused("gorvsim: --games is at most " + std::to_string(kMostGames / rows) +
                       " for " + std::to_string(rows) + " rows (10^12 games in all)");
    return config;
}

// The ranges and defaults are written out by hand, so a change to the table's limits or to
// Config's defaults must be repeated in this text.
std::string usage() {
    return "Usage: gorvsim [options]\n"
           "Plays the computer against a simulated player, without a display, and prints\n"
           "wins, losses and draws (the simulated player's) for each level and number of\n"
           "winning lines: one row each.\n"
           "\n"
           "  --games N        games per row, 1 to 10^12 in all the rows (default 10000)\n"
           "  --level L        easy, normal, hard or all (default all)\n"
           "  --lines K        1 to 5 or all (default all)\n"
           "  --seed S         0 to 10^18 - 1; the same seed gives the same output for any\n"
           "                   --jobs (default: from the clock, and printed)\n"
           "  --player P       random or greedy (default random)\n"
           "  --jobs N         threads that play the games, 1 to 1024, never more than the\n"
           "                   games (default: every usable core)\n"
           "  --json           the results as one JSON object\n"
           "  --trace FILE     every game as JSON Lines (start, call, rebuild and verdict\n"
           "                   events); - for standard output, the results then go to\n"
           "                   standard error (default: none)\n"
           "  --store FILE     records every game in that store file, as the game does\n"
           "                   (default: none)\n"
           "  --analyse FILE   instead of playing: weighs every call the player made in\n"
           "                   the games of FILE (as --trace or gorvgorv --history write\n"
           "                   them; - for standard input) against every other call open\n"
           "                   then, by playouts; JSON Lines on standard output\n"
           "  --playouts N     playouts per candidate call, 1 to 10^7 (default 2401: a\n"
           "                   95 % interval of at most +-2 points for every score)\n"
           "  -h, --help       this text\n"
           "  --version        the version\n"
           "\n"
           "An option's value follows it (--games 30) or an equals sign (--games=30); --\n"
           "ends the options.\n"
           "The results go to standard output, the timing figures to standard error.\n"
           "Ctrl-C ends the run after the game in hand and prints what was played.\n";
}

int usableCores() {
    return analysis::usableCores();
}

} // namespace gorv::sim
