#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where the client's peers are: the one reader of the TORVA_* variables, which it
// weighs against the build flavour and the app settings. Every answer reads the
// environment afresh, so a variable set at run time (a test between cases) counts.
class Endpoints
{
public:
    // Variables.
    static constexpr const char *ENV_BACKEND_URL = "TORVA_BACKEND_URL";
    static constexpr const char *ENV_TIER = "TORVA_ENV";
    static constexpr const char *ENV_SERVER_ADDRESS = "TORVA_SERVER_ADDRESS";
    static constexpr const char *ENV_SERVER_PORT = "TORVA_SERVER_PORT";
    static constexpr const char *ENV_SENTRY_DSN = "TORVA_SENTRY_DSN";
    static constexpr const char *ENV_SEQ_URL = "TORVA_SEQ_URL";

    // The game server a developer runs beside the client.
    static inline const QString LOCAL_SERVER_ADDRESS = QStringLiteral("127.0.0.1");
    static constexpr int LOCAL_SERVER_PORT = 5820;

    static const QString PROD_BASE;
    static const QString DEV_BASE;
    static const QString LOCAL_BASE;
    static const QString PROD_FALLBACK_BASE;
    static const QString DEV_FALLBACK_BASE;

    // "prod" or "dev" by build tag or TORVA_ENV, else "local"; the build tag wins.
    static QString tier();

    // TORVA_BACKEND_URL, else the base of the tier.
    static QString backend_base();
    // The fallback paired with a base: only the production and development bases have one.
    static QString backend_fallback_for(const QString &base);

    struct ServerEndpoint
    {
        QString address = LOCAL_SERVER_ADDRESS;
        int port = LOCAL_SERVER_PORT;
        bool secure = false;
        QStringList fallbacks;
        bool local = false;
    };
    // The game server: TORVA_SERVER_ADDRESS/PORT, a local session (TORVA_ENV=local, or a
    // developer client id or auto-login) forcing the local server, else an https backend
    // host on 443, else the app settings' serverAddress and serverPort.
    static ServerEndpoint game_server(const QString &backend_base, const QJsonObject &app_settings);

    // TORVA_SENTRY_DSN, else the DSN built into the client.
    static QString error_report_dsn();
    static QString built_in_error_report_dsn();
    // The backend's origins that take the error reports of our own ingest path: the
    // primary and the fallback of a production or development backend; none otherwise.
    static QStringList error_report_origins();

    // The structured-log collector a developer runs beside the client.
    static inline const QString LOCAL_LOG_COLLECTOR_BASE = QStringLiteral("http://localhost:5341");
    // TORVA_SEQ_URL is set (it then ships records from any build).
    static bool log_collector_set();
    // The collector base from TORVA_SEQ_URL without trailing slashes, else the local one.
    static QString log_collector_base();

    // 127.0.0.0/8, ::1 or "localhost".
    static bool is_loopback(const QUrl &url);
    // https; plain http only to loopback, or anywhere in the local tier when
    // local_tier_may_use_http.
    static bool transport_allowed(const QUrl &url, bool local_tier_may_use_http);

    // "scheme://host[:port]" of a URL.
    static QString origin_of(const QString &url);

    // A service of its own with a variable that overrides its base; the override, or ""
    // when unset. New service addresses are read here, beside the ones above.
    static QString service_override(const char *variable);

private:
    static QString read(const char *variable);
};
