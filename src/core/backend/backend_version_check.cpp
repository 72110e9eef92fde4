/*
 * Decides whether a phone build should prompt for an update, and collects the patch manifest along
 * the way. check() runs in sequence: platform, app settings, version document, comparison,
 * manifest; a step that leaves nothing to compare ends it early with empty_result(). In that
 * result "ok" is false only when the version document could not be fetched or read; a skipped
 * check stays "ok". fetch() serves both documents and reports each failure as text in Fetched.
 * Since every await may outlive the object, check() tests a QPointer before it goes on.
 */
#include "core/backend/backend_version_check.h"

#include "core/json_read.h"

#include "core/app_info.h"
#include "core/clock.h"
#include "core/endpoints.h"
#include "core/reply_body.h"
#include "core/reply_done.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <coroutine>
#include <memory>
#include <utility>

namespace {

QString flag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}


} // namespace

// The network manager is a child of this object and the replies are children of the manager, so
// deleting the checker also ends requests in flight.
BackendVersionCheck::BackendVersionCheck(QObject *host)
    : QObject(host), current_version(AppInfo::version()), _nam(new QNetworkAccessManager(this))
{
}

// Android has to be tested before Linux, because Qt defines Q_OS_LINUX for Android builds too.
// check() goes on only for "Android" and "iOS".
QString BackendVersionCheck::default_platform()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("Android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("iOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QStringLiteral("Unknown");
#endif
}

// Carries the same keys as the full result of check(), so callers can read any of them without
// testing for presence.
QJsonObject BackendVersionCheck::empty_result(bool ok)
{
    return {{"ok", ok},
            {"ShouldPrompt", false},
            {"BelowMinimum", false},
            {"LatestVersion", ""},
            {"CurrentVersion", ""},
            {"ApkDownloadUrl", ""},
            {"IosUpdateUrl", ""},
            {"PatchManifest", QJsonObject()}};
}

// "1.10.3" gives {1, 10, 3}. "1..2" and "1.2." give nullopt, because the split leaves an empty
// part, and one bad part rejects the whole text.
std::optional<QList<qint64>> BackendVersionCheck::parse_version(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QList<qint64> parts;
    for (const QString &part : text.split(u'.')) {
        // Digits only: no sign, no blank, no suffix such as "-rc1".
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        // Compares with the ASCII digits on purpose: QChar::isDigit() would also accept digits of
        // other scripts.
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        // Cannot overflow: the 18 digits allowed above stay below the qint64 maximum, which has
        // 19.
        parts.append(part.toLongLong());
    }
    return parts;
}

