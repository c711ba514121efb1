// GorvGorv: start-up in its order, then the main window's event loop.
#include "Language.h"
#include "Version.h"
#include "analysis/Analysis.h"
#include "history/History.h"
#include "settings/Store.h"
#include "settings/UserFolders.h"
#include "ui/SingleInstance.h"
#include "ui/Texts.h"
#include "ui/Toolkit.h"
#include "ui/frmGorvGame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using gorv::ui::CommandLineText;

// The player's language, read before the command line is answered.
QString g_language = gorv::ui::kSourceLanguage;

// A command line text in the player's language; printed as UTF-8.
void say(FILE* to, const char* japanese, const QStringList& args = {}, int n = -1) {
    QString text = gorv::ui::commandLineText(g_language, japanese, n);
    // All at once, so that a path holding "%2" stays as it is.
    switch (args.size()) {
    case 0:
        break;
    case 1:
        text = text.arg(args[0]);
        break;
    case 2:
        text = text.arg(args[0], args[1]);
        break;
    case 3:
        text = text.arg(args[0], args[1], args[2]);
        break;
    default:
        text = text.arg(args[0], args[1], args[2], args[3]);
        break;
    }
    std::fputs(text.toUtf8().constData(), to);
}

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// What went to standard output reached it: a full disk or a closed file is
// "write error" and status 1, as GNU tools do.
int flushed(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say(stderr, QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: 書き込みエラーです（標準出力）\n"));
        return 1;
    }
    return status;
}

int usageError(const char* arg) {
    say(stderr,
        QT_TRANSLATE_NOOP("CommandLine",
                          "gorvgorv: 不明な引数です: '%1'（--help で使い方を表示します）\n"),
        {QString::fromLocal8Bit(arg)});
    return 2;
}

// An option of the game's that the one before it already named.
int twoOptions(std::string_view first, const char* second) {
    say(stderr,
        QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: '%1' と '%2' は一緒に使えません"
                                         "（--help で使い方を表示します）\n"),
        {QString::fromLocal8Bit(first.data(), qsizetype(first.size())),
         QString::fromLocal8Bit(second)});
    return 2;
}

// --import-history with nothing after it.
int needsFile() {
    say(stderr,
        QT_TRANSLATE_NOOP("CommandLine",
                          "gorvgorv: --import-history には読み込むファイル"
                          "（標準入力なら -）が要ります（--help で使い方を表示します）\n"),
        {});
    return 2;
}

int help() {
    say(stdout, QT_TRANSLATE_NOOP("CommandLine",
                                  "使い方: gorvgorv [--help | --version | --history | "
                                  "--import-history ファイル] [Qt のオプション]\n"
                                  "数字ビンゴ GorvGorv を起動します。\n"
                                  "  -h, --help  この説明を表示して終了します。\n"
                                  "  --version   バージョンを表示して終了します。\n"
                                  "  --history   これまでのゲームの記録を JSON Lines "
                                  "で出力して終了します。\n"
                                  "  --import-history ファイル\n"
                                  "              --history の出力（- "
                                  "は標準入力）から、履歴にないゲームを\n"
                                  "              追加して終了します。\n"
                                  "-style や -platform など Qt の標準オプションも使えます。\n"));
    return flushed(0);
}

int version() {
    std::printf("gorvgorv %s\n", gorv::kVersionText);
    return flushed(0);
}

const char* gamesLeftOut() {
    return QT_TRANSLATE_N_NOOP("CommandLine",
                               "gorvgorv: 履歴の %n ゲームは壊れているため書き出せません"
                               "でした（%1）\n");
}

