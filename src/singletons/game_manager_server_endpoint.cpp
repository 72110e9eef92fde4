/*
 * Works out the game server's address, port, security and fallback hosts from several sources. It
 * starts from the defaults, lets environment variables override them, and fills what they left
 * unset from the backend URL if that is https, otherwise from the app settings. A local session
 * discards all of that and returns to the defaults. Security and fallbacks are derived last, from
 * the final port and address.
 */
#include "singletons/game_manager.h"

#include "core/build_config.h"
#include "core/dev_flags.h"

#include <QDebug>
#include <cmath>

namespace {

const QString PROD_API_HOST = QStringLiteral(TORVA_PROD_API_HOST);
const QString DEV_API_HOST = QStringLiteral(TORVA_DEV_API_HOST);
const QString PROD_FALLBACK_HOST = QStringLiteral(TORVA_PROD_FALLBACK_HOST);
const QString DEV_FALLBACK_HOST = QStringLiteral(TORVA_DEV_FALLBACK_HOST);

// Settings may hold a number where text is expected. Seventeen digits keep a double exact, and 5
// still gives "5"; null, arrays and objects give an empty string, which the caller ignores.
QString text_of(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// "serverPort" as a number or a text; 0 when it is neither.
double port_value(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // Text such as " 8080 " gives 8080, while "abc" gives 0, which the caller's range check
        // turns down.
        return ok ? d : 0.0;
    }
    return 0.0;
}

} // namespace

GameManager::ServerEndpoint GameManager::resolve_server_endpoint(const QString &backend_base_url,
                                                                 const QJsonObject &app_settings)
{
    ServerEndpoint ep;
    ep.address = DEFAULT_SERVER_ADDRESS;
    ep.port = DEFAULT_SERVER_PORT;

    const QString env_address = qEnvironmentVariable(ENV_VAR_ADDRESS.toLatin1().constData());
    const QString env_port = qEnvironmentVariable(ENV_VAR_PORT.toLatin1().constData());
    const bool address_set = !env_address.isEmpty();
    // True for an unusable value too: "70000" is warned about, the default port stays, and neither
    // the URL nor the settings replace it.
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
                                        .arg(ENV_VAR_PORT, env_port)
                                        .arg(DEFAULT_SERVER_PORT);
    }

    const QString env = qEnvironmentVariable(ENV_VAR_ENV.toLatin1().constData());
    // The variable decides alone when it is set; the developer flags count only when it is empty.
    ep.local = !env.isEmpty() ? env == u"local" : (!DevFlags::client_id().isEmpty() || DevFlags::auto_login());

    // This wins even over an address and port given in the environment.
    if (ep.local) {
        ep.address = DEFAULT_SERVER_ADDRESS;
        ep.port = DEFAULT_SERVER_PORT;
        qInfo().noquote() << QStringLiteral("GameManager: local session, local game server forced (%1:%2)")
                                 .arg(ep.address)
                                 .arg(ep.port);
    } else if (!address_set || !port_set) {
        if (backend_base_url.startsWith(QLatin1String("https://"))) {
            if (!address_set)
                ep.address = backend_base_url.mid(int(qstrlen("https://")));
            if (!port_set)
                ep.port = 443;
        } else {
            if (!address_set) {
                const QString address = text_of(app_settings.value(QLatin1String("serverAddress"))).trimmed();
                if (!address.isEmpty())
                    ep.address = address;
            }
            if (!port_set) {
                const double port = port_value(app_settings.value(QLatin1String("serverPort")));
                // Checked before the conversion, because turning a NaN, an infinity or a value too
                // large for int into an int is undefined.
                if (std::isfinite(port) && port > 0 && port <= 65535)
                    ep.port = int(port);
            }
        }
    }

    // Taken from the final port, so a 443 from the environment or the settings counts as well.
    ep.secure = ep.port == 443;
    if (ep.secure) {
        // Only an exact match with a known host adds a fallback; any other address has none.
        if (ep.address == PROD_API_HOST)
            ep.fallbacks << PROD_FALLBACK_HOST;
        else if (ep.address == DEV_API_HOST)
            ep.fallbacks << DEV_FALLBACK_HOST;
    }
    return ep;
}
