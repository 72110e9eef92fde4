#pragma once

#include "core/endpoints.h"
#include "core/network/ws_link.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The one game-server WebSocket connection: dialling over an address list with
// bounded redials, the authentication handshake, the heartbeat and the dispatch of
// incoming messages by type. Socket events are queued as they arrive and handled in
// the frame step, in arrival order.
class NetworkClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY state_changed)
public:
    enum State {
        DISCONNECTED = 0,
        CONNECTING = 1,
        CONNECTED = 2,
        AUTHENTICATING = 3,
        AUTHENTICATED = 4,
        RECONNECTING = 5,
        FAILED = 6,
    };
    Q_ENUM(State)

    static inline const QString AUTH_TRY_AGAIN = QStringLiteral("TRY_AGAIN");
    static constexpr double HEARTBEAT_INTERVAL = 5.0;
    static constexpr int MAX_REDIALS = 5;
    static constexpr double REDIAL_DELAY = 1.5;
    // A dial that has not opened by then is a failed dial (Qt sets no handshake deadline).
    static constexpr double DIAL_TIMEOUT = 10.0;
    // An authentication that is not answered by then closes the connection.
    static constexpr double AUTH_TIMEOUT = 10.0;
    // With no pong and no frame for this long, the link is taken as dead.
    static constexpr double SILENCE_LIMIT = 2 * HEARTBEAT_INTERVAL;
    // Incoming messages and frames above this are a protocol error (far above any state
    // the server sends).
    static constexpr qint64 MAX_INCOMING_BYTES = 4 * 1024 * 1024;
    // At logout the server has this long to answer our close before the link is cut.
    static constexpr double CLOSE_WAIT_SEC = 1.0;
    // The local game server, until configure() says otherwise.
    static inline const QString DEFAULT_ADDRESS =
        QStringLiteral("ws://%1:%2/ws").arg(Endpoints::LOCAL_SERVER_ADDRESS).arg(Endpoints::LOCAL_SERVER_PORT);

    using Handler = std::function<void(QJsonObject &)>;
    using Unsubscribe = std::function<void()>;

    // Registers its frame step with the frame ticker.
    explicit NetworkClient(QObject *parent = nullptr);
    ~NetworkClient() override;

    void configure(const QString &host, int port, bool secure = false, const QStringList &fallback_hosts = {});
    void connect_to_server();
    void disconnect_from_server();
    void retry_connection();
    bool is_connected_state() const;
    bool is_authenticated() const;
    QString my_title_player_id() const { return _cred_id; }

    // Handlers of one type run in subscription order with one shared data object.
    // A handler with an owner is skipped once the owner is gone.
    Unsubscribe subscribe(int type, Handler handler, QObject *owner = nullptr);
    bool send(int type, const QString &player_id, const QJsonObject &data);
    void send_authentication(const QString &title_player_id, const QString &display_name,
                             const QString &session_token = {}, bool is_guest = false);
    void refresh_session(const QString &title_player_id, const QString &display_name, const QString &session_token);
    void send_heartbeat();

    int state() const { return _state; }
    QString server_version() const { return _server_version; }
    QStringList addresses() const { return _addresses; }
    int handler_count(int type) const;

    // Run to authenticate a reopened connection; set by the owner.
    std::function<void()> prepare_auth;

    // The frame step.
    void process(double delta);

signals:
    void state_changed(int old_state, int new_state);
    void authenticated(const QJsonObject &data);
    void authentication_failed(const QString &code, const QString &message);
    void disconnected();

private:
    using Ready = WsLink::Ready;
    enum class Kind { State, Frame, Pong };
    // The frame ticker's now(), for stamping what arrives.
    static double arrival_time();
    struct Event
    {
        Kind kind;
        Ready ready;
        QString text;
        double at = arrival_time();
    };
    struct Registration
    {
        quint64 id;
        Handler handler;
        QPointer<QObject> owner;
        bool has_owner;
    };

    void set_state(int s);
    void dial();
    // Cuts the link at once; with close_first, an open link is closed with 1000 and
    // given CLOSE_WAIT_SEC for the server's answer.
    void drop_socket(bool close_first = false);
    void make_socket();
    void apply_retry_rule();
    void on_open();
    void on_closed();
    void give_up_connection(const QString &why);
    void ask_for_frames();
    static QByteArray auth_data_text(const QString &title_player_id, const QString &display_name,
                                     const QString &session_token, bool is_guest, bool is_refresh);
    void dispatch(const QString &text);
    void handle_auth_response(const QJsonObject &data);
    QString url_for(int counter) const;
    bool socket_open() const;

    int _state = DISCONNECTED;
    QStringList _addresses{DEFAULT_ADDRESS};
    QString _server_version;
    std::map<int, std::vector<Registration>> _handlers;
    quint64 _next_registration = 1;

    WsLink *_socket = nullptr;
    std::shared_ptr<std::vector<Event>> _events;
    Ready _last_ready = Ready::Closed;
    int _close_code = 0;
    QString _close_reason;

    double _heartbeat_acc = 0.0;
    double _silence = 0.0;      // since the last pong or frame, while authenticated
    double _dial_elapsed = -1.0; // since the dial began, until it opens or fails; -1 when none
    double _auth_elapsed = -1.0; // since PLAYER_AUTHENTICATE went out; -1 when not waiting
    std::vector<std::pair<int, int>> _state_queue;
    bool _emitting_state = false;
    int _redials = 0;
    double _redial_countdown = -1.0;

    QString _cred_id;
    QString _cred_name;
    QString _cred_token;
    bool _cred_guest = false;
    bool _cred_valid = false;
    quint64 _ticker_id = 0;
};