// The player's history on standard output, in the simulator's trace format.
// It needs no display, and only reads: the game may be running meanwhile.
int history(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("GorvGorv"));
    gorv::ui::installLanguage(g_language);
    const gorv::history::History kept(gorv::history::History::defaultPath(),
                                      gorv::history::History::Mode::Read);
    // Streamed in one pass, so that memory stays small at any size: the run
    // line counts the games the file holds, and no more than those are written
    // (should the game add one meanwhile). A damaged file, whose rows cannot
    // all be counted so, is counted by reading it as far as it goes.
    long long count = kept.gameCount();
    if (kept.readError() == gorv::history::Failure::Damaged) {
        count = 0;
        kept.forEach([&count](gorv::history::PlayedGame&&) { return ++count, true; });
    }
    const auto unreadable = [&kept](gorv::history::Failure why) {
        say(stderr, QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: %1、履歴を読めません（%2）\n"),
            {gorv::ui::historyFailureText(why), kept.path()});
    };
    // A damaged file is read as far as it can be: every whole game is written.
    if (const auto why = kept.readError(); why != gorv::history::Failure::None &&
                                           !(why == gorv::history::Failure::Damaged && count > 0)) {
        unreadable(why);
        return 1;
    }
    std::string out = gorv::history::historyRunLine(count);
    long long written = 0;
    // A game's analysis, where the review kept one, follows the game.
    const std::vector<qint64> analysed = kept.analysedGames();
    if (count > 0)
        kept.forEach([&](gorv::history::PlayedGame&& g) {
            gorv::history::appendHistoryTrace(g, out);
            if (std::binary_search(analysed.begin(), analysed.end(), g.id))
                if (const auto a = kept.analysis(g.id))
                    if (const auto decisions = gorv::analysis::fromStored(g.record, *a))
                        gorv::analysis::appendAnalysis(
                            *decisions, g.id, g.record.result, out,
                            static_cast<gorv::analysis::Model>(a->model));
            if (out.size() > (1u << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
            return ++written < count;
        });
    std::fwrite(out.data(), 1, out.size(), stdout);
    const bool damaged = kept.readError() == gorv::history::Failure::Damaged;
    const long long leftOut = kept.leftOut();
    // The games read are written whatever the damage of others; those that
    // could not be are counted.
    if (leftOut > 0) {
        say(stderr, gamesLeftOut(), {kept.path()}, static_cast<int>(leftOut));
        return flushed(1);
    }
    if (damaged) {
        unreadable(gorv::history::Failure::Damaged);
        return flushed(1);
    }
    return flushed(0);
}

// A pipe named by its path (/dev/stdin, a shell's <(...)) is read as - is.
bool isPipe(const char* path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISFIFO(st.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

const char* lineTooLong() {
    return QT_TRANSLATE_NOOP("CommandLine",
                             "gorvgorv: %1 行目が長すぎるため（1 MiB を超えています）、"
                             "そこで読み込みをやめました\n");
}

// Games from JSON Lines (as --history and gorvsim --trace write them) into the
// history: each replayed by the rules, the sound ones that are not there yet
// added. The records in the settings are never touched.
int importHistory(int argc, char** argv, const char* from) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("GorvGorv"));
    gorv::ui::installLanguage(g_language);
    QFile in;
    const bool fromStdin = std::string_view(from) == "-";
    const bool opened =
        fromStdin ? in.open(stdin, QIODevice::ReadOnly)
                  : (in.setFileName(QString::fromLocal8Bit(from)),
                     (QFileInfo(in).isFile() || isPipe(from)) && in.open(QIODevice::ReadOnly));
    if (!opened) {
        const QFileInfo file(in.fileName());
        const QString why = fromStdin        ? in.errorString()
                            : !file.exists() ? CommandLineText::tr("ファイルがありません")
                            : file.isDir()   ? CommandLineText::tr("フォルダです")
                            : !file.isFile() ? CommandLineText::tr("ファイルではありません")
                            : !file.isReadable()
                                ? CommandLineText::tr("読み取りが許可されていません")
                                : in.errorString();
        say(stderr, QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: 読み込めません: '%1'（%2）\n"),
            {QString::fromLocal8Bit(from), why});
        return 1;
    }
    // Written in batches as they are read: memory stays the same at any size.
    gorv::history::History kept;
    gorv::history::HistoryImport import(kept, QDateTime::currentDateTimeUtc());
    gorv::history::TraceReading reading;
    gorv::history::readTrace(in, reading, [&import](gorv::history::TracedGame&& game) {
        // Its analysis, where --history wrote one, is kept with it once checked.
        auto analysis = game.analysis.empty()
                            ? std::nullopt
                            : gorv::analysis::fromTraced(game.game.record, game.analysis);
        return import.add(std::move(game), std::move(analysis));
    });
    const gorv::history::ImportResult& result = import.finish();
    const std::vector<long long>& refused = reading.refused;
    if (result.failure != gorv::history::Failure::None) {
        say(stderr,
            QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: %1、履歴に追加できません（%2）。追加 %3\n"),
            {gorv::ui::historyFailureText(result.failure), kept.path(),
             QString::number(result.added)});
        return 1;
    }
    QString lines;
    for (std::size_t i = 0; i < refused.size() && i < 20; ++i)
        lines += (i ? QStringLiteral(", ") : QString()) + QString::number(refused[i]);
    if (refused.size() > 20) lines += CommandLineText::tr(" ほか");
    say(stdout, QT_TRANSLATE_NOOP("CommandLine", "追加 %1、既存 %2、不採用 %3%4\n"),
        {QString::number(result.added), QString::number(result.present),
         QString::number(refused.size()),
         refused.empty() ? QString() : CommandLineText::tr("（%1 行目）").arg(lines)});
    if (reading.tooLong) {
        say(stderr, lineTooLong(), {QString::number(reading.tooLong)});
        return flushed(1);
    }
    return flushed(refused.empty() ? 0 : 1);
}

// The program's own options: each answers without a window and ends the program.
struct OwnOption {
    std::string_view name;
    int (*run)(int argc, char** argv);
};
const OwnOption kOwnOptions[] = {
    {"--help", [](int, char**) { return help(); }},
    {"-h", [](int, char**) { return help(); }},
    {"--version", [](int, char**) { return version(); }},
    {"--history", history},
    {"--import-history", nullptr}, // takes the file that follows it
};

// An option Qt takes with its value: -name value, --name value or -name=value.
std::optional<std::string_view> qtValue(int i, int argc, char** argv, std::string_view name) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-')) return std::nullopt;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    if (!arg.starts_with(name)) return std::nullopt;
    arg.remove_prefix(name.size());
    if (arg.starts_with('=')) return arg.substr(1);
    if (!arg.empty() || i + 1 >= argc) return std::nullopt;
    return std::string_view(argv[i + 1]);
}

