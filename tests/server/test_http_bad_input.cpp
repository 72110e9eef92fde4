#include "core/clock.h"
#include "support/server_rig.h"
#include "support/store_dump.h"
#include "support/test_loop.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What raw_request() could read of the answer. With no connection or no answer it keeps status 0
// and an empty body, which match no row, so the test fails on its comparison.
struct Reply
{
    int status = 0;
    QJsonObject body;
};

// One request written byte for byte on a fresh connection, as no Qt client would send it.
Reply raw_request(int port, const QByteArray &head, const QByteArray &body)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!TestLoop::wait_for([&] { return s.state() == QAbstractSocket::ConnectedState; }))
        return {};
    // The head comes without its last line break: this adds the one that ends the last header and
    // the blank line after it. A caller that ended its head with a line break would push the body
    // out of place.
    s.write(head + "\r\n\r\n" + body);
    QByteArray in;
    TestLoop::wait_for([&] {
        in += s.readAll();
        // An answer may arrive in several pieces, so the search runs over everything read so far,
        // and the wait goes on until the blank line is there.
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        // Header names may come in any case. Lower-casing keeps the length, so the position found
        // in the copy also fits the original bytes.
        const qsizetype at = in.toLower().indexOf("content-length:");
        // 15 is the length of "content-length:". With the header at 40 and its line ending at 58,
        // mid(55, 3) gives " 27", which is trimmed to 27. An answer without the header counts as
        // having no body.
        const qsizetype length = at < 0 ? 0 : in.mid(at + 15, in.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with the head ending at 100 and a body of 27, the
        // answer is whole at 131 bytes.
        return in.size() >= end + 4 + length;
    });
    Reply r;
    // "HTTP/1.1 " takes 9 characters, so the three after it are the status code; with nothing
    // read, toInt() gives 0.
    r.status = in.mid(9, 3).toInt();
    // A body that is not a JSON object becomes an empty object, and its "error" then reads as an
    // empty text.
    r.body = QJsonDocument::fromJson(in.mid(in.indexOf("\r\n\r\n") + 4)).object();
    return r;
}

} // namespace

// Bad HTTP input gets a clear error with a name the client reads, and changes nothing.
class TestHttpBadInput : public QObject
{
    Q_OBJECT

