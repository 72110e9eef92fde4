/*
 * Turns socket signals and elapsed time into connection states, redials and handler calls. The
 * WsLink signals only append to an event queue; process() drains it once per frame and passes each
 * event to on_open, on_closed or dispatch, so this logic runs in the frame step and not inside a
 * socket callback. The same step advances the redial, dial, authentication, heartbeat and silence
 * timers, and ask_for_frames requests the next frame in time for the nearest of them. Lost links,
 * timeouts and unusable addresses all end in apply_retry_rule, which either schedules another dial
 * or settles on FAILED. Credentials kept by send_authentication let a reopened link log in again.
 */
#include "core/network/network_client.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include "core/log.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
const char *truth(bool b)
{
    return b ? "true" : "false";
}
} // namespace

NetworkClient::NetworkClient(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("NetworkClient"));
    // The socket (and its TLS set-up) waits for the first dial.
    _events = std::make_shared<std::vector<Event>>();
    // The callback captures this, so the id is kept for the destructor to take it out of the
    // ticker.
    _ticker_id = FrameTicker::Instance()->add(this, [this](double delta) { process(delta); });
}

double NetworkClient::arrival_time()
{
    return FrameTicker::Instance()->now();
}

NetworkClient::~NetworkClient()
{
    FrameTicker::Instance()->remove(_ticker_id);
    if (_socket) {
        // Disconnected before abort(), so that no signal raised by the abort runs a lambda on a
        // client that is being destroyed.
        QObject::disconnect(_socket, nullptr, this, nullptr);
        _socket->abort();
    }
}

void NetworkClient::make_socket()
{
    _socket = new WsLink(MAX_INCOMING_BYTES, this);
    // Each socket gets its own queue, and the lambdas below hold that queue rather than reading
    // _events. A late signal from a replaced socket therefore cannot land among the events of its
    // successor.
    auto events = std::make_shared<std::vector<Event>>();
    _events = events;
    WsLink *sock = _socket;
    connect(sock, &WsLink::ready_changed, this, [events, sock, this](Ready r) {
        // Code and reason are read at the moment of closing, as the event does not carry them;
        // on_closed uses them when the frame step reaches it.
        if (r == Ready::Closed && sock == _socket) {
            _close_code = sock->close_code();
            _close_reason = sock->close_reason();
        }
        events->push_back(Event{Kind::State, r, {}});
        FrameTicker::Instance()->wake();
    });
    connect(sock, &WsLink::text_received, this, [events](const QString &text) {
        events->push_back(Event{Kind::Frame, Ready::Open, text});
        FrameTicker::Instance()->wake();
    });
    connect(sock, &WsLink::binary_received, this, [events](const QByteArray &bytes) {
        // A binary frame is read as UTF-8 and from here on treated exactly like a text frame.
        events->push_back(Event{Kind::Frame, Ready::Open, QString::fromUtf8(bytes)});
        FrameTicker::Instance()->wake();
    });
    connect(sock, &WsLink::pong_received, this, [events] {
        events->push_back(Event{Kind::Pong, Ready::Open, {}});
        // No wake: a pong only ends the silence, so it waits, stamped, for the next frame.
    });
}

// Detaches the client from its socket without reporting anything: no state change, no disconnected
// signal, no redial. Callers do that part themselves. It is also fine to call with no socket,
// where it just resets the queue and the dial and authentication timers.
void NetworkClient::drop_socket(bool close_first)
{
    if (_socket) {
        WsLink *old = _socket;
        QObject::disconnect(old, nullptr, this, nullptr);
        _socket = nullptr;
        if (close_first && old->ready() == Ready::Open) {
            // The server hears a close (1000), not a lost link; it has a moment to answer.
            old->close(WsLink::CLOSE_NORMAL);
            connect(old, &WsLink::ready_changed, old, [old](Ready r) {
                if (r == Ready::Closed)
                    old->deleteLater();
            });
            // The fallback for a server that does not answer the close in time: the link is cut
            // and the socket released anyway.
            Clock::call_later(CLOSE_WAIT_SEC, old, [old] {
                old->abort();
                old->deleteLater();
            });
        } else {
            old->abort();
            old->deleteLater();
        }
    }
    // A new queue rather than a cleared one: process() compares the pointers to notice that the
    // socket changed under it, and stops working through the old events.
    _events = std::make_shared<std::vector<Event>>();
    _last_ready = Ready::Closed;
    _dial_elapsed = -1.0;
    _auth_elapsed = -1.0;
}

