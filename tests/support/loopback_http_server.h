#pragma once

#include "http/http_server.h"

// The service's HTTP server as the tests' peers use it: an ephemeral port of 127.0.0.1
// (and, when asked, the same port of 127.0.0.2, a second host), or HTTPS with the test
// certificate. Everything else (routes, scripted answers, holds, records) is the
// service's own server.
class LoopbackHttpServer : public local_service::HttpServer
{
    Q_OBJECT
public:
    // The hosts the tests stand in for take bodies of any real size (envelopes, reports
    // with screenshots); the service's own cap is the service's tests' business.
    explicit LoopbackHttpServer(QObject *parent = nullptr) : HttpServer(parent) { max_body_bytes = 64 * 1024 * 1024; }
    using HttpServer::listen;

    // Listens on 127.0.0.1 at an ephemeral port; with also_second_host also on
    // 127.0.0.2 at the same port.
    bool listen(bool also_second_host = false);
    // HTTPS on 127.0.0.1 with the test certificate (TestTls); base_url() is then "https://".
    bool listen_tls();
    QString second_base_url() const; // "http://127.0.0.2:<port>"
};
