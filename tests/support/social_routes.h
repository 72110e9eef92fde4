#pragma once

#include "support/backend_peer.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

// The friends-and-ranks routes of the local service on a BackendPeer:
//   GET/POST "/me/friends", DELETE "/me/friends/<id>", PUT "/me/friends/<id>/tags",
//   GET "/players/search?q=&limit=", GET "/leaderboard/<stat>?top=" (no bearer needed)
//   and "/leaderboard/<stat>/me" ("rank" null when the player has no score).
// Tests shape the friend lists, looks, cups and scores in the service's store.
class SocialRoutes
{
public:
    struct Link
    {
        QString friend_id;
        QStringList tags;
    };

    explicit SocialRoutes(BackendPeer &peer);

    // Makes b a friend of a (one way, as the backend's list is per account).
    void befriend(const QString &a, const QString &b, const QStringList &tags = {});
    QList<Link> friends_of(const QString &account_id);
    void set_avatar_url(const QString &account_id, const QString &url);
    // The cups of the account's games ({"backgammon": 12, ...}); they show as "leagueCups".
    void set_league_cups(const QString &account_id, const QJsonObject &cups);
    // Scores per statistic; ranks follow from them (highest first).
    void set_score(const QString &stat, const QString &account_id, qint64 value);

private:
    BackendPeer &_peer;
};
