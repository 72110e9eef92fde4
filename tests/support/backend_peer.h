#pragma once

#include "support/loopback_http_server.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <deque>

// A fake backend on the loopback HTTP server (127.0.0.1 and, when asked, 127.0.0.2
// for the fallback). Routes are scripted per method and path; every request is
// recorded. The /auth/ family is served with realistic bodies and the tokens it issues
// are remembered, so other peers can check them.
//
//   peer.route("GET", "/me/wallet", [](const BackendPeer::Request &) {
//       return BackendPeer::Answer::json(200, QJsonObject{{"coins", 5}});
//   });
//   peer.script("POST", "/auth/refresh", {BackendPeer::Answer::no_body(503)});
class BackendPeer : public LoopbackHttpServer
{
    Q_OBJECT
public:
    struct Account
    {
        QString account_id;
        QString email;
        QString username;
        QString password;
        QString display_name;
        bool email_verified = false;
        bool is_guest = false;
        QString custom_id; // guests
    };

    struct Issued
    {
        QString account_id;
        double expires_at = 0.0; // Unix seconds (Clock::now_sec)
        bool revoked = false;
    };

    explicit BackendPeer(QObject *parent = nullptr);
    ~BackendPeer() override;

    // The /auth/ family, installed by the constructor.
    void install_auth_routes();

    // Accounts and tokens.
    Account &add_account(const QString &email, const QString &password, const QString &display_name = {},
                         const QString &username = {});
    const Account *account(const QString &account_id) const;
    const Account *account_for_token(const QString &bearer) const;
    // A bearer this peer issued, not revoked and not expired.
    bool token_valid(const QString &bearer) const;
    bool refresh_token_valid(const QString &refresh) const;
    bool refresh_token_revoked(const QString &refresh) const;
    QStringList revoked_refresh_tokens() const;
    QStringList issued_tokens() const { return _token_order; }
    // A completed browser sign-in: /auth/exchange?session=id then answers a login.
    void complete_social(const QString &session_id, const QString &account_id);
    // Answers login, guest, register, refresh and exchange with this body.
    QJsonObject login_response(const Account &acc, bool remember);
    // The account behind an Authorization header, for routes that need a bearer.
    const Account *authorized(const Request &r) const { return account_for_token(r.bearer()); }

    double token_lifetime_sec = 3600.0;
    double refresh_lifetime_sec = 30.0 * 86400.0;
    // ISO texts with seven fractional digits and "Z", as the backend writes them.
    static QString iso_time(double unix_sec);

private:
    std::deque<Account> _accounts; // references stay valid as it grows
    QHash<QString, Issued> _tokens;
    QHash<QString, Issued> _refresh;
    QStringList _token_order;
    QHash<QString, QString> _social; // session id -> account id
    int _serial = 0;
};
