#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

class BackendAuth;

// One browser sign-in attempt: opens the provider's start page in the system browser
// and polls the exchange until the browser side is done, the player cancels or the
// time runs out. A finished login is already in the session when run() returns it.
//
// Each attempt also makes a secret verifier that never enters a URL: the start page
// gets its SHA-256 as the challenge, every exchange carries the verifier itself, so a
// sign-in id seen in browser history or a forwarded link cannot be redeemed elsewhere.
class SocialAuth : public QObject
{
    Q_OBJECT
public:
    static constexpr double POLL_SEC = 1.5;
    static constexpr double TIMEOUT_SEC = 120.0;
    static constexpr int ID_BYTES = 16;
    static constexpr int VERIFIER_BYTES = 32;

    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit SocialAuth(BackendAuth *auth, QObject *parent = nullptr);

    // {"ok": true, "login"} or {"ok": false, "cancelled", "error": {"error": "timeout"}}.
    QCoro::Task<QJsonObject> run(QString provider);
    Q_INVOKABLE void cancel() { _cancelled = true; }
    bool is_cancelled() const { return _cancelled; }

    // The system browser by default; tests put a loopback visitor here.
    UrlOpener open_url;

    // The id and verifier of the running (or last) attempt.
    QString session_id() const { return _session_id; }
    QString verifier() const { return _verifier; }

    // Lower-case hexadecimal of n bytes from the platform's secure source.
    static QString secure_hex(int n);
    // base64url without padding of n bytes from the secure source.
    static QString secure_base64url(int n);
    // base64url (no padding) of the SHA-256 of the verifier's text.
    static QString challenge_for(const QString &verifier);

private:
    QJsonObject failure() const;

    QPointer<BackendAuth> _auth;
    bool _cancelled = false;
    QString _session_id;
    QString _verifier;
};
