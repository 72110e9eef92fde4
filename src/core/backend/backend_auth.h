#pragma once

#include "core/backend/backend_http.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class BackendSession;

// The /auth/ calls. Every login-type answer is written into the session here, unless a
// newer login or a logout overtook it; then it is dropped and its refresh token revoked.
//
// Login result: {"ok": true, "login": <login response>}, {"ok": true, "pending": true}
// (browser sign-in not finished yet) or {"ok": false, "error": <error object>}.
class BackendAuth : public QObject
{
    Q_OBJECT
public:
    static inline const QString STORAGE_FAILED_MESSAGE =
        QStringLiteral("ذخیره امن ورود ممکن نشد. دوباره بدون گزینه ورود ماندگار تلاش کنید.");

    BackendAuth(BackendHttp *http, BackendSession *session, QObject *parent = nullptr);

    QCoro::Task<QJsonObject> login(QString email, QString password, bool remember_me = false);
    QCoro::Task<QJsonObject> login_as_guest();
    // "register" is taken by the language.
    QCoro::Task<QJsonObject> register_(QString email, QString password, QString display_name, QString username = {});
    // {"ok", "error"}.
    QCoro::Task<QJsonObject> recover(QString email);
    // One at a time: a second caller is refused with "refresh_in_progress".
    QCoro::Task<QJsonObject> refresh();
    // Fire and forget; nothing is sent for an empty token.
    QCoro::Task<> revoke(QString raw);
    // {"ok": true, "available"} or {"ok": false, "error"}.
    QCoro::Task<QJsonObject> email_available(QString email);
    // With a challenge, "&challenge=" and it follow: the SHA-256 of the verifier that
    // only this device holds, so whoever learns the URL cannot redeem the login.
    QString social_start_url(const QString &provider, const QString &session_id, const QString &challenge = {}) const;
    // The verifier, when given, travels in the header VERIFIER_HEADER, never in the URL.
    QCoro::Task<QJsonObject> exchange_social(QString session_id, QString verifier = {});
    static inline const QByteArray VERIFIER_HEADER = QByteArrayLiteral("X-Sign-In-Verifier");

    // The error ends the login rather than being worth a retry.
    static bool session_rejected(const QJsonObject &error);

    bool _refresh_inflight = false;

private:
    QJsonObject finish(const BackendResult &res, bool guest, int generation);
    static QJsonObject local_error(const QString &name, const QString &message = {}, int http_code = 0);

    QPointer<BackendHttp> _http;
    QPointer<BackendSession> _session;
};
