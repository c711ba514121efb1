// A helper process for the store tests: records games, or tries an unwritable
// store, and says what it did on stdout after each step.
#include "records/Recording.h"
#include "settings/Store.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>

using namespace gorv;

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "default-path") {
        std::printf("%s\n", qPrintable(IniStore().path()));
        return 0;
    }
    if (mode == "record" && argc >= 3) {
        IniStore store(QString::fromLocal8Bit(argv[2]));
        const long limit = argc > 3 ? std::atol(argv[3]) : -1;
        for (long i = 0; limit < 0 || i < limit; ++i) {
            const Level level = gorv::kEveryLevel[static_cast<std::size_t>(i % 3)];
            const auto lines = static_cast<std::int16_t>(i % 5 + 1);
            // A lock held past the bounded wait (many writers on a loaded
            // machine) keeps the game for the next sync, as the game does.
            bool written = Upd_WinLose(store, level, lines,
                                       gorv::kResults[static_cast<std::size_t>(i * 7 % 3)]);
            for (int tries = 0; !written && tries < 20; ++tries)
                written = store.sync();
            if (!written) return 3;
            std::printf("recorded\n");
            std::fflush(stdout);
        }
        return 0;
    }
    if (mode == "unwritable" && argc >= 4) {
        // argv[2]: the store file, in the folder argv[3], both read-only but ours.
        const QString file = QString::fromLocal8Bit(argv[2]);
        IniStore store(file);
        const bool first = Upd_WinLose(store, Level::Normal, 5, Result::Won);
        std::printf("first %s\n", first ? "written" : "not written");
        QFile::setPermissions(QString::fromLocal8Bit(argv[3]),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        const bool second = Upd_WinLose(store, Level::Normal, 5, Result::Won);
        std::printf("second %s\n", second ? "written" : "not written");
        return 0;
    }
    std::fprintf(stderr,
                 "usage: store_child default-path | record FILE [N] | unwritable FILE DIR\n");
    return 2;
}
