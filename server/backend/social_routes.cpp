/*
 * Serves the friend list, the player search and the leaderboards over HTTP. install_social() binds
 * the paths; the friend and search handlers receive the signed-in account, while the leaderboard
 * is public and asks for a token only for the caller's own entry. Handlers check path, query or
 * body first and touch the store afterwards, so a malformed request changes nothing. Rows come
 * from player_row(), to which each handler adds its own fields.
 */
#include "backend/backend_service.h"
#include "backend/request_body.h"

#include <QRegularExpression>
#include <QUrl>

namespace local_service {

namespace {

using Answer = HttpServer::Answer;
using Request = HttpServer::Request;

// Limits on the tags one player may put on one friend; change_friend() refuses a longer list or
// tag instead of cutting it.
constexpr int MAX_TAGS = 8;
constexpr int MAX_TAG_LENGTH = 32;

bool valid_stat_name(const QString &name)
{
    // Static, so the pattern is built once and reused by later requests.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return shape.match(name).hasMatch();
}

// A whole number from a query item within [low, high]; the fallback when absent, nothing
// when it is not a number in range.
std::optional<int> bounded(const Request &r, const QString &key, int fallback, int low, int high)
{
    // An empty value counts as absent, and the fallback is returned without a range check, so
    // callers must pass one that is in range. With limits 1 and 50, "51" and "abc" both give
    // nothing; values are not clamped.
    const QString text = r.query_item(key);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

// Ids in paths arrive percent-encoded and are decoded here, as a router would.
QString decoded_segment(const QString &raw)
{
    // Callers split the path before they decode, so an encoded slash stays inside its segment:
    // "a%2Fb" is one id, "a/b".
    return QUrl::fromPercentEncoding(raw.toLatin1());
}

} // namespace

void BackendService::install_social(HttpServer &server)
{
    const auto me = [this, &server](const QString &method, const QString &path, PlayerHandler fn) {
        route_signed_in(server, method, path, std::move(fn));
    };
    me("GET", "/me/friends", [this](const Request &, const AccountRecord &a) { return friends(a); });
    me("POST", "/me/friends", [this](const Request &r, const AccountRecord &a) { return add_friend(r, a); });
    // Bound for every method, so that change_friend() itself tells DELETE from PUT and answers 405
    // to the rest.
    me("*", "/me/friends/*", [this](const Request &r, const AccountRecord &a) { return change_friend(r, a); });
    me("GET", "/players/search", [this](const Request &r, const AccountRecord &a) { return search(r, a); });
    // The top list needs no bearer; the own entry does (checked inside).
    server.route("GET", "/leaderboard/*", [this](const Request &r) { return leaderboard(r); });
}

Answer BackendService::friends(const AccountRecord &a)
{
    QJsonArray rows;
    for (const FriendLink &l : _store.friends(a.account_id)) {
        QJsonObject row = player_row(l.friend_id);
        row.insert("tags", QJsonArray::fromStringList(l.tags));
        rows.append(row);
    }
    return Answer::json(200, rows);
}

Answer BackendService::add_friend(const Request &r, const AccountRecord &a)
{
    RequestBody body(r);
    const QString by_id = body.text("accountId", false);
    const QString by_name = body.text("displayName", false);
    const QString by_email = body.text("email", false);
    if (body.bad())
        return body.answer();
    // Only the first field that is filled in counts, in the order id, name, email. An unknown
    // accountId therefore ends in 404 even when a valid email was sent with it.
    std::optional<AccountRecord> found;
    if (!by_id.isEmpty())
        found = _store.account(by_id);
    else if (!by_name.isEmpty())
        found = _store.account_by_display_name(by_name);
    else if (!by_email.isEmpty())
        found = _store.account_by_email(by_email.trimmed());
    else
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("accountId, displayName or email is required"));
    // A guest account gets the same answer as an unknown one, so guests cannot be added and the
    // reply does not tell the two apart.
    if (!found || found->is_guest)
        return error_answer(404, QStringLiteral("player_not_found"));
    if (found->account_id == a.account_id)
        return error_answer(400, QStringLiteral("cannot_friend_self"));
    // Checked before the insert, so that a repeated request gets 409 and a failed insert can be
    // reported as 500.
    if (_store.friend_link(a.account_id, found->account_id))
        return error_answer(409, QStringLiteral("already_friends"));
    if (!_store.add_friend(a.account_id, found->account_id))
        return error_answer(500, QStringLiteral("InternalServerError"));
    return Answer::json(200, player_row(found->account_id));
}

Answer BackendService::change_friend(const Request &r, const AccountRecord &a)
{
    // What follows the prefix is either "<id>" or "<id>/tags". An empty rest still splits into one
    // empty part, which the id check below turns into 404, as it does for "<id>/" with its empty
    // second part.
    const QStringList parts = r.path.mid(int(qstrlen("/me/friends/"))).split(u'/');
    const QString id = decoded_segment(parts.value(0));
    const bool tags_path = parts.size() == 2 && parts[1] == u"tags";
    if (!(parts.size() == 1 || tags_path) || id.isEmpty())
        return error_answer(404, QStringLiteral("not_found"));
    if (r.method == u"DELETE" && parts.size() == 1) {
        if (!_store.remove_friend(a.account_id, id))
            return error_answer(404, QStringLiteral("not_a_friend"));
        return Answer::json(200, QJsonObject{});
    }
    if (r.method == u"PUT" && tags_path) {
        RequestBody body(r);
        const QStringList tags = body.texts("tags");
        if (body.bad())
            return body.answer();
        // Lengths are in UTF-16 units, as QString counts them, so an emoji outside the basic plane
        // takes two of the 32.
        if (tags.size() > MAX_TAGS || std::any_of(tags.begin(), tags.end(), [](const QString &t) { return t.size() > MAX_TAG_LENGTH; }))
            return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("too many or too long tags"));
        if (!_store.set_friend_tags(a.account_id, id, tags))
            return error_answer(404, QStringLiteral("not_a_friend"));
        return Answer::json(200, QJsonObject{{"tags", QJsonArray::fromStringList(tags)}});
    }
    // Reached by a valid path with the wrong method, such as DELETE on "<id>/tags" or PUT on
    // "<id>".
    return error_answer(405, QStringLiteral("method_not_allowed"));
}

