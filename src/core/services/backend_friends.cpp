/*
 * Keeps the friend list over HTTP and carries friend invitations over the game socket. Server rows
 * pass through FriendRecord into uniform JSON, which is cached and announced by refresh_friends;
 * get_friends and peek_friends read that cache, and a successful list change empties it.
 * Invitations need the host callbacks filled and bind_network called first. An incoming invite has
 * to pass invite_rejection before it is announced and again before it is accepted. The HTTP and
 * socket objects are held by QPointer, and coroutines that touch members after a wait check that
 * this object still exists.
 */
#include "core/services/backend_friends.h"

#include "core/backend/backend_http.h"
#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/json_read.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/lobby_net_service.h"

#include <QDebug>
#include <QUrl>
#include <limits>

namespace {


// Reads a flag that may come as a boolean, a number or text. Null, a missing key, an array or an
// object counts as false.
bool truth_of(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0.0;
    // Text is true unless it is empty, "false" or "0": "1" and "yes" both give true.
    if (v.isString())
        return !v.toString().isEmpty() && v.toString() != u"false" && v.toString() != u"0";
    return false;
}

// Never returns an empty text: a missing or non-text errorMessage becomes "unknown", so a failed
// result always has a reason to show.
QString error_text(const QJsonObject &error)
{
    const QString m = error.value(QLatin1String("errorMessage")).toString();
    return m.isEmpty() ? QStringLiteral("unknown") : m;
}

// Converts an answer row by row and skips rows that are not objects. An answer that is not an
// array reads as an empty one, so the caller gets an empty list and not an error.
QJsonArray records_of(const QJsonValue &answer, bool search)
{
    QJsonArray out;
    for (const QJsonValue &row : answer.toArray())
        if (row.isObject())
            out.append(FriendRecord::from_row(row.toObject(), search).to_json());
    return out;
}

QJsonObject not_ok(const QString &error)
{
    return {{"ok", false}, {"error", error}};
}

} // namespace

// Builds a record from either kind of row. Both ids come from accountId, since one id serves for
// both. Tags, and with them IsBlocked, are read only from friend list rows; a search hit keeps the
// default of not blocked.
FriendRecord FriendRecord::from_row(const QJsonObject &row, bool search)
{
    FriendRecord f;
    f.MasterPlayerId = JsonRead::loose_text(row.value(QLatin1String("accountId")));
    f.TitlePlayerId = f.MasterPlayerId;
    f.DisplayName = JsonRead::loose_text(row.value(QLatin1String("displayName")));
    f.AvatarUrl = JsonRead::loose_text(row.value(QLatin1String("avatarUrl")));
    f.Username = JsonRead::loose_text(row.value(QLatin1String("username")));
    if (!search) {
        for (const QJsonValue &t : row.value(QLatin1String("tags")).toArray())
            f.Tags.append(JsonRead::loose_text(t));
        f.IsBlocked = f.Tags.contains(BackendFriends::BLOCK_TAG);
        // Being in the friend list is itself the proof of friendship, so no flag is read; a search
        // row has to state it.
        f.IsFriend = true;
    } else {
        f.IsFriend = truth_of(row.value(QLatin1String("isFriend")));
    }
    f.LeagueCups = BackendLeaderboard::league_cups_from(row);
    return f;
}

// These key names are what the rest of the class reads back from the cache: invite_rejection looks
// up MasterPlayerId and IsBlocked, so a rename here has to be made there too.
QJsonObject FriendRecord::to_json() const
{
    return {{"MasterPlayerId", MasterPlayerId},
            {"TitlePlayerId", TitlePlayerId},
            {"DisplayName", DisplayName},
            {"AvatarUrl", AvatarUrl},
            {"Username", Username},
            {"Tags", QJsonArray::fromStringList(Tags)},
            {"IsBlocked", IsBlocked},
            {"IsFriend", IsFriend},
            {"LeagueCups", LeagueCups}};
}

BackendFriends::BackendFriends(BackendHttp *http, BackendSession *session, QObject *parent)
    : QObject(parent), _http(http), _session(session)
{
}

