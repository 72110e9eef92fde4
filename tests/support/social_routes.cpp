/*
 * Gives tests a short way to fill the store behind the peer's social routes. The constructor
 * installs those routes, and the other methods read or write the store directly, without a
 * request.
 */
#include "support/social_routes.h"

SocialRoutes::SocialRoutes(BackendPeer &peer) : _peer(peer)
{
    peer.service.install_social(peer);
}

void SocialRoutes::befriend(const QString &a, const QString &b, const QStringList &tags)
{
    _peer.store.add_friend(a, b, tags);
}

QList<SocialRoutes::Link> SocialRoutes::friends_of(const QString &account_id)
{
    QList<Link> out;
    for (const local_service::FriendLink &l : _peer.store.friends(account_id))
        out.append({l.friend_id, l.tags});
    return out;
}

void SocialRoutes::set_avatar_url(const QString &account_id, const QString &url)
{
    _peer.store.set_avatar_url(account_id, url);
}

// Each game becomes a statistic with "_cups" added: {"backgammon": 12} stores 12 under
// "backgammon_cups". Games not named keep their value.
void SocialRoutes::set_league_cups(const QString &account_id, const QJsonObject &cups)
{
    for (auto it = cups.begin(); it != cups.end(); ++it)
        _peer.store.set_stat(account_id, it.key() + QStringLiteral("_cups"), qint64(it.value().toDouble()));
}

void SocialRoutes::set_score(const QString &stat, const QString &account_id, qint64 value)
{
    _peer.store.set_stat(account_id, stat, value);
}
