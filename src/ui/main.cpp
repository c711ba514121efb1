// GorvGorv: start-up in its order, then the main window's event loop.
#include "Version.h"
#include "settings/Store.h"
#include "ui/SingleInstance.h"
#include "ui/Toolkit.h"
#include "ui/frmGorvGame.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The command line, answered before any window system is touched: -1 to go on
// and start the game, else the exit status.
int commandLine(int argc, char** argv) {
    if (argc < 2) return -1;
    const std::string arg = argv[1];
    if (argc == 2 && arg == "--help") {
        std::printf("使い方: gorvgorv [--help | --version]\n"
                    "数字ビンゴ GorvGorv を起動します。\n"
                    "  --help     この説明を表示して終了します。\n"
                    "  --version  バージョンを表示して終了します。\n");
        return 0;
    }
    if (argc == 2 && arg == "--version") {
        std::printf("gorvgorv %s\n", gorv::kVersionText);
        return 0;
    }
    // The first argument that is not a lone --help or --version.
    const bool known = arg == "--help" || arg == "--version";
    const char* bad = argc > 2 && known ? argv[2] : argv[1];
    std::fprintf(stderr, "gorvgorv: 不明な引数です: '%s'（--help で使い方を表示します）\n", bad);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = commandLine(argc, argv); status >= 0) return status;
    // Without any display Qt would abort with a hint to reinstall: say what is wrong.
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "gorvgorv: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GorvGorv"));
    QApplication::setApplicationVersion(QString::fromLatin1(gorv::kVersionText));
    QApplication::setWindowIcon(gorv::ui::programIcon());
    gorv::ui::registerFontSubstitutes();
    gorv::ui::installJapaneseTranslation();

    const gorv::ui::SingleInstance instance;
    if (!instance.acquired()) {
        gorv::ui::Dialogs::standard().inform(nullptr, QStringLiteral("GorvGorv"),
                                             QStringLiteral("すでに起動されています。"),
                                             QMessageBox::NoIcon);
        return 0;
    }
    gorv::IniStore store;

    gorv::ui::frmGorvGame window(store, {});
    window.Form_Load();
    window.show();
    return app.exec();
}
