#pragma once

#include "support/backend_peer.h"
#include "support/backend_routes.h"

#include <QObject>
#include <memory>

class BackendHttp;
class BackendSession;

// A loopback backend with the player-data routes and a client session signed in to one
// account: the common ground of the tests of the player-data modules.
struct PlayerBackend
{
    std::unique_ptr<BackendPeer> peer;
    std::unique_ptr<BackendRoutes> routes;
    std::unique_ptr<QObject> host; // owns the client objects
    BackendSession *session = nullptr;
    BackendHttp *http = nullptr;
    BackendPeer::Account *account = nullptr;

    // Listens, adds the account "sara@example.com" and signs the session in to it.
    bool start();
    void stop();
};
