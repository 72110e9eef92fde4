/*
 * Runs a browser sign-in as a coroutine: run() makes an id and a verifier, opens the start URL
 * with the verifier's hash, then alternates between sleeping and asking the backend to exchange
 * the pair. It ends on a login, a cancel, a lost backend or the deadline. The object may be
 * destroyed while run() is suspended, so members are touched after a co_await only once the self
 * pointer has been checked.
 */
#include "core/backend/social_auth.h"

#include "core/backend/backend_auth.h"
#include "core/clock.h"
#include "core/secure_random.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QRandomGenerator>

SocialAuth::SocialAuth(BackendAuth *auth, QObject *parent)
    : QObject(parent), open_url([](const QUrl &url) { return QDesktopServices::openUrl(url); }), _auth(auth)
{
}

QString SocialAuth::secure_hex(int n)
{
    return QString::fromLatin1(SecureRandom::bytes(n).toHex());
}

QString SocialAuth::secure_base64url(int n)
{
    return QString::fromLatin1(
        SecureRandom::bytes(n).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString SocialAuth::challenge_for(const QString &verifier)
{
    // The digest is 32 bytes, which gives 43 base64url characters once the padding is dropped.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QJsonObject SocialAuth::failure() const
{
    // A cancel carries the same error text as a timeout; the cancelled flag tells them apart.
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("cancelled"), _cancelled},
            {QStringLiteral("error"), QJsonObject{{QStringLiteral("error"), QStringLiteral("timeout")}}}};
}

// provider is taken by value because the coroutine outlives the call that started it.
QCoro::Task<QJsonObject> SocialAuth::run(QString provider)
{
    QPointer<SocialAuth> self(this);
    if (!_auth)
        co_return failure();
    _session_id = secure_hex(ID_BYTES);
    _verifier = secure_base64url(VERIFIER_BYTES);
    const QUrl start(_auth->social_start_url(provider, _session_id, challenge_for(_verifier)));
    // A browser that fails to open is only logged; polling still runs until the deadline.
    if (!open_url || !open_url(start))
        qWarning().noquote() << QStringLiteral("SocialAuth: could not open the browser for %1").arg(provider);

    const double deadline = Clock::monotonic_sec() + TIMEOUT_SEC;
    // The deadline is tested before the sleep, so one exchange can still start at or just after
    // it. With instant replies, 120 s at 1.5 s per round makes 80 exchanges.
    while (!_cancelled && Clock::monotonic_sec() < deadline) {
        co_await Clock::sleep(POLL_SEC);
        // The result is built by hand here, since failure() would read _cancelled from a destroyed
        // object.
        if (!self)
            co_return QJsonObject{{QStringLiteral("ok"), false},
                                  {QStringLiteral("cancelled"), true},
                                  {QStringLiteral("error"), QJsonObject{{QStringLiteral("error"), QStringLiteral("timeout")}}}};
        // cancel() does not wake the sleep; it is noticed here, before another exchange is sent.
        if (_cancelled || !_auth)
            break;
        const QJsonObject res = co_await _auth->exchange_social(_session_id, _verifier);
        if (!self)
            co_return res;
        if (res.value(QLatin1String("ok")).toBool() && res.value(QLatin1String("login")).isObject())
            co_return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("login"), res.value(QLatin1String("login"))}};
    }
    co_return failure();
}
