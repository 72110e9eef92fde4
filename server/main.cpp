/*
 * Starts the local service from the command line and keeps it running until SIGINT or SIGTERM. The
 * options give a data folder and two ports, LocalService starts with them, one ready line goes to
 * stdout, and the Qt event loop runs. A signal reaches that loop as a byte through a socket pair.
 * The exit code is 2 for a bad port, 1 when the service does not start, and otherwise the loop's
 * own.
 */
#include "game/room.h"
#include "service/local_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int)
{
    const char byte = 1;
    // Only write() is safe here; the event loop hears the rest.
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

// Writes *port only on success. "70000" parses but is over 65535, and "" or "-1" does not parse as
// unsigned, so each returns false.
bool port_of(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torva_local_service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local backend and game server of the client, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption data({QStringLiteral("data")}, QStringLiteral("Data folder (default: %1).")
                                                                .arg(local_service::LocalService::default_data_dir()),
                                  QStringLiteral("dir"));
    const QCommandLineOption backend_port({QStringLiteral("backend-port")}, QStringLiteral("Backend port, 0 for any (default 5810)."),
                                          QStringLiteral("port"), QStringLiteral("5810"));
    const QCommandLineOption game_port({QStringLiteral("game-port")}, QStringLiteral("Game server port, 0 for any (default 5820)."),
                                       QStringLiteral("port"), QStringLiteral("5820"));
    parser.addOptions({data, backend_port, game_port});
    parser.process(app);

    local_service::LocalService::Options options;
    options.data_dir = parser.value(data);
    if (!port_of(parser.value(backend_port), &options.backend_port) || !port_of(parser.value(game_port), &options.game_port)) {
        std::fprintf(stderr, "torva_local_service: a port is a number from 0 to 65535\n");
        return 2;
    }

    // Without the pair no handlers are installed, and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) == 0) {
        auto *notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        std::signal(SIGINT, on_signal);
        std::signal(SIGTERM, on_signal);
    }

    // Declared after app, so it is destroyed first, while the application object still exists.
    local_service::LocalService service(&local_service::Room::create);
    QString error;
    if (!service.start(options, &error)) {
        std::fprintf(stderr, "torva_local_service: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(service.ready_line()));
    // Stdout is fully buffered when it is a pipe, so without the flush a parent process could wait
    // for the line indefinitely.
    std::fflush(stdout);
    return app.exec();
}
