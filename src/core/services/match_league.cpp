/*
 * Fills the match record from a session start and answers questions about cups, tiers and arenas
 * from it. Seats hold what the server announced; when the local player's seat has no cups, the
 * held player state stands in. Cup counts use -1 for unknown, since 0 is a real count, and the
 * tier lookups turn unknown into tier 0. The record is static, so seed() has to run before the
 * seat lookups can find anyone.
 */
#include "core/services/match_league.h"

#include "core/backend/league_service.h"
#include "core/network/wire.h"
#include "core/services/game_context.h"
#include "core/services/player_state.h"

QString MatchLeague::game;
QString MatchLeague::game_session_id;
QVector<MatchLeague::Seat> MatchLeague::seats;

namespace {

// The two fields are read by seat prefix, such as "Player1Cups" and "Player1Arena". An absent or
// null cups value becomes -1 so that it stays distinct from a player who really has 0.
void read_seat(MatchLeague::Seat &s, const QJsonObject &msg, const QString &prefix)
{
    const QJsonValue cups = msg.value(prefix + QStringLiteral("Cups"));
    s.cups = (cups.isUndefined() || cups.isNull()) ? -1 : Wire::_to_int(cups);
    const QJsonValue arena = msg.value(prefix + QStringLiteral("Arena"));
    s.arena = (arena.isUndefined() || arena.isNull()) ? QString() : Wire::as_str(msg, prefix + QStringLiteral("Arena"));
}

} // namespace

void MatchLeague::seed(const QString &game_type, const QString &p1_id, const QString &p2_id, const QJsonObject &msg)
{
    // Emptied first, so no seat of the previous match survives into this one.
    seats.clear();
    game = game_id_for(game_type);
    game_session_id = Wire::as_str(msg, QStringLiteral("GameId"));
    const auto put = [&msg](const QString &id, const QString &prefix) {
        if (id.isEmpty())
            return;
        Seat s;
        s.player_id = id;
        read_seat(s, msg, prefix);
        // The same id given for both players keeps one seat, holding the values read last.
        for (Seat &existing : seats) {
            if (existing.player_id == id) {
                existing = s;
                return;
            }
        }
        seats.push_back(s);
    };
    // The order fixes seat_index(): player 1 gets 0 and player 2 gets 1. With an empty player 1
    // id, player 2 sits at 0.
    put(p1_id, QStringLiteral("Player1"));
    put(p2_id, QStringLiteral("Player2"));
}

void MatchLeague::clear()
{
    seats.clear();
    game.clear();
    game_session_id.clear();
}

void MatchLeague::clear_for(const QString &game_session)
{
    // An id missing on either side counts as a match. The record stays only when both ids are
    // known and differ, so a late end of an older session cannot wipe the current one.
    if (game_session.isEmpty() || game_session_id.isEmpty() || game_session == game_session_id)
        clear();
}

QString MatchLeague::game_id_for(const QString &game_type)
{
    const QString lower = game_type.toLower();
    if (lower.startsWith(u"snake") || lower == u"snl")
        return LeagueService::GAME_SNAKE_LADDER;
    if (lower.startsWith(u"back"))
        return LeagueService::GAME_BACKGAMMON;
    if (lower.startsWith(u"ludo"))
        return LeagueService::GAME_LUDO;
    // A type that fits none of the known names passes through unchanged, with its original case.
    return game_type;
}

// The pointer leads into seats, so it must not be kept across seed() or clear().
const MatchLeague::Seat *MatchLeague::seat(const QString &player_id)
{
    if (player_id.isEmpty())
        return nullptr;
    for (const Seat &s : seats)
        if (s.player_id == player_id)
            return &s;
    return nullptr;
}

qint64 MatchLeague::cups_of(const QString &player_id)
{
    const Seat *s = seat(player_id);
    return s ? s->cups : -1;
}

QString MatchLeague::arena_of(const QString &player_id)
{
    const Seat *s = seat(player_id);
    return s ? s->arena : QString();
}