void NetworkClient::set_state(int s)
{
    if (s == _state)
        return;
    const int old = _state;
    // The state changes at once, even when the signal has to wait, so a listener that calls
    // state() may read a newer value than the one it was passed. Example: authenticating inside
    // the CONNECTED signal queues (2, 3) behind (1, 2), and state() is already 3 while later
    // listeners still receive (1, 2).
    _state = s;
    // A listener may change the state again (authenticate on CONNECTED): that change
    // goes out after the current one has reached every listener.
    _state_queue.emplace_back(old, s);
    if (_emitting_state)
        return;
    _emitting_state = true;
    QPointer<NetworkClient> self(this);
    // Goes by index and copies the entry, because a nested set_state may grow the vector and move
    // its elements. If a listener deletes the client, self turns null and no member is touched
    // again.
    for (size_t i = 0; i < _state_queue.size(); ++i) {
        const auto change = _state_queue[i];
        emit state_changed(change.first, change.second);
        if (!self)
            return;
    }
    _state_queue.clear();
    _emitting_state = false;
}

void NetworkClient::configure(const QString &host, int port, bool secure, const QStringList &fallback_hosts)
{
    const QString scheme = secure ? QStringLiteral("wss") : QStringLiteral("ws");
    const QString pattern = QStringLiteral("%1://%2:%3/ws");
    QStringList list{pattern.arg(scheme, host).arg(port)};
    for (const QString &fb : fallback_hosts) {
        if (fb.isEmpty() || fb == host)
            continue;
        list << pattern.arg(scheme, fb).arg(port);
    }
    _addresses = list;
}

QString NetworkClient::url_for(int counter) const
{
    // The list has at least one entry, so the modulo cannot divide by zero. With two addresses,
    // redial counts 0, 1, 2, 3 pick entries 0, 1, 0, 1.
    return _addresses.at(counter % _addresses.size());
}

bool NetworkClient::socket_open() const
{
    // Asks the socket itself, as _last_ready lags behind until the frame step has handled the
    // event.
    return _socket && _socket->ready() == Ready::Open;
}

// Starts afresh from DISCONNECTED, FAILED or RECONNECTING with the full number of redials. A
// pending redial is cancelled and replaced by an immediate dial.
void NetworkClient::connect_to_server()
{
    if (_state == CONNECTING || _state == CONNECTED || _state == AUTHENTICATING || _state == AUTHENTICATED)
        return;
    _redials = 0;
    _redial_countdown = -1.0;
    // Must come before dial(): if the address is unusable, dial() calls apply_retry_rule, which
    // does nothing while the state is DISCONNECTED.
    set_state(CONNECTING);
    dial();
}

void NetworkClient::disconnect_from_server()
{
    // Ends automatic login, but the id stays stored, so my_title_player_id() still returns it
    // after a logout.
    _cred_valid = false;
    _redials = 0;
    _redial_countdown = -1.0;
    // What was sent just before (a logout's cancel) leaves ahead of the close frame.
    drop_socket(true);
    set_state(DISCONNECTED);
}

// Counts against the same redial limit as a lost link and waits REDIAL_DELAY before dialling. In
// DISCONNECTED it schedules nothing.
void NetworkClient::retry_connection()
{
    drop_socket();
    apply_retry_rule();
}

bool NetworkClient::is_connected_state() const
{
    return _state == CONNECTED || _state == AUTHENTICATING || _state == AUTHENTICATED;
}

