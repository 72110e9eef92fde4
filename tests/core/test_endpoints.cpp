/*
 * Checks how the game server's address, port, security and fallback hosts are chosen, and which
 * URLs may be used without encryption. Every row sets the environment variables it depends on, and
 * the address rows also reset the developer flags, before asking Endpoints for an answer. Both
 * inputs belong to the whole process, so they are put back after each row.
 */
#include "core/build_config.h"
#include "core/dev_flags.h"
#include "core/endpoints.h"
#include "support/test_loop.h"

#include <QTest>

namespace {

void set_env(const char *name, const QString &value)
{
    // The marker lets a row ask for a missing variable, which is a different case from one set to
    // some text.
    if (value == u"<unset>")
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace

// The game-server address rule: environment, developer flags, backend base, app settings.
class TestEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // Qt Test runs this after every data row, also after a failed one, so no row inherits
    // variables or flags from the one before.
    void cleanup()
    {
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
    }

    void rule_data()
    {
        QTest::addColumn<QString>("env_address");
        QTest::addColumn<QString>("env_port");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QStringList>("fallbacks");

        const QString U = QStringLiteral("<unset>");
        const QString prod = Endpoints::PROD_BASE;
        const QString dev = Endpoints::DEV_BASE;
        const QString local = Endpoints::LOCAL_BASE;
        const QString prod_host = QStringLiteral(TORVA_PROD_API_HOST);
        const QString dev_host = QStringLiteral(TORVA_DEV_API_HOST);
        const QJsonObject game{{"serverAddress", " 10.1.2.3 "}, {"serverPort", 7001}};
        const QStringList none;

        QTest::newRow("prod build: secure on 443 with its fallback")
            << U << U << U << none << prod << QJsonObject{} << prod_host << 443 << true
            << QStringList{QStringLiteral(TORVA_PROD_FALLBACK_HOST)};
        // With an https base the host comes from the base and the settings are left out, so port
        // 7001 does not appear.
        QTest::newRow("dev build: dev fallback")
            << U << U << U << none << dev << game << dev_host << 443 << true << QStringList{QStringLiteral(TORVA_DEV_FALLBACK_HOST)};
        // Fallbacks belong to the known hosts; another https host gets an empty list.
        QTest::newRow("https override: no fallback")
            << U << U << U << none << "https://games.example.org" << game << "games.example.org" << 443 << true << none;
        QTest::newRow("plain http: app settings decide")
            << U << U << U << none << local << game << "10.1.2.3" << 7001 << false << none;
        // Address and port are settled separately: the text port is trimmed to 7002 while the
        // absent address becomes 127.0.0.1.
        QTest::newRow("port as text") << U << U << U << none << local << QJsonObject{{"serverPort", " 7002 "}} << "127.0.0.1"
                                      << 7002 << false << none;
        // The fraction is cut off, not rounded: 7003.9 gives 7003, not 7004.
        QTest::newRow("port with a fraction") << U << U << U << none << local << QJsonObject{{"serverPort", 7003.9}}
                                              << "127.0.0.1" << 7003 << false << none;
        // Zero is not accepted as a port, but the address beside it is still used.
        QTest::newRow("port 0 keeps 5820") << U << U << U << none << local
                                           << QJsonObject{{"serverAddress", "10.0.0.9"}, {"serverPort", "0"}} << "10.0.0.9" << 5820
                                           << false << none;
        QTest::newRow("blank port and address") << U << U << U << none << local
                                                << QJsonObject{{"serverAddress", "  "}, {"serverPort", ""}} << "127.0.0.1" << 5820
                                                << false << none;
        QTest::newRow("no settings") << U << U << U << none << local << QJsonObject{} << "127.0.0.1" << 5820 << false << none;
        // The variables outrank the https base. Port 6001 is not 443, so the connection is plain
        // and the production fallback is gone.
        QTest::newRow("both variables stand")
            << "10.9.9.9" << "6001" << U << none << prod << game << "10.9.9.9" << 6001 << false << none;
        // With no port variable the https base still supplies 443, and with it a secure
        // connection, for the replaced host.
        QTest::newRow("address variable only, https base: port 443")
            << "10.9.9.9" << U << U << none << prod << game << "10.9.9.9" << 443 << true << none;
        QTest::newRow("port variable only, http base: settings give the address")
            << U << "6002" << U << none << local << game << "10.1.2.3" << 6002 << false << none;
        // Security follows the port, not the host or the base: 443 is secure even on loopback with
        // an http base.
        QTest::newRow("port 443 is secure even locally")
            << "127.0.0.1" << "443" << U << none << local << game << "127.0.0.1" << 443 << true << none;
        // The fallback is picked by the final host, so it appears although the base is the local
        // one.
        QTest::newRow("prod host given by hand keeps its fallback")
            << prod_host << "443" << U << none << local << QJsonObject{} << prod_host << 443 << true
            << QStringList{QStringLiteral(TORVA_PROD_FALLBACK_HOST)};
        // Compare the row with only the address variable: unset gives 443 and secure, while "abc"
        // gives the default 5820 and plain.
        QTest::newRow("port variable not a number still counts as set")
            << "10.9.9.9" << "abc" << U << none << prod << game << "10.9.9.9" << 5820 << false << none;
        QTest::newRow("TORVA_ENV local ignores the variables")
            << "10.9.9.9" << "6001" << "local" << none << prod << game << "127.0.0.1" << 5820 << false << none;
        QTest::newRow("TORVA_ENV prod with a client id is not local")
            << U << U << "prod" << QStringList{"--client=2"} << prod << game << prod_host << 443 << true
            << QStringList{QStringLiteral(TORVA_PROD_FALLBACK_HOST)};
        QTest::newRow("a client id makes it local")
            << U << U << U << QStringList{"--client=2"} << prod << game << "127.0.0.1" << 5820 << false << none;
        QTest::newRow("auto-login makes it local")
            << U << U << U << QStringList{"--autologin"} << local << game << "127.0.0.1" << 5820 << false << none;
    }
    void rule()
    {
        QFETCH(QString, env_address);
        QFETCH(QString, env_port);
        QFETCH(QString, env);
        QFETCH(QStringList, args);
        QFETCH(QString, base);
        QFETCH(QJsonObject, settings);
        set_env("TORVA_SERVER_ADDRESS", env_address);
        set_env("TORVA_SERVER_PORT", env_port);
        set_env("TORVA_ENV", env);
        // Debug is on because a release parse ignores auto-login, and the auto-login row would
        // then lose its effect.
        DevFlags::reset_for_test(args, true);
        const Endpoints::ServerEndpoint ep = Endpoints::game_server(base, settings);
        QTEST(ep.address, "address");
        QTEST(ep.port, "port");
        QTEST(ep.secure, "secure");
        QTEST(ep.fallbacks, "fallbacks");
    }

    // Where plain http may carry what the client fetches or sends.
    void transport_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("env");
        QTest::addColumn<bool>("local_tier_may_use_http");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https anywhere") << "https://cdn.example/v.json" << "prod" << false << true;
        // The caller's permission does not help outside the local tier. The local rows below show
        // that tier and permission are both needed for a host beyond loopback.
        QTest::newRow("http outside loopback, prod") << "http://cdn.example/v.json" << "prod" << true << false;
        QTest::newRow("http outside loopback, dev") << "http://192.0.2.1/v.json" << "dev" << true << false;
        QTest::newRow("http outside loopback, local tier") << "http://192.168.1.20:5810/v.json" << "local" << true << true;
        QTest::newRow("local tier, loopback only") << "http://192.168.1.20/api" << "local" << false << false;
        QTest::newRow("http to 127.0.0.2") << "http://127.0.0.2:9/v.json" << "prod" << false << true;
        QTest::newRow("http to ::1") << "http://[::1]:9/api" << "prod" << false << true;
        QTest::newRow("http to localhost") << "http://LOCALHOST:9/api" << "prod" << false << true;
        // The whole host must match. A prefix test would let this ordinary domain name through as
        // loopback.
        QTest::newRow("a name that only begins like loopback") << "http://127.0.0.1.example/api" << "prod" << false << false;
        // Loopback, the local tier and the permission together still do not admit a scheme other
        // than http or https.
        QTest::newRow("ftp") << "ftp://127.0.0.1/v.json" << "local" << true << false;
        // Even https is refused when the URL names no host.
        QTest::newRow("no host") << "https:///v.json" << "prod" << false << false;
    }
    void transport()
    {
        QFETCH(QString, url);
        QFETCH(QString, env);
        QFETCH(bool, local_tier_may_use_http);
        // The tier is read from the environment, so it must be set before the call.
        set_env("TORVA_ENV", env);
        QTEST(Endpoints::transport_allowed(QUrl(url), local_tier_may_use_http), "allowed");
    }
};

QTEST_GUILESS_MAIN(TestEndpoints)
#include "test_endpoints.moc"
