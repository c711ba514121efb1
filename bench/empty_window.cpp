// The baseline for the start-up benchmark: an empty Qt Widgets window with a
// menu bar and a few Japanese labels, started the way the game starts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty window"));
    for (const char* menu : {"Menu", "Mode", "Option", "Other"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("entry"));
    auto* client = new QWidget(&window);
    client->setFixedSize(442, 246);
    for (int i = 0; i < 5; ++i)
        (new QLabel(QStringLiteral("ラベル %1 番").arg(i), client))->move(10, 10 + 30 * i);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
