/*
 * Sits between the store, the config and the HTTP server. install registers the four route
 * families, and the other methods are what those families share. A request to a signed-in route
 * passes through route_signed_in, where authorized turns its bearer into an account before the
 * handler sees it. signed_in wraps login_response into an answer and refuses to send a login
 * without a token. Browser sign-ins are held in two in-memory hashes keyed by session id, so they
 * do not survive a restart.
 */
#include "backend/backend_service.h"

#include "backend/economy.h"
#include "backend/request_body.h"
#include "backend/rewards.h"
#include "backend/service_data.h"
#include "game/economy.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace local_service {

// No outbox is set here, so mail is dropped until the owner assigns one.
BackendConfig BackendConfig::defaults(int game_port)
{
    BackendConfig c;
    c.app_settings = {{"serverAddress", "127.0.0.1"}, {"serverPort", game_port}};
    c.leagues = Economy::leagues_json();
    c.economy = economy_config();
    c.catalog = ServiceData::catalog();
    c.achievements = ServiceData::achievements();
    c.daily_reward = ServiceData::daily_reward();
    return c;
}

BackendService::BackendService(Store &store, BackendConfig config_) : config(std::move(config_)), _store(store) {}

void BackendService::install(HttpServer &server)
{
    install_auth(server);
    install_player(server);
    install_social(server);
    install_portal(server);
}

// The cast drops the fraction and the seven digits are literal zeros: 86400.9 gives
// 1970-01-02T00:00:00.0000000Z.
QString BackendService::iso_time(double unix_sec)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(unix_sec), Qt::UTC);
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".0000000Z");
}

// The 32-byte digest becomes 43 characters of URL-safe Base64 without padding, the form of PKCE's
// S256 challenge, so it can be compared with a recorded challenge as plain text.
QString BackendService::challenge_of(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QJsonObject BackendService::login_response(const AccountRecord &acc, bool remember)
{
    // Read once, so that both expiry texts count from the same instant.
    const double now = Clock::now_sec();
    const QString token = _store.issue_token(acc.account_id, QStringLiteral("bearer"), config.token_lifetime_sec);
    if (config.daily_rewards) {
        // The day is a UTC date, so a new reward day starts at 00:00 UTC whatever the player's
        // local time.
        const QString day = QDateTime::fromSecsSinceEpoch(qint64(now), Qt::UTC).toString(QStringLiteral("yyyy-MM-dd"));
        Rewards::grant_daily_if_due(_store, acc.account_id, day, config.daily_reward);
    }
    QJsonObject out{{"token", token},
                    {"accountId", acc.account_id},
                    {"expiresAt", iso_time(now + config.token_lifetime_sec)},
                    {"isGuest", acc.is_guest},
                    {"displayName", acc.display_name},
                    {"username", acc.username},
                    {"email", acc.email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(acc.email)},
                    {"emailVerified", acc.email_verified}};
    if (remember) {
        out.insert("refreshToken", _store.issue_token(acc.account_id, QStringLiteral("refresh"), config.refresh_lifetime_sec));
        out.insert("refreshExpiresAt", iso_time(now + config.refresh_lifetime_sec));
    }
    return out;
}

HttpServer::Answer BackendService::signed_in(const AccountRecord &account, bool remember)
{
    const QJsonObject login = login_response(account, remember);
    // An empty token counts as a failed issue: a 500 is sent rather than a 200 the client could
    // not use.
    if (login.value("token").toString().isEmpty())
        return error_answer(500, QStringLiteral("InternalServerError"));
    return HttpServer::Answer::json(200, login);
}

void BackendService::route_signed_in(HttpServer &server, const QString &method, const QString &path, PlayerHandler handler)
{
    // The closure owns the handler but holds the service by pointer, so the service must outlive
    // the server's use of its routes. The account is looked up anew for each request.
    server.route(method, path, [this, handler = std::move(handler)](const HttpServer::Request &r) {
        const std::optional<AccountRecord> a = authorized(r);
        if (!a)
            return error_answer(401, QStringLiteral("invalid_token"));
        return handler(r, *a);
    });
}

std::optional<AccountRecord> BackendService::authorized(const HttpServer::Request &request)
{
    const std::optional<QString> id = _store.token_account(request.bearer(), QStringLiteral("bearer"));
    if (!id)
        return std::nullopt;
    return _store.account(*id);
}

void BackendService::complete_social(const QString &session_id, const QString &account_id, const QString &challenge)
{
    _social.insert(session_id, account_id);
    // Without a challenge, one recorded earlier for the same id stays in place.
    if (!challenge.isEmpty())
        _social_challenge.insert(session_id, {challenge, Clock::now_sec()});
}

void BackendService::mail(const QString &to, const QString &subject, const QString &body)
{
    // Calling an empty std::function would throw, so without an outbox the message is dropped.
    if (config.outbox)
        config.outbox({to, subject, body});
}

QJsonObject BackendService::player_row(const QString &account_id)
{
    const std::optional<AccountRecord> a = _store.account(account_id);
    // An unknown account still gets a row: its names are null and its avatarUrl is an empty text.
    QJsonObject row{{"accountId", account_id},
                    {"displayName", a ? QJsonValue(a->display_name) : QJsonValue(QJsonValue::Null)},
                    {"avatarUrl", a ? a->avatar_url : QString()},
                    {"username", a ? QJsonValue(a->username) : QJsonValue(QJsonValue::Null)}};
    QJsonObject cups;
    for (const char *game : {"backgammon", "ludo", "snakeLadder"}) {
        const QString stat = QLatin1String(game) + QStringLiteral("_cups");
        // Tests for presence, not value, so a stored count of 0 is listed while a missing one is
        // left out.
        if (_store.has_stat(account_id, stat))
            cups.insert(QLatin1String(game), _store.stat(account_id, stat));
    }
    if (!cups.isEmpty())
        row.insert("leagueCups", cups);
    return row;
}

// The first match wins. An unknown id gives an empty object, which purchase reads as unknown_item.
QJsonObject BackendService::catalog_row(const QString &item_id) const
{
    for (const QJsonValue &v : config.catalog)
        if (v.toObject().value("itemId").toString() == item_id)
            return v.toObject();
    return {};
}

} // namespace local_service