// The socket handlers capture this object, so they are withdrawn before it goes.
BackendFriends::~BackendFriends()
{
    dispose_subscriptions();
}

// --- List and cache -------------------------------------------------------------------

QCoro::Task<QJsonObject> BackendFriends::get_friends_list()
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"friends", QJsonArray()}, {"error", "unknown"}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/friends"));
    if (!r.ok) {
        const QString why = error_text(r.error);
        qWarning().noquote() << QStringLiteral("get_friends failed: %1").arg(why);
        co_return QJsonObject{{"ok", false}, {"friends", QJsonArray()}, {"error", why}};
    }
    // The success answer has the same three keys as the failures, so callers can read friends and
    // error without testing for them.
    co_return QJsonObject{{"ok", true}, {"friends", records_of(r.data, false)}, {"error", ""}};
}

QCoro::Task<QJsonObject> BackendFriends::refresh_friends()
{
    // The object may be destroyed while the request is out. The guard is tested before the cache
    // or the signal is touched; the result itself is a local and can still be returned.
    QPointer<BackendFriends> self(this);
    const QJsonObject res = co_await get_friends_list();
    // A failed fetch returns here, so the list held before stays in the cache and nobody is told
    // of a change.
    if (!self || !res.value(QLatin1String("ok")).toBool())
        co_return res;
    const QJsonArray friends = res.value(QLatin1String("friends")).toArray();
    // Stored before the signal, so a slot that calls peek_friends already sees the new list.
    _cache.put(FRIENDS_KEY, friends);
    emit friends_changed(friends);
    co_return res;
}

// Answers in one of three ways, by the age of the held list. With the 120 s lifetime, a list 50 s
// old is returned as fresh. One 130 s old is returned at once with is_stale true while a refresh
// runs, or, when allow_stale is false, the caller waits for the server.
QCoro::Task<QJsonObject> BackendFriends::get_friends(bool allow_stale)
{
    if (_cache.is_fresh(FRIENDS_KEY))
        co_return QJsonObject{{"ok", true}, {"data", _cache.get_value(FRIENDS_KEY).toJsonArray()}, {"is_stale", false}};
    if (allow_stale && _cache.has(FRIENDS_KEY)) {
        // Copied out before the refresh starts, so the answer matches its is_stale mark whatever
        // the refresh does to the cache.
        const QJsonArray stale = _cache.get_value(FRIENDS_KEY).toJsonArray();
        refresh_friends(); // runs on by itself; its answer lands in the cache
        co_return QJsonObject{{"ok", true}, {"data", stale}, {"is_stale", true}};
    }
    // Reached with nothing held, or when a stale list is not accepted. A failure gives ok false
    // with empty data, even if an old list is still in the cache.
    const QJsonObject res = co_await refresh_friends();
    co_return QJsonObject{{"ok", res.value(QLatin1String("ok")).toBool()},
                          {"data", res.value(QLatin1String("friends")).toArray()},
                          {"is_stale", false}};
}

// Makes no request and starts no refresh, so it can be called from a screen at any time, and the
// answer may be old.
QJsonObject BackendFriends::peek_friends() const
{
    // With nothing held the age is infinite, so a comparison with any age limit finds it too old.
    if (!_cache.has(FRIENDS_KEY))
        return {{"has", false}, {"data", QJsonArray()}, {"age_sec", std::numeric_limits<double>::infinity()}, {"is_stale", true}};
    return {{"has", true},
            {"data", _cache.get_value(FRIENDS_KEY).toJsonArray()},
            {"age_sec", _cache.age(FRIENDS_KEY)},
            {"is_stale", !_cache.is_fresh(FRIENDS_KEY)}};
}

void BackendFriends::clear_cache()
{
    _cache.clear();
}