Answer BackendService::search(const Request &r, const AccountRecord &a)
{
    // Trimmed before its length is measured, so spaces around a single letter do not make it long
    // enough.
    const QString q = r.query_item(QStringLiteral("q")).trimmed();
    const std::optional<int> limit = bounded(r, QStringLiteral("limit"), 20, 1, 50);
    if (q.size() < 2 || q.size() > 64 || !limit)
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("q has 2 to 64 characters, limit 1 to 50"));
    QJsonArray rows;
    for (const AccountRecord &found : _store.search_accounts(q, *limit, a.account_id)) {
        QJsonObject row = player_row(found.account_id);
        // Looked up for each row from the caller's side, which costs one more store query per
        // result; the limit of 50 bounds that.
        row.insert("isFriend", _store.friend_link(a.account_id, found.account_id).has_value());
        rows.append(row);
    }
    return Answer::json(200, rows);
}

Answer BackendService::leaderboard(const Request &r)
{
    const QStringList parts = r.path.mid(int(qstrlen("/leaderboard/"))).split(u'/');
    const QString stat = decoded_segment(parts.value(0));
    // The name is checked after decoding and before it reaches the store. The only second segment
    // accepted is "me".
    if (!valid_stat_name(stat) || parts.size() > 2 || (parts.size() == 2 && parts[1] != u"me"))
        return error_answer(404, QStringLiteral("not_found"));
    if (parts.size() == 2) {
        const std::optional<AccountRecord> me = authorized(r);
        if (!me)
            return error_answer(401, QStringLiteral("invalid_token"));
        // Without a value in this stat there is no rank, so the ranking is not loaded at all. The
        // reply is still 200, with an explicit null.
        if (!_store.has_stat(me->account_id, stat))
            return Answer::json(200, QJsonObject{{"rank", QJsonValue(QJsonValue::Null)}});
        // The rank is the position in the whole ranking, so it is found by walking the list. A
        // player beyond the first 1000000 entries falls through to the null rank below.
        const QList<QPair<QString, qint64>> ranked = _store.ranked(stat, 1000000);
        for (int i = 0; i < ranked.size(); ++i) {
            if (ranked[i].first != me->account_id)
                continue;
            QJsonObject answer{{"rank", i + 1}, {"value", ranked[i].second}};
            const QJsonObject row = player_row(me->account_id);
            if (row.contains("leagueCups"))
                answer.insert("leagueCups", row.value("leagueCups"));
            return Answer::json(200, answer);
        }
        return Answer::json(200, QJsonObject{{"rank", QJsonValue(QJsonValue::Null)}});
    }
    const std::optional<int> top = bounded(r, QStringLiteral("top"), 50, 1, 100);
    if (!top)
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("top is 1 to 100"));
    QJsonArray rows;
    const QList<QPair<QString, qint64>> ranked = _store.ranked(stat, *top);
    // Ranks are positions counted from 1, so two players with equal values still get different
    // ranks.
    for (int i = 0; i < ranked.size(); ++i) {
        QJsonObject row = player_row(ranked[i].first);
        row.insert("rank", i + 1);
        row.insert("value", ranked[i].second);
        rows.append(row);
    }
    return Answer::json(200, rows);
}

} // namespace local_service
