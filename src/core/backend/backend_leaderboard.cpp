/*
 * Serves statistic leaderboards from an in-memory cache and asks the HTTP backend when an entry is
 * missing or too old. Top lists are cached under the statistic name and the player's own entry
 * under that name plus ME_SUFFIX, so both share one hash of entries and one of store times. Each
 * fetch checks the cache, checks the name as a path segment, awaits the answer, converts it to
 * LeaderboardEntry objects and stores them. A failed request is not cached, so the next call tries
 * again. Peeking reads the same cache and sends nothing.
 */
#include "core/backend/backend_leaderboard.h"

#include "core/await_group.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/json_read.h"

#include <QDebug>
#include <cmath>

namespace {


qint64 whole(const QJsonValue &v, qint64 fallback = 0)
{
    return JsonRead::whole64(v, fallback);
}

QString error_text(const QJsonObject &error)
{
    const QString m = error.value(QLatin1String("errorMessage")).toString();
    return m.isEmpty() ? QStringLiteral("unknown") : m;
}

QJsonObject failed(const QJsonObject &error)
{
    return {{"ok", false}, {"entries", QJsonArray()}, {"error", error}};
}

QJsonObject succeeded(const QJsonArray &entries)
{
    return {{"ok", true}, {"entries", entries}, {"error", QJsonObject()}};
}

QString display_or_player(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Player") : name;
}

} // namespace

BackendLeaderboard::BackendLeaderboard(BackendHttp *http, BackendSession *session, QObject *parent)
    : QObject(parent), _http(http), _session(session)
{
}

// Puts a key in the result for each listed game once "leagueCups" is an object, so a missing or
// unusable value shows as null and not as 0. With {"backgammon": 12, "ludo": "7"} the result is
// 12, 7 and null for snakeLadder; the string "7.5" would fail toLongLong and also give null.
QJsonObject BackendLeaderboard::league_cups_from(const QJsonValue &raw)
{
    const QJsonValue cups = raw.toObject().value(QLatin1String("leagueCups"));
    if (!cups.isObject())
        return {};
    const QJsonObject o = cups.toObject();
    QJsonObject out;
    for (const QString &game : LEAGUE_CUPS_GAMES) {
        const QJsonValue v = o.value(game);
        QJsonValue taken(QJsonValue::Null);
        if (v.isDouble() && std::isfinite(v.toDouble())) {
            taken = JsonRead::whole64(v);
        } else if (v.isString()) {
            bool ok = false;
            const qint64 n = v.toString().toLongLong(&ok);
            if (ok)
                taken = n;
        }
        out.insert(game, taken);
    }
    return out;
}

QJsonObject BackendLeaderboard::entry_from_row(const QJsonObject &row)
{
    return {{"PlayerId", JsonRead::loose_text(row.value(QLatin1String("accountId")))},
            {"DisplayName", display_or_player(JsonRead::loose_text(row.value(QLatin1String("displayName"))))},
            {"AvatarUrl", JsonRead::loose_text(row.value(QLatin1String("avatarUrl")))},
            {"Rank", whole(row.value(QLatin1String("rank")))},
            {"Score", whole(row.value(QLatin1String("value")))},
            {"LeagueCups", league_cups_from(row)}};
}

// A key that was never stored is not fresh, and the limit itself is already stale: an entry stored
// at second 1000 is served until just before 1300.
bool BackendLeaderboard::fresh(const QString &key) const
{
    return _stored_at.contains(key) && Clock::now_sec() - _stored_at.value(key) < CACHE_DURATION_SECONDS;
}

// Both hashes are written together under the same key; fresh() looks only at the times, and its
// callers then read _entries without another check.
void BackendLeaderboard::store(const QString &key, const QJsonArray &entries)
{
    _entries.insert(key, entries);
    _stored_at.insert(key, Clock::now_sec());
}

// The parameters are taken by value because the coroutine still needs stat_name after the wait,
// when a caller's string could be gone.
QCoro::Task<QJsonObject> BackendLeaderboard::get_leaderboard(QString stat_name, int max_results)
{
    QPointer<BackendLeaderboard> self(this);
    if (fresh(stat_name))
        co_return succeeded(_entries.value(stat_name));
    const QString segment = BackendHttp::path_segment(stat_name);
    // This test comes after the cache lookup and before the request, so a bad name costs no round
    // trip. The error has the shape callers read from a backend error, with httpCode 0 as no HTTP
    // answer exists.
    if (segment.isEmpty() || !_http) {
        QJsonObject error{{"httpCode", 0}, {"error", "LocalError"}, {"errorMessage", "invalid statistic name"}};
        qWarning().noquote() << QStringLiteral("get_leaderboard failed: %1").arg(error_text(error));
        co_return failed(error);
    }
    const BackendResult r =
        co_await _http->get_json(QStringLiteral("/leaderboard/%1?top=%2").arg(segment).arg(max_results), false);
    // The object may be destroyed during the wait. From here to the return only locals may be
    // used, so even a good answer is then reported as not ok and is not stored.
    if (!self)
        co_return failed(r.error);
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("get_leaderboard failed: %1").arg(error_text(r.error));
        co_return failed(r.error);
    }
    QJsonArray entries;
    // Rows that are not objects are skipped, and toArray() gives an empty array for an answer of
    // another type.
    for (const QJsonValue &row : r.data.toArray())
        if (row.isObject())
            entries.append(entry_from_row(row.toObject()));
    store(stat_name, entries);
    co_return succeeded(entries);
}

