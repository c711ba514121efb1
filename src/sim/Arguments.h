// gorvsim's command line: the options, their defaults, and the usage text.
#pragma once

#include "computer/Level.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gorv::sim {

enum class PlayerKind { Random, Greedy };

struct Config {
    long long games = 10000; // per row: a level and a number of lines
    std::vector<Level> levels{kEveryLevel.begin(), kEveryLevel.end()};
    std::vector<std::int16_t> lines{1, 2, 3, 4, 5};
    std::optional<std::uint64_t> seed;
    PlayerKind player = PlayerKind::Random;
    int jobs = 0; // 0: every core the process may use
    bool json = false;
    bool help = false, version = false;
    std::string tracePath;     // "-": standard output
    std::string storePath;     // records every game in this store file
    std::string analysePath;   // weighs every call of the games there; "-": standard input
    long long playouts = 2401; // per candidate call, with --analyse
};

// Either a configuration or the one line that names the bad argument.
std::variant<Config, std::string> parseArguments(const std::vector<std::string>& args);

// The --help text.
std::string usage();

// The cores this process may run on.
int usableCores();

} // namespace gorv::sim
