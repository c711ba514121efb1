// GorvGorv: start-up in its order, then the main window's event loop.
#include "app/SingleInstance.h"
#include "app/Toolkit.h"
#include "app/frmGorvGame.h"
#include "settings/Store.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {

// A variable set to an empty string counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

int main(int argc, char** argv) {
    // Without any display Qt would abort with a hint to reinstall: say what is wrong.
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "gorvgorv: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("GorvGorv"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/gorvgorv/gorvgorv.png")));
    gorv::ui::registerFontSubstitutes();
    // Comes before the instance check, so that its notice already has the translated button.
    gorv::ui::installJapaneseTranslation();

    // Declared before the store and the window, so it is destroyed after both and the lock is held
    // until they are gone.
    const gorv::ui::SingleInstance instance;
    if (!instance.acquired()) {
        gorv::ui::Dialogs::standard().inform(nullptr, QStringLiteral("GorvGorv"),
                                             QStringLiteral("すでに起動されています。"),
                                             QMessageBox::NoIcon);
        // A second start ends as a success, not an error.
        return 0;
    }
    // Must outlive the window, which is built on it.
    gorv::IniStore store;

    gorv::ui::frmGorvGame window(store, {});
    // Runs before show(), so the loading is done before the window first appears.
    window.Form_Load();
    window.show();
    return app.exec();
}
