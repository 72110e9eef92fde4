/*
 * Keeps the local player's wallet, experience, statistics and avatar, filled from backend calls,
 * from server snapshots and from local deltas. The backend calls are coroutines: each notes
 * _generation before it waits and drops its answer when clear() has raised the number meanwhile.
 * The take_ methods store one answer each without a signal, and the public operations emit changed
 * once at their end. Snapshots replace coins, gems, experience and game statistics outright, and
 * their count lets a caller tell whether a match result has arrived.
 */
#include "core/services/player_state.h"

#include "core/json_read.h"

#include "core/await_group.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/network/wire.h"

#include <QCoroSignal>
#include <QJsonValue>
#include <algorithm>

namespace {

// Each call as its own coroutine with locals: g++ 12 mishandles a co_await inside a
// conditional expression.
std::vector<AwaitGroup::TaskFn> load_calls(QPointer<BackendUser> user, QPointer<BackendProfile> profile)
{
    // The order is a contract: ensure_loaded() and refresh_all() read balance, experience,
    // statistics and profile as results 0 to 3.
    return {
        [user]() -> QCoro::Task<QVariant> {
            // The service may be gone by the time the task runs. The empty result then reads as an
            // object without "ok", like a failed call.
            if (!user)
                co_return QVariant();
            const QJsonObject r = co_await user->get_balance();
            co_return QVariant(r);
        },
        [user]() -> QCoro::Task<QVariant> {
            if (!user)
                co_return QVariant();
            const QJsonObject r = co_await user->get_experience();
            co_return QVariant(r);
        },
        [profile]() -> QCoro::Task<QVariant> {
            if (!profile)
                co_return QVariant();
            const QJsonObject r = co_await profile->get_statistics();
            co_return QVariant(r);
        },
        [profile]() -> QCoro::Task<QVariant> {
            if (!profile)
                co_return QVariant();
            const QJsonObject r = co_await profile->get_player_profile();
            co_return QVariant(r);
        },
    };
}

// The fallback covers absent and null values only; a value that is present, even 0, is converted.
qint64 whole(const QJsonValue &v, qint64 fallback = 0)
{
    if (v.isUndefined() || v.isNull())
        return fallback;
    return Wire::_to_int(v);
}

// Total XP and milestones come only from the experience call, so an object built here always holds
// 0 and an empty list for them.
QJsonObject experience_of(qint64 level, qint64 current_xp, qint64 required_xp)
{
    return QJsonObject{{"currentXP", current_xp},
                       {"totalXPEarned", 0},
                       {"level", level},
                       {"requiredXP", required_xp},
                       {"milestones", QJsonArray()}};
}

} // namespace

QVariantMap GameStats::to_variant() const
{
    return QVariantMap{
        {"CurrentMmr", CurrentMmr},
        {"Cups", QVariantMap{{"CurrentCups", Cups.CurrentCups}, {"HighestCups", Cups.HighestCups}}},
        {"Games", QVariantMap{{"TotalGames", Games.TotalGames}, {"TotalWins", Games.TotalWins}, {"TotalLosses", Games.TotalLosses}}},
        {"WinStreak", QVariantMap{{"CurrentStreak", WinStreak.CurrentStreak}, {"BestStreak", WinStreak.BestStreak}}},
    };
}

PlayerState::PlayerState(BackendUser *user_service, BackendProfile *profile_service, BackendSession *session,
                         BackendSession *session_store, QObject *parent)
    : QObject(parent), _user(user_service), _profile(profile_service), _session(session), _store(session_store)
{
    balance = QJsonObject{{"Coins", 0}, {"Gems", 0}, {"Toman", 0}, {"Usd", 0}};
    experience = experience_of(0, 0, 0);
    reset_stats();
}

void PlayerState::reset_stats()
{
    // Games outside ALL_GAMES are dropped and the listed ones return to zero, so a lookup of a
    // listed game always finds an entry.
    stats.clear();
    for (const QString &g : ALL_GAMES)
        stats.insert(g, GameStats{});
    stats_xp_value = 0;
}

QString PlayerState::display_name() const
{
    return _session ? _session->display_name : QString();
}

