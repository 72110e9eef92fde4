/*
 * Works out the addresses of the backend, the game server, the error-report service and the log
 * collector from environment variables, build features and app settings. tier() picks the backend
 * base, and that base in turn decides the fallback and the error-report origins. Nothing is
 * cached, so two calls can differ if the environment changes between them. An empty variable
 * counts as unset throughout.
 */
#include "core/endpoints.h"

#include "core/app_info.h"
#include "core/build_config.h"
#include "core/dev_flags.h"
#include "core/json_read.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonValue>
#include <QtGlobal>
#include <cmath>

// Adjacent literals are joined by the compiler, so the host macros must expand to string literals.
const QString Endpoints::PROD_BASE = QStringLiteral("https://" TORVA_PROD_API_HOST);
const QString Endpoints::DEV_BASE = QStringLiteral("https://" TORVA_DEV_API_HOST);
const QString Endpoints::LOCAL_BASE = QStringLiteral("http://127.0.0.1:5810");
const QString Endpoints::PROD_FALLBACK_BASE = QStringLiteral("https://" TORVA_PROD_FALLBACK_HOST "/backend");
const QString Endpoints::DEV_FALLBACK_BASE = QStringLiteral("https://" TORVA_DEV_FALLBACK_HOST "/backend");

namespace {

// Bare hosts, because game_server() compares them with an address that has no scheme.
const QString PROD_API_HOST = QStringLiteral(TORVA_PROD_API_HOST);
const QString DEV_API_HOST = QStringLiteral(TORVA_DEV_API_HOST);
const QString PROD_FALLBACK_HOST = QStringLiteral(TORVA_PROD_FALLBACK_HOST);
const QString DEV_FALLBACK_HOST = QStringLiteral(TORVA_DEV_FALLBACK_HOST);


// "serverPort" as a number or a text; 0 when it is neither.
double port_value(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // Text such as "abc" gives 0, which the caller's range check refuses.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

} // namespace

bool Endpoints::is_loopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool Endpoints::transport_allowed(const QUrl &url, bool local_tier_may_use_http)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    return is_loopback(url) || (local_tier_may_use_http && tier() == u"local");
}

QString Endpoints::origin_of(const QString &url)
{
    const qsizetype sep = url.indexOf(QLatin1String("://"));
    if (sep < 0)
        return url;
    const qsizetype slash = url.indexOf(u'/', sep + 3);
    return slash < 0 ? url : url.left(slash);
}

QString Endpoints::read(const char *variable)
{
    return qEnvironmentVariable(variable);
}

QString Endpoints::service_override(const char *variable)
{
    return read(variable);
}

QString Endpoints::tier()
{
    const QString env = read(ENV_TIER);
    if (AppInfo::has_feature(QStringLiteral("prod")) || env == u"prod")
        return QStringLiteral("prod");
    if (AppInfo::has_feature(QStringLiteral("dev")) || env == u"dev")
        return QStringLiteral("dev");
    // Any other value of TORVA_ENV, a misspelt one included, ends up here.
    return QStringLiteral("local");
}

QString Endpoints::backend_base()
{
    const QString env_url = read(ENV_BACKEND_URL);
    if (!env_url.isEmpty())
        return env_url;
    const QString t = tier();
    if (t == u"prod")
        return PROD_BASE;
    if (t == u"dev")
        return DEV_BASE;
    return LOCAL_BASE;
}

QString Endpoints::backend_fallback_for(const QString &base)
{
    // Compares the exact text, so a base with an added trailing slash has no fallback.
    if (base == PROD_BASE)
        return PROD_FALLBACK_BASE;
    if (base == DEV_BASE)
        return DEV_FALLBACK_BASE;
    return {};
}

