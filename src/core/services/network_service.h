#pragma once

#include "core/network/network_client.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <vector>

// Base of every socket feature service: one shared game-server client, the
// subscriptions the service made (so they can all be removed at once), and sends
// stamped with the local player's id.
class NetworkService : public QObject
{
    Q_OBJECT
public:
    explicit NetworkService(NetworkClient *net, QObject *parent = nullptr);
    ~NetworkService() override;

    // Nothing once disposed, so a disposed service never hears a message again.
    void subscribe(int type, NetworkClient::Handler handler);
    // False when the client is not connected; the message is then lost.
    bool send(int type, const QJsonObject &data);
    // Removes every subscription once and calls _on_disposed(); later calls do nothing.
    void dispose();
    bool is_disposed() const { return _disposed; }
    NetworkClient *net() const { return _net; }

protected:
    // For services that connect to the client's signals themselves.
    virtual void _on_disposed() {}

    QPointer<NetworkClient> _net;

private:
    std::vector<NetworkClient::Unsubscribe> _subscriptions;
    bool _disposed = false;
};