QCoro::Task<QJsonObject> BackendFriends::search_players(QString query, int limit)
{
    // Trimmed before it is measured: " a " counts as one character and is not sent. That case is
    // ok with no players, not a failure, so typing the first letter raises no error.
    const QString q = query.trimmed();
    if (q.size() < 2)
        co_return QJsonObject{{"ok", true}, {"players", QJsonArray()}, {"error", "too_short"}};
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"players", QJsonArray()}, {"error", "unknown"}};
    const QString path = QStringLiteral("/players/search?q=%1&limit=%2")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(q)))
                             .arg(limit);
    const BackendResult r = co_await _http->get_json(path);
    if (!r.ok)
        co_return QJsonObject{{"ok", false}, {"players", QJsonArray()}, {"error", error_text(r.error)}};
    co_return QJsonObject{{"ok", true}, {"players", records_of(r.data, true)}, {"error", ""}};
}

// Maps each id to itself without asking the server. Repeated ids collapse into one entry, and an
// empty list gives an empty mapping.
QJsonObject BackendFriends::get_title_player_ids(const QStringList &account_ids) const
{
    QJsonObject mapping;
    for (const QString &id : account_ids)
        mapping.insert(id, id);
    return {{"ok", true}, {"mapping", mapping}};
}

// --- Changes --------------------------------------------------------------------------

QCoro::Task<QJsonObject> BackendFriends::change(QString method, QString path, QJsonValue body)
{
    QPointer<BackendFriends> self(this);
    if (!_http)
        co_return not_ok(QStringLiteral("unknown"));
    const BackendResult r = co_await _http->request(method, path, body);
    if (!r.ok)
        co_return not_ok(error_text(r.error));
    // The whole list is dropped, not patched, so the next get_friends has to fetch it. No
    // friends_changed is raised here; it comes with that fetch. A failed change leaves the cache
    // as it was.
    if (self)
        _cache.clear();
    co_return QJsonObject{{"ok", true}};
}

// Builds the path for a change to one friend. For the id "42", the suffix "/tags" gives
// /me/friends/42/tags, and an empty suffix gives /me/friends/42.
QCoro::Task<QJsonObject> BackendFriends::change_of(QString account_id, QString method, QString suffix, QJsonValue body)
{
    // The id is a path segment: encoded, so it cannot reach another endpoint.
    const QString segment = BackendHttp::path_segment(account_id);
    // An empty segment would leave a path that names no friend, so the request is not sent.
    if (segment.isEmpty())
        co_return not_ok(QStringLiteral("invalid_account_id"));
    co_return co_await change(method, QStringLiteral("/me/friends/") + segment + suffix, body);
}

// The three ways to add a friend post to the same endpoint; only the key in the body tells the
// server how the friend is named.
QCoro::Task<QJsonObject> BackendFriends::add_friend_by_account_id(QString account_id)
{
    QJsonObject body{{"accountId", account_id}};
    co_return co_await change(QStringLiteral("POST"), QStringLiteral("/me/friends"), body);
}

QCoro::Task<QJsonObject> BackendFriends::add_friend_by_username(QString display_name)
{
    QJsonObject body{{"displayName", display_name}};
    co_return co_await change(QStringLiteral("POST"), QStringLiteral("/me/friends"), body);
}

QCoro::Task<QJsonObject> BackendFriends::add_friend_by_email(QString email)
{
    QJsonObject body{{"email", email}};
    co_return co_await change(QStringLiteral("POST"), QStringLiteral("/me/friends"), body);
}

// The method alone says what to do, so the body is a null value and the suffix is empty.
QCoro::Task<QJsonObject> BackendFriends::remove_friend(QString account_id)
{
    co_return co_await change_of(account_id, QStringLiteral("DELETE"), QString(), QJsonValue());
}

// Blocking is a tag on the friend, not a separate list: from_row finds the same BLOCK_TAG and
// turns it into IsBlocked.
QCoro::Task<QJsonObject> BackendFriends::block_friend(QString account_id)
{
    QJsonObject body{{"tags", QJsonArray{BLOCK_TAG}}};
    co_return co_await change_of(account_id, QStringLiteral("PUT"), QStringLiteral("/tags"), body);
}

QCoro::Task<QJsonObject> BackendFriends::unblock_friend(QString account_id)
{
    QJsonObject body{{"tags", QJsonArray()}};
    co_return co_await change_of(account_id, QStringLiteral("PUT"), QStringLiteral("/tags"), body);
}

