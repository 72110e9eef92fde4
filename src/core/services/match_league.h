#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

// The one record of the match being played: its league game, the server's session id
// and, per seat, the cups and arena the session start announced. Seeded by the lobby
// service before a session start is passed on; only seed, clear and clear_for change it.
class MatchLeague
{
public:
    static inline const QString ARENA_DEFAULT = QStringLiteral("classic");

    struct Seat
    {
        QString player_id;
        qint64 cups = -1;
        QString arena;
    };

    static QString game;
    static QString game_session_id;
    static QVector<Seat> seats;

    static void seed(const QString &game_type, const QString &p1_id, const QString &p2_id, const QJsonObject &msg);
    static void clear();
    static void clear_for(const QString &game_session);
    static QString game_id_for(const QString &game_type);
    static qint64 cups_of(const QString &player_id);
    static QString arena_of(const QString &player_id);
    static int seat_index(const QString &player_id);
    static QString local_id();
    static bool is_bot(const QString &player_id);
    static qint64 local_cups(const QString &game_id);
    static qint64 local_seat_cups(const QString &game_id = {});
    static qint64 local_start_cups(const QString &game_id = {});
    // {"tier", "sub"}
    static QJsonObject tier_for_cups(const QString &game_id, qint64 cups);
    static QJsonObject league_for_cups(const QString &game_id, qint64 cups);
    // {"tier", "sub", "cups"}
    static QJsonObject frame_for(const QString &player_id, const QString &game_id = {});
    static QString own_arena(const QString &game_id = {});

private:
    static const Seat *seat(const QString &player_id);
    static QJsonObject resolve(const QString &game_id, qint64 cups);
};