QString PlayerState::username() const
{
    return _session ? _session->username : QString();
}

qint64 PlayerState::experience_level() const
{
    return whole(experience.value("level"));
}

qint64 PlayerState::experience_current_xp() const
{
    return whole(experience.value("currentXP"));
}

qint64 PlayerState::experience_required_xp() const
{
    return whole(experience.value("requiredXP"));
}

// The pointer leads into stats and ends with the next reset_stats(), so it must not be held across
// a refresh or a snapshot.
GameStats *PlayerState::stats_get(const QString &game)
{
    auto it = stats.find(game);
    return it == stats.end() ? nullptr : &it.value();
}

GameStats &PlayerState::stats_get_or_create(const QString &game)
{
    auto it = stats.find(game);
    if (it == stats.end())
        it = stats.insert(game, GameStats{});
    return it.value();
}

qint64 PlayerState::cups() const
{
    // Backgammon only; the cups of other games are read through stats_get().
    auto it = stats.constFind(GAME_BACKGAMMON);
    return it == stats.constEnd() ? 0 : it->Cups.CurrentCups;
}

QVariantMap PlayerState::stats_variant() const
{
    QVariantMap out;
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it)
        out.insert(it.key(), it->to_variant());
    // XP belongs to no single game, so it sits beside the game entries under its own key.
    out.insert(STATS_XP_KEY, stats_xp_value);
    return out;
}

// A comparable picture of what a match result can change. It is not const because a missing game
// entry is created on the way.
QJsonObject PlayerState::progress()
{
    QJsonObject cups, wins, losses;
    for (const QString &g : ALL_GAMES) {
        const GameStats &s = stats_get_or_create(g);
        cups.insert(g, s.Cups.CurrentCups);
        wins.insert(g, s.Games.TotalWins);
        losses.insert(g, s.Games.TotalLosses);
    }
    return QJsonObject{{"level", experience_level()},
                       {"xp", experience_current_xp()},
                       {"cups", cups},
                       {"wins", wins},
                       {"losses", losses}};
}

// Take the mark before the result is due and give it to result_in_snapshot() afterwards.
QJsonObject PlayerState::result_mark()
{
    return ResultMark::make(snapshots_applied, progress());
}

bool PlayerState::result_in_snapshot(const QJsonObject &mark)
{
    if (mark.isEmpty())
        return false;
    // Progress alone is not enough, because apply_game_result() changes it locally without a
    // snapshot. With a mark at 3 snapshots, a count of 3 gives false whatever changed.
    if (snapshots_applied <= whole(mark.value("snapshots")))
        return false;
    // A newer snapshot may still predate the result. With the count at 4, equal progress gives
    // false, while one win more gives true.
    return progress() != mark.value("progress").toObject();
}

void PlayerState::store_statistics(const QJsonArray &list)
{
    statistics_list = list;
    // Statistics missing from the list end at zero instead of keeping their old values.
    reset_stats();
    for (const QJsonValue &row : list) {
        const QJsonObject r = row.toObject();
        const QString name = Wire::as_str(r, QStringLiteral("StatName"));
        const qint64 value = Wire::as_int(r, QStringLiteral("Value"));
        if (name == STAT_XP) {
            stats_xp_value = value;
            continue;
        }
        QString game;
        for (const QString &g : ALL_GAMES) {
            // Names have the form game, underscore, statistic. Matching the underscore too keeps a
            // game from claiming rows of another whose name merely begins the same way.
            if (name.startsWith(g + u'_')) {
                game = g;
                break;
            }
        }
        if (game.isEmpty())
            continue;
        // For a game name of 4 letters, mid(5) skips the name and the underscore. A statistic that
        // matches no branch below is ignored, and a repeated one keeps its last value.
        const QString stat = name.mid(game.size() + 1);
        GameStats &s = stats[game];
        if (stat == STAT_CUPS)
            s.Cups.CurrentCups = value;
        else if (stat == STAT_HIGHEST_CUPS)
            s.Cups.HighestCups = value;
        else if (stat == STAT_MMR)
            s.CurrentMmr = value;
        else if (stat == STAT_GAMES_PLAYED)
            s.Games.TotalGames = value;
        else if (stat == STAT_GAMES_WON)
            s.Games.TotalWins = value;
        else if (stat == STAT_GAMES_LOST)
            s.Games.TotalLosses = value;
        else if (stat == STAT_CURRENT_STREAK)
            s.WinStreak.CurrentStreak = value;
        else if (stat == STAT_BEST_STREAK)
            s.WinStreak.BestStreak = value;
    }
    statistics_loaded = true;
}