// Parts compare as numbers, not as text: {1, 10} is newer than {1, 9}. {1, 2} and {1, 2, 0} are
// equal, since value(i, 0) supplies 0 past the end of the shorter list.
int BackendVersionCheck::compare_versions(const QList<qint64> &a, const QList<qint64> &b)
{
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = a.value(i, 0);
        const qint64 y = b.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Takes the address by value so that the coroutine frame owns it across the await. The body is
// filled only on success; otherwise "ok" stays false and "error" says which stage failed.
QCoro::Task<BackendVersionCheck::Fetched> BackendVersionCheck::fetch(QString url_text)
{
    Fetched out;
    const QUrl url(url_text);
    // Also turns away a relative address, whose scheme is empty.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        out.error = QStringLiteral("request() returned %1").arg(int(QNetworkReply::ProtocolUnknownError));
        co_return out;
    }
    // The manifest's digest is the pack's only check: both documents come over https,
    // plain http only from loopback or in the local tier.
    if (!Endpoints::transport_allowed(url, true)) {
        out.error = QStringLiteral("refused %1: not https").arg(url.toDisplayString(QUrl::RemoveUserInfo));
        co_return out;
    }
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "application/json");
    req.setRawHeader("Cache-Control", "no-cache");
    req.setRawHeader("Pragma", "no-cache");
    // No Accept-Encoding of our own: Qt then asks for gzip and decodes it, also from a
    // server that compresses without being asked.
    // A redirect may stay on the host it was asked of, never lead elsewhere.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = _nam->get(req);
    if (!reply) {
        out.error = QStringLiteral("request() returned %1").arg(-1);
        co_return out;
    }

    // Shared between this coroutine and the deadline callback, and tells a timeout apart from
    // other aborts once the reply has finished.
    auto timed_out = std::make_shared<bool>(false);
    const auto body = ReplyBody::collect(reply, MAX_BODY_BYTES);
    const quint64 deadline = Clock::call_later(HTTP_TIMEOUT_SEC, reply, [reply, timed_out] {
        *timed_out = true;
        // abort() makes the reply finish and may resume the coroutine before it returns, so the
        // flag has to be set first.
        reply->abort();
    });
    const bool alive = co_await ReplyDone{reply};
    Clock::cancel(deadline);
    // Without a live reply nothing below may run, as it all reads from the reply pointer.
    if (!alive) {
        out.error = QStringLiteral("transport result %1").arg(int(QNetworkReply::OperationCanceledError));
        co_return out;
    }
    // Status, error and body are taken out before deleteLater(); the tests after it work on these
    // copies alone.
    const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int net_error = int(reply->error());
    const QByteArray bytes = body->take(reply);
    reply->deleteLater();
    // Tested ahead of the status, so an oversized body fails even when the server answered 200.
    if (body->over_limit()) {
        out.error = QStringLiteral("transport result %1").arg(int(QNetworkReply::UnknownContentError));
        co_return out;
    }
    // Qt numbers connection and proxy errors from 1 to 199, and errors derived from an HTTP status
    // above that. A 404 therefore passes this test with net error 203 and is reported further down
    // as "HTTP 404", while a refused connection ends here.
    if (*timed_out || !status_attr.isValid() || (net_error >= 1 && net_error <= 199)) {
        out.error = QStringLiteral("transport result %1").arg(*timed_out ? int(QNetworkReply::TimeoutError) : net_error);
        co_return out;
    }
    const int status = status_attr.toInt();
    // A 2xx whose body could not be read whole (a gzip that does not inflate, or
    // inflates past Qt's safety limit) is no answer.
    if (status >= 200 && status <= 299 && net_error != QNetworkReply::NoError) {
        out.error = QStringLiteral("transport result %1").arg(net_error);
        co_return out;
    }
    if (status < 200 || status > 299) {
        out.error = QStringLiteral("HTTP %1").arg(status);
        co_return out;
    }
    out.body = QString::fromUtf8(bytes);
    out.ok = true;
    co_return out;
}

