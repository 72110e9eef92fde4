#pragma once

#include "core/services/network_service.h"

// The older unlock notice the server still sends: logged, nothing more.
class AchievementNotificationService : public NetworkService
{
    Q_OBJECT
public:
    explicit AchievementNotificationService(NetworkClient *net, QObject *parent = nullptr);

private:
    void on_unlocked(QJsonObject &msg);
};