bool NetworkClient::is_authenticated() const
{
    return _state == AUTHENTICATED;
}

void NetworkClient::dial()
{
    const QString url = url_for(_redials);
    // A fresh socket for every dial, so nothing of an earlier attempt leaks in.
    drop_socket();
    make_socket();
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != u"ws" && parsed.scheme() != u"wss") || parsed.host().isEmpty()) {
        qCritical().noquote() << QStringLiteral("NetworkClient: connect_to_url(%1) failed: %2").arg(url).arg(31);
        // An unusable address counts as a failed dial, so the next attempt moves on to the next
        // address.
        apply_retry_rule();
        return;
    }
    // Set after drop_socket, which turns this timer off.
    _dial_elapsed = 0.0;
    _close_reason.clear();
    ask_for_frames();
    _socket->open(parsed);
    qInfo().noquote() << QStringLiteral("NetworkClient: connecting to %1 ...").arg(url);
}

// Allows one first dial and MAX_REDIALS more. If all six run into the 10 s timeout, FAILED comes
// after about 6 × 10 + 5 × 1.5 = 67.5 s. The count goes back to zero on a successful login, not on
// a mere open, so a server that accepts links but never authenticates still uses it up.
void NetworkClient::apply_retry_rule()
{
    if (_state == DISCONNECTED)
        return;
    if (_redials < MAX_REDIALS) {
        _redials += 1;
        set_state(_cred_valid ? RECONNECTING : CONNECTING);
        _redial_countdown = REDIAL_DELAY;
        ask_for_frames();
        qInfo().noquote() << QStringLiteral("NetworkClient: (re)dial %1/%2 to %3 in %4s")
                                 .arg(_redials)
                                 .arg(MAX_REDIALS)
                                 .arg(url_for(_redials))
                                 .arg(REDIAL_DELAY, 0, 'f', 1);
        return;
    }
    _redial_countdown = -1.0;
    set_state(FAILED);
}

void NetworkClient::process(double delta)
{
    if (_redial_countdown >= 0.0) {
        _redial_countdown -= delta;
        if (_redial_countdown <= 1e-9) {
            // Switched off before dialling, because a dial that fails at once sets a new countdown
            // that must survive.
            _redial_countdown = -1.0;
            dial();
        }
    }

    // Handle what the socket reported since the last frame, in order. A handler may
    // drop the socket; then the rest of the old socket's events are discarded.
    auto events = _events;
    size_t i = 0;
    bool heard = false;
    double heard_at = 0.0;
    while (events == _events && i < events->size()) {
        // A copy, since an event added while a handler runs could move the vector's storage. The
        // size is read again on each pass, so such an event is still handled in this step.
        const Event ev = (*events)[i++];
        if (ev.kind == Kind::Pong || ev.kind == Kind::Frame) {
            heard = true;
            heard_at = std::max(heard_at, ev.at);
        }
        if (ev.kind == Kind::Pong)
            continue;
        if (ev.kind == Kind::Frame) {
            // A frame counts as a sign of life even if it is dropped here for arriving outside the
            // open period.
            if (_last_ready == Ready::Open)
                dispatch(ev.text);
            continue;
        }
        if (ev.ready == _last_ready)
            continue;
        // Updated before the handlers run: on_open may call send_authentication, which defers
        // unless this already says Open.
        _last_ready = ev.ready;
        if (ev.ready == Ready::Open)
            on_open();
        else if (ev.ready == Ready::Closed)
            on_closed();
    }
    if (events == _events)
        events->clear();
    if (heard)
        _silence = 0.0;

    // The queue comparison keeps this frame's time from being charged to a socket that replaced
    // the old one during the loop. The 1e-9 absorbs rounding, so a frame that lands exactly on the
    // deadline counts as reaching it.
    if (_dial_elapsed >= 0.0 && events == _events) {
        _dial_elapsed += delta;
        if (_dial_elapsed >= DIAL_TIMEOUT - 1e-9) {
            give_up_connection(QStringLiteral("dial not open after %1 s").arg(DIAL_TIMEOUT, 0, 'f', 0));
            return;
        }
    }
    if (_auth_elapsed >= 0.0 && events == _events) {
        _auth_elapsed += delta;
        if (_auth_elapsed >= AUTH_TIMEOUT - 1e-9) {
            give_up_connection(QStringLiteral("no authentication answer after %1 s").arg(AUTH_TIMEOUT, 0, 'f', 0));
            return;
        }
    }

    if (_last_ready == Ready::Open && _state == AUTHENTICATED) {
        // Silence counts from what was last heard, which may have waited in the queue.
        _silence += heard ? std::clamp(FrameTicker::Instance()->frame_time() - heard_at, 0.0, delta) : delta;
        if (_silence >= SILENCE_LIMIT - 1e-9) {
            give_up_connection(QStringLiteral("no pong and no frame for %1 s").arg(SILENCE_LIMIT, 0, 'f', 0));
            return;
        }
        _heartbeat_acc += delta;
        if (_heartbeat_acc >= HEARTBEAT_INTERVAL) {
            // Subtract, not reset: the overshoot of this frame counts toward the next one.
            _heartbeat_acc -= HEARTBEAT_INTERVAL;
            // After a long frame only one heartbeat goes out: 12.5 s accumulated becomes 7.5, then
            // 2.5, and the missed beats are not made up.
            if (_heartbeat_acc >= HEARTBEAT_INTERVAL)
                _heartbeat_acc = std::fmod(_heartbeat_acc, HEARTBEAT_INTERVAL);
            send_heartbeat();
        }
    }
    ask_for_frames();
}

