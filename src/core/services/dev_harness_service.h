#pragma once

#include "core/services/network_service.h"

// Asks the server for a ready-made match during development; the match then starts
// through the ordinary session start.
class DevHarnessService : public NetworkService
{
    Q_OBJECT
public:
    explicit DevHarnessService(NetworkClient *net, QObject *parent = nullptr);

    void request_quick_start(const QString &game_type, const QString &opponent_id = QStringLiteral("*"),
                             const QString &test_state = {});
    QString last_status() const { return _last_status; }

signals:
    void response_received(const QJsonObject &resp);

private:
    void on_response(QJsonObject &msg);
    QString _last_status;
};