// Missing amounts become 0 and negative ones are raised to 0. A failed answer would therefore
// empty the wallet, which is why callers test "ok" first.
void PlayerState::take_wallet(const QJsonObject &r)
{
    balance = QJsonObject{{"Coins", std::max<qint64>(0, whole(r.value("Coins")))},
                          {"Gems", std::max<qint64>(0, whole(r.value("Gems")))},
                          {"Toman", std::max<qint64>(0, whole(r.value("Toman")))},
                          {"Usd", std::max<qint64>(0, whole(r.value("Usd")))}};
}

void PlayerState::take_experience(const QJsonObject &r)
{
    const QJsonValue ev = r.value("experience");
    // No experience object means all zeros, level included. An object that merely lacks fields
    // gets level 1 and 1000 required XP instead.
    if (!ev.isObject()) {
        experience = experience_of(0, 0, 0);
        return;
    }
    const QJsonObject e = ev.toObject();
    experience = QJsonObject{{"currentXP", whole(e.value("currentXP"), 0)},
                             {"totalXPEarned", whole(e.value("totalXPEarned"), 0)},
                             {"level", whole(e.value("level"), 1)},
                             {"requiredXP", whole(e.value("requiredXP"), 1000)},
                             {"milestones", e.value("milestones").isArray() ? e.value("milestones").toArray() : QJsonArray()}};
}

void PlayerState::take_statistics(const QJsonObject &r)
{
    // A failed call keeps the held statistics and leaves statistics_loaded as it was.
    if (!r.value("ok").toBool())
        return;
    store_statistics(r.value("Statistics").toArray());
}

void PlayerState::take_profile(const QJsonObject &r)
{
    const QString url = Wire::as_str(r.value("Profile").toObject(), QStringLiteral("AvatarUrl"));
    // An answer without a URL, failed or not, keeps the avatar already held.
    if (url.isEmpty())
        return;
    avatar_url = url;
    if (_store)
        _store->update_avatar_url(url);
}

// Loads once, however many callers ask: the first runs the calls and the others wait for its
// signal.
QCoro::Task<> PlayerState::ensure_loaded()
{
    if (has_loaded)
        co_return;
    // The object may be destroyed while a call is pending, so self is tested before any member is
    // touched again.
    QPointer<PlayerState> self(this);
    if (_loading) {
        // load_finished comes from the running load or from clear(), so a waiter returns even when
        // the load is abandoned. It does not promise that has_loaded is true.
        co_await qCoro(this, &PlayerState::load_finished);
        co_return;
    }
    if (!_user || !_profile)
        co_return;
    _loading = true;
    // Noted before waiting. After a clear() the old load must leave _loading alone as well,
    // because a load for the next account may already own it.
    const quint64 generation = _generation;
    const QVariantList results = co_await AwaitGroup::run(load_calls(_user, _profile));
    // Logged out meanwhile: these answers belong to the old account.
    if (!self || generation != _generation)
        co_return;
    const QJsonObject wallet = results.value(0).toJsonObject();
    const bool wallet_ok = wallet.value("ok").toBool();
    if (wallet_ok)
        take_wallet(wallet);
    take_experience(results.value(1).toJsonObject());
    take_statistics(results.value(2).toJsonObject());
    take_profile(results.value(3).toJsonObject());
    // Only the wallet decides. If it failed, the other answers are still kept, but the next call
    // loads everything again.
    has_loaded = wallet_ok;
    // Reset before the signal, so a waiter resumed by it finds the load already over.
    _loading = false;
    emit load_finished();
    emit changed();
}

