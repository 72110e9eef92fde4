#include "support/social_routes.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

using Answer = BackendPeer::Answer;
using Request = BackendPeer::Request;

SocialRoutes::SocialRoutes(BackendPeer &peer) : _peer(peer)
{
    install();
}

void SocialRoutes::befriend(const QString &a, const QString &b, const QStringList &tags)
{
    _friends[a].append({b, tags});
}

void SocialRoutes::set_score(const QString &stat, const QString &account_id, qint64 value)
{
    _scores[stat][account_id] = value;
}

QString SocialRoutes::decoded_segment(const QString &raw)
{
    return QUrl::fromPercentEncoding(raw.toLatin1());
}

QJsonObject SocialRoutes::row_of(const QString &account_id) const
{
    const BackendPeer::Account *a = _peer.account(account_id);
    const Profile p = _profiles.value(account_id);
    QJsonObject row{{"accountId", account_id},
                    {"displayName", a ? QJsonValue(a->display_name) : QJsonValue(QJsonValue::Null)},
                    {"avatarUrl", p.avatar_url},
                    {"username", a ? QJsonValue(a->username) : QJsonValue(QJsonValue::Null)}};
    if (!p.league_cups.isEmpty())
        row.insert("leagueCups", p.league_cups);
    return row;
}

void SocialRoutes::install()
{
    _peer.route("GET", "/me/friends", [this](const Request &r) {
        const BackendPeer::Account *me = _peer.authorized(r);
        if (!me)
            return Answer::error(401, "invalid_token");
        QJsonArray rows;
        for (const Link &l : _friends.value(me->account_id)) {
            QJsonObject row = row_of(l.friend_id);
            row.insert("tags", QJsonArray::fromStringList(l.tags));
            rows.append(row);
        }
        return Answer::json(200, rows);
    });

    _peer.route("POST", "/me/friends", [this](const Request &r) {
        const BackendPeer::Account *me = _peer.authorized(r);
        if (!me)
            return Answer::error(401, "invalid_token");
        const QJsonObject j = r.json();
        QString found;
        // The player named by whichever key was given.
        for (const auto &a : _peer.accounts()) {
            if ((j.contains("accountId") && a.account_id == j.value("accountId").toString())
                || (j.contains("displayName") && a.display_name == j.value("displayName").toString())
                || (j.contains("email") && !a.email.isEmpty()
                    && a.email.compare(j.value("email").toString(), Qt::CaseInsensitive) == 0)) {
                found = a.account_id;
                break;
            }
        }
        if (found.isEmpty())
            return Answer::error(404, "player_not_found");
        if (found == me->account_id)
            return Answer::error(400, "cannot_friend_self");
        for (const Link &l : _friends.value(me->account_id))
            if (l.friend_id == found)
                return Answer::error(409, "already_friends");
        befriend(me->account_id, found);
        return Answer::json(200, row_of(found));
    });

    // "/me/friends/<id>" and "/me/friends/<id>/tags".
    _peer.route("*", "/me/friends/*", [this](const Request &r) {
        const BackendPeer::Account *me = _peer.authorized(r);
        if (!me)
            return Answer::error(401, "invalid_token");
        const QStringList parts = r.path.mid(int(qstrlen("/me/friends/"))).split(u'/');
        const QString id = decoded_segment(parts.value(0));
        QList<Link> &links = _friends[me->account_id];
        auto it = std::find_if(links.begin(), links.end(), [&](const Link &l) { return l.friend_id == id; });
        if (r.method == u"DELETE" && parts.size() == 1) {
            if (it == links.end())
                return Answer::error(404, "not_a_friend");
            links.erase(it);
            return Answer::json(200, QJsonObject{});
        }
        if (r.method == u"PUT" && parts.size() == 2 && parts[1] == u"tags") {
            if (it == links.end())
                return Answer::error(404, "not_a_friend");
            it->tags.clear();
            for (const QJsonValue &t : r.json().value("tags").toArray())
                it->tags.append(t.toString());
            return Answer::json(200, QJsonObject{{"tags", QJsonArray::fromStringList(it->tags)}});
        }
        return _peer.not_found;
    });

    _peer.route("GET", "/players/search", [this](const Request &r) {
        const BackendPeer::Account *me = _peer.authorized(r);
        if (!me)
            return Answer::error(401, "invalid_token");
        const QString q = r.query_item("q");
        const int limit = r.query_item("limit").isEmpty() ? 20 : r.query_item("limit").toInt();
        QJsonArray rows;
        for (const auto &acc : _peer.accounts()) {
            const BackendPeer::Account *a = &acc;
            if (rows.size() >= limit)
                break;
            if (a->is_guest || a->account_id == me->account_id)
                continue;
            if (!a->display_name.contains(q, Qt::CaseInsensitive) && !a->username.contains(q, Qt::CaseInsensitive))
                continue;
            QJsonObject row = row_of(a->account_id);
            bool is_friend = false;
            for (const Link &l : _friends.value(me->account_id))
                is_friend = is_friend || l.friend_id == a->account_id;
            row.insert("isFriend", is_friend);
            rows.append(row);
        }
        return Answer::json(200, rows);
    });

    // "/leaderboard/<stat>" and "/leaderboard/<stat>/me".
    _peer.route("GET", "/leaderboard/*", [this](const Request &r) {
        const QStringList parts = r.path.mid(int(qstrlen("/leaderboard/"))).split(u'/');
        const QString stat = decoded_segment(parts.value(0));
        const QMap<QString, qint64> scores = _scores.value(stat);
        QList<QPair<QString, qint64>> ranked;
        for (auto it = scores.begin(); it != scores.end(); ++it)
            ranked.append({it.key(), it.value()});
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) { return x.second > y.second; });

        if (parts.size() == 2 && parts[1] == u"me") {
            const BackendPeer::Account *me = _peer.authorized(r);
            if (!me)
                return Answer::error(401, "invalid_token");
            for (int i = 0; i < ranked.size(); ++i) {
                if (ranked[i].first != me->account_id)
                    continue;
                QJsonObject answer{{"rank", i + 1}, {"value", ranked[i].second}};
                const Profile p = _profiles.value(me->account_id);
                if (!p.league_cups.isEmpty())
                    answer.insert("leagueCups", p.league_cups);
                return Answer::json(200, answer);
            }
            return Answer::json(200, QJsonObject{{"rank", QJsonValue(QJsonValue::Null)}});
        }
        if (parts.size() != 1)
            return _peer.not_found;
        const int top = r.query_item("top").isEmpty() ? 50 : r.query_item("top").toInt();
        QJsonArray rows;
        for (int i = 0; i < ranked.size() && i < top; ++i) {
            QJsonObject row = row_of(ranked[i].first);
            row.insert("rank", i + 1);
            row.insert("value", ranked[i].second);
            rows.append(row);
        }
        return Answer::json(200, rows);
    });
}
