/*
 * Tests signing in through a browser page. SocialAuth::run opens a start URL with a session id and
 * a challenge, then polls /auth/exchange with the matching verifier in a header until the login
 * arrives, cancel() is called or time runs out. BackendPeer plays the backend on loopback, and
 * complete_social marks a sign-in as finished on its side. The clock is manual, so time passes
 * only as TestLoop and TaskRunner step it. init() rebuilds the peer, session and browser for each
 * test, and attempt() must come after it.
 */
#include "core/backend/backend_auth.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/backend/social_auth.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/backend_peer.h"
#include "support/test_loop.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using Answer = BackendPeer::Answer;

class TestSocialAuth : public QObject
{
    Q_OBJECT
    std::unique_ptr<BackendPeer> peer;
    // Handed to the objects that init() and attempt() create with new. Its QObject children, such
    // as the network manager, die with it, so the raw pointers below must not be used after
    // cleanup().
    std::unique_ptr<QObject> host;
    BackendSession *session = nullptr;
    BackendAuth *auth = nullptr;
    QNetworkAccessManager *browser = nullptr;
    QList<QUrl> opened;

    // An attempt whose "browser" really loads the start page from the loopback backend.
    SocialAuth *attempt()
    {
        auto *s = new SocialAuth(auth, host.get());
        // Takes the place of the system browser. Returning true reports that the page was opened,
        // and the request itself is what tells the peer the id and challenge.
        s->open_url = [this](const QUrl &url) {
            opened.append(url);
            browser->get(QNetworkRequest(url));
            return true;
        };
        return s;
    }

    // Gives the requests received so far. Waiting code has to call it again each time, since an
    // earlier result does not grow.
    std::vector<BackendPeer::Request> exchanges() const { return peer->requests_to("GET", "/auth/exchange"); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        Clock::set_manual();
        // A login saved by an earlier test must not carry over, because several tests rely on
        // account_id starting empty.
        QFile::remove(BackendSession::path());
        peer = std::make_unique<BackendPeer>();
        QVERIFY(peer->listen());
        // The only account on the peer; the tests refer to it as acc-1.
        peer->add_account("sara@example.com", "pw", "Sara", "sara");
        host = std::make_unique<QObject>();
        auto *http = new BackendHttp(host.get(), peer->base_url());
        session = new BackendSession(host.get());
        http->session = session;
        auth = new BackendAuth(http, session, host.get());
        browser = new QNetworkAccessManager(host.get());
        opened.clear();
    }

    void cleanup()
    {
        // host goes first, so that the browser and its open replies are gone before the peer they
        // talk to.
        host.reset();
        peer.reset();
    }