// Requests a frame for the nearest running deadline, or at once if events are still queued. With 2
// s on the heartbeat and 0.5 s of silence, the choice is between 3 s and 9.5 s, so it asks for 3.
// Any new timer must be added here as well as in process().
void NetworkClient::ask_for_frames()
{
    FrameTicker *ticker = FrameTicker::Instance();
    if (_events && !_events->empty()) {
        ticker->wake();
        return;
    }
    double next = -1.0;
    auto earliest = [&next](double in) {
        if (in >= 0.0 && (next < 0.0 || in < next))
            next = in;
    };
    if (_redial_countdown >= 0.0)
        earliest(_redial_countdown);
    if (_dial_elapsed >= 0.0)
        earliest(DIAL_TIMEOUT - _dial_elapsed);
    if (_auth_elapsed >= 0.0)
        earliest(AUTH_TIMEOUT - _auth_elapsed);
    if (_last_ready == Ready::Open && _state == AUTHENTICATED) {
        earliest(HEARTBEAT_INTERVAL - _heartbeat_acc);
        earliest(SILENCE_LIMIT - _silence);
    }
    if (next >= 0.0)
        ticker->wake_in(qMax(0.0, next));
}

void NetworkClient::give_up_connection(const QString &why)
{
    qWarning().noquote() << QStringLiteral("NetworkClient: %1, closing").arg(why);
    // This detaches the socket's signals, so no close event will follow; code and reason are
    // filled in and on_closed is called by hand.
    drop_socket();
    _close_code = WsLink::CLOSE_ABNORMAL;
    _close_reason = why;
    on_closed();
    ask_for_frames();
}

void NetworkClient::on_open()
{
    // Read before set_state overwrites it. Only a reopened link logs in by itself here; after a
    // first connect the login is left to whoever calls send_authentication.
    const bool was_reconnecting = _state == RECONNECTING;
    _dial_elapsed = -1.0;
    set_state(CONNECTED);
    qInfo().noquote() << QStringLiteral("NetworkClient: connected to server");
    if (was_reconnecting && _cred_valid && !_cred_id.isEmpty()) {
        if (prepare_auth)
            prepare_auth();
        else
            send_authentication(_cred_id, _cred_name, _cred_token, _cred_guest);
    }
}