// --- Socket side ----------------------------------------------------------------------

QString BackendFriends::me() const
{
    return host.my_account_id ? host.my_account_id() : QString();
}

// Can be called again with another client, or with null to detach. The old subscriptions are
// dropped first, otherwise a second call would deliver each invite twice.
void BackendFriends::bind_network(NetworkClient *network)
{
    _net = network;
    dispose_subscriptions();
    if (!network)
        return;
    _subscriptions.push_back(network->subscribe(
        MessageType::FRIEND_INVITE, [this](QJsonObject &data) { on_invite(data); }, this));
    _subscriptions.push_back(network->subscribe(
        MessageType::FRIEND_INVITE_RESPONSE, [this](QJsonObject &data) { on_invite_response(data); }, this));
}

void BackendFriends::dispose_subscriptions()
{
    // Moved to a local list before the calls, so a second call, even one made from inside an
    // unsubscribe, finds nothing left to undo.
    const auto subscriptions = std::move(_subscriptions);
    _subscriptions.clear();
    for (const auto &unsubscribe : subscriptions)
        if (unsubscribe)
            unsubscribe();
}

// The tests run in order and the first that fails gives the reason. For player "7", an invite from
// "9" to "7" with InviteId "x" and LobbyId "x" passes these id tests, while LobbyId "y" is
// refused.
QString BackendFriends::invite_rejection(const QJsonObject &invite) const
{
    const QString mine = me();
    const QString sender = JsonRead::loose_text(invite.value(QLatin1String("SenderTitlePlayerId")));
    const QString invite_id = JsonRead::loose_text(invite.value(QLatin1String("InviteId")));
    // Without a known own id no invite can be matched, and two empty ids must not count as equal,
    // so emptiness is tested first.
    if (mine.isEmpty() || JsonRead::loose_text(invite.value(QLatin1String("RecipientTitlePlayerId"))) != mine)
        return QStringLiteral("not addressed to this player");
    if (sender.isEmpty())
        return QStringLiteral("no sender");
    if (sender == mine)
        return QStringLiteral("sent by this player");
    // Accepting joins the lobby the invite names: it must be the one made for it.
    if (invite_id.isEmpty() || JsonRead::loose_text(invite.value(QLatin1String("LobbyId"))) != invite_id)
        return QStringLiteral("lobby is not the invite's");
    for (const QJsonValue &f : _cache.get_value(FRIENDS_KEY).toJsonArray()) {
        const QJsonObject o = f.toObject();
        if (o.value(QLatin1String("MasterPlayerId")).toString() == sender && o.value(QLatin1String("IsBlocked")).toBool())
            return QStringLiteral("sender is blocked");
    }
    return {};
}

// A refused invite ends in the log; invite_received is raised only for one that passed.
void BackendFriends::on_invite(QJsonObject &data)
{
    const QString why = invite_rejection(data);
    if (!why.isEmpty()) {
        qWarning().noquote() << QStringLiteral("BackendFriends: invite %1 dropped: %2")
                                    .arg(JsonRead::loose_text(data.value(QLatin1String("InviteId"))), why);
        return;
    }
    emit invite_received(data);
}

void BackendFriends::on_invite_response(QJsonObject &data)
{
    emit invite_response_received(data);
}

