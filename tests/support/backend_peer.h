#pragma once

#include "backend/backend_service.h"
#include "store/store.h"
#include "support/loopback_http_server.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <deque>

// A backend on the loopback HTTP server (127.0.0.1 and, when asked, 127.0.0.2 for the
// fallback) that is the local service's own: its /auth/ routes over a store in memory.
// Every request is recorded; routes and scripted answers put in front of the service's
// (last added wins, scripts first) give the fault modes: hold, stall, cut, redirect.
//
//   peer.route("GET", "/me/wallet", [](const BackendPeer::Request &) {
//       return BackendPeer::Answer::json(200, QJsonObject{{"coins", 5}});
//   });
//   peer.script("POST", "/auth/refresh", {BackendPeer::Answer::no_body(503)});
class BackendPeer : public LoopbackHttpServer
{
    Q_OBJECT
public:
    // What the store holds of an account, read afresh by account().
    struct Account
    {
        QString account_id;
        QString email;
        QString username;
        QString password; // as given to add_account
        QString display_name;
        bool email_verified = false;
        bool is_guest = false;
        QString custom_id; // guests
    };

    explicit BackendPeer(QObject *parent = nullptr);
    ~BackendPeer() override;

    local_service::Store store{QStringLiteral(":memory:")};
    local_service::BackendService service;
    double &token_lifetime_sec;
    double &refresh_lifetime_sec;

    // The /auth/ family, installed by the constructor.
    void install_auth_routes() { service.install_auth(*this); }

    // Accounts and tokens.
    Account &add_account(const QString &email, const QString &password, const QString &display_name = {},
                         const QString &username = {});
    const Account *account(const QString &account_id);
    const Account *account_for_token(const QString &bearer);
    // Makes an account a guest without an e-mail address.
    void make_guest(const QString &account_id);
    // A bearer this peer issued, not revoked and not expired.
    bool token_valid(const QString &bearer);
    bool refresh_token_valid(const QString &refresh);
    bool refresh_token_revoked(const QString &refresh);
    // The digests of the refresh tokens revoked so far.
    QStringList revoked_refresh_tokens();
    // A completed browser sign-in: /auth/exchange?session=id then answers a login, but
    // only to the device whose verifier hashes to the challenge (the one its start page
    // was opened with, unless given here). Without a matching verifier it is refused.
    void complete_social(const QString &session_id, const QString &account_id, const QString &challenge = {})
    {
        service.complete_social(session_id, account_id, challenge);
    }
    // The challenge the start page of a sign-in id was opened with ("" when none).
    QString social_challenge(const QString &session_id) const { return service.social_challenge(session_id); }
    static QString challenge_of(const QString &verifier) { return local_service::BackendService::challenge_of(verifier); }
    // Answers login, guest, register, refresh and exchange with this body.
    QJsonObject login_response(const Account &acc, bool remember);
    // The account behind an Authorization header, for routes that need a bearer.
    const Account *authorized(const Request &r) { return account_for_token(r.bearer()); }
    // The last mail the service sent to an address ({} when none).
    local_service::Mail last_mail_to(const QString &address) const { return _mail.value(address.toLower()); }

    // ISO texts with seven fractional digits and "Z", as the backend writes them.
    static QString iso_time(double unix_sec) { return local_service::BackendService::iso_time(unix_sec); }

private:
    Account &cached(const local_service::AccountRecord &record);

    std::deque<Account> _accounts; // references stay valid as it grows
    QHash<QString, QString> _passwords;
    QHash<QString, local_service::Mail> _mail;
};
