#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

// One match in progress on the local game server: the seats, the game's referee, the turn
// clocks, the bots and everything a client sends while it plays. The connection layer
// (authentication, matchmaking, lobbies, invites, the restore prompt) makes rooms through
// `Room::create` and hands them every in-game frame; a room answers through its sink.
namespace local_service {

struct RoomSeat
{
    QString player_id;
    QString display_name;
    QString avatar_url;
    bool bot = false;
    int bot_difficulty = 1; // 0 easy, 1 medium, 2 hard
    QJsonObject cosmetics;  // what the player last sent with UPDATE_COSMETICS
    int stake = 0;          // coins each seat put on a friend game; 0 for practice and search
    bool friendly = false;  // from a friend's lobby: only the stakes and XP move, no cups
    int league_cups = 0;
    int level = 1;          // shown beside the name on the seat panels
};

// What a finished match moved for one seat; the connection layer writes it to the store.
struct SeatResult
{
    QString player_id;
    bool winner = false;
    int coins = 0; // net of the seat's own stake, which the connection layer holds and gives back
    int gems = 0;
    int xp = 0;
    int cups = 0;
};

class RoomSink
{
public:
    virtual ~RoomSink() = default;
    // One frame to one seat's socket (dropped when that player is offline).
    virtual void send(const QString &player_id, int type, const QJsonObject &data) = 0;
    // Charges a power bought with gems in one transaction; false when the wallet is short.
    virtual bool spend_gems(const QString &player_id, int amount) = 0;
    // Once, when the match ends (after GAME_CONCLUSION went out).
    virtual void concluded(const QString &game_id, const QVector<SeatResult> &results) = 0;

    // What charging an emote left: ok false with the refusal's code (a short wallet, an
    // emote the service does not have); the balance after paying, -1 where it is not
    // known (then no acknowledgement goes out, only the emote).
    struct EmoteCharge
    {
        bool ok = true;
        qint64 coins = -1;
        qint64 gems = -1;
        QString error_code = QStringLiteral("INSUFFICIENT_FUNDS");
    };
    // Charges an emote sent in a match. By default emotes are free.
    virtual EmoteCharge charge_emote(const QString &player_id, const QString &emote_id)
    {
        Q_UNUSED(player_id);
        Q_UNUSED(emote_id);
        return {};
    }
};

class Room : public QObject
{
    Q_OBJECT
public:
    // game_type: "Backgammon", "Ludo" or "SnakesAndLadders"; nullptr for any other.
    // dice_seed seeds the room's dice (scripted dice are the referee's own test seam).
    static std::unique_ptr<Room> create(const QString &game_type, const QString &game_id,
                                        const QVector<RoomSeat> &seats, RoomSink *sink,
                                        quint64 dice_seed);

    virtual QString game_type() const = 0;
    virtual QString game_id() const = 0;
    virtual QVector<RoomSeat> seats() const = 0;
    // Sends the session start to every seat and starts the first turn's clock.
    virtual void start() = 0;
    // Every in-game message a seat sends (moves, rolls, commits, powers, rethrow, purchase,
    // state requests, resignation, chat and emotes of the room).
    virtual void handle(const QString &player_id, int type, const QJsonObject &data) = 0;
    // The seat's socket went away / came back. A seat that comes back is sent the restore
    // answer and the current state.
    virtual void seat_offline(const QString &player_id) = 0;
    virtual void seat_back(const QString &player_id) = 0;
    // The data of GAME_RESTORE_PROMPT for a seat that reconnects while the room plays.
    virtual QJsonObject restore_prompt_for(const QString &player_id) const = 0;
    virtual bool finished() const = 0;

protected:
    using QObject::QObject;
};

} // namespace local_service