QCoro::Task<QJsonObject> BackendFriends::invite_friend(QString friend_account_id, QString friend_display_name,
                                                       int gold_amount, QString game_type, QString message)
{
    Q_UNUSED(friend_display_name);
    QPointer<BackendFriends> self(this);
    // Checked before the lobby is created, so a player who is offline does not leave a request for
    // one behind.
    if (!_net || !_net->is_authenticated())
        co_return not_ok(QStringLiteral("not_connected"));
    LobbyNetService *lobby = host.lobby ? host.lobby() : nullptr;
    if (!lobby)
        co_return not_ok(QStringLiteral("no_lobby_service"));

    // One id names both the invite and its lobby, as invite_rejection on the receiving side
    // demands.
    const QString invite_id = BackendSession::_new_uuid();
    last_invite_id = invite_id;
    lobby->create_lobby(INVITE_LOBBY_TYPE, invite_id, gold_amount, game_type);

    // Gives the lobby request a head start over the invite that names it. This is a fixed wait: no
    // confirmation of the lobby is read here.
    co_await Clock::sleep(INVITE_SEND_DELAY_SEC);
    if (!self)
        co_return not_ok(QStringLiteral("not_connected"));

    // The receiver's invite_rejection reads the recipient, sender, invite and lobby ids, and
    // accept_invite takes the stake and game type from here, so these keys must match on both
    // sides.
    QJsonObject data{{"InviteId", invite_id},
                     {"SenderTitlePlayerId", me()},
                     {"SenderDisplayName", host.my_display_name ? host.my_display_name() : QString()},
                     {"RecipientTitlePlayerId", friend_account_id},
                     {"Message", message},
                     {"LobbyId", invite_id},
                     {"InviteTimestamp", Wire::now_ms()},
                     {"GoldAmount", gold_amount},
                     {"GameType", game_type},
                     {"SenderAvatarUrl", host.avatar_url ? host.avatar_url() : QString()}};
    // The client is tested again because it may have gone away during the wait.
    const bool sent = _net && _net->send(MessageType::FRIEND_INVITE, _net->my_title_player_id(), data);
    if (!sent) {
        // Nobody is coming to the lobby made for this invite.
        LobbyNetService *now = host.lobby ? host.lobby() : nullptr;
        if (now && now->is_in_lobby())
            now->leave_lobby(QStringLiteral("invite_failed"));
        co_return not_ok(QStringLiteral("not_connected"));
    }
    co_return QJsonObject{{"ok", true}};
}

// Shared by accepting and declining. It returns false when there is no client or the message could
// not be sent.
bool BackendFriends::send_response(const QJsonObject &invite, int status, const QString &reason)
{
    if (!_net)
        return false;
    QJsonObject data{{"InviteId", JsonRead::loose_text(invite.value(QLatin1String("InviteId")))},
                     {"Status", status},
                     {"ResponderTitlePlayerId", me()},
                     {"ResponseTimestamp", Wire::now_ms()},
                     {"Reason", reason}};
    return _net->send(MessageType::FRIEND_INVITE_RESPONSE, _net->my_title_player_id(), data);
}

void BackendFriends::accept_invite(const QJsonObject &invite)
{
    if (!_net)
        return;
    // The invite decides which lobby is joined: only one that passed the checks.
    const QString why = invite_rejection(invite);
    if (!why.isEmpty()) {
        qWarning().noquote() << QStringLiteral("BackendFriends: not accepting invite %1: %2")
                                    .arg(JsonRead::loose_text(invite.value(QLatin1String("InviteId"))), why);
        return;
    }
    // The answer goes out before the lobby is looked up, so the sender is told even when there is
    // no lobby service here to join with.
    send_response(invite, ACCEPTED, QStringLiteral("Accepted"));
    LobbyNetService *lobby = host.lobby ? host.lobby() : nullptr;
    if (!lobby)
        return;
    const QJsonValue gold = invite.value(QLatin1String("GoldAmount"));
    // The expected type, game and stake are set before join_lobby is called, so they are in place
    // ahead of any answer to the join.
    lobby->set_expected_lobby_type(INVITE_LOBBY_TYPE);
    lobby->set_expected_game_type(JsonRead::loose_text(invite.value(QLatin1String("GameType"))));
    lobby->set_expected_stake(JsonRead::whole(gold));
    lobby->join_lobby(JsonRead::loose_text(invite.value(QLatin1String("LobbyId"))));
}

// Needs no check of the invite, since a refusal joins nothing. The reason text is what sets a
// popup that timed out apart from the player's own refusal; both carry the status REJECTED.
void BackendFriends::decline_invite(const QJsonObject &invite, const QString &reason)
{
    if (!_net)
        return;
    send_response(invite, REJECTED, reason);
}
