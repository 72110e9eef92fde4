/*
 * Drives the code dialog through its fields and buttons while a local service mails and checks the
 * codes. init() signs in a fresh account and requests the first code, open() shows the dialog with
 * callbacks that count their calls, and each test then acts on it and waits for the answer. The
 * callbacks turn the service's JSON into the small maps the dialog reads: ok, message and the
 * seconds to wait. A weak pointer to the dialog shows when it has really been deleted.
 */
#include "core/backend/backend_profile.h"
#include "screens/account/auth_ui.h"
#include "screens/account/code_entry_dialog_controller.h"
#include "shared/ui/callable.h"
#include "shared/ui/ui_button.h"
#include "support/screen_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

// The e-mail code dialog opened by the dialog manager, its callbacks wired to the local
// service's e-mail code calls as the profile screen wires them: cleaning of typed and
// pasted digits, verify and resend with the service's answers, the countdown on the
// monotonic clock, and a cancel that is reported once.
class TestCodeEntryDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Turns null by itself when the dialog is deleted, so the tests can wait for "!dialog" instead
    // of holding a dangling pointer.
    QPointer<CodeEntryDialogController> dialog;
    int verifies = 0, resends = 0, cancels = 0;
    // Unlike the other counters this one is not reset between tests, because it makes each
    // account's address unique.
    int accounts = 0;
    QString email;

    // Searches inside the open dialog, so it is for use only while the dialog still exists.
    QQuickItem *part(const char *name) { return fx->item_in(dialog, QString::fromLatin1(name)); }
    QQuickItem *field() { return part("CodeField"); }
    UiButton *button(const char *name) { return qobject_cast<UiButton *>(part(name)); }

    // The last code the service mailed, from its outbox.
    QString mailed_code() const
    {
        static const QRegularExpression code(QStringLiteral("verification code is (\\d{6})"));
        QString last;
        // The outbox can hold several mails, so the loop runs through all matches and keeps the
        // last. With no match the result is an empty string, which init() checks for.
        auto it = code.globalMatch(fx->outbox());
        while (it.hasNext())
            last = it.next().captured(1);
        return last;
    }

    // The profile screen's callbacks: the service's answers as the dialog's records.
    QVariant verify_callback()
    {
        // The dialog passes the entered code as the first argument. The answer is a map with ok
        // and, after a refusal, the Persian sentence for the service's error record.
        return Callable::of_async([this](QVariantList args) -> QCoro::Task<QVariant> {
            // Counted before the request is awaited, so a call that is still waiting for its
            // answer is included.
            ++verifies;
            const QJsonObject r = co_await fx->gm->Profile->verify_email_code(args.value(0).toString());
            QVariantMap out{{"ok", r.value("ok").toBool()}};
            if (!r.value("ok").toBool())
                out.insert("message", AuthUi::error_to_persian(r.value("error").toObject()));
            co_return QVariant(out);
        });
    }
    QVariant resend_callback()
    {
        return Callable::of_async([this](QVariantList) -> QCoro::Task<QVariant> {
            ++resends;
            const QJsonObject r = co_await fx->gm->Profile->request_email_code();
            QVariantMap out{{"ok", r.value("ok").toBool()}};
            if (r.value("ok").toBool()) {
                // Success and refusal use different keys for the wait: resend_after here,
                // retry_after below.
                out.insert("resend_after", r.value("resendAfterSeconds").toInt());
            } else {
                const QJsonObject e = r.value("error").toObject();
                out.insert("message", AuthUi::error_to_persian(e));
                // toInt() gives 0 when the record names no wait.
                out.insert("retry_after", e.value("retryAfterSeconds").toInt());
            }
            co_return QVariant(out);
        });
    }

    // An argument left out is an invalid QVariant and selects the service-backed callback. A test
    // that needs a fixed answer passes its own. resend_after is the countdown's starting value in
    // seconds.
    void open(int resend_after, QVariant verify = {}, QVariant resend = {})
    {
        QQuickItem *made = DialogManager::Instance()->show_code_entry(
            QStringLiteral("تأیید ایمیل"), email, verify.isValid() ? verify : verify_callback(),
            resend.isValid() ? resend : resend_callback(), resend_after, Callable::of([this] { ++cancels; }));
        dialog = qobject_cast<CodeEntryDialogController *>(made);
        QVERIFY(dialog);
        fx->frames(2);
        // The focus must be in the field from the start; the paste test sends its keys without
        // clicking first.
        QVERIFY(field()->hasActiveFocus());
    }

