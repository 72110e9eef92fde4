// A bare Qt Quick window of the client's size: the baseline of the start-up figure.
// Prints "first-frame" when its first frame is on screen, then quits.
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(432, 936);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window.show();
    return app.exec();
}
