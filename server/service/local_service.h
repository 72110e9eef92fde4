#pragma once

#include "game_server/game_server.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

namespace local_service {

class BackendService;
class HttpServer;
class Store;

// The whole local service: the store in its data folder, the backend on one port and the
// game server on another, both on 127.0.0.1 only.
class LocalService : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString data_dir;          // empty: default_data_dir()
        quint16 backend_port = 5810; // 0: any free port
        quint16 game_port = 5820;
    };

    explicit LocalService(RoomFactory rooms, QObject *parent = nullptr);
    ~LocalService() override;

    // Opens the store and listens; false with a message that names what failed (a busy
    // port by its number).
    bool start(const Options &options, QString *error);
    int backend_port() const;
    int game_port() const;
    QString data_dir() const { return _data_dir; }
    // The line printed once both ports listen.
    QString ready_line() const;

    // The user's data folder of the service (~/.local/share/torva_local_service).
    static QString default_data_dir();
    static constexpr const char *STORE_FILE = "store.sqlite3";
    static constexpr const char *OUTBOX_FILE = "outbox.txt";

    BackendService *backend() const { return _backend.get(); }
    GameServer *game_server() const { return _game.get(); }
    // The backend's HTTP server: tests script faults in front of its routes, count its
    // requests (with record on) and slow every answer.
    HttpServer *http() const { return _http.get(); }

private:
    void append_to_outbox(const QString &to, const QString &subject, const QString &body);

    RoomFactory _rooms;
    QString _data_dir;
    std::unique_ptr<Store> _store;
    std::unique_ptr<HttpServer> _http;
    std::unique_ptr<BackendService> _backend;
    std::unique_ptr<GameServer> _game;
};

} // namespace local_service