// Emits changed after a failed call too, as long as the object and the account are still the same.
QCoro::Task<> PlayerState::refresh_balance()
{
    if (!_user)
        co_return;
    QPointer<PlayerState> self(this);
    const quint64 generation = _generation;
    const QJsonObject r = co_await _user->get_balance();
    if (!self || generation != _generation)
        co_return;
    // A failed call reports zeros; the held balance is the better answer.
    if (r.value("ok").toBool())
        take_wallet(r);
    emit changed();
}

QCoro::Task<> PlayerState::refresh_experience()
{
    if (!_user)
        co_return;
    QPointer<PlayerState> self(this);
    const quint64 generation = _generation;
    const QJsonObject r = co_await _user->get_experience();
    if (!self || generation != _generation)
        co_return;
    take_experience(r);
    emit changed();
}

QCoro::Task<> PlayerState::refresh_statistics()
{
    if (!_profile)
        co_return;
    QPointer<PlayerState> self(this);
    const quint64 generation = _generation;
    const QJsonObject r = co_await _profile->get_statistics();
    if (!self || generation != _generation)
        co_return;
    take_statistics(r);
    emit changed();
}

QCoro::Task<> PlayerState::ensure_statistics()
{
    // Fetches when nothing was loaded yet or apply_game_result() marked the statistics as
    // outdated. A failed fetch leaves the flag false, so the next call tries again. No member is
    // used after the wait, so no guard is needed here.
    if (!statistics_loaded)
        co_await refresh_statistics();
}

// Unlike ensure_loaded(), it asks again even when data is held, and it neither joins a running
// load nor emits load_finished.
QCoro::Task<> PlayerState::refresh_all()
{
    if (!_user || !_profile)
        co_return;
    QPointer<PlayerState> self(this);
    const quint64 generation = _generation;
    const QVariantList results = co_await AwaitGroup::run(load_calls(_user, _profile));
    if (!self || generation != _generation)
        co_return;
    const QJsonObject wallet = results.value(0).toJsonObject();
    // The held wallet survives a failed balance call.
    if (wallet.value("ok").toBool())
        take_wallet(wallet);
    take_experience(results.value(1).toJsonObject());
    take_statistics(results.value(2).toJsonObject());
    take_profile(results.value(3).toJsonObject());
    has_loaded = true;
    emit changed();
}

void PlayerState::set_avatar_url(const QString &url)
{
    // An empty URL is accepted here and clears the avatar, whereas take_profile() ignores one.
    avatar_url = url;
    if (_store)
        _store->update_avatar_url(url);
    emit changed();
}

// Emits nothing, so that callers can change more and signal once. Only these two amounts are
// replaced, each raised to at least 0.
void PlayerState::set_balance_amounts(qint64 coins, qint64 gems)
{
    balance.insert("Coins", std::max<qint64>(0, coins));
    balance.insert("Gems", std::max<qint64>(0, gems));
}

void PlayerState::apply_balance(qint64 coins, qint64 gems)
{
    set_balance_amounts(coins, gems);
    emit changed();
}

void PlayerState::apply_claim_delta(qint64 coin_delta, qint64 gem_delta, qint64 xp_delta)
{
    // Toman and Usd stay: toman prices are paid from them.
    set_balance_amounts(JsonRead::sum(whole(balance.value("Coins")), coin_delta),
                        JsonRead::sum(whole(balance.value("Gems")), gem_delta));
    // The level is not worked out here: 90 XP plus 20 with 100 required becomes 110 at the same
    // level. A later snapshot or experience call brings the new one.
    if (xp_delta != 0)
        experience = experience_of(experience_level(), JsonRead::sum(experience_current_xp(), xp_delta),
                                   experience_required_xp());
    emit changed();
}

