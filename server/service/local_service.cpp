/*
 * Brings the local service up in a fixed order: data folder, store, game server, backend, HTTP
 * server. The order matters because the game server and the backend both work on the opened store,
 * and the backend's configuration needs the port the game server really got. Mail is not sent but
 * appended to a text file in the data folder. A failed start returns false with a message and
 * leaves what was already built to the destructor.
 */
#include "service/local_service.h"

#include "backend/backend_service.h"
#include "http/http_server.h"
#include "store/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace local_service {

LocalService::LocalService(RoomFactory rooms, QObject *parent) : QObject(parent), _rooms(std::move(rooms)) {}

// Either pointer is null if start() was not called or failed early. Closing in the body stops both
// servers while the store and the backend still exist, before the members are destroyed.
LocalService::~LocalService()
{
    if (_game)
        _game->close();
    if (_http)
        _http->close();
}

QString LocalService::default_data_dir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("torva_local_service"));
}

// Gives 0 until start() has made the server.
int LocalService::backend_port() const
{
    return _http ? _http->port() : 0;
}

int LocalService::game_port() const
{
    return _game ? _game->port() : 0;
}

QString LocalService::ready_line() const
{
    return QStringLiteral("torva_local_service ready: backend http://127.0.0.1:%1 game ws://127.0.0.1:%2/ws")
        .arg(backend_port())
        .arg(game_port());
}

bool LocalService::start(const Options &options, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A given folder is made absolute, so a later change of the working directory does not move
    // the store or the outbox.
    _data_dir = options.data_dir.isEmpty() ? default_data_dir() : QDir::cleanPath(QDir(options.data_dir).absolutePath());
    // The folder holds password hashes and the outbox's codes: owner only, from the start.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // mkpath() makes only the parents of a new folder; the last step is left to mkdir(), which can
    // create it with the owner's permissions already in place.
    if (QFileInfo(_data_dir).isDir())
        QFile::setPermissions(_data_dir, owner);
    else if (!QDir().mkpath(QFileInfo(_data_dir).absolutePath()) || !QDir().mkdir(_data_dir, owner))
        return fail(QStringLiteral("cannot make the data folder %1").arg(_data_dir));

    _store = std::make_unique<Store>(QDir(_data_dir).filePath(QLatin1String(STORE_FILE)));
    QString why;
    if (!_store->open(&why))
        return fail(why);
    // The matches of the last run ended with it: their stakes go back to the wallets.
    if (const int returned = _store->return_held_stakes(); returned > 0)
        qInfo().noquote() << "LocalService: returned" << returned << "stakes of matches the last run left unfinished";

    _game = std::make_unique<GameServer>(*_store, _rooms);
    if (!_game->listen(QHostAddress::LocalHost, options.game_port))
        return fail(QStringLiteral("the game server port %1 is in use or not allowed (%2)").arg(options.game_port).arg(_game->listen_error()));

    // Asks the server for its port instead of using options.game_port: with 0 requested, the real
    // number is known only after listen().
    BackendConfig config = BackendConfig::defaults(_game->port());
    config.outbox = [this](const Mail &m) { append_to_outbox(m.to, m.subject, m.body); };
    // Both values are read before config is moved into the backend below.
    _game->achievements = config.achievements;
    _game->daily_reward = config.daily_reward;
    _backend = std::make_unique<BackendService>(*_store, std::move(config));
    _http = std::make_unique<HttpServer>();
    _http->record = false;
    // The routes go in before the port opens, so the first request already finds them.
    _backend->install(*_http);
    if (!_http->listen(QHostAddress::LocalHost, options.backend_port))
        return fail(QStringLiteral("the backend port %1 is in use or not allowed (%2)").arg(options.backend_port).arg(_http->listen_error()));
    return true;
}

void LocalService::append_to_outbox(const QString &to, const QString &subject, const QString &body)
{
    QFile f(QDir(_data_dir).filePath(QLatin1String(OUTBOX_FILE)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "LocalService: cannot write the outbox:" << f.errorString();
        return;
    }
    const QString when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // The four strings are filled in by one arg() call, so a %1 inside a subject or body is
    // written as it stands and not replaced.
    f.write(QStringLiteral("--- %1\nTo: %2\nSubject: %3\n\n%4\n\n").arg(when, to, subject, body).toUtf8());
}

} // namespace local_service