QCoro::Task<QJsonObject> BackendVersionCheck::check()
{
    // Deleting the checker does not stop a suspended coroutine, so self is tested after each
    // await, before any member is used.
    QPointer<BackendVersionCheck> self(this);
    if (platform != u"Android" && platform != u"iOS") {
        qInfo().noquote() << QStringLiteral("VersionCheck: skipped — platform '%1' is not mobile.").arg(platform);
        co_return empty_result();
    }

    QJsonObject settings;
    // When no callback was set, settings stay empty and the check ends as skipped below.
    if (fetch_app_settings)
        settings = co_await fetch_app_settings();
    if (!self)
        co_return empty_result();
    if (settings.isEmpty()) {
        qInfo().noquote() << QStringLiteral("VersionCheck: skipped — no app settings available.");
        co_return empty_result();
    }
    const QString version_url = JsonRead::text(settings, QStringLiteral("versionCheckUrl"));
    if (version_url.isEmpty()) {
        qInfo().noquote() << QStringLiteral("VersionCheck: skipped — AppConfiguration has no versionCheckUrl.");
        co_return empty_result();
    }

    const Fetched doc = co_await fetch(version_url);
    if (!self)
        co_return empty_result();
    if (!doc.ok) {
        qWarning().noquote() << QStringLiteral("VersionCheck: skipped (%1)").arg(doc.error);
        // Differs from the skips above: "ok" is false, so the caller can tell a failed check from
        // one that found nothing to do.
        co_return empty_result(false);
    }
    const QJsonDocument parsed = QJsonDocument::fromJson(doc.body.toUtf8());
    if (!parsed.isObject()) {
        // A document that cannot be read may hide an update: a failed check, not "current".
        qWarning().noquote() << QStringLiteral("VersionCheck: skipped — version JSON at %1 was not a JSON object.").arg(version_url);
        co_return empty_result(false);
    }
    const QJsonObject remote = parsed.object();
    const QString latest = JsonRead::text(remote, QStringLiteral("version"));
    if (latest.isEmpty()) {
        qInfo().noquote() << QStringLiteral("VersionCheck: skipped — version JSON at %1 had no version.").arg(version_url);
        co_return empty_result();
    }

    const QString current = AppInfo::version_from(current_version);
    const auto installed = parse_version(current);
    // Without a numeric installed version neither comparison is possible, so the manifest is not
    // fetched either.
    if (!installed) {
        qInfo().noquote() << QStringLiteral("VersionCheck: skipped — current app version '%1' is not numeric.").arg(current);
        co_return empty_result();
    }
    // The minimum comes from the app settings, the latest version from the fetched document. Each
    // is parsed separately, so an unreadable latest version rules out an optional update but can
    // still leave below_minimum true.
    const QString minimum = JsonRead::text(settings, QStringLiteral("minimumRequiredVersion"));
    const auto latest_parts = parse_version(latest);
    // With 1.4.0 installed, latest 1.10.0 and minimum 1.4, an update is available because 10 > 4,
    // but the app is not below the minimum because 1.4.0 equals 1.4.
    const bool update_available = latest_parts && compare_versions(*latest_parts, *installed) > 0;
    const auto minimum_parts = parse_version(minimum);
    const bool below_minimum = !minimum.isEmpty() && minimum_parts && compare_versions(*installed, *minimum_parts) < 0;
    qInfo().noquote() << QStringLiteral("VersionCheck: current=%1 latest=%2 min=%3 → updateAvailable=%4 belowMinimum=%5")
                             .arg(current, latest, minimum, flag(update_available), flag(below_minimum));

    // The manifest is optional and is fetched whether or not there is an update. A failure here is
    // only logged and leaves it empty, without changing "ok" or the version verdict.
    QJsonObject manifest;
    const QString manifest_url = JsonRead::text(settings, QStringLiteral("patchManifestUrl"));
    if (!manifest_url.isEmpty()) {
        const Fetched m = co_await fetch(manifest_url);
        if (!self)
            co_return empty_result();
        if (!m.ok) {
            qWarning().noquote() << QStringLiteral("VersionCheck: patch manifest fetch skipped (%1)").arg(m.error);
        } else {
            const QJsonDocument md = QJsonDocument::fromJson(m.body.toUtf8());
            if (md.isObject())
                manifest = md.object();
            else
                qInfo().noquote() << QStringLiteral("VersionCheck: patch manifest at %1 was not a JSON object.").arg(manifest_url);
        }
    }

    // A manifest alone is enough for a full result; ShouldPrompt is then false.
    if (!update_available && !below_minimum && manifest.isEmpty())
        co_return empty_result();

    // The download address in the version document wins over the one in the app settings.
    QString apk = JsonRead::text(remote, QStringLiteral("downloadUrl"));
    if (apk.isEmpty())
        apk = JsonRead::text(settings, QStringLiteral("apkDownloadUrl"));
    QJsonObject out{{"ok", true},
                    {"ShouldPrompt", update_available || below_minimum},
                    {"BelowMinimum", below_minimum},
                    {"LatestVersion", latest},
                    {"CurrentVersion", current},
                    {"ApkDownloadUrl", apk},
                    {"IosUpdateUrl", JsonRead::text(settings, QStringLiteral("iosUpdateUrl"))},
                    {"PatchManifest", manifest}};
    co_return out;
}
