// The baselines of the start-up and memory figures, a bare Qt Quick window of the
// client's size: empty, or (--persian) loaded from QML and showing one Persian line in
// the system's font. Prints "first-frame" when its first frame is on screen, then ends
// (with --stay it keeps running, for a memory reading).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool stay = app.arguments().contains(QStringLiteral("--stay"));
    std::unique_ptr<QQuickWindow> bare;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    if (app.arguments().contains(QStringLiteral("--persian"))) {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData(QByteArrayLiteral(R"(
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
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    } else {
        bare = std::make_unique<QQuickWindow>();
        bare->resize(432, 936);
        bare->show();
        window = bare.get();
    }
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [stay] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        if (!stay)
            std::_Exit(0); // at once: an instruction count of the run stops here
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return app.exec();
}
