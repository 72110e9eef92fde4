/*
 * Ties message handlers to the lifetime of a service, so that they leave the shared client by
 * dispose() or, at the latest, by destruction.
 */
#include "core/services/network_service.h"

NetworkService::NetworkService(NetworkClient *net, QObject *parent) : QObject(parent), _net(net) {}

NetworkService::~NetworkService()
{
    // A service dropped without dispose() must not leave handlers on the client.
    for (auto &unsubscribe : _subscriptions)
        if (unsubscribe)
            unsubscribe();
}

void NetworkService::subscribe(int type, NetworkClient::Handler handler)
{
    if (_disposed || !_net)
        return;
    _subscriptions.push_back(_net->subscribe(type, std::move(handler), this));
}

bool NetworkService::send(int type, const QJsonObject &data)
{
    if (!_net)
        return false;
    return _net->send(type, _net->my_title_player_id(), data);
}

void NetworkService::dispose()
{
    if (_disposed)
        return;
    // The list is emptied before the removers run, so the destructor finds nothing left to remove
    // again.
    const auto subscriptions = std::move(_subscriptions);
    _subscriptions.clear();
    for (const auto &unsubscribe : subscriptions)
        if (unsubscribe)
            unsubscribe();
    // Runs while is_disposed() is still false.
    _on_disposed();
    _disposed = true;
}
