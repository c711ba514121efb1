// Prints what weighing the past games in the background costs and gives, at
// a history's size: how many games a minute it weighs on 4 threads (the
// process kept to 5 CPUs, one of them the window's), and the main window's
// calls and verdicts, timed as the player meets them, with the review closed
// and nothing weighed beside the same with the past games weighed. Not a
// test: the figures are for reading.
// Usage: weighing_bench [games in the history] [games to weigh] (default 10000 200)
#include "BenchGames.h"
#include "history/History.h"
#include "settings/Store.h"
#include "ui/frmGorvGame.h"
#include "ui/frmReview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sched.h>
#include <vector>

namespace {

using namespace gorv;
using bench::Clock;
using bench::seconds;

// Keeps the process to the first `wanted` CPUs it may run on; how many it has then.
int keepToCpus(int wanted) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
    cpu_set_t kept;
    CPU_ZERO(&kept);
    int count = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && count < wanted; ++cpu)
        if (CPU_ISSET(cpu, &mask)) CPU_SET(cpu, &kept), ++count;
    sched_setaffinity(0, sizeof kept, &kept);
    return count;
}

struct Times {
    std::vector<double> calls, verdicts; // milliseconds, wall clock
};

double at(std::vector<double> v, double fraction) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(fraction * double(v.size())))];
}

// `games` games in the main window, the player calling a random open cell:
// each call timed from the double click until the computer's reply is shown
// (the waits are instant), the deciding one as a verdict.
Times play(ui::frmGorvGame& window, int games, Random& player) {
    Times t;
    auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
    auto* reset = window.findChild<QAction*>(QStringLiteral("mReset"));
    for (int g = 0; g < games; ++g) {
        reset->trigger();
        start->click();
        while (!window.game().screen().computerCardShown) {
            const auto cell =
                sim::playerChoice(window.game().board(), player, sim::PlayerKind::Random);
            QObject* label = window.findChild<QLabel*>(QStringLiteral("lblPanel_%1").arg(cell));
            const auto t0 = Clock::now();
            QMetaObject::invokeMethod(label, "clicked", Qt::DirectConnection);
            QMetaObject::invokeMethod(label, "doubleClicked", Qt::DirectConnection);
            QApplication::processEvents(); // what it painted and posted
            (window.game().screen().computerCardShown ? t.verdicts : t.calls)
                .push_back(1000 * seconds(t0));
        }
    }
    return t;
}

void print(const char* what, const Times& t) {
    std::printf("  %-34s calls: median %.2f ms, 95th %.2f ms, slowest %.2f ms (%zu); verdicts: "
                "median %.2f ms, slowest %.2f ms (%zu)\n",
                what, at(t.calls, 0.5), at(t.calls, 0.95), at(t.calls, 1), t.calls.size(),
                at(t.verdicts, 0.5), at(t.verdicts, 1), t.verdicts.size());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/weighing-bench-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const int cpus = keepToCpus(5);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it comes, among Qt's own
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int toWeigh = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    {
        std::vector<history::TracedGame> games;
        for (GameRecord& r : bench::playGames(count))
            games.push_back({{0, QDateTime::currentDateTimeUtc(), std::move(r)}, true, 0});
        history::History(dir.filePath(QStringLiteral("history.sqlite")))
            .import(games, QDateTime::currentDateTimeUtc());
    }
    history::History kept(dir.filePath(QStringLiteral("history.sqlite")));
    IniStore store(dir.filePath(QStringLiteral("GorvGorv.ini")));
    ui::frmGorvGame::Services services;
    services.wait = [](float, std::function<void()> then) { then(); };
    services.history = &kept;
    services.makeReview = &gorv_make_review;
    services.seed = 1;
    services.exit = [] {};
    ui::frmGorvGame window(store, services);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    std::printf("%d games in the history; the process kept to %d CPUs (the window's and %d "
                "weighing)\n",
                count, cpus, std::max(1, cpus - 1));

    // The review made and closed: nothing is weighed while it is closed.
    window.findChild<QAction*>(QStringLiteral("mReview"))->trigger();
    auto* review = dynamic_cast<ui::frmReview*>(window.review());
    if (!review) {
        std::printf("no review\n");
        return 1;
    }
    review->close();
    QApplication::processEvents();
    Random player = Random::seeded(3);
    const int games = 40;
    const Times without = play(window, games, player);

    // The player allows weighing with the review closed: the past games are
    // weighed while the same number of games is played.
    const auto keptCount = [&] {
        return kept
            .analysedAs(static_cast<std::int16_t>(analysis::kModel), 1,
                        analysis::Settings{}.playouts, 1, std::numeric_limits<qint64>::max())
            .size();
    };
    const std::size_t before = keptCount();
    review->setWeighAlways(true);
    const std::size_t all = review->unweighedCount();
    const Times with = play(window, games, player);
    std::printf("the main window's own moves, %d games each:\n", games);
    print("review closed, nothing weighed:", without);
    print("past games weighed meanwhile:", with);

    // Then the weighing alone, for its rate.
    const std::size_t during = keptCount() - before;
    const std::size_t from = review->unweighedCount();
    const auto t0 = Clock::now();
    QEventLoop loop;
    while (from - review->unweighedCount() < static_cast<std::size_t>(toWeigh) &&
           review->unweighedCount() > 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double spent = seconds(t0);
    const double weighed = double(from - review->unweighedCount());
    const double perMinute = 60 * weighed / spent;
    std::printf("weighed %.0f games in %.1f s: %.0f games a minute on %d threads; all %zu at "
                "that rate: %.0f min (%zu were weighed during the play above)\n",
                weighed, spent, perMinute, std::max(1, cpus - 1), all, double(all) / perMinute,
                during);
    review->setWeighAlways(false);
    return 0;
}
