#include "Arguments.h"

#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <thread>

namespace gorv::sim {
namespace {

bool parseWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    out = std::strtoll(text.c_str(), nullptr, 10);
    return out >= low && out <= high;
}

} // namespace

std::variant<Config, std::string> parseArguments(const std::vector<std::string>& args) {
    Config config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long long number = 0;
        if (name == "--help") {
            config.help = true;
        } else if (name == "--version") {
            config.version = true;
        } else if (name == "--json") {
            config.json = true;
        } else if (name == "--jobs") {
            if (!value(v) || !parseWhole(v, 1, 1024, number))
                return "gorvsim: --jobs needs a whole number from 1 to 1024";
            config.jobs = static_cast<int>(number);
        } else if (name == "--games") {
            if (!value(v) || !parseWhole(v, 1, 1000000000000LL, number))
                return "gorvsim: --games needs a whole number from 1 to 10^12";
            config.games = number;
        } else if (name == "--level") {
            if (!value(v)) return "gorvsim: --level needs easy, normal, hard or all";
            if (v == "easy")
                config.levels = {1};
            else if (v == "normal")
                config.levels = {2};
            else if (v == "hard")
                config.levels = {3};
            else if (v == "all")
                config.levels = {1, 2, 3};
            else
                return "gorvsim: --level needs easy, normal, hard or all, not '" + v + "'";
        } else if (name == "--lines") {
            if (!value(v)) return "gorvsim: --lines needs 1 to 5 or all";
            if (v == "all")
                config.lines = {1, 2, 3, 4, 5};
            else if (parseWhole(v, 1, 5, number))
                config.lines = {static_cast<std::int16_t>(number)};
            else
                return "gorvsim: --lines needs 1 to 5 or all, not '" + v + "'";
        } else if (name == "--seed") {
            if (!value(v) || !parseWhole(v, 0, 999999999999999999LL, number))
                return "gorvsim: --seed needs a whole number from 0 to 10^18 - 1";
            config.seed = static_cast<std::uint64_t>(number);
        } else if (name == "--player") {
            if (!value(v)) return "gorvsim: --player needs random or greedy";
            if (v == "random")
                config.player = PlayerKind::Random;
            else if (v == "greedy")
                config.player = PlayerKind::Greedy;
            else
                return "gorvsim: --player needs random or greedy, not '" + v + "'";
        } else if (name == "--store") {
            if (!value(v) || v.empty()) return "gorvsim: --store needs a file name";
            config.storePath = v;
        } else if (name == "--trace") {
            if (!value(v) || v.empty())
                return "gorvsim: --trace needs a file name (or - for stdout)";
            config.tracePath = v;
        } else {
            return "gorvsim: unknown argument '" + name + "'";
        }
    }
    if (config.games >
        1000000000000LL / static_cast<long long>(config.levels.size() * config.lines.size()))
        return "gorvsim: --games is too large for that many rows";
    return config;
}

std::string usage() {
    return "Usage: gorvsim [options]\n"
           "Plays the computer against a simulated player, without a display, and prints\n"
           "wins, losses and draws (the simulated player's) for each level and number of\n"
           "winning lines: one row each.\n"
           "\n"
           "  --games N        games per row (default 10000)\n"
           "  --level L        easy, normal, hard or all (default all)\n"
           "  --lines K        1 to 5 or all (default all)\n"
           "  --seed S         0 to 10^18 - 1; the same seed gives the same output for any\n"
           "                   --jobs (default: from the clock, and printed)\n"
           "  --player P       random or greedy (default random)\n"
           "  --jobs N         threads that play the games (default: every usable core)\n"
           "  --json           the results as one JSON object\n"
           "  --trace FILE     every game as JSON Lines (start, call, rebuild and verdict\n"
           "                   events); - for standard output, the results then go to\n"
           "                   standard error (default: none)\n"
           "  --store FILE     records every game in that store file, as the game does\n"
           "                   (default: none)\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "The results go to standard output, the timing figures to standard error.\n"
           "Ctrl-C ends the run after the game in hand and prints what was played.\n";
}

int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace gorv::sim
