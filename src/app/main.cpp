#include "core/app_info.h"
#include "core/dev_flags.h"
#include "core/diagnostics/seq_logger.h"
#include "core/frame_ticker.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("torva"));
    QGuiApplication::setOrganizationName(QStringLiteral("torva"));
    QGuiApplication::setApplicationVersion(AppInfo::version());

    // Start-up order of the application-wide services.
    DevFlags::session_id(); // parse the switches once, before anything reads them

    // The structured-log shipper, which creates the error-report client.
    (new SeqLogger(&app))->start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Torva/App/Main.qml")));

    FrameTicker::Instance()->start_timer();
    return app.exec();
}
