#pragma once

#include "game/room.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QWebSocket;
class QWebSocketServer;

namespace local_service {

class Store;

using RoomFactory = std::function<std::unique_ptr<Room>(const QString &game_type, const QString &game_id,
                                                         const QVector<RoomSeat> &seats, RoomSink *sink, quint64 dice_seed)>;

// The game server's connection layer on "/ws": authentication against the store's
// tokens, matchmaking (people paired per game, practice against a bot at once), friend
// lobbies and invitations, presence, cosmetics and avatar, achievement and reward claims,
// player snapshots, the restore prompt of a seat that comes back, and every in-game frame
// handed to the player's room. Rooms come from the factory; what a finished match moved
// is written to the store in one transaction.
class GameServer : public QObject, private RoomSink
{
    Q_OBJECT
public:
    static const QStringList GAME_TYPES; // "Backgammon", "Ludo", "SnakesAndLadders"

    GameServer(Store &store, RoomFactory rooms, QObject *parent = nullptr);
    ~GameServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    QString listen_error() const { return _listen_error; }
    int port() const { return _port; }
    void close();

    QString server_version = QStringLiteral("local-1");
    QJsonArray achievements;   // the definitions a finished match is measured against
    QJsonObject daily_reward;  // the daily reward's record, for its claim
    double lobby_timeout_sec = 180.0;
    double finished_room_keep_sec = 60.0; // a finished match still answers state requests
    qint64 max_frame_bytes = 64 * 1024;

    // Tests: frames of these types are kept unanswered until release_held() (a peer that
    // is slow to answer, or never does).
    QSet<int> held_types;
    // Answers the kept frames in the order they came; how many there were.
    int release_held();
    int held_count() const { return int(_held.size()); }

    // What tests look at.
    bool online(const QString &account_id) const { return _current.contains(account_id); }
    int queued(const QString &game_type) const { return int(_queues.value(game_type).size()); }
    int lobby_count() const { return int(_lobbies.size()); }
    int room_count() const { return int(_rooms.size()); }
    Room *room_of(const QString &account_id) const;
    // How many messages of this type signed-in players have sent (every type counted).
    int received(int type) const { return _received.value(type); }

signals:
    void room_created(const QString &game_id);

private:
    QHash<int, int> _received;
    struct Connection
    {
        int id = 0;
        QPointer<QWebSocket> socket;
        QString account_id; // empty until authenticated
    };
    struct Lobby
    {
        QString id;
        QString type;
        QString game_type;
        qint64 stake = 0;
        QString host;
        QStringList players;
        QSet<QString> ready;
        QString invited;
        quint64 timeout = 0;
    };
    struct Invite
    {
        QString sender;
        QString recipient;
        QString lobby_id;
    };

    void on_new_connection();
    void on_text(int connection, const QString &text);
    void on_closed(int connection);
    void send_frame(QWebSocket *socket, int type, const QJsonObject &data);
    void send_to(const QString &account_id, int type, const QJsonObject &data);
    void error_to(int connection, const QString &code, const QString &description);
    void error_to_player(const QString &account_id, const QString &code, const QString &description);

    void authenticate(int connection, const QString &envelope_player, const QJsonObject &data);
    void dispatch(int connection, const QString &account_id, int type, const QJsonObject &data);
    void send_snapshot(const QString &account_id);
    QJsonObject snapshot_of(const QString &account_id);

    // Matchmaking.
    void start_matchmaking(const QString &account_id, const QJsonObject &data);
    void cancel_matchmaking(const QString &account_id);
    void leave_queue(const QString &account_id);
    void quick_start(const QString &account_id, const QJsonObject &data);

    // Lobbies and invitations.
    void create_lobby(const QString &account_id, const QJsonObject &data);
    void join_lobby(const QString &account_id, const QJsonObject &data);
    void leave_lobby(const QString &account_id, const QString &reason);
    void set_ready(const QString &account_id, const QJsonObject &data);
    void start_lobby_game(const QString &account_id, const QJsonObject &data);
    void invite(const QString &account_id, const QJsonObject &data);
    void answer_invite(const QString &account_id, const QJsonObject &data);
    void destroy_lobby(const QString &lobby_id, const QString &reason, const QString &except = {});
    void send_lobby_state(const Lobby &lobby);
    QJsonObject lobby_row(const Lobby &lobby, const QString &account_id);
    void start_from_lobby(const QString &lobby_id);

    // Rooms.
    // Makes the room of a match and starts it; before_start runs between (the match found).
    // The game id is a new one unless given.
    QString start_room(const QString &game_type, const QVector<RoomSeat> &seats,
                       const std::function<void(const QString &game_id)> &before_start = {}, QString game_id = {});
    static QString new_game_id();
    RoomSeat seat_of(const QString &account_id, const QString &game_type, qint64 stake = 0);
    RoomSeat bot_seat(int difficulty);
    Room *room_for(const QString &account_id, const QJsonObject &data);
    void restore(const QString &account_id, const QJsonObject &data);
    void drop_room(const QString &game_id);

    // Claims.
    void claim_achievement(const QString &account_id, const QJsonObject &data);
    void list_claims(const QString &account_id);
    void claim_reward(const QString &account_id, const QJsonObject &data);

    // RoomSink.
    void send(const QString &player_id, int type, const QJsonObject &data) override;
    bool spend_gems(const QString &player_id, int amount) override;
    EmoteCharge charge_emote(const QString &player_id, const QString &emote_id) override;
    void concluded(const QString &game_id, const QVector<SeatResult> &results) override;

    Store &_store;
    RoomFactory _make_room;
    std::unique_ptr<QWebSocketServer> _server;
    QString _listen_error;
    int _port = 0;
    int _next_connection = 0;
    int _next_bot = 0;
    std::map<int, Connection> _connections;
    QHash<QString, int> _current;                 // account -> its connection
    QHash<QString, QStringList> _queues;          // game type -> accounts, in order
    QHash<QString, QString> _queued;              // account -> game type
    QHash<QString, Lobby> _lobbies;
    QHash<QString, QString> _lobby_of;            // account -> lobby id
    QHash<QString, Invite> _invites;
    std::map<QString, std::unique_ptr<Room>> _rooms;
    QHash<QString, QString> _playing;             // account -> game id of its unfinished room
    QSet<QString> _concluded;
    struct HeldFrame
    {
        int connection = 0;
        QString account_id;
        int type = 0;
        QJsonObject data;
    };
    QList<HeldFrame> _held;
};

} // namespace local_service
