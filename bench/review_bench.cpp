// Prints what the review and --history cost at a history's size: F6 until the
// review is shown (offscreen), the memory it holds, a verdict with the review
// open and closed (the window's own thread: the analysis a shown game starts
// runs on others), and --history's one streamed pass beside `sqlite3 -json`
// of the same rows. Not a test: the figures are for reading.
// Usage: review_bench [games ...] (default 1000 10000 100000)
#include "BenchGames.h"
#include "history/History.h"
#include "ui/Toolkit.h"
#include "ui/frmReview.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>
#include <time.h>

namespace {

using namespace gorv;
using bench::Clock;
using bench::seconds;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

// This thread's CPU: the window's own work, not the analysis that a shown
// game starts on other threads.
std::clock_t threadClock() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::clock_t>(t.tv_sec * 1000000LL + t.tv_nsec / 1000);
}

double cpuSeconds(std::clock_t since) {
    return static_cast<double>(threadClock() - since) / 1e6;
}

void measure(const QString& path, int count, const GameRecord& unkept) {
    history::History kept(path);
    const double before = residentMegabytes();
    auto t0 = Clock::now();
    const std::clock_t c0 = threadClock();
    auto review = std::make_unique<ui::frmReview>(&kept);
    review->reload(std::nullopt);
    review->show();
    QApplication::processEvents();
    const double f6 = seconds(t0), f6Cpu = cpuSeconds(c0);
    const double after = residentMegabytes();
    const history::PlayedGame game{0, QDateTime::currentDateTimeUtc(), unkept};
    // The median of a few verdicts: one alone is at the mercy of the machine.
    auto verdict = [&] {
        std::vector<double> ms;
        for (int i = 0; i < 7; ++i) {
            history::PlayedGame g = game;
            const std::clock_t c = threadClock();
            g.id = kept.add(g.record, g.played).value_or(0);
            review->add(g);
            QApplication::processEvents();
            ms.push_back(cpuSeconds(c) * 1000);
        }
        std::nth_element(ms.begin(), ms.begin() + 3, ms.end());
        return ms[3];
    };
    const double open = verdict();
    review->findChild<QTabWidget*>(QStringLiteral("tabReview"))->setCurrentIndex(1);
    QApplication::processEvents();
    const double charts = verdict();
    // The charts as they stand at this size, to look at: the bench's own folder.
    review->fitTo(QRect(0, 0, 4000, 4000), QSize()); // whole, whatever the screen
    QApplication::processEvents();
    const QString shot = QStringLiteral("review-charts-%1.png").arg(count);
    if (review->grab().save(shot)) std::printf("screenshot: %s\n", qPrintable(shot));
    review->hide();
    const double closed = verdict();

    // --history: the rows counted, then one pass that writes, as the program does.
    t0 = Clock::now();
    std::size_t bytes = 0;
    std::string out = history::historyRunLine(kept.gameCount());
    kept.forEach([&](history::PlayedGame&& g) {
        history::appendHistoryTrace(g, out);
        if (out.size() > (1u << 16)) bytes += out.size(), out.clear();
        return true;
    });
    bytes += out.size();
    const double trace = seconds(t0);
    double sqlite = -1;
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        t0 = Clock::now();
        const std::string command = "sqlite3 -json '" + path.toStdString() +
                                    "' 'SELECT * FROM games; SELECT * FROM steps;' >/dev/null";
        if (std::system(command.c_str()) == 0) sqlite = seconds(t0);
    }
    std::printf("%7d games: F6 %.3f s (%.3f s CPU), %.0f MB after F6 (+%.0f); a verdict (median of "
                "7) %.1f ms "
                "CPU open (%.1f ms with the charts in front), %.1f ms closed; --history %.2f s "
                "(%zu bytes), sqlite3 -json %s\n",
                count, f6, f6Cpu, after, after - before, open, charts, closed, trace, bytes,
                sqlite < 0 ? "not here" : (std::to_string(sqlite).substr(0, 5) + " s").c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::applyGameLook(); // its fonts, for the screenshots
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {1000, 10000, 100000};
    // A game is kept once: every game of the history is a game of its own; the
    // last is one that none holds, for the verdicts.
    std::vector<GameRecord> played =
        bench::playGames(*std::max_element(sizes.begin(), sizes.end()) + 1);
    const GameRecord unkept = played.back();
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/review-bench-XXXXXX"));
    for (const int count : sizes) {
        std::vector<history::TracedGame> games;
        for (int i = 0; i < count; ++i)
            games.push_back(
                {{0, QDateTime::currentDateTimeUtc(), played[static_cast<std::size_t>(i)]},
                 true,
                 0});
        history::History(dir.filePath(QString::number(count)))
            .import(games, QDateTime::currentDateTimeUtc());
    }
    // Measured without them in memory: what is left is the program's own.
    std::vector<GameRecord>().swap(played);
    malloc_trim(0);
    for (const int count : sizes)
        measure(dir.filePath(QString::number(count)), count, unkept);
    return 0;
}
