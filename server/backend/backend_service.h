#pragma once

#include "http/http_server.h"
#include "store/store.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <optional>

namespace local_service {

// A message the service would send by e-mail; the local service has no mail, so its
// outbox is a file of the data folder (or whatever the owner sets).
struct Mail
{
    QString to;
    QString subject;
    QString body;
};

struct BackendConfig
{
    double token_lifetime_sec = 24.0 * 3600.0;
    double refresh_lifetime_sec = 30.0 * 86400.0;
    int password_rounds = 100000;
    // Wrong passwords in a row before the account refuses logins for lock_sec.
    int failures_before_lock = 10;
    double lock_sec = 60.0;
    double code_lifetime_sec = 900.0;
    double code_resend_sec = 60.0;
    int code_attempts = 5;
    // A daily reward waits in the inventory after the first sign-in of each day.
    bool daily_rewards = true;

    QJsonObject app_settings;   // GET /app/bootstrap
    QJsonObject leagues;        // GET /me/leagues
    QJsonObject economy;        // GET /me/economy
    QJsonArray catalog;         // GET /catalog
    QJsonArray achievements;    // definitions of GET /me/achievements
    QJsonObject daily_reward;   // GET /me/daily-reward
    StartingState starting;     // what a new account holds
    std::function<void(const Mail &)> outbox;

    // The service's own data: the catalog and achievements files, its leagues and
    // economy, a game server at 127.0.0.1:game_port and no version document.
    static BackendConfig defaults(int game_port = 5820);
};

// The backend routes of the local service over its store. Each family installs itself
// on an HttpServer; the tests' backend peers install the same routes on theirs.
class BackendService
{
public:
    explicit BackendService(Store &store, BackendConfig config = BackendConfig::defaults());

    BackendConfig config;
    Store &store() { return _store; }

    void install(HttpServer &server); // every family below
    // /auth/: login, guest, register, refresh, logout, recover, email-available, the
    // browser sign-in's start page, finish form and exchange.
    void install_auth(HttpServer &server);
    // /app/bootstrap, the /me/ family, /catalog, /auth/upgrade.
    void install_player(HttpServer &server);
    // /me/friends, /players/search, /leaderboard/.
    void install_social(HttpServer &server);
    // The report portal: /api/reports/assist (the assistant's next step) and /api/reports
    // (filing), each a JSON body or a multipart form with the JSON and a screenshot; the
    // session ticket in the body names the player.
    void install_portal(HttpServer &server);

    // A request the portal took: its JSON and the screenshot that came with it.
    struct PortalRequest
    {
        QJsonObject json;
        QByteArray screenshot;
    };
    // The assistant's next decisions, handed out in order; with none left it finishes.
    QList<QJsonObject> portal_decisions;
    std::vector<PortalRequest> assist_requests;
    std::vector<PortalRequest> filed_reports;

    // The login response for an account (a new bearer, and a refresh token when remembered).
    QJsonObject login_response(const AccountRecord &account, bool remember);
    // The account behind a request's bearer.
    std::optional<AccountRecord> authorized(const HttpServer::Request &request);

    // Browser sign-in: the start page records the challenge of a sign-in id; a finished
    // sign-in maps the id to an account; the exchange hands out the login once, to the
    // device whose verifier hashes to that challenge.
    void complete_social(const QString &session_id, const QString &account_id, const QString &challenge = {});
    QString social_challenge(const QString &session_id) const { return _social_challenge.value(session_id).challenge; }
    static QString challenge_of(const QString &verifier);

    // The ISO time texts of the login response (UTC, seven fractional digits, "Z").
    static QString iso_time(double unix_sec);
    // The friend and leaderboard row of an account (accountId, displayName, avatarUrl,
    // username and, when it has any cups, leagueCups).
    QJsonObject player_row(const QString &account_id);

private:
    HttpServer::Answer portal(const HttpServer::Request &r, bool filing);

    struct SocialStart
    {
        QString challenge;
        double at = 0.0;
    };

    HttpServer::Answer login(const HttpServer::Request &r);
    HttpServer::Answer guest(const HttpServer::Request &r);
    HttpServer::Answer register_account(const HttpServer::Request &r);
    HttpServer::Answer refresh(const HttpServer::Request &r);
    HttpServer::Answer logout(const HttpServer::Request &r);
    HttpServer::Answer recover(const HttpServer::Request &r);
    HttpServer::Answer email_available(const HttpServer::Request &r);
    HttpServer::Answer social_page(const HttpServer::Request &r);
    HttpServer::Answer social_finish(const HttpServer::Request &r);
    HttpServer::Answer exchange(const HttpServer::Request &r);
    HttpServer::Answer upgrade(const HttpServer::Request &r);

    HttpServer::Answer profile(const AccountRecord &a);
    HttpServer::Answer update_profile(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer data(const AccountRecord &a);
    HttpServer::Answer update_data(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer request_code(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer verify_code(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer catalog(const HttpServer::Request &r);
    HttpServer::Answer purchase(const HttpServer::Request &r, const AccountRecord &a);

    HttpServer::Answer friends(const AccountRecord &a);
    HttpServer::Answer add_friend(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer change_friend(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer search(const HttpServer::Request &r, const AccountRecord &a);
    HttpServer::Answer leaderboard(const HttpServer::Request &r);

    // A route that needs a bearer this service issued and still honours (401 without).
    using PlayerHandler = std::function<HttpServer::Answer(const HttpServer::Request &, const AccountRecord &)>;
    void route_signed_in(HttpServer &server, const QString &method, const QString &path, PlayerHandler handler);

    HttpServer::Answer signed_in(const AccountRecord &account, bool remember);
    void mail(const QString &to, const QString &subject, const QString &body);
    QJsonObject catalog_row(const QString &item_id) const;

    Store &_store;
    QHash<QString, QString> _social;                 // sign-in id -> account id
    QHash<QString, SocialStart> _social_challenge;   // sign-in id -> its start
};

} // namespace local_service
