#pragma once

#include "core/services/network_service.h"

#include <QHash>

// Which friends are online: fetched on request over the socket and held briefly. Any
// request or snapshot outlived by a newer one (a grown request id) is ignored.
class PresenceNetService : public NetworkService
{
    Q_OBJECT
public:
    static constexpr double REQUEST_TIMEOUT_SEC = 8.0;
    static constexpr double SNAPSHOT_LIFETIME_SEC = 60.0;

    explicit PresenceNetService(NetworkClient *net, QObject *parent = nullptr);

    bool has_snapshot = false;
    bool pending = false;
    qint64 request_id() const { return _request_id; }

    // "unknown" (nothing held), "hidden" (not listed), "online" or "offline".
    QString status(const QString &account_id) const;

    void refresh();
    void clear();

signals:
    void snapshot_changed();

protected:
    void _on_disposed() override;

private:
    void on_snapshot(QJsonObject &msg);
    void on_state_changed(int old_state, int new_state);

    QHash<QString, bool> _friends;
    qint64 _request_id = 0;
    QMetaObject::Connection _state_connection;
};
