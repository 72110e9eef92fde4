/*
 * Drives the login panel by typing, clicking and moving the clock, against a local HTTP service
 * whose answers a test can script, hold or drop. One ScreenFixture and one AccountSteps serve the
 * whole class, and init() resets them before each test. A typical test adds an account, queues
 * answers for a route, opens the login route or fills in the form, then waits with until() or
 * wait_home(). It then checks the panel, the session, the files on disk and the number of requests
 * sent. Answers have to be queued before the action that sends the request.
 */
#include "account_steps.h"

#include "core/app_paths.h"
#include "core/backend/backend_auth.h"
#include "core/config_file.h"
#include "core/network/network_client.h"
#include "screens/account/auth_panel.h"
#include "shared/ui/ui_motion.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Answer = local_service::HttpServer::Answer;

namespace {

// The tests look for this file to learn whether an identifier was saved, and one test puts a
// folder at this path to make saving fail.
QString login_cfg()
{
    return AppPaths::data_file(QStringLiteral("login.cfg"));
}

QString saved_identifier()
{
    ConfigFile f;
    if (f.load(login_cfg()) != ConfigFile::OK)
        return QStringLiteral("<none>");
    return f.get_value(QStringLiteral("login"), QStringLiteral("username")).toString();
}

} // namespace

// The login panel in the app's window against the local service: the silent resume of a
// saved sign-in, the form, the guest and browser sign-ins, answers no backend should give,
// and what never reaches the log.
class TestLoginPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Built on *fx, so it has to go first. It is declared after fx because members are destroyed
    // in reverse order, and cleanupTestCase() keeps the same order by hand.
    std::unique_ptr<AccountSteps> steps;

    // Looked up on each call instead of being kept in a member. The result can be null: init()
    // verifies it, and one wait below tests it before asking whether the panel is busy.
    LoginController *panel() { return steps->login(); }
    QQuickItem *part(const char *name) { return steps->part(panel(), name); }
    UIInput *field(const char *name) { return steps->input(panel(), name); }

    // Goes through the real fields and button, so validation runs as it would for a player. It
    // does not wait for an answer: the caller waits for home or for busy() to end.
    void fill_and_submit(const QString &identifier, const QString &password)
    {
        fx->type(field("UsernameField"), identifier);
        fx->type(field("PasswordField"), password);
        fx->click(part("LoginButton"));
    }

