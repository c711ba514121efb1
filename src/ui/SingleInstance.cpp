#include "SingleInstance.h"

#include "settings/LockFile.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>
#include <optional>

namespace gorv::ui {

// Beside the player's data, so that two copies never keep the same games,
// whatever runtime folder each was given; the runtime folder only where the
// data folder cannot be written.
QString SingleInstance::defaultPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty()) folder = QDir::tempPath();
        QDir().mkpath(folder);
    }
    return folder + QStringLiteral("/GorvGorv.lock");
}

SingleInstance::SingleInstance(QString path) : lock_(std::make_unique<QLockFile>(path)) {
    // Refused only by a running copy of this program; any other lock is a
    // leftover. A lock that cannot be made at all (a full or read-only runtime
    // folder) can tell of no other copy: the game starts.
    acquired_ = takeLock(*lock_, path, {.waitMs = 0}, runsThisProgram) != LockResult::Busy;
}

namespace {

// The program's name on the bus, as its desktop entry's.
const QString kService = QStringLiteral("io.github.gorvgorv.GorvGorv");
const QString kPath = QStringLiteral("/io/github/gorvgorv/GorvGorv");

class Raiser final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.gorvgorv.GorvGorv")

  public:
    explicit Raiser(QWidget& window) : QObject(&window), window_(&window) {}

  public slots:
    Q_SCRIPTABLE void Raise() {
        QWidget* front = QApplication::activeModalWidget();
        if (!front) front = window_;
        if (!front) return;
        if (front->isMinimized()) front->showNormal();
        front->raise();
        front->activateWindow();
    }

  private:
    QPointer<QWidget> window_;
};

// The session's bus where the session has one. Never one started for the
// asking (D-Bus's autolaunch), which would outlive the game.
std::optional<QDBusConnection> sessionBus() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
        (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/bus")).exists()))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    return bus;
}

} // namespace

bool raiseRunningCopy() {
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus) return false;
    const QDBusMessage reply = bus->call(
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Raise")),
        QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void answerRaising(QWidget& window) {
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus) return;
    auto* raiser = new Raiser(window);
    if (!bus->registerObject(kPath, raiser, QDBusConnection::ExportScriptableSlots) ||
        !bus->registerService(kService))
        bus->unregisterObject(kPath);
}

} // namespace gorv::ui

#include "SingleInstance.moc"
