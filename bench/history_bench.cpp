// Prints what the player's history costs: keeping a game at its verdict (one
// transaction on disk, as the window does), reading the whole history back
// (as the review and --history do) and writing it as JSON Lines, for N games,
// and the file's size. Not a test: the figures are for reading.
#include "BenchGames.h"
#include "history/History.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using gorv::bench::Clock;
using gorv::bench::seconds;

int main(int argc, char** argv) {
    using namespace gorv;
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::vector<GameRecord> records = bench::playGames(games);

    // Beside the build, on the disk the player's data would be on (a tmpfs
    // would hide the cost of each game's sync).
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/history-bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    history::History kept(path);
    auto t0 = Clock::now();
    std::vector<double> each;
    for (const GameRecord& r : records) {
        const auto t = Clock::now();
        if (!kept.add(r, QDateTime::currentDateTimeUtc())) {
            std::fprintf(stderr, "history_bench: a game was not kept\n");
            return 1;
        }
        each.push_back(seconds(t) * 1000);
    }
    const double writing = seconds(t0);
    std::sort(each.begin(), each.end());
    t0 = Clock::now();
    const std::vector<history::PlayedGame> back =
        history::History(path, history::History::Mode::Read).games();
    const double reading = seconds(t0);
    t0 = Clock::now();
    const std::string trace = history::historyTrace(back);
    const double tracing = seconds(t0);
    // The way back in: the JSON Lines read and imported into an empty history.
    t0 = Clock::now();
    QByteArray bytes = QByteArray::fromStdString(trace);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<long long> refused;
    const std::vector<history::TracedGame> traced = history::readTrace(buffer, refused);
    const double parsing = seconds(t0);
    t0 = Clock::now();
    history::History imported(dir.filePath(QStringLiteral("imported.sqlite")));
    const history::ImportResult result = imported.import(traced, QDateTime::currentDateTimeUtc());
    const double importing = seconds(t0);
    std::printf("history of %d games (%zu read back), %.0f KiB on disk\n", games, back.size(),
                static_cast<double>(QFileInfo(path).size() + QFileInfo(path + "-wal").size()) /
                    1024);
    std::printf("keep one game at its verdict: median %.2f ms, slowest %.2f ms (%.2f s in all)\n",
                each[each.size() / 2], each.back(), writing);
    std::printf("read the whole history back: %.3f s (%.1f us a game)\n", reading,
                reading * 1e6 / games);
    std::printf("write it as JSON Lines:      %.3f s (%zu bytes)\n", tracing, trace.size());
    std::printf("import it into an empty history: read %.3f s, write %.3f s: %.0f games/s "
                "(%lld added, %zu refused)\n",
                parsing, importing, static_cast<double>(games) / (parsing + importing),
                result.added, refused.size());
    return back.size() == records.size() && result.added == games ? 0 : 1;
}