void NetworkClient::on_closed()
{
    _dial_elapsed = -1.0;
    _auth_elapsed = -1.0;
    // The reason says what the code alone does not: the TLS error, the refused dial.
    // The server's reason may echo what it was sent: scrubbed like every log line.
    const QString reason = _close_reason.isEmpty() ? QString() : QStringLiteral(", ") + Log::scrub_text(_close_reason);
    qInfo().noquote() << QStringLiteral("NetworkClient: connection closed (code=%1%2)").arg(_close_code).arg(reason);
    // Sent while the state is still the old one. A listener that calls disconnect_from_server here
    // prevents the redial, as apply_retry_rule then finds DISCONNECTED.
    emit disconnected();
    apply_retry_rule();
}

// The returned function may be called repeatedly or after the client is gone: ids are not reused,
// and the QPointer guards the client. Registrations of a dead owner are skipped but stay in the
// list, and in handler_count, until it is called.
NetworkClient::Unsubscribe NetworkClient::subscribe(int type, Handler handler, QObject *owner)
{
    const quint64 id = _next_registration++;
    // The flag is needed because a null QPointer alone cannot tell a handler without an owner from
    // one whose owner has died.
    _handlers[type].push_back(Registration{id, std::move(handler), owner, owner != nullptr});
    QPointer<NetworkClient> self(this);
    return [self, type, id] {
        if (!self)
            return;
        auto it = self->_handlers.find(type);
        if (it == self->_handlers.end())
            return;
        auto &list = it->second;
        for (auto r = list.begin(); r != list.end(); ++r) {
            if (r->id == id) {
                list.erase(r);
                break;
            }
        }
        if (list.empty())
            self->_handlers.erase(it);
    };
}

int NetworkClient::handler_count(int type) const
{
    auto it = _handlers.find(type);
    return it == _handlers.end() ? 0 : int(it->second.size());
}

// Nothing is queued for later: on false the message is gone and the caller has to send it again.
// Being authenticated is not required, only an open link.
bool NetworkClient::send(int type, const QString &player_id, const QJsonObject &data)
{
    // The state alone is not enough: a socket that is not open would lose the frame.
    if (!is_connected_state() || !socket_open()) {
        qWarning().noquote() << QStringLiteral("NetworkClient: cannot send %1, not connected (state=%2)").arg(type).arg(_state);
        return false;
    }
    return _socket->send_text(Wire::encode_utf8(type, player_id, data));
}

void NetworkClient::send_authentication(const QString &title_player_id, const QString &display_name,
                                        const QString &session_token, bool is_guest)
{
    _cred_id = title_player_id;
    _cred_name = display_name;
    _cred_token = session_token;
    _cred_guest = is_guest;
    // Stored before the socket check, so that a deferred login finds its credentials when the link
    // reopens.
    _cred_valid = true;
    if (!socket_open() || _last_ready != Ready::Open) {
        // Without an open socket the handshake would be lost and the client would wait
        // in AUTHENTICATING for good. Keep the state and the credentials: a pending close
        // redials in RECONNECTING and authenticates on open; an idle client still
        // answers connect_to_server.
        qWarning().noquote() << QStringLiteral("NetworkClient: auth for %1 deferred, socket not open (state=%2)")
                                    .arg(title_player_id)
                                    .arg(_state);
        return;
    }
    const QByteArray data = auth_data_text(title_player_id, display_name, session_token, is_guest, false);
    // Started before set_state, because a listener may drop the socket, which has to leave this
    // timer off. For the same reason _socket is checked again before sending.
    _auth_elapsed = 0.0;
    set_state(AUTHENTICATING);
    if (!_socket)
        return;
    _socket->send_text(Wire::encode_with_data_text(MessageType::PLAYER_AUTHENTICATE, title_player_id, data));
    ask_for_frames();
    qInfo().noquote() << QStringLiteral("NetworkClient: sent auth for %1 (%2), guest=%3")
                             .arg(display_name, title_player_id, truth(is_guest));
}

