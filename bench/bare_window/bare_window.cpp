// A bare Qt Quick window of the client's size showing one Persian line in the system's
// font: the baseline of the start-up and memory figures. Prints "first-frame" when its
// first frame is on screen, then quits (with --stay it keeps running, for a memory
// reading).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool stay = app.arguments().contains(QStringLiteral("--stay"));
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(R"(
import QtQuick
Window {
    width: 432
    height: 936
    visible: true
    color: "#1b1230"
    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 28
        text: "سلام، بازی به زودی شروع می‌شود"
    }
}
)"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [stay] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        if (!stay)
            QCoreApplication::quit();
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return app.exec();
}