    ServerRig rig;
    ServerRig::Player sara, ali, guest;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // The store has to be in a file, as refused() dumps it through its path.
        QVERIFY(rig.start_in_file());
        rig.backend->config.daily_rewards = false;
        sara = rig.player("Sara", 10);
        ali = rig.player("Ali");
        // The guest is made directly in the store, not over HTTP; its token comes from the login
        // response built for that account.
        local_service::NewAccount g;
        g.display_name = "G";
        g.is_guest = true;
        g.custom_id = "device-1";
        const auto made = rig.store->create_account(g, {}, 1000);
        guest = {made->account_id, rig.backend->login_response(*made, false).value("token").toString()};
    }

    void cleanup() { rig.stop(); }

    // One row for each refusal. Apart from the fault it is named for, a row should be a valid
    // request, or another check may answer first.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("bearer"); // "sara", "expired", a raw text or ""
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        QTest::newRow("body not JSON") << QByteArray("POST") << "/auth/login" << QByteArray("email=x") << "" << 400 << "bad_request";
        QTest::newRow("a list for a body") << QByteArray("POST") << "/auth/login" << QByteArray("[1]") << "" << 400 << "bad_request";
        QTest::newRow("number for a text") << QByteArray("POST") << "/auth/login" << QByteArray(R"({"email":5,"password":"secret-Sara"})") << "" << 400 << "bad_request";
        QTest::newRow("text for a flag") << QByteArray("POST") << "/auth/login" << QByteArray(R"({"email":"sara","password":"x","rememberMe":"yes"})") << "" << 400 << "bad_request";
        // The quotes must be taken as plain text: the login is then simply unknown and gets the
        // usual 401.
        QTest::newRow("SQL in the identifier") << QByteArray("POST") << "/auth/login"
                                               << QByteArray(R"({"email":"x' OR '1'='1","password":"' OR 1=1 --"})") << "" << 401 << "invalid_credentials";
        // 9 characters with the spaces but 7 without them, so the refusal depends on the outer
        // spaces not being counted.
        QTest::newRow("password under 8") << QByteArray("POST") << "/auth/register"
                                          << QByteArray(R"({"email":"new@example.com","password":" 1234567 ","displayName":"N"})") << "" << 400 << "bad_request";
        QTest::newRow("e-mail without @") << QByteArray("POST") << "/auth/register"
                                          << QByteArray(R"({"email":"new.example.com","password":"long-enough"})") << "" << 400 << "invalid_email";
        QTest::newRow("user name of 2") << QByteArray("POST") << "/auth/register"
                                        << QByteArray(R"({"email":"new@example.com","password":"long-enough","username":"ab"})") << "" << 400 << "bad_request";
        // The letters a to u, 21 of them.
        QTest::newRow("user name of 21") << QByteArray("POST") << "/auth/register"
                                         << QByteArray(R"({"email":"new@example.com","password":"long-enough","username":"abcdefghijklmnopqrstu"})") << "" << 400 << "bad_request";
        QTest::newRow("user name with a hyphen") << QByteArray("POST") << "/auth/register"
                                                 << QByteArray(R"({"email":"new@example.com","password":"long-enough","username":"a-b"})") << "" << 400 << "bad_request";
        QTest::newRow("Persian user name") << QByteArray("POST") << "/auth/register"
                                           << QByteArray(R"({"email":"new@example.com","password":"long-enough","username":"علی"})") << "" << 400 << "bad_request";
        // The capitals are the point: the address must count as taken whatever its case, as must
        // the user name ALI two rows down.
        QTest::newRow("e-mail taken") << QByteArray("POST") << "/auth/register"
                                      << QByteArray(R"({"email":"SARA@example.com","password":"long-enough"})") << "" << 409 << "email_taken";
        QTest::newRow("user name taken") << QByteArray("POST") << "/auth/register"
                                         << QByteArray(R"({"email":"new@example.com","password":"long-enough","username":"ALI"})") << "" << 409 << "username_taken";
        QTest::newRow("empty device id") << QByteArray("POST") << "/auth/guest" << QByteArray(R"({"customId":""})") << "" << 400 << "bad_request";
        QTest::newRow("unknown refresh token") << QByteArray("POST") << "/auth/refresh" << QByteArray(R"({"refreshToken":"rt-x"})") << "" << 401 << "invalid_token";
        // This path takes the token in the body, so the bearer column stays empty.
        QTest::newRow("upgrade of a registered account") << QByteArray("POST") << "/auth/upgrade"
                                                         << QByteArray(R"({"token":"%SARA%","email":"s2@example.com","password":"long-enough"})") << "" << 409 << "not_upgradable";
        QTest::newRow("upgrade to a taken e-mail") << QByteArray("POST") << "/auth/upgrade"
                                                   << QByteArray(R"({"token":"%GUEST%","email":"ali@example.com","password":"long-enough"})") << "" << 409 << "email_taken";
        QTest::newRow("e-mail check without @") << QByteArray("GET") << "/auth/email-available?email=nope" << QByteArray() << "" << 400 << "invalid_email";
        QTest::newRow("no bearer") << QByteArray("GET") << "/me/wallet" << QByteArray() << "" << 401 << "invalid_token";
        QTest::newRow("made-up bearer") << QByteArray("GET") << "/me/wallet" << QByteArray() << "tok-forged" << 401 << "invalid_token";
        QTest::newRow("expired bearer") << QByteArray("GET") << "/me/wallet" << QByteArray() << "expired" << 401 << "invalid_token";
        QTest::newRow("unknown path") << QByteArray("GET") << "/me/nothing" << QByteArray() << "sara" << 404 << "not_found";
        QTest::newRow("wrong method") << QByteArray("DELETE") << "/auth/login" << QByteArray() << "" << 405 << "method_not_allowed";
        // 70 * 1024 is 71680 bytes, over the limit of 65536. Blanks are no JSON either, so a 413
        // instead of a 400 shows that the size is judged before the content.
        QTest::newRow("body over 64 KiB") << QByteArray("POST") << "/auth/login" << QByteArray(70 * 1024, ' ') << "" << 413 << "payload_too_large";
        QTest::newRow("empty display name") << QByteArray("PUT") << "/me/profile" << QByteArray(R"({"displayName":"  "})") << "sara" << 400 << "invalid_display_name";
        QTest::newRow("settings not an object") << QByteArray("PUT") << "/me/data/UserSettings" << QByteArray("[1]") << "sara" << 400 << "bad_request";
        QTest::newRow("data name out of shape") << QByteArray("PUT") << "/me/data/a%20b" << QByteArray("{}") << "sara" << 404 << "not_found";
        QTest::newRow("purchase of a number") << QByteArray("POST") << "/me/purchase" << QByteArray(R"({"itemId":5})") << "sara" << 400 << "bad_request";
        QTest::newRow("unknown item") << QByteArray("POST") << "/me/purchase" << QByteArray(R"({"itemId":"x"})") << "sara" << 404 << "unknown_item";
        QTest::newRow("paid in toman") << QByteArray("POST") << "/me/purchase" << QByteArray(R"({"itemId":"gems_small"})") << "sara" << 409 << "not_purchasable";
        // The client sends along the price it expects; when it differs from the real one, the
        // purchase is refused and nothing is charged.
        QTest::newRow("price not as expected") << QByteArray("POST") << "/me/purchase"
                                               << QByteArray(R"({"itemId":"gold_small","priceCurrency":"gem","priceAmount":1})") << "sara" << 409 << "price_changed";
        QTest::newRow("wallet too short") << QByteArray("POST") << "/me/purchase" << QByteArray(R"({"itemId":"dice_pack_gold"})") << "sara" << 402 << "insufficient";
        QTest::newRow("friend of nobody") << QByteArray("POST") << "/me/friends" << QByteArray("{}") << "sara" << 400 << "bad_request";
        QTest::newRow("friend who is not there") << QByteArray("POST") << "/me/friends" << QByteArray(R"({"accountId":"acc-999"})") << "sara" << 404 << "player_not_found";
        QTest::newRow("friend of oneself") << QByteArray("POST") << "/me/friends" << QByteArray(R"({"accountId":"%SARA_ID%"})") << "sara" << 400 << "cannot_friend_self";
        QTest::newRow("tags not a list") << QByteArray("PUT") << "/me/friends/%ALI_ID%/tags" << QByteArray(R"({"tags":"Blocked"})") << "sara" << 400 << "bad_request";
        QTest::newRow("search of one letter") << QByteArray("GET") << "/players/search?q=a" << QByteArray() << "sara" << 400 << "bad_request";
        QTest::newRow("board of no name") << QByteArray("GET") << "/leaderboard/a;b" << QByteArray() << "" << 404 << "not_found";
        QTest::newRow("top of none") << QByteArray("GET") << "/leaderboard/backgammon_cups?top=0" << QByteArray() << "" << 400 << "bad_request";
        // The same digits as in the next row, but as a number: the wrong type gives bad_request,
        // while the text gets as far as the search for a pending code and gives code_expired.
        QTest::newRow("code of a number") << QByteArray("POST") << "/me/email/verify-code" << QByteArray(R"({"code":123456})") << "sara" << 400 << "bad_request";
        QTest::newRow("code never asked") << QByteArray("POST") << "/me/email/verify-code" << QByteArray(R"({"code":"123456"})") << "sara" << 400 << "code_expired";
        QTest::newRow("guest's code") << QByteArray("POST") << "/me/email/request-code" << QByteArray("{}") << "guest" << 403 << "guest_must_upgrade";
    }
    void refused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, bearer);
        QFETCH(int, status);
        QFETCH(QString, error);
        // A lifetime of -1 puts the expiry in the past at once. Issuing it writes to the store, so
        // it has to come before the dump below.
        const QString expired = rig.store->issue_token(sara.id, "bearer", -1.0);
        // A bearer that is none of the three names is sent as it stands, as "tok-forged" is.
        const QString token = bearer == u"sara" ? sara.token : bearer == u"guest" ? guest.token : bearer == u"expired" ? expired : bearer;
        body.replace("%SARA%", sara.token.toUtf8()).replace("%GUEST%", guest.token.toUtf8()).replace("%SARA_ID%", sara.id.toUtf8());
        path.replace("%ALI_ID%", ali.id);
        const QString before = dump_store(rig.store_path);
        QByteArray head = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json"
                          + "\r\nContent-Length: " + QByteArray::number(body.size());
        // With an empty token the header is left out altogether, which is the case of the "no
        // bearer" row.
        if (!token.isEmpty())
            head += "\r\nAuthorization: Bearer " + token.toUtf8();
        const Reply r = raw_request(rig.http->port(), head, body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.body.value("error").toString(), error);
        // Also holds for failed logins: a refusal may leave no trace in the stored data.
        QCOMPARE(dump_store(rig.store_path), before);
    }

    // Requests that cannot be framed are answered and the connection is closed.
    void unframeable_requests_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::newRow("chunked body") << QByteArray("POST /auth/login HTTP/1.1\r\nTransfer-Encoding: chunked") << 411;
        QTest::newRow("negative length") << QByteArray("POST /auth/login HTTP/1.1\r\nContent-Length: -5") << 400;
        QTest::newRow("no target") << QByteArray("GET") << 400;
        // 17 * 1024 is 17408 bytes in one header, past the 16384 allowed for the whole head.
        QTest::newRow("head over 16 KiB") << QByteArray("GET /catalog HTTP/1.1\r\nX-Long: " + QByteArray(17 * 1024, 'a')) << 431;
    }
    void unframeable_requests()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        QCOMPARE(raw_request(rig.http->port(), head, {}).status, status);
    }

    // Too many wrong passwords in a row: the account refuses logins for a while.
    void repeated_wrong_passwords_are_limited()
    {
        // The password is pasted into the JSON as it is, so it must contain no quote or backslash.
        const auto login = [&](const char *password) {
            const QByteArray body = QByteArray(R"({"email":"sara","password":")") + password + "\"}";
            return raw_request(rig.http->port(),
                               "POST /auth/login HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()), body);
        };
        // The failure that reaches the limit is itself still answered with 401; only the next
        // login meets the lock.
        for (int i = 0; i < rig.backend->config.failures_before_lock; ++i)
            QCOMPARE(login("wrong-one").status, 401);
        // The password is right this time, so the 429 can only come from the lock.
        const Reply limited = login("secret-Sara");
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.body.value("error").toString(), QStringLiteral("rate_limited"));
        QVERIFY(limited.body.value("retryAfterSeconds").toInt() > 0);
        // One second past the lock, so that the login is not tried right on its edge.
        Clock::advance(rig.backend->config.lock_sec + 1.0);
        QCOMPARE(login("secret-Sara").status, 200);
    }
};

QTEST_GUILESS_MAIN(TestHttpBadInput)
#include "test_http_bad_input.moc"