QCoro::Task<QJsonObject> BackendLeaderboard::get_around_player(QString stat_name)
{
    QPointer<BackendLeaderboard> self(this);
    const QString key = stat_name + ME_SUFFIX;
    if (fresh(key))
        co_return succeeded(_entries.value(key));
    const QString segment = BackendHttp::path_segment(stat_name);
    if (segment.isEmpty() || !_http) {
        QJsonObject error{{"httpCode", 0}, {"error", "LocalError"}, {"errorMessage", "invalid statistic name"}};
        qWarning().noquote() << QStringLiteral("get_around_player failed: %1").arg(error_text(error));
        co_return failed(error);
    }
    const BackendResult r = co_await _http->get_json(QStringLiteral("/leaderboard/%1/me").arg(segment));
    if (!self)
        co_return failed(r.error);
    if (!r.ok) {
        qWarning().noquote() << QStringLiteral("get_around_player failed: %1").arg(error_text(r.error));
        co_return failed(r.error);
    }
    const QJsonObject answer = r.data.toObject();
    QJsonArray entries;
    const QJsonValue rank = answer.value(QLatin1String("rank"));
    // A player without a rank gets an empty list, not an error. The empty list is stored as well,
    // so peek_leaderboard() can report me_known true with me null, meaning asked and not ranked.
    if (!rank.isUndefined() && !rank.isNull()) {
        // The answer is read only for rank, value and league cups; who the player is comes from
        // the session, read after the wait.
        const QString name = _session ? _session->display_name : QString();
        entries.append(QJsonObject{{"PlayerId", _session ? _session->account_id : QString()},
                                   {"DisplayName", display_or_player(name)},
                                   {"AvatarUrl", _session ? _session->saved_avatar_url : QString()},
                                   {"Rank", whole(rank)},
                                   {"Score", whole(answer.value(QLatin1String("value")))},
                                   {"LeagueCups", league_cups_from(answer)}});
    }
    store(key, entries);
    co_return succeeded(entries);
}

// Old entries are still returned, with is_stale telling the caller to refresh. That flag follows
// the top list's age alone and is also true when no top list was stored.
QJsonObject BackendLeaderboard::peek_leaderboard(const QString &stat_name) const
{
    const QString me_key = stat_name + ME_SUFFIX;
    const bool has = _entries.contains(stat_name);
    const bool me_known = _entries.contains(me_key);
    const QJsonArray me = _entries.value(me_key);
    return {{"has", has},
            {"top", has ? _entries.value(stat_name) : QJsonArray()},
            {"me", me.isEmpty() ? QJsonValue(QJsonValue::Null) : me.first()},
            {"me_known", me_known},
            {"is_stale", !fresh(stat_name)}};
}

QCoro::Task<> BackendLeaderboard::warm_default(QString game)
{
    QPointer<BackendLeaderboard> self(this);
    const QString stat = game + QStringLiteral("_cups");
    std::vector<AwaitGroup::TaskFn> tasks;
    // The tasks hold a guarded pointer and not this, because the object may be gone by the time
    // one starts. For "ludo" both ask for "ludo_cups", and their results are dropped since the
    // cache keeps what matters.
    tasks.push_back([self, stat]() -> QCoro::Task<QVariant> {
        if (self)
            co_await self->get_leaderboard(stat);
        co_return QVariant();
    });
    tasks.push_back([self, stat]() -> QCoro::Task<QVariant> {
        if (self)
            co_await self->get_around_player(stat);
        co_return QVariant();
    });
    co_await AwaitGroup::run(std::move(tasks));
}

void BackendLeaderboard::clear_cache(const QString &stat_name)
{
    if (stat_name.isEmpty()) {
        _entries.clear();
        _stored_at.clear();
        return;
    }
    // The own entry lives under its own key, so dropping just the name would leave it being served
    // until it aged out.
    for (const QString &key : {stat_name, stat_name + ME_SUFFIX}) {
        _entries.remove(key);
        _stored_at.remove(key);
    }
}