// Renews the token without leaving AUTHENTICATED or starting the answer timer. The new token is
// kept even when nothing can be sent, so the next automatic login uses it.
void NetworkClient::refresh_session(const QString &title_player_id, const QString &display_name, const QString &session_token)
{
    _cred_token = session_token;
    if (!is_connected_state() || !socket_open()) {
        qWarning().noquote() << QStringLiteral("NetworkClient: cannot send %1, not connected (state=%2)")
                                    .arg(int(MessageType::PLAYER_AUTHENTICATE))
                                    .arg(_state);
        return;
    }
    const QByteArray data = auth_data_text(title_player_id, display_name, session_token, _cred_guest, true);
    _socket->send_text(Wire::encode_with_data_text(MessageType::PLAYER_AUTHENTICATE, title_player_id, data));
}

QByteArray NetworkClient::auth_data_text(const QString &title_player_id, const QString &display_name,
                                         const QString &session_token, bool is_guest, bool is_refresh)
{
    // The server reads these members in this order: written by hand, as QJsonObject
    // would sort them.
    return Wire::object_text({{QStringLiteral("TitlePlayerId"), title_player_id},
                              {QStringLiteral("DisplayName"), display_name},
                              {QStringLiteral("SessionToken"), session_token},
                              {QStringLiteral("IsGuest"), is_guest},
                              {QStringLiteral("IsRefresh"), is_refresh}});
}

void NetworkClient::send_heartbeat()
{
    QJsonObject data;
    data.insert(QStringLiteral("timestamp"), Wire::now_ms());
    // The ping asks for a pong at the WebSocket level, which resets the silence timer even when
    // the server has no messages to send.
    if (send(MessageType::HEARTBEAT, _cred_id, data) && _socket)
        _socket->ping();
}

void NetworkClient::dispatch(const QString &text)
{
    Wire::Envelope env = Wire::decode(text);
    if (!env.ok) {
        qWarning().noquote() << QStringLiteral("NetworkClient: malformed frame ignored");
        return;
    }
    if (env.type == MessageType::AUTHENTICATION_RESPONSE) {
        handle_auth_response(env.data);
        return;
    }
    auto it = _handlers.find(env.type);
    if (it == _handlers.end())
        return;
    // A copy: handlers added or removed during this dispatch count from the next frame.
    const std::vector<Registration> list = it->second;
    // Because the list is a copy, a handler unsubscribed by an earlier one still runs for this
    // frame. The owner is checked right before each call, so one deleted in the meantime is
    // skipped.
    for (const Registration &r : list) {
        if (r.has_owner && !r.owner)
            continue;
        r.handler(env.data);
    }
}

void NetworkClient::handle_auth_response(const QJsonObject &data)
{
    const bool success = Wire::as_bool(data, QStringLiteral("Success"), false);
    // Any answer ends the wait, a refusal included.
    _auth_elapsed = -1.0;
    if (success) {
        _redials = 0;
        _silence = 0.0;
        set_state(AUTHENTICATED);
        _server_version = Wire::as_str(data, QStringLiteral("ServerVersion"), QString());
        qInfo().noquote() << QStringLiteral("NetworkClient: auth success (serverVersion=%1)").arg(_server_version);
        emit authenticated(data);
        return;
    }
    const QString code = Wire::as_str(data, QStringLiteral("ErrorCode"), QString());
    const QString message = Wire::as_str(data, QStringLiteral("Message"), QStringLiteral("auth_failed"));
    // The server's text may echo what it was sent: scrubbed like every log line.
    qWarning().noquote() << Log::scrub_text(QStringLiteral("NetworkClient: auth failed: %1 %2").arg(code, message));
    // A refused refresh is only logged and the running session continues. A refused login leaves
    // the link open and is passed on to the listeners.
    if (_state == AUTHENTICATED)
        return;
    emit authentication_failed(code, message);
}