void PlayerState::apply_game_result(const QString &game, qint64 coin_delta, qint64 gem_delta, qint64 xp_delta,
                                    qint64 cups_delta, qint64 new_level)
{
    set_balance_amounts(JsonRead::sum(whole(balance.value("Coins")), coin_delta),
                        JsonRead::sum(whole(balance.value("Gems")), gem_delta));
    // A negative new_level means the level did not change. A given level is applied even when the
    // XP delta is 0.
    if (xp_delta != 0 || new_level >= 0) {
        const qint64 level = new_level >= 0 ? new_level : experience_level();
        experience = experience_of(level, std::max<qint64>(0, JsonRead::sum(experience_current_xp(), xp_delta)),
                                   experience_required_xp());
    }
    if (!game.isEmpty()) {
        GameStats &s = stats_get_or_create(game);
        // Cups stop at zero: 20 cups with a delta of -30 leave 0. Wins and losses are not touched
        // here.
        s.Cups.CurrentCups = std::max<qint64>(0, JsonRead::sum(s.Cups.CurrentCups, cups_delta));
    }
    // The held statistics no longer include this match, so ensure_statistics() has to fetch them
    // again.
    statistics_loaded = false;
    emit changed();
}

void PlayerState::apply_server_snapshot(const QJsonObject &msg)
{
    // Toman and Usd are not in a snapshot: the held ones stay.
    set_balance_amounts(Wire::as_int(msg, "Coins"), Wire::as_int(msg, "Gems"));
    experience = experience_of(Wire::as_int(msg, "Level"), Wire::as_int(msg, "CurrentXP"), Wire::as_int(msg, "RequiredXP"));
    // Cleared first, so a game missing from StatsByGame ends at zero.
    reset_stats();
    const QJsonValue by_game = msg.value("StatsByGame");
    if (by_game.isObject()) {
        const QJsonObject o = by_game.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isObject())
                continue;
            const QJsonObject e = it.value().toObject();
            // A game outside ALL_GAMES gets an entry as well, which lasts until the next reset.
            GameStats &s = stats_get_or_create(it.key());
            s.Cups.CurrentCups = Wire::as_int(e, "Cups");
            s.Games.TotalWins = Wire::as_int(e, "Wins");
            s.Games.TotalLosses = Wire::as_int(e, "Losses");
            // The snapshot entry is read for wins and losses only, so the total is derived: 7 wins
            // and 5 losses make 12 games.
            s.Games.TotalGames = JsonRead::sum(s.Games.TotalWins, s.Games.TotalLosses);
        }
    }
    // An absent URL keeps the old avatar, while the owned list below is replaced even when the
    // snapshot has none.
    const QString url = Wire::as_str(msg, "AvatarUrl");
    if (!url.isEmpty())
        avatar_url = url;
    vip_active = Wire::as_bool(msg, "VipActive");
    owned_avatars.clear();
    const QJsonValue owned = msg.value("OwnedAvatars");
    if (owned.isArray())
        for (const QJsonValue &v : owned.toArray())
            owned_avatars << v.toString();
    has_loaded = true;
    // Raised after all the values are in place, so result_in_snapshot() never counts a snapshot
    // that is only half applied.
    snapshots_applied += 1;
    emit changed();
}

void PlayerState::clear()
{
    // Makes every pending call drop its answer on return, so data of the old account cannot land
    // in the cleared state.
    ++_generation;
    // Remembered because _loading is reset before the waiters are released at the end, when they
    // must already see the emptied state.
    const bool was_loading = _loading;
    _loading = false;
    balance = QJsonObject{{"Coins", 0}, {"Gems", 0}, {"Toman", 0}, {"Usd", 0}};
    experience = experience_of(0, 0, 0);
    reset_stats();
    statistics_list = QJsonArray();
    statistics_loaded = false;
    vip_active = false;
    has_loaded = false;
    avatar_url.clear();
    owned_avatars.clear();
    // Callers waiting on the abandoned load return now.
    if (was_loading)
        emit load_finished();
    emit changed();
}

void PlayerState::set_dummy_for_debug(qint64 coins, qint64 gems, qint64 level, qint64 current_xp, qint64 required_xp,
                                      qint64 cups)
{
    // The amounts are stored as given, without the lower limit of 0 that the other setters apply.
    // No snapshot is counted.
    balance = QJsonObject{{"Coins", coins}, {"Gems", gems}, {"Toman", 0}, {"Usd", 0}};
    experience = experience_of(level, current_xp, required_xp);
    reset_stats();
    stats[GAME_BACKGAMMON].Cups.CurrentCups = cups;
    has_loaded = true;
    emit changed();
}