struct CommandLine {
    int status = -1; // the exit status when the program ends here, else -1
    // Where the window system was named on the command line (-platform, -display).
    std::optional<std::string_view> platform, display;
};
CommandLine ended(int status) {
    CommandLine line;
    line.status = status;
    return line;
}

// The command line, answered before any window system is touched. The game's
// own options end the program; everything else is Qt's to take or leave, and
// what it leaves is refused once QApplication has looked at it.
CommandLine commandLine(int argc, char** argv) {
    CommandLine line;
    const OwnOption* own = nullptr;
    const char* stray = nullptr; // a word that is no option's value
    const char* importFrom = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!line.platform) line.platform = qtValue(i, argc, argv, "platform");
        if (!line.display) line.display = qtValue(i, argc, argv, "display");
        const auto found = std::find_if(std::begin(kOwnOptions), std::end(kOwnOptions),
                                        [&](const OwnOption& o) { return o.name == arg; });
        if (found != std::end(kOwnOptions)) {
            if (own) return ended(twoOptions(own->name, argv[i]));
            own = found;
            if (!own->run) {
                if (i + 1 >= argc) return ended(needsFile());
                importFrom = argv[++i];
            }
        } else if (arg.starts_with('-') && arg.size() > 1) {
            // Qt's option; a word after it is taken as its value.
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with('-') &&
                arg.find('=') == std::string_view::npos)
                ++i;
        } else if (!stray) {
            stray = argv[i];
        }
    }
    if (!own) return line;
    if (stray) return ended(usageError(stray));
    return ended(own->run ? own->run(argc, argv) : importHistory(argc, argv, importFrom));
}

// --help and --version need no folder of the player's.
bool answersAlone(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--version"})
            if (std::string_view(argv[i]) == option) return true;
    return false;
}

const char* noFolders() {
    return QT_TRANSLATE_NOOP("CommandLine", "gorvgorv: 記録を置くフォルダがありません"
                                            "（HOME が設定されていません）\n");
}

// Qt ends a program whose display cannot be opened with an abort and lines about
// reinstalling. While QApplication starts, its messages are held back: a fatal
// one becomes one line that names what was tried, and status 1, as when no
// display is set; otherwise they are passed on once the start has succeeded.
QStringList g_heldMessages;
CommandLine g_line;