private slots:
    // Runs once for the class. The browser catch is set up before any test presses a Google or
    // Telegram button, and the pages it catches are read from steps->browser_pages.
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        steps = std::make_unique<AccountSteps>(*fx);
        steps->catch_browser();
    }
    void init()
    {
        // The wrong-password test measures how far the card moves, so motion has to be on whatever
        // an earlier test left behind.
        UIMotion::set_reduced_motion(false);
        // Tests compare the size of this list with 1, so pages from an earlier test must not be
        // counted.
        steps->browser_pages.clear();
        fx->reset();
        // A failure in init() makes QTest skip the test function, so the tests can use panel() at
        // their start without checking it again.
        QVERIFY(panel());
    }
    void cleanupTestCase()
    {
        steps.reset();
        fx.reset();
    }

    // --- resume ------------------------------------------------------------------------

    void a_saved_guest_goes_home_without_the_form()
    {
        steps->restart_with_saved_sign_in(true);
        fx->open(routes::LOGIN);
        // The signal reports later changes only, so the starting state is read first. Checking
        // visibility just at the end would miss a form that flashed up for a frame and went away
        // again.
        bool ever_shown = panel()->isVisible();
        connect(panel(), &QQuickItem::visibleChanged, this, [&] { ever_shown = ever_shown || panel()->isVisible(); });
        QVERIFY(steps->wait_home());
        QVERIFY(!ever_shown);
        QVERIFY(fx->gm->IsLoggedIn);
        QVERIFY(fx->gm->IsGuest());
        QCOMPARE(fx->requests_to("POST", "/auth/guest"), 1);
    }

    void a_saved_sign_in_is_refreshed_behind_a_hidden_form()
    {
        fx->add_account("mina@example.com", "mina-secret-1");
        steps->restart_with_saved_sign_in(false, "mina@example.com", "mina-secret-1");
        // Noted before the panel resumes, to prove at the end that the refresh led back to the
        // same account.
        const QString account = fx->gm->Session->account_id;
        // A held answer freezes the sign-in halfway. Without it the refresh could be over before
        // the checks on the hidden form and the button text are made.
        fx->http().script("POST", "/auth/refresh", {Answer::hold()});
        fx->open(routes::LOGIN);
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        // A few more frames give the form the chance to appear by mistake before it is checked.
        fx->frames(5);
        // Resuming: nothing of the form shows, the login button says it is signing in.
        QVERIFY(!panel()->isVisible());
        QCOMPARE(panel()->login_button_text(), QStringLiteral("در حال ورود…"));
        // The newest request is the held refresh. Running the service's own handler on it yields
        // the genuine answer, which release() then sends, so the resume ends as it would have
        // without the hold.
        const auto held = fx->http().requests().back();
        QVERIFY(fx->http().release(held.index, fx->http().handler("POST", "/auth/refresh")(held)));
        QVERIFY(steps->wait_home());
        QCOMPARE(fx->gm->MyAccountId, account);
        QVERIFY(!fx->gm->IsGuest());
    }

    void a_rejected_refresh_logs_out_and_shows_the_form()
    {
        fx->add_account("reza@example.com", "reza-secret-1");
        steps->restart_with_saved_sign_in(false, "reza@example.com", "reza-secret-1");
        // The token is changed in the session and saved as well, so memory and file agree on a
        // token that the service refuses.
        fx->gm->Session->token = QStringLiteral("not-a-token-the-service-issued");
        fx->gm->Session->save();
        fx->open(routes::LOGIN);
        QVERIFY(fx->until([&] { return panel()->isVisible(); }));
        // One request only: a refused token is final, so the panel neither repeats the refresh nor
        // offers a retry.
        QCOMPARE(fx->requests_to("POST", "/auth/refresh"), 1);
        // Both the session in memory and its file are cleared. If the file stayed, the next start
        // would find the same refused sign-in again.
        QVERIFY(fx->gm->Session->account_id.isEmpty());
        QVERIFY(!QFile::exists(BackendSession::path()));
        QVERIFY(!panel()->retry_mode());
        QCOMPARE(panel()->login_button_text(), QStringLiteral("ورود"));
        QVERIFY(panel()->form_error().isEmpty());
        QVERIFY(field("PasswordField")->edit()->hasActiveFocus());
    }

    void a_transient_failure_offers_a_retry_that_then_succeeds()
    {
        fx->add_account("ali@example.com", "ali-secret-12");
        steps->restart_with_saved_sign_in(false, "ali@example.com", "ali-secret-12");
        // A single 503 is queued. Once it is used up the route answers normally again, which is
        // why pressing the button below succeeds.
        fx->http().script("POST", "/auth/refresh", {Answer::no_body(503)});
        fx->open(routes::LOGIN);
        QVERIFY(fx->until([&] { return panel()->isVisible(); }));
        QVERIFY(panel()->retry_mode());
        QCOMPARE(panel()->login_button_text(), QStringLiteral("تلاش دوباره"));
        // In retry mode the focus goes to the button, while after a refused token it goes to the
        // password field: here there is nothing to type.
        QVERIFY(part("LoginButton")->hasActiveFocus());
        QVERIFY(panel()->form_error().isEmpty());
        // Still signed in on the device: the retry repeats the refresh, not the form.
        QVERIFY(!fx->gm->Session->account_id.isEmpty());
        fx->click(part("LoginButton"));
        QVERIFY(steps->wait_home());
        // The failed refresh and the one from the button make two. No login request goes out,
        // since the saved session was never given up.
        QCOMPARE(fx->requests_to("POST", "/auth/refresh"), 2);
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 0);
    }

    void typing_a_password_leaves_retry_mode()
    {
        fx->add_account("ava@example.com", "ava-secret-12");
        steps->restart_with_saved_sign_in(false, "ava@example.com", "ava-secret-12");
        // Three dropped connections leave room for attempts the client repeats by itself. If a
        // normal answer came too early, the panel would go home instead of entering retry mode.
        fx->http().script("POST", "/auth/refresh", {Answer::close(), Answer::close(), Answer::close()});
        fx->open(routes::LOGIN);
        QVERIFY(fx->until([&] { return panel()->isVisible(); }));
        QVERIFY(panel()->retry_mode());
        // One character is enough: it tells the panel that the player wants to sign in with the
        // form, so the button returns to its login text.
        fx->type(field("PasswordField"), QStringLiteral("x"), false);
        QVERIFY(!panel()->retry_mode());
        QCOMPARE(panel()->login_button_text(), QStringLiteral("ورود"));
    }

    // --- the form ----------------------------------------------------------------------

    void a_wrong_password_is_said_under_the_field_and_saves_nothing()
    {
        fx->add_account("sara@example.com", "right-password");
        QQuickItem *card = panel()->card();
        QVERIFY(card);
        const double rest_x = card->x();
        fx->type(field("UsernameField"), QStringLiteral("sara@example.com"));
        fx->type(field("PasswordField"), QStringLiteral("wrong-password"));
        fx->click(part("LoginButton"));
        double furthest = 0;
        QVERIFY(fx->until([&] {
            // The largest distance is collected while waiting, because the shake ends where it
            // began and a single look afterwards would find no movement.
            furthest = std::max(furthest, std::abs(card->x() - rest_x));
            return !panel()->busy();
        }));
        // The wait can end on the very frame in which the refusal arrives, before the card has
        // moved far. Another tenth of a second catches the shake in progress.
        fx->step(0.1);
        furthest = std::max(furthest, std::abs(card->x() - rest_x));
        QCOMPARE(steps->error_under(panel(), "PasswordField"), QStringLiteral("ایمیل یا رمز عبور اشتباه است"));
        QVERIFY(panel()->form_error().isEmpty());
        QVERIFY(field("PasswordField")->edit()->hasActiveFocus());
        QVERIFY2(furthest > 3, "the card did not shake");
        // Half a second later the shake is over, and the card has to be back at its starting
        // position, with no offset left behind.
        fx->step(0.5);
        QCOMPARE(card->x(), rest_x);
        QVERIFY(!QFile::exists(login_cfg()));
        QVERIFY(fx->gm->Session->account_id.isEmpty());
        // The fields keep their texts.
        QCOMPARE(fx->text_of(field("UsernameField")), QStringLiteral("sara@example.com"));
        QCOMPARE(fx->text_of(field("PasswordField")), QStringLiteral("wrong-password"));
    }

    // Only the identifier is trimmed: a password with spaces around it signs in as typed.
    void a_success_keeps_the_trimmed_identifier_and_sends_the_password_as_typed()
    {
        const QString password = QStringLiteral("  spaced pass  ");
        // The third argument is the account's user name, so this test signs in with a user name
        // and not with the e-mail.
        fx->add_account("kian@example.com", password, "kian");
        fill_and_submit(QStringLiteral("  kian  "), password);
        QVERIFY(steps->wait_home());
        QCOMPARE(saved_identifier(), QStringLiteral("kian"));
        const auto sent = fx->http().requests_to("POST", "/auth/login");
        QCOMPARE(int(sent.size()), 1);
        // The "email" key carries whatever was typed as identifier, here a user name, after
        // trimming: "  kian  " is sent as "kian".
        QCOMPARE(sent.front().json().value("email").toString(), QStringLiteral("kian"));
        QCOMPARE(sent.front().json().value("password").toString(), password);
        // The remember box is not shown in this setup, as the last test checks, and the request
        // then says false.
        QCOMPARE(sent.front().json().value("rememberMe").toBool(), false);
        QVERIFY(fx->gm->IsLoggedIn);
        QCOMPARE(fx->gm->MyUsername, QStringLiteral("kian"));
    }

    void the_saved_identifier_fills_the_field()
    {
        fx->add_account("dara@example.com", "dara-secret-1");
        fill_and_submit(QStringLiteral("dara@example.com"), QStringLiteral("dara-secret-1"));
        QVERIFY(steps->wait_home());
        // Logging out ends the session but leaves login.cfg in place, so the panel opened next can
        // still fill in the identifier.
        fx->gm->logout();
        fx->open(routes::LOGIN);
        QCOMPARE(fx->text_of(field("UsernameField")), QStringLiteral("dara@example.com"));
        // A guest sign-in leaves the file alone.
        fx->click(part("GuestButton"));
        QVERIFY(steps->wait_home());
        QCOMPARE(saved_identifier(), QStringLiteral("dara@example.com"));
    }

    void a_second_press_while_signing_in_sends_one_request()
    {
        fx->add_account("omid@example.com", "omid-secret-1");
        // Holding the answer keeps the panel busy for as long as the presses below need.
        fx->http().script("POST", "/auth/login", {Answer::hold()});
        fill_and_submit(QStringLiteral("omid@example.com"), QStringLiteral("omid-secret-1"));
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        QVERIFY(panel()->busy());
        QCOMPARE(panel()->login_button_text(), QStringLiteral("در حال ورود…"));
        // Three ways to start another sign-in: the button, the Return key and the guest button.
        // The frames that follow let a wrongly sent request reach the service before the counts
        // are compared.
        fx->click(part("LoginButton"));
        fx->key(Qt::Key_Return);
        fx->click(part("GuestButton"));
        fx->frames(10);
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 1);
        QCOMPARE(fx->requests_to("POST", "/auth/guest"), 0);
        // The held login is finished properly, so the test also shows that the ignored presses did
        // not disturb the first sign-in.
        const auto held = fx->http().requests_to("POST", "/auth/login").front();
        QVERIFY(fx->http().release(held.index, fx->http().handler("POST", "/auth/login")(held)));
        QVERIFY(steps->wait_home());
    }

    // QTest runs the function of the same name without "_data" once per row. The "field" column
    // names the input that the message must appear under.
    void the_validators_stop_before_anything_is_sent_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // With both fields empty the message is about the identifier, so that field is checked
        // first.
        QTest::newRow("both empty") << "" << "" << "UsernameField" << "لطفا ایمیل یا نام کاربری خود را وارد کنید";
        // Three spaces are trimmed to nothing, so this counts as empty even though the password
        // would pass.
        QTest::newRow("blank identifier") << "   " << "long-enough" << "UsernameField" << "لطفا ایمیل یا نام کاربری خود را وارد کنید";
        QTest::newRow("no password") << "sara" << "" << "PasswordField" << "لطفا رمز عبور خود را وارد کنید";
        // Eleven characters as typed but seven without the outer spaces, and that is one short of
        // eight. The length is judged on the trimmed text, although an accepted password is sent
        // with its spaces.
        QTest::newRow("seven and spaces") << "sara" << "  1234567  " << "PasswordField" << "رمز عبور باید حداقل ۸ کاراکتر باشد";
    }
    void the_validators_stop_before_anything_is_sent()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(QString, field);
        QFETCH(QString, message);
        fill_and_submit(identifier, password);
        // Here "field" is the column fetched above, which hides the field() method within this
        // function.
        QCOMPARE(steps->error_under(panel(), field.toLatin1()), message);
        fx->frames(5);
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 0);
        QVERIFY(!panel()->busy());
    }

    // --- answers no backend should give ------------------------------------------------

    void an_unusable_answer_is_one_sentence_and_saves_nothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The status is 200 but the page holds no token or account id, so it ends in the same
        // sentence as a JSON answer that lacks the token.
        QTest::newRow("an HTML page") << 0 << "خطا رخ داد: login answer without token or account id";
        QTest::newRow("a 500 without a body") << 1 << "خطا رخ داد: HTTP 500";
        QTest::newRow("a login without a token") << 2 << "خطا رخ داد: login answer without token or account id";
        QTest::newRow("no answer at all") << 3 << "اتصال به سرور برقرار نشد، اتصال اینترنت خود را بررسی کنید";
    }
    void an_unusable_answer_is_one_sentence_and_saves_nothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        const QString email = QStringLiteral("lale%1@example.com").arg(kind);
        const QString id = fx->add_account(email, "lale-secret-1");
        QList<Answer> answers;
        // Kinds 1 and 3 need three answers, because the client repeats the request before giving
        // up. Kinds 0 and 2 are complete answers with status 200, so one is enough.
        if (kind == 0)
            answers << Answer::text(200, "<!DOCTYPE html><html><body>Service moved</body></html>", "text/html");
        else if (kind == 1)
            answers << Answer::no_body(500) << Answer::no_body(500) << Answer::no_body(500); // retried
        else if (kind == 2)
            answers << Answer::json(200, QJsonObject{{"accountId", id}, {"expiresAt", "2099-01-01T00:00:00Z"}});
        else
            answers << Answer::close() << Answer::close() << Answer::close();
        // The queue covers the first press only. An answer left over would meet the second press
        // at the end, which has to reach the service's normal handler and succeed.
        fx->http().script("POST", "/auth/login", answers);
        fill_and_submit(email, QStringLiteral("lale-secret-1"));
        QVERIFY(fx->until([&] { return panel() && !panel()->busy(); }));
        QCOMPARE(panel()->form_error(), message);
        // The failure says nothing about the password, so it shows in the form line and the field
        // stays without an error.
        QCOMPARE(steps->error_under(panel(), "PasswordField"), QString());
        QVERIFY(fx->gm->Session->token.isEmpty());
        QVERIFY(!QFile::exists(BackendSession::path()));
        QVERIFY(!QFile::exists(login_cfg()));
        QVERIFY(!fx->gm->IsLoggedIn);
        // Usable again: the next press goes out.
        fx->click(part("LoginButton"));
        QVERIFY(steps->wait_home());
    }

    void a_login_cfg_that_is_a_folder_is_survived()
    {
        // A folder at the file's path makes both loading and saving fail, without touching any
        // permissions.
        QVERIFY(QDir().mkpath(login_cfg()));
        fx->open(routes::LOGIN);
        QCOMPARE(fx->text_of(field("UsernameField")), QString());
        fx->add_account("nasim@example.com", "nasim-secret");
        // Created before the form is submitted, so that the message about the failed save is
        // captured. The sign-in itself must not depend on that save.
        LogCapture log;
        fill_and_submit(QStringLiteral("nasim@example.com"), QStringLiteral("nasim-secret"));
        QVERIFY(steps->wait_home());
        QVERIFY(QFileInfo(login_cfg()).isDir());
        QVERIFY(!log.matching(QStringLiteral("LoginController: could not save login.cfg")).isEmpty());
    }

    // --- guest and browser ---------------------------------------------------------------

    void the_guest_button_goes_home_as_a_guest()
    {
        fx->click(part("GuestButton"));
        QVERIFY(steps->wait_home());
        QVERIFY(fx->gm->IsGuest());
        QVERIFY(!QFile::exists(login_cfg()));
        // Reaching home does not prove that the network client is connected, so its own state is
        // awaited separately, for up to 30 seconds.
        QVERIFY(fx->until([&] { return fx->gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
    }

    void a_browser_sign_in_finished_in_the_browser_goes_home()
    {
        fx->click(part("TelegramButton"));
        // The press hands over exactly one page, which is caught in the list. Meanwhile the panel
        // counts as busy and a waiting dialog lies on top.
        QCOMPARE(steps->browser_pages.size(), 1);
        QVERIFY(panel()->busy());
        QQuickItem *waiting = fx->top_dialog();
        QVERIFY(waiting);
        QCOMPARE(fx->item_in(waiting, "TitleLabel")->property("text").toString(), QStringLiteral("ورود با تلگرام"));
        // A second press does nothing while it runs (the dialog's scrim covers the
        // buttons; a tap there would close the dialog, which cancels).
        panel()->google_pressed();
        panel()->telegram_pressed();
        fx->frames(2);
        QCOMPARE(steps->browser_pages.size(), 1);
        // Plays the browser's part with the caught page. The name given here has to come back as
        // the display name of the signed-in account.
        QVERIFY(fx->finish_browser_sign_in(steps->browser_pages.first(), QStringLiteral("Bahar")));
        QVERIFY(steps->wait_home());
        QCOMPARE(fx->gm->MyDisplayName, QStringLiteral("Bahar"));
        QVERIFY(!fx->top_dialog());
        // No identifier was typed, so there is none to save.
        QVERIFY(!QFile::exists(login_cfg()));
    }

    void a_cancelled_browser_sign_in_says_nothing()
    {
        fx->click(part("GoogleButton"));
        QQuickItem *waiting = fx->top_dialog();
        QVERIFY(waiting);
        QCOMPARE(fx->item_in(waiting, "TitleLabel")->property("text").toString(), QStringLiteral("ورود با گوگل"));
        // The dialog may show its button on the left or in the centre, so the click goes to
        // whichever is visible.
        fx->click(fx->item_in(waiting, "LeftButton")->isVisible() ? fx->item_in(waiting, "LeftButton")
                                                                   : fx->item_in(waiting, "CenterButton"));
        QVERIFY(fx->until([&] { return !panel()->busy(); }, 5.0));
        // Cancelling is the player's own choice and leaves no message, unlike the timeout in the
        // next test.
        QVERIFY(panel()->form_error().isEmpty());
        QVERIFY(!panel()->social());
        QVERIFY(!fx->gm->IsLoggedIn);
        QVERIFY(fx->until([&] { return !fx->top_dialog(); }, 2.0));
    }

    void a_browser_sign_in_nobody_finishes_ends_after_two_minutes()
    {
        fx->click(part("GoogleButton"));
        QVERIFY(panel()->social());
        // Still running after 100 seconds and over within 30 more, so the end lies between 100 and
        // 130 seconds, which brackets the two minutes.
        fx->step(100.0);
        QVERIFY(panel()->social());
        QVERIFY(fx->until([&] { return !panel()->social(); }, 30.0));
        QCOMPARE(panel()->form_error(), QStringLiteral("خطا رخ داد"));
        QVERIFY(!panel()->busy());
        QVERIFY(fx->until([&] { return !fx->top_dialog(); }, 2.0));
        // The panel keeps asking the service while it waits. Seventy requests in about 120 seconds
        // means one at least every 1.7 seconds on average.
        QVERIFY(fx->requests_to("GET", "/auth/exchange") >= 70);
    }

    // --- secrets -------------------------------------------------------------------------

    void no_password_or_token_reaches_the_log()
    {
        // Long and distinctive, so that a match in the log cannot be a coincidence.
        const QString password = QStringLiteral("Tr0ub4dor&3-unique");
        fx->add_account("secret@example.com", password);
        LogCapture log;
        fill_and_submit(QStringLiteral("secret@example.com"), password);
        QVERIFY(steps->wait_home());
        // Waiting for the network client too brings the lines logged while connecting into the
        // capture, and not just those of the login request.
        QVERIFY(fx->until([&] { return fx->gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
        const QString token = fx->gm->Session->token;
        // contains() is true for an empty string, so an empty token would make the check below
        // fail for the wrong reason.
        QVERIFY(!token.isEmpty());
        QStringList all;
        for (const auto &line : log.lines())
            all << line.text;
        const QString text = all.join(u'\n');
        // An empty log would pass both "does not contain" checks without proving anything. The
        // account line expected at the end shows that the capture really covered the sign-in.
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains(password), "the password reached the log");
        QVERIFY2(!text.contains(token), "the bearer reached the log");
        QVERIFY(text.contains(QStringLiteral("Authenticated — accountId: ") + fx->gm->MyAccountId));
    }

    // --- test accounts -------------------------------------------------------------------

    void test_accounts_exist_only_in_debug_builds()
    {
#ifdef TORVA_DEBUG_BUILD
        QVERIFY(fx->item_in(panel(), "DebugLoginPanel"));
        const auto users = LoginController::debug_users();
        QCOMPARE(users.size(), 2);
        // The buttons are numbered from one and the list from zero, so DebugLoginButton2 belongs
        // to users.at(1). The service has to know the account before the button is pressed.
        fx->add_account(users.at(1).identifier, users.at(1).password);
        fx->click(fx->item_in(panel(), "DebugLoginButton2"));
        QVERIFY(steps->wait_home());
        // A test account's sign-in is no form sign-in.
        QVERIFY(!QFile::exists(login_cfg()));
#else
        QVERIFY(!fx->item_in(panel(), "DebugLoginPanel"));
        // Looks in the meta-object, where QML finds the methods it can call. An index of -1 means
        // that the handler itself is absent, not merely the panel that would call it.
        QCOMPARE(panel()->metaObject()->indexOfMethod("debug_login_pressed(int)"), -1);
#endif
    }

#ifdef TORVA_DEBUG_BUILD
    void an_unknown_auto_login_user_falls_back_to_the_form()
    {
        // The flags are set before the route is opened, because that is when the panel acts on
        // them, and cleared right afterwards so that no later test signs in by itself.
        DevFlags::reset_for_test({QStringLiteral("--autologin"), QStringLiteral("--user=nobody@example.com")}, true);
        LogCapture log;
        fx->open(routes::LOGIN);
        DevFlags::reset_for_test({}, true);
        QCOMPARE(log.count(QStringLiteral("LoginController: --user=nobody@example.com not in DEBUG_USERS; falling back to UI")), 1);
        QVERIFY(panel()->isVisible());
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 0);
    }

    void a_known_auto_login_user_signs_in_without_the_form()
    {
        const auto user = LoginController::debug_users().at(0);
        // Adds the account only if the store does not hold it yet, so the test does not depend on
        // which tests ran before.
        if (!fx->store().account_by_login(user.identifier))
            fx->add_account(user.identifier, user.password);
        DevFlags::reset_for_test({QStringLiteral("--autologin"), QStringLiteral("--user=") + user.identifier}, true);
        fx->open(routes::LOGIN);
        // The flags can be cleared before the sign-in is done: the panel has already acted on them
        // while opening.
        DevFlags::reset_for_test({}, true);
        QVERIFY(steps->wait_home());
        QCOMPARE(fx->requests_to("POST", "/auth/login"), 1);
    }
#endif

    void the_remember_box_is_hidden_without_the_device_store()
    {
        QVERIFY(!panel()->remember_shown());
        QVERIFY(!fx->item_in(panel(), "RememberMe")->isVisible());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc output is included below, after
// the class. Without it the meta-object would be missing and the program would not link.
QTEST_MAIN(TestLoginPanel)
#include "test_login_panel.moc"
