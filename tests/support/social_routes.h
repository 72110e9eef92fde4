#pragma once

#include "support/backend_peer.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QStringList>

// The friends-and-ranks routes of the fake backend, over one table per account:
//   GET/POST "/me/friends", DELETE "/me/friends/<id>", PUT "/me/friends/<id>/tags",
//   GET "/players/search?q=&limit=", GET "/leaderboard/<stat>?top=" (no bearer needed)
//   and "/leaderboard/<stat>/me" ("rank" null when the player has no score).
// Ids in paths arrive percent-encoded and are decoded here, as a real router would.
class SocialRoutes
{
public:
    struct Profile
    {
        QString avatar_url;
        QJsonObject league_cups; // {"backgammon": 12, ...}; {} leaves "leagueCups" out
    };
    struct Link
    {
        QString friend_id;
        QStringList tags;
    };

    explicit SocialRoutes(BackendPeer &peer);

    Profile &profile(const QString &account_id) { return _profiles[account_id]; }
    // Makes b a friend of a (one way, as the backend's list is per account).
    void befriend(const QString &a, const QString &b, const QStringList &tags = {});
    QList<Link> friends_of(const QString &account_id) const { return _friends.value(account_id); }
    // Scores per statistic; ranks follow from them (highest first).
    void set_score(const QString &stat, const QString &account_id, qint64 value);

private:
    void install();
    QJsonObject row_of(const QString &account_id) const;
    static QString decoded_segment(const QString &raw);

    BackendPeer &_peer;
    QHash<QString, Profile> _profiles;
    QHash<QString, QList<Link>> _friends;
    QHash<QString, QMap<QString, qint64>> _scores; // stat -> account -> value
};
