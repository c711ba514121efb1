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
    if (const std::string error = checkFiles(config); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<TraceWriter> trace;
    if (!config.tracePath.empty()) {
        std::string why;
        trace = TraceWriter::open(config.tracePath, traceHeader(config), why);
        if (!trace) {
            std::fprintf(stderr, "gorvsim: --trace: cannot write '%s': %s\n",
                         config.tracePath.c_str(), why.c_str());
            return 2;
        }
    }
    std::unique_ptr<gorv::IniStore> store;
    if (!config.storePath.empty())
        store = std::make_unique<gorv::IniStore>(QString::fromStdString(config.storePath));

    const Result result = run(config, trace.get(), store.get());
    int status = 0;
    if (trace && !trace->flush()) {
        std::fprintf(stderr, "gorvsim: --trace: writing '%s' failed after %lld games\n",
                     config.tracePath.c_str(), result.games);
        status = 1;
    }
    // What could not be written during the run is still held: one last try.
    if (store && !store->sync()) {
        std::fprintf(stderr, "gorvsim: --store: writing '%s' failed\n", config.storePath.c_str());
        status = 1;
    }
    const std::string text = config.json ? formatJson(result) : formatTable(result);
    std::fputs(text.c_str(), stdout);
    return status;
}
