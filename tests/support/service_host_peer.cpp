/*
 * Serves the version host's and report portal's four routes from this object's public fields. The
 * handlers read those fields when a request arrives, so a test can change a status, body or
 * missing flag between two requests without routing again.
 */
#include "support/service_host_peer.h"

using Answer = BackendPeer::Answer;

ServiceHostPeer::ServiceHostPeer()
{
    server.route("GET", "/version.json", [this](const BackendPeer::Request &) {
        return version_missing ? Answer::error(404, "not_found") : Answer::json(200, version_document);
    });
    server.route("GET", "/manifest.json", [this](const BackendPeer::Request &) {
        return manifest_missing ? Answer::error(404, "not_found") : Answer::json(200, manifest);
    });
    server.route("POST", "/api/reports", [this](const BackendPeer::Request &) {
        return Answer::json(report_status, QJsonObject{{"id", "rep-1"}});
    });
    server.route("POST", "/api/reports/assist", [this](const BackendPeer::Request &) {
        return Answer::text(assist_status, assist_body, "application/json");
    });
}
