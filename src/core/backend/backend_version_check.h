#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// Tells a phone build whether a newer or a mandatory app version exists and fetches the
// current patch manifest. The documents are fetched with requests of its own (no bearer,
// no retry), not through the backend transport.
//
// Result: {"ok", "ShouldPrompt", "BelowMinimum", "LatestVersion", "CurrentVersion",
//          "ApkDownloadUrl", "IosUpdateUrl", "PatchManifest"}.
class BackendVersionCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr double HTTP_TIMEOUT_SEC = 8.0;
    // Neither document is anywhere near this; a larger body is refused, not buffered.
    static constexpr qint64 MAX_BODY_BYTES = 4 * 1024 * 1024;

    // host owns the requests.
    explicit BackendVersionCheck(QObject *host);

    QCoro::Task<QJsonObject> check();

    // Fresh app settings (the last known ones when the fetch fails); set by the owner.
    std::function<QCoro::Task<QJsonObject>()> fetch_app_settings;
    // "Android", "iOS", "Linux", ...; tests set it.
    QString platform = default_platform();
    // The installed version; the application's version setting by default.
    QString current_version;

    static QString default_platform();
    static QJsonObject empty_result(bool ok = true);
    // Dotted integers; nullopt when any part is not a plain unsigned integer.
    static std::optional<QList<qint64>> parse_version(const QString &text);
    // <0, 0, >0; a missing part counts as 0.
    static int compare_versions(const QList<qint64> &a, const QList<qint64> &b);

private:
    struct Fetched
    {
        bool ok = false;
        QString error; // "request() returned %d", "transport result %d", "HTTP %d"
        QString body;
    };
    QCoro::Task<Fetched> fetch(QString url);

    QNetworkAccessManager *_nam = nullptr;
};
