// gorvsim: plays the computer against a simulated player and prints the results.
#include "Simulator.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace gorv::sim;
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseArguments(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 2;
    }
    const Config& config = std::get<Config>(parsed);

    if (!config.storePath.empty() && !storeWritable(config.storePath)) {
        std::fprintf(stderr, "gorvsim: --store: cannot write '%s'\n", config.storePath.c_str());
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!config.tracePath.empty()) {
        trace = std::fopen(config.tracePath.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "gorvsim: --trace: cannot write '%s'\n", config.tracePath.c_str());
            return 2;
        }
    }
    std::unique_ptr<gorv::IniStore> store;
    if (!config.storePath.empty())
        store = std::make_unique<gorv::IniStore>(QString::fromStdString(config.storePath));
    const Result result = run(config, trace, store.get());
    if (trace && std::fclose(trace) != 0) {
        std::fprintf(stderr, "gorvsim: --trace: writing '%s' failed\n", config.tracePath.c_str());
        return 1;
    }
    const std::string text = config.json ? formatJson(result) : formatTable(result);
    std::fputs(text.c_str(), stdout);
    return 0;
}
