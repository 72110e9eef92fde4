#pragma once

#include "core/network/network_client.h"
#include "core/ttl_cache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>
#include <qcoro/qcorotask.h>

class BackendHttp;
class BackendSession;
class LobbyNetService;

// One friend (or search hit) as the screens read it.
struct FriendRecord
{
    QString MasterPlayerId;
    QString TitlePlayerId;
    QString DisplayName;
    QString AvatarUrl;
    QString Username;
    QStringList Tags;
    bool IsBlocked = false;
    bool IsFriend = true;
    QJsonObject LeagueCups;

    // A row of "/me/friends" (search = false) or of "/players/search" (search = true).
    static FriendRecord from_row(const QJsonObject &row, bool search);
    QJsonObject to_json() const;
    QVariantMap to_variant() const { return to_json().toVariantMap(); }
};

// The friend list (HTTP, cached), player search, list changes, and friend invitations
// to a staked game over the game-server socket.
class BackendFriends : public QObject
{
    Q_OBJECT
public:
    static constexpr double FRIENDS_TTL = 120.0;
    static inline const QString FRIENDS_KEY = QStringLiteral("friends");
    static inline const QString BLOCK_TAG = QStringLiteral("Blocked");
    static constexpr double INVITE_SEND_DELAY_SEC = 0.5;
    static inline const QString INVITE_LOBBY_TYPE = QStringLiteral("friend_invite");

    enum InviteResponseStatus {
        ACCEPTED = 0,
        REJECTED = 1,
        PLAYER_OFFLINE = 2,
        PLAYER_IN_GAME = 3,
        INSUFFICIENT_BALANCE_SENDER = 4,
        INSUFFICIENT_BALANCE_RECIPIENT = 5,
    };
    Q_ENUM(InviteResponseStatus)

    // Who the player is and what else the invitations need; filled by the owner.
    struct Host
    {
        std::function<QString()> my_account_id;
        std::function<QString()> my_display_name;
        std::function<QString()> avatar_url; // "" when there is no player state
        std::function<LobbyNetService *()> lobby; // null when there is no lobby service
    };

    BackendFriends(BackendHttp *http, BackendSession *session, QObject *parent = nullptr);
    ~BackendFriends() override;

    Host host;

    // {ok, friends, error}: GET /me/friends, no cache.
    QCoro::Task<QJsonObject> get_friends_list();
    // As get_friends_list; a success is cached and announced.
    QCoro::Task<QJsonObject> refresh_friends();
    // {ok, data, is_stale}: stale-while-revalidate.
    QCoro::Task<QJsonObject> get_friends(bool allow_stale = true);
    // {has, data, age_sec, is_stale} from the cache alone.
    Q_INVOKABLE QJsonObject peek_friends() const;
    Q_INVOKABLE void clear_cache();
    // {ok, players, error}; a query under two characters is "too_short", unsent.
    QCoro::Task<QJsonObject> search_players(QString query, int limit = 20);
    // {ok: true, mapping}: the account id serves as the title id too.
    QJsonObject get_title_player_ids(const QStringList &account_ids) const;

    // {ok} or {ok: false, error}; a success empties the cache.
    QCoro::Task<QJsonObject> add_friend_by_account_id(QString account_id);
    QCoro::Task<QJsonObject> add_friend_by_username(QString display_name);
    QCoro::Task<QJsonObject> add_friend_by_email(QString email);
    QCoro::Task<QJsonObject> remove_friend(QString account_id);
    QCoro::Task<QJsonObject> block_friend(QString account_id);
    QCoro::Task<QJsonObject> unblock_friend(QString account_id);

    // Socket side.
    void bind_network(NetworkClient *network);
    void dispose_subscriptions();
    // Creates the "friend_invite" lobby and, 0.5 s later, sends the invite; {ok} or
    // {ok: false, error: "not_connected" | "no_lobby_service"}.
    QCoro::Task<QJsonObject> invite_friend(QString friend_account_id, QString friend_display_name, int gold_amount,
                                           QString game_type, QString message = {});
    void accept_invite(const QJsonObject &invite);
    static inline const QString DECLINED_BY_USER = QStringLiteral("Rejected by user");
    static inline const QString DECLINED_TIMED_OUT = QStringLiteral("Timed out");
    // A rejection; `reason` says why (the player's own, or the time-out of the popup).
    void decline_invite(const QJsonObject &invite, const QString &reason = DECLINED_BY_USER);
    QString last_invite_id;

    // Why an incoming invite is not for this player, or "" when it is.
    QString invite_rejection(const QJsonObject &invite) const;

signals:
    void friends_changed(const QJsonArray &friends);
    void invite_received(const QJsonObject &invite);
    void invite_response_received(const QJsonObject &response);

private:
    QCoro::Task<QJsonObject> change(QString method, QString path, QJsonValue body);
    QCoro::Task<QJsonObject> change_of(QString account_id, QString method, QString suffix, QJsonValue body);
    bool send_response(const QJsonObject &invite, int status, const QString &reason);
    void on_invite(QJsonObject &data);
    void on_invite_response(QJsonObject &data);
    QString me() const;

    QPointer<BackendHttp> _http;
    QPointer<BackendSession> _session;
    TtlCache _cache{FRIENDS_TTL};
    QPointer<NetworkClient> _net;
    std::vector<NetworkClient::Unsubscribe> _subscriptions;
};
