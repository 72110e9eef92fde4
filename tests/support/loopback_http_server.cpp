/*
 * Opens plain or TLS listeners on loopback and hands them to the base server, which owns them from
 * then on and does the HTTP work.
 */
#include "support/loopback_http_server.h"

#include "support/test_tls.h"

#include <QSslServer>

bool LoopbackHttpServer::listen(bool also_second_host)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        drop_servers();
        auto first = std::make_unique<QTcpServer>();
        if (!first->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
            continue;
        const quint16 port = first->serverPort();
        if (also_second_host) {
            auto second = std::make_unique<QTcpServer>();
            if (!second->listen(QHostAddress(QStringLiteral("127.0.0.2")), port))
                continue; // taken on the second host: try another pair
            serve(std::move(second));
        }
        set_port(port);
        serve(std::move(first));
        return true;
    }
    return false;
}

bool LoopbackHttpServer::listen_tls()
{
    drop_servers();
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(TestTls::server_configuration());
    if (!server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
        return false;
    set_port(server->serverPort());
    set_secure(true);
    // Taken before the move into serve(), because the lambda still needs the server after the
    // unique_ptr has given it up.
    QSslServer *raw = server.get();
    // A TLS server offers a connection once its handshake is done.
    connect(raw, &QSslServer::pendingConnectionAvailable, this, [this, raw] { take_connections(raw); });
    serve(std::move(server), true);
    return true;
}

QString LoopbackHttpServer::second_base_url() const
{
    return QStringLiteral("http://127.0.0.2:%1").arg(port());
}
