/*
 * Starts and tears down a loopback backend with one signed-in client session; start() returns
 * false before creating any client object if the peer cannot listen.
 */
#include "support/player_backend.h"

#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"

bool PlayerBackend::start()
{
    peer = std::make_unique<BackendPeer>();
    if (!peer->listen())
        return false;
    routes = std::make_unique<BackendRoutes>(*peer);
    host = std::make_unique<QObject>();
    session = new BackendSession(host.get());
    http = new BackendHttp(host.get(), peer->base_url());
    http->session = session;
    account = &peer->add_account(QStringLiteral("sara@example.com"), QStringLiteral("secret1"), QStringLiteral("Sara"));
    session->update_from_auth(peer->login_response(*account, false));
    return true;
}

void PlayerBackend::stop()
{
    // Deletes session and http, its children, while the peer they talk to still exists.
    host.reset();
    routes.reset();
    peer.reset();
    session = nullptr;
    http = nullptr;
    account = nullptr;
}
