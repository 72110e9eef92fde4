/*
 * Keeps a map of friends' online flags, filled by one request at a time. refresh() empties it,
 * sends a request under a fresh number and waits; on_snapshot() accepts only the answer with that
 * number. A time-out, a malformed answer, leaving the authenticated state and disposal all end in
 * clear(), which also raises the number so that older timers and answers no longer match.
 */
#include "core/services/presence_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

PresenceNetService::PresenceNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    subscribe(MessageType::FRIENDS_PRESENCE_SNAPSHOT, [this](QJsonObject &m) { on_snapshot(m); });
    if (net)
        _state_connection = connect(net, &NetworkClient::state_changed, this, &PresenceNetService::on_state_changed);
}

QString PresenceNetService::status(const QString &account_id) const
{
    if (!has_snapshot)
        return QStringLiteral("unknown");
    const auto it = _friends.constFind(account_id);
    if (it == _friends.constEnd())
        return QStringLiteral("hidden");
    return it.value() ? QStringLiteral("online") : QStringLiteral("offline");
}

void PresenceNetService::clear()
{
    ++_request_id;
    _friends.clear();
    has_snapshot = false;
    pending = false;
    emit snapshot_changed();
}

void PresenceNetService::refresh()
{
    clear();
    if (is_disposed() || !_net || !_net->is_authenticated())
        return;
    pending = true;
    if (!send(MessageType::FRIENDS_PRESENCE_REQUEST, QJsonObject{{"RequestId", _request_id}})) {
        clear();
        return;
    }
    // clear() has already signalled with pending false; this second signal lets listeners see that
    // a request is under way.
    emit snapshot_changed();
    // With id 5 captured here, a later refresh() moves the number to 6 and this timer then does
    // nothing.
    const qint64 id = _request_id;
    Clock::call_later(REQUEST_TIMEOUT_SEC, this, [this, id] {
        if (!is_disposed() && _request_id == id && pending)
            clear();
    });
}

void PresenceNetService::on_snapshot(QJsonObject &msg)
{
    // The fallback -1 can never match, as request ids start at 0 and only grow.
    if (!pending || Wire::as_int(msg, "RequestId", -1) != _request_id)
        return;
    pending = false;
    const QJsonValue friends = msg.value(QLatin1String("Friends"));
    bool valid = Wire::as_bool(msg, "Success") && friends.isObject();
    const QJsonObject map = friends.toObject();
    // One value that is not a bool rejects the whole answer: {"a": true, "b": 1} stores nothing.
    for (auto it = map.begin(); valid && it != map.end(); ++it)
        valid = it.value().isBool();
    if (!valid) {
        clear();
        return;
    }
    _friends.clear();
    for (auto it = map.begin(); it != map.end(); ++it)
        _friends.insert(it.key(), it.value().toBool());
    has_snapshot = true;
    emit snapshot_changed();
    // Accepting an answer leaves the number unchanged, so it also identifies this snapshot until
    // the next clear().
    const qint64 id = _request_id;
    Clock::call_later(SNAPSHOT_LIFETIME_SEC, this, [this, id] {
        if (!is_disposed() && _request_id == id)
            clear();
    });
}

void PresenceNetService::on_state_changed(int, int new_state)
{
    if (new_state != NetworkClient::AUTHENTICATED)
        clear();
}

void PresenceNetService::_on_disposed()
{
    disconnect(_state_connection);
    clear();
}