private slots:
    void initTestCase() { fx = std::make_unique<ScreenFixture>(); }
    void init()
    {
        fx->reset();
        verifies = resends = cancels = 0;
        // An account of its own each: the service allows one code a minute per account.
        email = QStringLiteral("code%1@example.com").arg(++accounts);
        fx->add_account(email, "code-password");
        QVERIFY(!fx->sign_in(email, "code-password").isEmpty());
        // The first code, as the profile screen asks for it before it opens the dialog.
        const auto asked = TaskRunner::run(fx->gm->Profile->request_email_code(), 30.0, TaskRunner::FRAME);
        QVERIFY(asked && asked->value("ok").toBool());
        QVERIFY(!mailed_code().isEmpty());
    }
    void cleanupTestCase() { fx.reset(); }

    void typed_and_pasted_digits_are_cleaned_at_once()
    {
        open(60);
        // Persian digits with a space in the middle: pasting has to convert and clean them just as
        // typing does.
        QGuiApplication::clipboard()->setText(QStringLiteral("۱۲۳ ۴۵۶"));
        fx->key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field()->property("text").toString(), QStringLiteral("123456"));
        QCOMPARE(dialog->code(), QStringLiteral("123456"));
        // Letters and a seventh digit go at once; Arabic-Indic digits count too.
        fx->type(field(), QStringLiteral("a٧b8 9-0123"));
        // Traced through "a٧b8 9-0123": the letters, the space and the dash drop out, ٧ becomes 7,
        // and 7 8 9 0 1 2 fill the six places, so the final 3 is cut. The earlier 123456 is gone.
        QCOMPARE(field()->property("text").toString(), QStringLiteral("789012"));
        QCOMPARE(field()->property("cursorPosition").toInt(), 6);
        fx->type(field(), QStringLiteral("1234567"));
        QCOMPARE(dialog->code(), QStringLiteral("123456"));
    }

    void an_incomplete_code_asks_for_six_digits_and_sends_nothing()
    {
        open(60);
        fx->type(field(), QStringLiteral("12345"));
        fx->click(part("ConfirmButton"));
        QCOMPARE(part("ErrorLabel")->property("text").toString(), QStringLiteral("کد ۶ رقمی را کامل وارد کنید"));
        QCOMPARE(dialog->message_color(), CodeEntryDialogController::ERROR_COLOR);
        // The dialog stops a five-digit code itself; the callback is not reached, so no attempt is
        // used up at the service.
        QCOMPARE(verifies, 0);
        QVERIFY(!button("ConfirmButton")->disabled());
        // Typing again clears the line.
        fx->type(field(), QStringLiteral("6"), false);
        QCOMPARE(dialog->message(), QString());
    }

    void a_wrong_code_is_said_and_selected_then_the_right_one_closes()
    {
        open(60);
        const QString right = mailed_code();
        // The mailed code could itself be 000000, in which case 111111 is used, so this one is
        // certain to be wrong.
        const QString wrong = right == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
        fx->type(field(), wrong);
        // Return in the field submits, like a click on the confirm button.
        fx->key(Qt::Key_Return);
        QVERIFY(fx->until([&] { return !dialog->busy() && !dialog->message().isEmpty(); }));
        QCOMPARE(verifies, 1);
        // The service's count of the attempts left, in Persian digits.
        QCOMPARE(dialog->message(), QStringLiteral("کد اشتباه است. ۴ بار دیگر می‌توانید امتحان کنید"));
        // The refused code stays in the field but is selected, so the next typing replaces it
        // without any deleting.
        QCOMPARE(field()->property("selectedText").toString(), wrong);
        QVERIFY(field()->hasActiveFocus());
        fx->type(field(), right);
        fx->click(part("ConfirmButton"));
        // Success closes the dialog, seen here by the weak pointer turning null.
        QVERIFY(fx->until([&] { return !dialog; }, 5.0));
        QVERIFY(fx->gm->Session->email_verified);
        // Closing after a correct code is not a cancel.
        QCOMPARE(cancels, 0);
    }

    void a_verify_that_answers_nothing_keeps_the_dialog()
    {
        // This callback returns no map at all. Without an ok the dialog treats the code as wrong
        // and stays open. The callback answers at once, so the checks need no waiting.
        open(60, Callable::of([] {}));
        fx->type(field(), QStringLiteral("123456"));
        fx->click(part("ConfirmButton"));
        QCOMPARE(dialog->message(), QStringLiteral("کد اشتباه است"));
        QCOMPARE(field()->property("selectedText").toString(), QStringLiteral("123456"));
        // "close" with a message closes without showing it.
        dialog->configure(QStringLiteral("t"), QStringLiteral("e"),
                          Callable::of_args([](const QVariantList &) {
                              // The answer asks for closing and brings a message too; the closing
                              // has to win.
                              return QVariant(QVariantMap{{"close", true}, {"message", "نباید دیده شود"}});
                          }),
                          {}, 60, {});
        fx->click(part("ConfirmButton"));
        // The dialog is already closing but not yet deleted, which is why its message can still be
        // read on the next line.
        QVERIFY(dialog->closing());
        QVERIFY(dialog->message() != QStringLiteral("نباید دیده شود"));
        QVERIFY(fx->until([&] { return !dialog; }, 2.0));
        QCOMPARE(cancels, 0);
    }

    // The count in Persian digits, a repaint only when it changes, resend at zero.
    void the_countdown_runs_then_resend_mails_a_new_code()
    {
        open(60);
        QVERIFY(button("ResendButton")->disabled());
        QCOMPARE(dialog->resend_text(), QStringLiteral("ارسال دوباره (۶۰)"));
        fx->step(1.0);
        QCOMPARE(dialog->resend_text(), QStringLiteral("ارسال دوباره (۵۹)"));
        QCOMPARE(dialog->seconds_until_resend(), 59);
        // A click on the disabled button must not reach the callback, so the counter stays at 0.
        fx->click(part("ResendButton"));
        QCOMPARE(resends, 0);
        // Together with the first second this makes 60.5 seconds, just past the 60 of the
        // countdown.
        fx->step(59.5);
        QCOMPARE(dialog->resend_text(), QStringLiteral("ارسال دوباره"));
        QVERIFY(!button("ResendButton")->disabled());
        const QString first = mailed_code();
        // Leaves something in the field, so that the check further down can show that a resend
        // empties it.
        fx->type(field(), QStringLiteral("99"));
        fx->click(part("ResendButton"));
        QVERIFY(fx->until([&] { return !dialog->busy() && dialog->message() == QStringLiteral("کد جدید فرستاده شد"); }));
        QCOMPARE(resends, 1);
        QCOMPARE(dialog->message_color(), CodeEntryDialogController::INFO_COLOR);
        QCOMPARE(field()->property("text").toString(), QString());
        QVERIFY(field()->hasActiveFocus());
        // The countdown starts again from the resend_after that came with the service's answer.
        QCOMPARE(dialog->resend_text(), QStringLiteral("ارسال دوباره (۶۰)"));
        // A new code can by chance equal the old one, so two mails in the outbox count as proof as
        // well.
        QVERIFY(mailed_code() != first || fx->outbox().count(QStringLiteral("Verification code")) == 2);
    }

    void a_refused_resend_counts_down_what_the_service_asks()
    {
        // Zero at opening: resend at once, which the service refuses (a code went out just now).
        open(0);
        QVERIFY(!button("ResendButton")->disabled());
        fx->click(part("ResendButton"));
        QVERIFY(fx->until([&] { return !dialog->busy() && !dialog->message().isEmpty(); }));
        // Only the start is compared, because the rest of the sentence depends on how many seconds
        // the service still asks for.
        QVERIFY2(dialog->message().startsWith(QStringLiteral("تلاش‌های زیاد. ")), qPrintable(dialog->message()));
        QCOMPARE(dialog->message_color(), CodeEntryDialogController::ERROR_COLOR);
        const int left = dialog->seconds_until_resend();
        // The dialog opened with 0, so these seconds come from the refusal's retry_after. A little
        // of the minute has passed since init() asked for the first code, hence a range and not
        // exactly 60.
        QVERIFY2(left > 50 && left <= 60, qPrintable(QString::number(left)));
        QVERIFY(button("ResendButton")->disabled());
    }

    void the_countdown_ignores_the_wall_clock()
    {
        open(30);
        // One hour forward, then two hours back further down. A countdown based on wall time would
        // jump to zero at the first change and grow at the second; this one stays at 30.
        Clock::set_wall_ms(Clock::now_ms() + 3600 * 1000);
        fx->frames(2);
        QCOMPARE(dialog->seconds_until_resend(), 30);
        Clock::set_wall_ms(Clock::now_ms() - 7200 * 1000);
        fx->frames(2);
        QCOMPARE(dialog->seconds_until_resend(), 30);
        QCOMPARE(dialog->resend_text(), QStringLiteral("ارسال دوباره (۳۰)"));
    }

    // Three ways of closing follow each other with no explicit step of the clock between them, so
    // the later ones come while the first close is under way. Still only one cancel may be
    // counted.
    void cancel_is_reported_once_however_many_ways_are_used()
    {
        open(60);
        fx->click(part("CloseButton"));
        fx->back();
        fx->click(part("CancelButton"));
        fx->step(0.5);
        QCOMPARE(cancels, 1);
        QVERIFY(!dialog);
    }

    void the_back_key_cancels()
    {
        open(60);
        fx->back();
        fx->step(0.5);
        QCOMPARE(cancels, 1);
        QVERIFY(!dialog);
    }

    void an_answer_after_closing_changes_nothing()
    {
        // The service keeps this request open until the test releases it, so the dialog can be
        // closed while the answer is outstanding.
        fx->http().script("POST", "/me/email/verify-code", {local_service::HttpServer::Answer::hold()});
        open(60);
        fx->type(field(), mailed_code());
        fx->click(part("ConfirmButton"));
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        // Neither a second verify nor a resend can start while one request is pending.
        QVERIFY(button("ConfirmButton")->disabled());
        QVERIFY(button("ResendButton")->disabled());
        fx->back();
        // The cancel is reported at once, without waiting for the pending request.
        QCOMPARE(cancels, 1);
        const auto held = fx->http().requests_to("POST", "/me/email/verify-code").back();
        // A refusal that would put a message on an open dialog. Arriving after the close, it must
        // neither keep the dialog alive nor report a second cancel.
        QVERIFY(fx->http().release(held.index, local_service::HttpServer::Answer::json(400, QJsonObject{{"error", "invalid_code"}})));
        QVERIFY(fx->until([&] { return !dialog; }, 5.0));
        QCOMPARE(cancels, 1);
    }
};

QTEST_MAIN(TestCodeEntryDialog)
#include "test_code_entry_dialog.moc"
