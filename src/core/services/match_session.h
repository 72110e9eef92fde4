#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <functional>

class BackgammonGameService;
class NetworkClient;

// What a backgammon view submits: a move record and the game it is for.
struct BackgammonIntent
{
    Q_GADGET
    Q_PROPERTY(QJsonObject Move MEMBER Move)
    Q_PROPERTY(QString GameType MEMBER GameType)
public:
    BackgammonIntent() = default;
    explicit BackgammonIntent(const QJsonObject &move) : Move(move) {}
    QJsonObject Move;
    QString GameType = QStringLiteral("Backgammon");
};

// What a backgammon view is given to draw.
struct BackgammonSnapshot
{
    Q_GADGET
    Q_PROPERTY(QJsonObject State MEMBER State)
    Q_PROPERTY(QString LocalPlayerId MEMBER LocalPlayerId)
    Q_PROPERTY(QString GameType MEMBER GameType)
public:
    using BackgammonIntent = ::BackgammonIntent;
    BackgammonSnapshot() = default;
    BackgammonSnapshot(const QJsonObject &state, const QString &local_player_id)
        : State(state), LocalPlayerId(local_player_id)
    {
    }
    QJsonObject State;
    QString LocalPlayerId;
    QString GameType = QStringLiteral("Backgammon");
};

Q_DECLARE_METATYPE(BackgammonIntent)
Q_DECLARE_METATYPE(BackgammonSnapshot)

// The board a session presents to: it draws each snapshot and hands back its intents. The
// backgammon game view (and its living variant) implements it; the session keeps it while
// view_object() lives.
class BackgammonView
{
public:
    virtual ~BackgammonView() = default;
    virtual void present(const BackgammonSnapshot &snapshot) = 0;
    // Passes each intent the view submits to `sink`, for as long as `ctx` lives.
    virtual QMetaObject::Connection on_intent(QObject *ctx, std::function<void(const BackgammonIntent &)> sink) = 0;
    virtual QObject *view_object() = 0;
};

// Between the backgammon service and the board on screen: keeps the latest whole state
// and the last session start, presents every state to the attached view, turns the
// view's intents into moves, applies turn changes in place and asks for the whole
// state again after a dropped connection comes back.
class MatchSession : public QObject
{
    Q_OBJECT
public:
    static inline const QString NO_MOVE_NOTICE = QStringLiteral("حرکتی با تاس %1 ممکن نیست");

    MatchSession(BackgammonGameService *service, std::function<QString()> local_player, NetworkClient *net,
                 QObject *parent = nullptr);
    ~MatchSession() override;

    QJsonObject last_session_start;
    QString last_apply;

    void attach(BackgammonView *view);
    void detach();
    void request_sync();
    void reset();
    QJsonObject current() const { return _has_state ? _state : QJsonObject(); }
    bool is_active() const;
    QString local_player_id() const;
    void dispose();
    bool is_disposed() const { return _disposed; }
    QObject *view() const { return _view_object; }

signals:
    void state_changed(const QJsonObject &state);
    void session_started(const QJsonObject &msg);
    void match_ended();

public:
    void submit(const BackgammonIntent &intent);

private:
    void present();
    void apply(const QJsonObject &state);
    void on_session_started(const QJsonObject &msg);
    void on_state_updated(const QJsonObject &msg);
    void on_turn_changed(const QJsonObject &msg);
    void on_state_restored(const QJsonObject &state);
    void on_net_state(int old_state, int new_state);

    QPointer<BackgammonGameService> _service;
    std::function<QString()> _local_player;
    QPointer<NetworkClient> _net;
    BackgammonView *_view = nullptr;
    QPointer<QObject> _view_object;
    QMetaObject::Connection _view_connection;
    QList<QMetaObject::Connection> _connections;
    QJsonObject _state;
    bool _has_state = false;
    bool _disposed = false;
    bool _dropped = false;
};