int MatchLeague::seat_index(const QString &player_id)
{
    if (player_id.isEmpty())
        return -1;
    for (int i = 0; i < seats.size(); ++i)
        if (seats[i].player_id == player_id)
            return i;
    return -1;
}

QString MatchLeague::local_id()
{
    return GameContext::account_id();
}

bool MatchLeague::is_bot(const QString &player_id)
{
    return player_id.startsWith(QLatin1String("AI_"));
}

qint64 MatchLeague::local_cups(const QString &game_id)
{
    PlayerState *ps = GameContext::player_state_or_null();
    if (!ps)
        return -1;
    const GameStats *s = ps->stats_get(game_id_for(game_id));
    return s ? s->Cups.CurrentCups : -1;
}

qint64 MatchLeague::local_seat_cups(const QString &game_id)
{
    const QString me = local_id();
    if (me.isEmpty())
        return -1;
    // The seats belong to one game, so cups asked for another game are unknown here.
    if (!game_id.isEmpty() && game_id_for(game_id) != game)
        return -1;
    const Seat *s = seat(me);
    return s ? s->cups : -1;
}

qint64 MatchLeague::local_start_cups(const QString &game_id)
{
    // Cups announced at the start win over the player state, which may change during the match. A
    // seated 0 counts as known and is returned.
    const qint64 seated = local_seat_cups(game_id);
    if (seated >= 0)
        return seated;
    return local_cups(game_id.isEmpty() ? game : game_id);
}

QJsonObject MatchLeague::resolve(const QString &game_id, qint64 cups)
{
    LeagueService *league = GameContext::league_or_null();
    if (!league)
        return QJsonObject{{"tier", 0}, {"sub", 0}};
    const QJsonObject r = league->resolve(game_id_for(game_id), cups);
    return QJsonObject{{"tier", Wire::as_int(r, "Tier")}, {"sub", Wire::as_int(r, "SubLevel")}};
}

QJsonObject MatchLeague::tier_for_cups(const QString &game_id, qint64 cups)
{
    // Zero cups give tier 0 here, while league_for_cups() asks the league about 0 and refuses only
    // negative counts.
    if (cups <= 0)
        return QJsonObject{{"tier", 0}, {"sub", 0}};
    return resolve(game_id, cups);
}

QJsonObject MatchLeague::league_for_cups(const QString &game_id, qint64 cups)
{
    if (cups < 0)
        return QJsonObject{{"tier", 0}, {"sub", 0}};
    return resolve(game_id, cups);
}

QJsonObject MatchLeague::frame_for(const QString &player_id, const QString &game_id)
{
    const QString g = game_id.isEmpty() ? game : game_id;
    qint64 cups = -1;
    // The local player is tested first because only that player has the player state to fall back
    // on. A bot keeps -1: "AI_7" gives tier 0, sub 0, cups -1.
    if (!player_id.isEmpty() && player_id == local_id())
        cups = local_start_cups(g);
    else if (!player_id.isEmpty() && !is_bot(player_id))
        cups = cups_of(player_id);
    QJsonObject out = tier_for_cups(g, cups);
    out.insert("cups", cups);
    return out;
}

QString MatchLeague::own_arena(const QString &game_id)
{
    const QString g = game_id.isEmpty() ? game : game_id_for(game_id);
    const QString seated = arena_of(local_id());
    // The seated arena is used only when the cosmetics hook is installed and knows it. Otherwise
    // the equipped arena is tried, then ARENA_DEFAULT.
    if (!seated.isEmpty() && seated != u"default" && MatchCosmetics::known_arena
        && !MatchCosmetics::known_arena(seated).isEmpty())
        return seated;
    const QString equipped = MatchCosmetics::equipped_arena ? MatchCosmetics::equipped_arena(g) : QString();
    return equipped.isEmpty() ? ARENA_DEFAULT : equipped;
}
