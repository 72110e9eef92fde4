/*
 * Takes the recovery page from the login panel through sending an address to its success box or an
 * error line. Each test starts on the page, types and clicks through send(), then waits until the
 * page is no longer sending before it reads the result. The service's answers are either its own
 * or scripted in advance, and its request log and outbox show what really went out.
 */
#include "account_steps.h"

#include "shared/ui/ui_motion.h"

#include <QTest>

using Answer = local_service::HttpServer::Answer;

// The recovery page against the local service: what is refused before sending, the
// success box, and the three failures it translates (every other one gets its own line).
class TestForgotPassword : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Built on *fx, so it must be created after the fixture and released before it, as
    // initTestCase and cleanupTestCase do.
    std::unique_ptr<AccountSteps> steps;

    ForgotPasswordController *page() { return steps->forgot(); }
    UIInput *email() { return steps->input(page(), "EmailField"); }
    QQuickItem *part(const char *name) { return steps->part(page(), name); }

    // Returns right after the click without waiting for an answer, so a test can look at the
    // sending state or at an error that appears before any request.
    void send(const QString &address)
    {
        fx->type(email(), address);
        fx->click(part("SendButton"));
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        steps = std::make_unique<AccountSteps>(*fx);
    }
    void init()
    {
        // A setting shared by the whole process, so it is set here for each test. Panel changes
        // are then animated, and the steps of 0.3 seconds give them time to finish.
        UIMotion::set_reduced_motion(false);
        fx->reset();
        fx->click(steps->part(steps->login(), "ForgotButton"));
        fx->step(0.3);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("forgot"));
    }
    void cleanupTestCase()
    {
        steps.reset();
        fx.reset();
    }

    void only_an_address_with_an_at_sign_is_sent()
    {
        // Spaces alone count as no address, so this gets the "enter your e-mail" sentence and not
        // the one about a valid address.
        send(QStringLiteral("   "));
        QCOMPARE(steps->error_under(page(), "EmailField"), QStringLiteral("لطفا ایمیل خود را وارد کنید"));
        send(QStringLiteral("sara.example.com"));
        QCOMPARE(steps->error_under(page(), "EmailField"), QStringLiteral("لطفا یک ایمیل معتبر وارد کنید"));
        // A few frames give a wrongly started request time to show up before the count is compared
        // with 0.
        fx->frames(5);
        QCOMPARE(fx->requests_to("POST", "/auth/recover"), 0);
        // An at sign without a dot goes out (the service judges it).
        send(QStringLiteral("sara@example"));
        // The page is less strict than AuthUi::valid_email, which refuses this same address.
        // Waiting for the sending to end leaves no request open when the test finishes.
        QVERIFY(fx->until([&] { return fx->requests_to("POST", "/auth/recover") == 1 && !page()->sending(); }));
    }

    void a_sent_link_shows_the_success_box_and_the_outbox_has_it()
    {
        fx->add_account("forgetful@example.com", "forgetful-1");
        // The answer waits on the manual clock, so the sending state is there to see.
        fx->http().added_delay_sec = 0.5;
        send(QStringLiteral("  forgetful@example.com "));
        QCOMPARE(page()->send_button_text(), QStringLiteral("در حال ارسال..."));
        QVERIFY(fx->until([&] { return page()->succeeded(); }));
        QVERIFY(part("SuccessBox")->isVisible());
        QVERIFY(!part("Form")->isVisible());
        // The request carries the address without its outer spaces, although the field itself
        // keeps them, as the last check of this test shows.
        QCOMPARE(fx->http().requests_to("POST", "/auth/recover").front().json().value("email").toString(),
                 QStringLiteral("forgetful@example.com"));
        QVERIFY(fx->outbox().contains(QStringLiteral("To: forgetful@example.com")));
        QVERIFY(fx->outbox().contains(QStringLiteral("Password recovery")));
        // Back to the login panel and again: the form, with the address still there.
        fx->click(part("BackToLoginButton"));
        fx->step(0.3);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("login"));
        fx->click(steps->part(steps->login(), "ForgotButton"));
        fx->step(0.3);
        // Coming back shows the form again in place of the success box, so another link can be
        // requested.
        QVERIFY(part("Form")->isVisible());
        QVERIFY(!part("SuccessBox")->isVisible());
        QCOMPARE(page()->send_button_text(), QStringLiteral("ارسال لینک بازیابی"));
        QCOMPARE(fx->text_of(email()), QStringLiteral("  forgetful@example.com "));
    }

    // kind selects the scripted answers in the test below, from 0 for email_unavailable to 5 for
    // an empty 500.
    void failures_are_said_at_the_field_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("email_unavailable") << 0 << "ارسال ایمیل فعلاً ممکن نیست، کمی بعد دوباره تلاش کنید";
        // The transport's error record carries the name, not the body's wait.
        QTest::newRow("rate_limited") << 1 << "تلاش‌های زیاد. لطفاً کمی صبر کنید و دوباره تلاش کنید";
        // The same sentence that error_to_persian gives for a LocalError record.
        QTest::newRow("no answer") << 2 << "اتصال به سرور برقرار نشد، اتصال اینترنت خود را بررسی کنید";
        QTest::newRow("another name") << 3 << "خطا در ارسال ایمیل بازیابی. لطفا دوباره تلاش کنید";
        // The page goes by the error's name here: a 429 without a body has none, so it gets the
        // page's own line, although error_to_persian would recognise the status.
        QTest::newRow("a bare 429") << 4 << "خطا در ارسال ایمیل بازیابی. لطفا دوباره تلاش کنید";
        QTest::newRow("a 500 with no body") << 5 << "خطا در ارسال ایمیل بازیابی. لطفا دوباره تلاش کنید";
    }
    void failures_are_said_at_the_field()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QList<Answer> answers;
        switch (kind) {
        case 0: answers << Answer::error(503, QStringLiteral("email_unavailable")); break;
        case 1: answers << Answer::json(429, QJsonObject{{"error", "rate_limited"}, {"retryAfterSeconds", 30}}); break;
        // Three closed connections are queued, so a repeated attempt also finds no answer.
        case 2: answers << Answer::close() << Answer::close() << Answer::close(); break;
        case 3: answers << Answer::error(400, QStringLiteral("mailbox_full")); break;
        case 4: answers << Answer::no_body(429); break;
        default: answers << Answer::no_body(500); break;
        }
        // The answers have to be in place before send(), or the request would get the service's
        // own reply.
        fx->http().script("POST", "/auth/recover", answers);
        send(QStringLiteral("someone@example.com"));
        QVERIFY(fx->until([&] { return !page()->sending(); }));
        QCOMPARE(steps->error_under(page(), "EmailField"), message);
        QVERIFY(!page()->succeeded());
        // The button is back to its resting text, so the user can try again from the same form.
        QCOMPARE(page()->send_button_text(), QStringLiteral("ارسال لینک بازیابی"));
        // A 5xx is not sent again (the mail may have gone).
        if (kind == 5)
            QCOMPARE(fx->requests_to("POST", "/auth/recover"), 1);
    }

    // With nothing typed, leaving goes straight to the login panel, and no dialog asks for
    // confirmation.
    void the_back_key_returns_to_the_login_panel_without_a_question()
    {
        fx->back();
        fx->step(0.3);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("login"));
        QVERIFY(!fx->top_dialog());
    }
};

QTEST_MAIN(TestForgotPassword)
#include "test_forgot_password.moc"
