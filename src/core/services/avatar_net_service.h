#pragma once

#include "core/services/network_service.h"

// A premium avatar bought over the socket (the shop buys through the catalog instead).
class AvatarNetService : public NetworkService
{
    Q_OBJECT
public:
    explicit AvatarNetService(NetworkClient *net, QObject *parent = nullptr);

    bool buy_avatar(const QString &character);

signals:
    void avatar_ack(const QJsonObject &msg);
};