QString named(std::optional<std::string_view> given, const char* variable) {
    if (given) return QString::fromLocal8Bit(given->data(), qsizetype(given->size()));
    const char* value = std::getenv(variable);
    return value && *value ? QString::fromLocal8Bit(value) : QString();
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_heldMessages << qFormatLogMessage(type, context, text);
        return;
    }
    const QString platform = named(g_line.platform, "QT_QPA_PLATFORM");
    const bool missing =
        g_heldMessages.join(u'\n').contains(u"Could not find the Qt platform plugin");
    QString line;
    if (missing) {
        // Qt's own list of what it has, not one kept here.
        static const QRegularExpression available(
            QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\n"));
        const QString plugins = available.match(text + u'\n').captured(1);
        line = CommandLineText::tr("Qt のプラットフォーム「%1」がありません（使えるもの: %2）")
                   .arg(platform, plugins.isEmpty() ? CommandLineText::tr("なし") : plugins);
    } else {
        const bool wayland = platform.startsWith(u"wayland") ||
                             (platform.isEmpty() && !named({}, "WAYLAND_DISPLAY").isEmpty());
        const QString display = named(g_line.display, wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
        line =
            CommandLineText::tr("ディスプレイを開けません（%1）")
                .arg(display.isEmpty() ? CommandLineText::tr("表示先が設定されていません")
                     : platform.isEmpty() ? display
                                          : CommandLineText::tr("%1、%2").arg(display, platform));
    }
    std::fprintf(stderr, "gorvgorv: %s\n", qPrintable(line));
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the store's write fails and is kept for the next
    // try, instead of the signal killing the game at End.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!gorv::settleUserFolders() && !answersAlone(argc, argv)) {
        say(stderr, noFolders());
        return 1;
    }
    {
        gorv::IniStore settings;
        g_language = gorv::ui::storedLanguage(settings);
    }
    g_line = commandLine(argc, argv);
    if (g_line.status >= 0) return g_line.status;
    // Without any display Qt would abort with a hint to reinstall: say what is wrong.
    if (!g_line.platform && !g_line.display && !set("QT_QPA_PLATFORM") && !set("DISPLAY") &&
        !set("WAYLAND_DISPLAY")) {
        say(stderr, QT_TRANSLATE_NOOP("CommandLine",
                                      "gorvgorv: ディスプレイがありません"
                                      "（DISPLAY も WAYLAND_DISPLAY も設定されていません）\n"));
        return 1;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : std::exchange(g_heldMessages, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    // Whatever QApplication did not take is no option of Qt's either.
    if (argc > 1) return usageError(argv[1]);
    QApplication::setDesktopFileName(QStringLiteral("io.github.gorvgorv.GorvGorv"));
    QApplication::setApplicationName(QStringLiteral("GorvGorv"));
    QApplication::setApplicationVersion(QString::fromLatin1(gorv::kVersionText));
    QApplication::setWindowIcon(gorv::ui::programIcon());
    gorv::ui::applyGameLook();
    gorv::ui::installLanguage(g_language);

    const gorv::ui::SingleInstance instance;
    if (!instance.acquired()) {
        // The running copy comes to the front; the message only where it cannot be asked.
        if (!gorv::ui::raiseRunningCopy())
            gorv::ui::Dialogs::standard().inform(nullptr, QStringLiteral("GorvGorv"),
                                                 CommandLineText::tr("すでに起動されています。"),
                                                 QMessageBox::NoIcon);
        return 0;
    }
    gorv::IniStore store;
    gorv::history::History history(gorv::history::History::defaultPath(),
                                   gorv::history::History::Mode::Write,
                                   gorv::history::History::defaultSpareFolder());

    gorv::ui::frmGorvGame::Services services;
    services.history = &history;
    gorv::ui::frmGorvGame window(store, std::move(services));
    window.Form_Load();
    window.show();
    gorv::ui::answerRaising(window);
    // A store found damaged is kept aside and written back now, and said once.
    if (const auto recovery = store.recovery(); recovery != gorv::IniStore::Recovery::None)
        if (const QString aside = store.repair(); !aside.isEmpty())
            QTimer::singleShot(0, &window, [&window, recovery, aside] {
                gorv::ui::Dialogs::standard().inform(
                    &window, QStringLiteral("GorvGorv"),
                    gorv::ui::storeRecoveredText(recovery == gorv::IniStore::Recovery::FromCopy,
                                                 aside),
                    QMessageBox::Information);
            });
    // Games that could not be kept last time go in now, once the window is up.
    if (history.hasWaiting()) QTimer::singleShot(0, &window, [&history] { history.keepWaiting(); });
    return app.exec();
}
