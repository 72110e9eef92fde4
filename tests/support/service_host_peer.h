#pragma once

#include "support/backend_peer.h"

#include <QByteArray>
#include <QJsonValue>

// A second loopback HTTP host for the services that are not the backend: the version
// host (version document and patch manifest, each 404 on demand) and the report portal
// ("/api/reports", "/api/reports/assist"). Requests are recorded with their raw bodies
// (server.requests()); nothing here ever logs a body.
class ServiceHostPeer
{
public:
    ServiceHostPeer();

    BackendPeer server;
    bool listen() { return server.listen(); }
    QString base_url() const { return server.base_url(); }

    // Version host: "/version.json" and "/manifest.json".
    QString version_url() const { return base_url() + QStringLiteral("/version.json"); }
    QString manifest_url() const { return base_url() + QStringLiteral("/manifest.json"); }
    QJsonValue version_document = QJsonObject{{"version", "1.0.0"}};
    QJsonValue manifest = QJsonObject{};
    bool version_missing = false;  // 404
    bool manifest_missing = false; // 404

    // Report portal: the status and raw body of every answer.
    int report_status = 200;
    int assist_status = 200;
    QByteArray assist_body = R"({"ACTION":"followup","Question":"When did it happen?","OPTIONS":["Now","Yesterday"],"AllowFreeText":true,"model":"m-1"})";

    std::vector<BackendPeer::Request> reports() const { return server.requests_to("POST", "/api/reports"); }
    std::vector<BackendPeer::Request> assists() const { return server.requests_to("POST", "/api/reports/assist"); }
};
