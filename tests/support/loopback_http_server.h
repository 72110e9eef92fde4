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
    using HttpServer::HttpServer;
    using HttpServer::listen;

    // Listens on 127.0.0.1 at an ephemeral port; with also_second_host also on
    // 127.0.0.2 at the same port.
    bool listen(bool also_second_host = false);
    // HTTPS on 127.0.0.1 with the test certificate (TestTls); base_url() is then "https://".
    bool listen_tls();
    QString second_base_url() const; // "http://127.0.0.2:<port>"
};
