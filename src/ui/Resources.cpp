// What the program carries inside it: the icons and the languages, registered
// once (a static library's resources are not registered on their own).
#include "Look.h"

static void initGorvResources() {
    Q_INIT_RESOURCE(gorvgorv);
    Q_INIT_RESOURCE(gorvgorv_translations);
}

namespace gorv::ui {

void initResources() {
    static const bool done = (initGorvResources(), true);
    (void)done;
}

QIcon programIcon() {
    // Each size is decoded as it is added. A window manager scales the largest
    // for its switcher; the bigger sizes are the desktop entry's own files.
    initResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/gorvgorv/gorvgorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace gorv::ui