// The lines keep the game manager's name: it is the one that asks, at every sign-in.
Endpoints::ServerEndpoint Endpoints::game_server(const QString &backend_base, const QJsonObject &app_settings)
{
    // Begins with the local defaults of the struct; the steps below overwrite a field only when
    // they have a value for it.
    ServerEndpoint ep;

    const QString env_address = read(ENV_SERVER_ADDRESS);
    const QString env_port = read(ENV_SERVER_PORT);
    // These flags say that a variable is present, not that it is valid. A port of "70000" still
    // counts as set, so 5820 stays and neither the backend nor the app settings are asked for a
    // port.
    const bool address_set = !env_address.isEmpty();
    const bool port_set = !env_port.isEmpty();
    if (address_set)
        ep.address = env_address;
    if (port_set) {
        bool ok = false;
        const int port = env_port.trimmed().toInt(&ok);
        if (ok && port > 0 && port <= 65535)
            ep.port = port;
        else
            qWarning().noquote() << QStringLiteral("GameManager: %1=%2 is not a port; using %3")
                                        .arg(QLatin1String(ENV_SERVER_PORT), env_port)
                                        .arg(LOCAL_SERVER_PORT);
    }

    const QString env = read(ENV_TIER);
    // When TORVA_ENV is set it decides alone: with "dev", a client id does not make the session
    // local. Client id and auto-login count only without it.
    ep.local = !env.isEmpty() ? env == u"local" : (!DevFlags::client_id().isEmpty() || DevFlags::auto_login());

    if (ep.local) {
        // Replaces even an address and port taken from the variables above.
        ep.address = LOCAL_SERVER_ADDRESS;
        ep.port = LOCAL_SERVER_PORT;
        qInfo().noquote() << QStringLiteral("GameManager: local session, local game server forced (%1:%2)")
                                 .arg(ep.address)
                                 .arg(ep.port);
    } else if (!address_set || !port_set) {
        // Address and port are settled separately: with only the address variable set, an https
        // backend still supplies port 443.
        if (backend_base.startsWith(QLatin1String("https://"))) {
            if (!address_set)
                ep.address = backend_base.mid(int(qstrlen("https://")));
            if (!port_set)
                ep.port = 443;
        } else {
            if (!address_set) {
                const QString address = JsonRead::loose_text_exact(app_settings.value(QLatin1String("serverAddress"))).trimmed();
                if (!address.isEmpty())
                    ep.address = address;
            }
            if (!port_set) {
                const double port = port_value(app_settings.value(QLatin1String("serverPort")));
                // The text "nan" or "inf" parses as a number, so it must be refused before the
                // conversion to int, which is undefined for such values.
                if (std::isfinite(port) && port > 0 && port <= 65535)
                    ep.port = int(port);
            }
        }
    }

    // Follows from the final port alone, so 443 from a variable or the app settings turns it on
    // too.
    ep.secure = ep.port == 443;
    if (ep.secure) {
        if (ep.address == PROD_API_HOST)
            ep.fallbacks << PROD_FALLBACK_HOST;
        else if (ep.address == DEV_API_HOST)
            ep.fallbacks << DEV_FALLBACK_HOST;
    }
    return ep;
}

QString Endpoints::built_in_error_report_dsn()
{
    return QStringLiteral(TORVA_SENTRY_DSN_DEFAULT);
}

QString Endpoints::error_report_dsn()
{
    const QString from_env = read(ENV_SENTRY_DSN);
    // Emptying the variable therefore brings back the built-in DSN.
    return from_env.isEmpty() ? built_in_error_report_dsn() : from_env;
}

QStringList Endpoints::error_report_origins()
{
    const QString base = backend_base();
    // A backend override that is neither base gets no origins. Past this test a fallback surely
    // exists, and origin_of() cuts its "/backend" path off.
    if (base != PROD_BASE && base != DEV_BASE)
        return {};
    return {origin_of(base), origin_of(backend_fallback_for(base))};
}

bool Endpoints::log_collector_set()
{
    return !read(ENV_SEQ_URL).isEmpty();
}

QString Endpoints::log_collector_base()
{
    if (!log_collector_set())
        return LOCAL_LOG_COLLECTOR_BASE;
    QString base = read(ENV_SEQ_URL);
    // ENDPOINT_PATH in SeqLogger starts with a slash, so one left here would be doubled in the
    // joined URL.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}
