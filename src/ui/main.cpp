// GorvGorv: start-up in its order, then the main window's event loop.
#include "Version.h"
#include "history/History.h"
#include "settings/Store.h"
#include "ui/SingleInstance.h"
#include "ui/Toolkit.h"
#include "ui/frmGorvGame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// What went to standard output reached it: a full disk or a closed file is
// "write error" and status 1, as GNU tools do.
int flushed(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "gorvgorv: 書き込みエラーです（標準出力）\n");
        return 1;
    }
    return status;
}

int usageError(const char* arg) {
    std::fprintf(stderr, "gorvgorv: 不明な引数です: '%s'（--help で使い方を表示します）\n", arg);
    return 2;
}

// Qt's own standard options, which QApplication takes off the command line
// (a session manager restarts a program with -session ID). Qt accepts them with
// one dash or two.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool namesDisplay = false; // tells Qt where to show, whatever the environment says
};
constexpr QtOption kQtOptions[] = {
    {"style", true},           {"stylesheet", true},
    {"platform", true, true},  {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true, true},   {"geometry", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// The Qt option at argv[i], and the index after it and its value; none when
// argv[i] is not one, or lacks its value.
struct QtOptionAt {
    const QtOption* option = nullptr;
    int next = 0;
};
QtOptionAt qtOptionAt(int i, int argc, char** argv) {
    std::string_view arg = argv[i];
    if (!arg.starts_with('-')) return {};
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const auto eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    for (const QtOption& o : kQtOptions) {
        if (o.name != name) continue;
        if (eq != std::string_view::npos)
            return o.takesValue ? QtOptionAt{&o, i + 1} : QtOptionAt{};
        if (!o.takesValue) return {&o, i + 1};
        return i + 1 < argc ? QtOptionAt{&o, i + 2} : QtOptionAt{};
    }
    return {};
}

// The player's history on standard output, in the simulator's trace format.
// It needs no display, and only reads: the game may be running meanwhile.
int history(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("GorvGorv"));
    const gorv::history::History kept(gorv::history::History::defaultPath(),
                                      gorv::history::History::Mode::Read);
    const std::vector<gorv::history::PlayedGame> games = kept.games();
    if (!kept.readError().isEmpty()) {
        std::fprintf(stderr, "gorvgorv: 履歴を読めません（%s: %s）\n", qPrintable(kept.path()),
                     qPrintable(kept.readError()));
        return 1;
    }
    const std::string out = gorv::history::historyTrace(games);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return flushed(0);
}

struct CommandLine {
    int status = -1;           // the exit status when the program ends here, else -1
    bool namesDisplay = false; // -platform or -display
};

// The command line, answered before any window system is touched. The game's
// own options stand alone; Qt's are left for QApplication.
CommandLine commandLine(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("使い方: gorvgorv [--help | --version | --history] [Qt のオプション]\n"
                    "数字ビンゴ GorvGorv を起動します。\n"
                    "  --help     この説明を表示して終了します。\n"
                    "  --version  バージョンを表示して終了します。\n"
                    "  --history  これまでのゲームの記録を JSON Lines で出力して終了します。\n"
                    "-style や -platform など Qt の標準オプションも使えます。\n");
        return {flushed(0)};
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("gorvgorv %s\n", gorv::kVersionText);
        return {flushed(0)};
    }
    if (argc == 2 && std::string_view(argv[1]) == "--history") return {history(argc, argv)};
    CommandLine line;
    for (int i = 1; i < argc;) {
        const QtOptionAt at = qtOptionAt(i, argc, argv);
        if (!at.option) return {usageError(argv[i])};
        line.namesDisplay = line.namesDisplay || at.option->namesDisplay;
        i = at.next;
    }
    return line;
}

// Qt ends a program whose display cannot be opened with an abort and lines about
// reinstalling. While QApplication starts, its messages are held back: a fatal
// one becomes one line and status 1, as when no display is set; otherwise they
// are passed on once the start has succeeded.
QStringList g_heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_heldMessages << qFormatLogMessage(type, context, text);
        return;
    }
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) display = std::getenv("DISPLAY");
    std::fprintf(stderr, "gorvgorv: ディスプレイを開けません（%s）\n",
                 display && *display ? display : "表示先が設定されていません");
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the store's write fails and is kept for the next
    // try, instead of the signal killing the game at End.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine line = commandLine(argc, argv);
    if (line.status >= 0) return line.status;
    // Without any display Qt would abort with a hint to reinstall: say what is wrong.
    if (!line.namesDisplay && !set("QT_QPA_PLATFORM") && !set("DISPLAY") &&
        !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "gorvgorv: ディスプレイがありません"
                             "（DISPLAY も WAYLAND_DISPLAY も設定されていません）\n");
        return 1;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(holdMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : std::exchange(g_heldMessages, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    // Anything QApplication did not take (a Qt option without its value).
    if (argc > 1) return usageError(argv[1]);
    QApplication::setDesktopFileName(QStringLiteral("io.github.gorvgorv.GorvGorv"));
    QApplication::setApplicationName(QStringLiteral("GorvGorv"));
    QApplication::setApplicationVersion(QString::fromLatin1(gorv::kVersionText));
    QApplication::setWindowIcon(gorv::ui::programIcon());
    gorv::ui::applyGameLook();
    gorv::ui::installJapaneseTranslation();

    const gorv::ui::SingleInstance instance;
    if (!instance.acquired()) {
        gorv::ui::Dialogs::standard().inform(nullptr, QStringLiteral("GorvGorv"),
                                             QStringLiteral("すでに起動されています。"),
                                             QMessageBox::NoIcon);
        return 0;
    }
    gorv::IniStore store;
    gorv::history::History history;

    gorv::ui::frmGorvGame::Services services;
    services.history = &history;
    gorv::ui::frmGorvGame window(store, std::move(services));
    window.Form_Load();
    window.show();
    return app.exec();
}