    void start_page_carries_id_and_challenge_only()
    {
        SocialAuth *s = attempt();
        // Cancelling before run() does not stop the page from being opened, but ends the attempt
        // right after, so the URL can be examined without waiting for a sign-in.
        s->cancel();
        const auto r = TaskRunner::run(s->run("telegram"), 5.0);
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.first();
        QCOMPARE(url.toString(QUrl::RemoveQuery), peer->base_url() + "/auth/telegram/start");
        const QUrlQuery q(url);
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(q.queryItemValue("session")).hasMatch());
        // The peer can later recognise the verifier by this challenge, so it need not appear in
        // the URL, which may end up in the browser history.
        QCOMPARE(q.queryItemValue("session"), s->session_id());
        QCOMPARE(q.queryItemValue("challenge"), BackendPeer::challenge_of(s->verifier()));
        // 32 bytes, base64url: 43 characters, and nowhere in the URL.
        QCOMPARE(s->verifier().size(), 43);
        QVERIFY(!url.toString().contains(s->verifier()));
    }

    void cancel_in_first_pause_sends_nothing()
    {
        SocialAuth *s = attempt();
        auto out = TaskRunner::start(s->run("google"));
        // Half a second is well inside the first pause of 1.5 s, so the cancel arrives before any
        // poll. The 5 s afterwards would be enough for several polls if it were ignored.
        TestLoop::step(0.5);
        s->cancel();
        TestLoop::step(5.0);
        QVERIFY(out->has_value());
        // The error reads timeout here too. Only the cancelled flag tells a cancel from a real
        // timeout, as in gives_up_after_two_minutes.
        QCOMPARE(**out, (QJsonObject{{"ok", false}, {"cancelled", true}, {"error", QJsonObject{{"error", "timeout"}}}}));
        QVERIFY(exchanges().empty());
    }

    void success_on_nth_exchange()
    {
        SocialAuth *s = attempt();
        auto out = TaskRunner::start(s->run("google"));
        QVERIFY(TestLoop::step_until([&] { return exchanges().size() == 3; }, 10.0));
        // Three pending answers have come back and the attempt is still running. Completing the
        // sign-in now makes the fourth poll the one that succeeds.
        QVERIFY(!out->has_value());
        peer->complete_social(s->session_id(), "acc-1");
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 5.0));
        QCOMPARE((*out)->value("ok").toBool(), true);
        QCOMPARE((*out)->value("login").toObject().value("accountId").toString(), QStringLiteral("acc-1"));
        // The login is both returned to the caller and stored in the session.
        QCOMPARE(session->account_id, QStringLiteral("acc-1"));
        QCOMPARE(int(exchanges().size()), 4);
        for (const auto &e : exchanges())
            QCOMPARE(e.header("X-Sign-In-Verifier"), s->verifier());
        // Polls 1.5 s apart, the first 1.5 s after the browser opened. The stepped clock
        // moves on while a request is on its way over loopback, so a loaded machine adds
        // to the gap: the upper bound only rules out a second pause.
        const double gap = exchanges()[1].at - exchanges()[0].at;
        QVERIFY2(gap >= SocialAuth::POLL_SEC - 1e-6 && gap < 2 * SocialAuth::POLL_SEC, qPrintable(QString::number(gap)));
    }

    void id_alone_redeems_nothing()
    {
        // Someone who saw the start URL (history, a forwarded link) polls with the id only.
        SocialAuth *s = attempt();
        auto out = TaskRunner::start(s->run("google"));
        // The peer learns the challenge when the start page is loaded, which happens over a real
        // connection. Completing the sign-in before that would leave it nothing to compare a
        // verifier with.
        QVERIFY(TestLoop::step_until([&] { return !peer->social_challenge(s->session_id()).isEmpty(); }, 5.0));
        peer->complete_social(s->session_id(), "acc-1");
        const auto stolen = TaskRunner::run(auth->exchange_social(s->session_id()), 5.0);
        // A missing verifier and a wrong one both get the plain pending answer, so the caller does
        // not learn that the sign-in is already complete.
        QCOMPARE(stolen->value("pending").toBool(), true);
        const auto forged = TaskRunner::run(auth->exchange_social(s->session_id(), "guess"), 5.0);
        QCOMPARE(forged->value("pending").toBool(), true);
        // Holds as long as the attempt's own first poll, 1.5 s after the page was opened, has not
        // run; that poll carries the right verifier and signs in.
        QVERIFY(session->account_id.isEmpty());
        QCOMPARE(peer->requests_to("GET", "/auth/exchange").back().path, QStringLiteral("/auth/exchange"));
        // The device that opened the page still signs in.
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 5.0));
        QCOMPARE((*out)->value("ok").toBool(), true);
    }

    void backend_without_verifier_support()
    {
        // An older backend ignores the challenge and the header: the sign-in still works.
        peer->route("GET", "/auth/exchange", [this](const BackendPeer::Request &) {
            return Answer::json(200, peer->login_response(*peer->account("acc-1"), false));
        });
        SocialAuth *s = attempt();
        const auto r = TaskRunner::run(s->run("google"), 10.0);
        QCOMPARE(r->value("ok").toBool(), true);
        QCOMPARE(session->account_id, QStringLiteral("acc-1"));
    }

    void busy_backend_counts_as_pending()
    {
        // A 503 without a body must not end the attempt. Once the three queued answers are used
        // up, the peer's normal handling takes over and the fourth poll can succeed.
        peer->script("GET", "/auth/exchange", {Answer::no_body(503), Answer::no_body(503), Answer::no_body(503)});
        SocialAuth *s = attempt();
        auto out = TaskRunner::start(s->run("google"));
        QVERIFY(TestLoop::step_until([&] { return exchanges().size() == 3; }, 10.0));
        peer->complete_social(s->session_id(), "acc-1");
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 10.0));
        QCOMPARE((*out)->value("ok").toBool(), true);
        // The next poll came 1.5 s after the last 503 had been given up on.
        const auto e = exchanges();
        const double gap = e[3].at - e[2].at;
        QVERIFY2(gap >= SocialAuth::POLL_SEC - 1e-6 && gap < SocialAuth::POLL_SEC + 0.3, qPrintable(QString::number(gap)));
    }

    void gives_up_after_two_minutes()
    {
        SocialAuth *s = attempt();
        auto out = TaskRunner::start(s->run("google"));
        const double started = Clock::monotonic_sec();
        // The limit of 130 s lies beyond the two-minute timeout, so the attempt has to end by
        // itself.
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 130.0, 0.1));
        QCOMPARE(**out, (QJsonObject{{"ok", false}, {"cancelled", false}, {"error", QJsonObject{{"error", "timeout"}}}}));
        QVERIFY(Clock::monotonic_sec() - started >= SocialAuth::TIMEOUT_SEC);
        // The time may run out during a pause, so one more pause and a second for the request are
        // allowed on top.
        QVERIFY(Clock::monotonic_sec() - started < SocialAuth::TIMEOUT_SEC + SocialAuth::POLL_SEC + 1.0);
        // At 1.5 s a poll, 120 s has room for at most 80. Time spent on the requests lowers the
        // count, and 60 still means a poll every 2 s on average.
        QVERIFY(exchanges().size() <= 80);
        QVERIFY2(exchanges().size() >= 60, qPrintable(QString::number(exchanges().size())));
    }

    // Id and verifier belong to one attempt. If two attempts shared them, finishing one sign-in
    // could complete the other. Both are cancelled beforehand so that each run ends soon after
    // opening its page.
    void attempts_differ()
    {
        SocialAuth *a = attempt();
        SocialAuth *b = attempt();
        a->cancel();
        b->cancel();
        TaskRunner::run(a->run("google"), 5.0);
        TaskRunner::run(b->run("google"), 5.0);
        QVERIFY(a->session_id() != b->session_id());
        QVERIFY(a->verifier() != b->verifier());
    }
};

QTEST_GUILESS_MAIN(TestSocialAuth)
#include "test_social_auth.moc"
