/*
 * Checks the AuthUi helpers in two ways: sentences, shapes and digits are compared as plain
 * values, while validators, field marks and the waiting dialog run on live QML items in a window.
 * One fixture serves the whole run, and before each test row it is reset and given a fresh form of
 * three fields. QtTest calls a _data function first, then runs the test of the same name once per
 * row, with QFETCH reading that row's columns. The checks on live items act as a user would, let
 * the fixture advance by frames or seconds where the result needs time, and then read the items'
 * state.
 */
#include "screens/account/auth_ui.h"
#include "shared/ui/box_panel.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/back_navigation.h"
#include "shared/ui/ui_input.h"
#include "support/screen_fixture.h"

#include <QJsonObject>
#include <QTest>

// The sign-in rules as tables: every error name to its sentence, the shapes of an e-mail
// and a user name, digits in and out, the validators' first failure at its field, and the
// browser sign-in's waiting dialog, in the app's window.
class TestAuthUi : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // The form of the current row. It is owned by the fixture's screen and replaced in init(), so
    // a pointer into it must not be kept from one row to the next.
    QQuickItem *form = nullptr;

    // Finds a field of the current form by its objectName. The cast gives null for an item that is
    // not a UIInput, so this works for "First" and "Second" but not for "Plain", which is a bare
    // TextInput.
    UIInput *input(const char *name) { return qobject_cast<UIInput *>(fx->item_in(form, QString::fromLatin1(name))); }

private slots:
    void initTestCase() { fx = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { fx.reset(); }

    // QtTest calls this before every data row, not just once per test function, so text, error
    // marks or focus left by one row cannot decide the next.
    void init()
    {
        fx->reset();
        QQmlComponent c(fx->engine.get());
        // The QML is compiled from this string. The URL passed with it names the source in error
        // messages and serves as the base for relative paths; nothing is loaded from it.
        c.setData(R"(
import QtQuick
import Torva.Ui
Column {
    width: 600
    UIInput { objectName: "First"; width: 600 }
    UIInput { objectName: "Second"; width: 600; secret: true }
    BoxPanel {
        width: 600; height: 84; style_name: "b_field"
        TextInput { objectName: "Plain"; anchors.fill: parent }
    }
}
)", QUrl(QStringLiteral("qrc:/test/auth_ui_form.qml")));
        // The created form outlives the local component. If the QML does not compile, create()
        // returns null, and the next check prints the component's error text.
        form = qobject_cast<QQuickItem *>(c.create());
        QVERIFY2(form, qPrintable(c.errorString()));
        // Two parents with different jobs: the parent item puts the form into the window's scene,
        // where it can be drawn and take focus, and the QObject parent owns it, so it is deleted
        // with the screen. Without the second, the object returned by create() would belong to
        // nobody.
        form->setParentItem(fx->screen());
        form->setParent(fx->screen());
        fx->frames(2);
    }

    // Each row is an error record and the one sentence expected for it. Some sentences depend on
    // the name alone; others also read attemptsLeft, errorMessage, httpCode or retryAfterSeconds,
    // and a record that matches nothing ends at a general sentence.
    void error_names_become_one_sentence_data()
    {
        QTest::addColumn<QJsonObject>("error");
        QTest::addColumn<QString>("sentence");
        const QString wrong = "ایمیل یا رمز عبور اشتباه است";
        // An unknown account and a wrong password read the same, so the sentence does not tell
        // which half was wrong.
        for (const char *n : {"invalid_credentials", "InvalidUsernameOrPassword", "AccountNotFound", "InvalidPassword", "InvalidEmailOrPassword"})
            QTest::newRow(n) << QJsonObject{{"error", n}} << wrong;
        QTest::newRow("banned") << QJsonObject{{"error", "banned"}} << "این حساب مسدود شده است";
        QTest::newRow("AccountBanned") << QJsonObject{{"error", "AccountBanned"}} << "این حساب مسدود شده است";
        QTest::newRow("AccountDeleted") << QJsonObject{{"error", "AccountDeleted"}} << "این حساب حذف شده است";
        QTest::newRow("invalid_email") << QJsonObject{{"error", "invalid_email"}} << "آدرس ایمیل نامعتبر است";
        QTest::newRow("InvalidEmailAddress") << QJsonObject{{"error", "InvalidEmailAddress"}} << "آدرس ایمیل نامعتبر است";
        QTest::newRow("guest_must_upgrade") << QJsonObject{{"error", "guest_must_upgrade"}} << "برای ثبت ایمیل، اول ثبت‌نام را کامل کنید";
        QTest::newRow("email_unavailable") << QJsonObject{{"error", "email_unavailable"}} << "ارسال ایمیل فعلاً ممکن نیست، کمی بعد دوباره تلاش کنید";
        QTest::newRow("email_send_failed") << QJsonObject{{"error", "email_send_failed"}} << "ارسال کد ناموفق بود، دوباره تلاش کنید";
        QTest::newRow("code_expired") << QJsonObject{{"error", "code_expired"}} << "این کد منقضی شده، کد جدید بگیرید";
        // The count adds a second sentence in Persian digits: attemptsLeft 3 gives "۳". The next
        // two rows show that 0 and a missing count both leave it out, so nobody is offered zero
        // more tries.
        QTest::newRow("invalid_code, 3 left") << QJsonObject{{"error", "invalid_code"}, {"attemptsLeft", 3}}
                                              << "کد اشتباه است. ۳ بار دیگر می‌توانید امتحان کنید";
        QTest::newRow("invalid_code, 0 left") << QJsonObject{{"error", "invalid_code"}, {"attemptsLeft", 0}} << "کد اشتباه است";
        QTest::newRow("invalid_code, no count") << QJsonObject{{"error", "invalid_code"}} << "کد اشتباه است";
        QTest::newRow("too_many_attempts") << QJsonObject{{"error", "too_many_attempts"}} << "تعداد تلاش‌ها تمام شد، کد جدید بگیرید";
        QTest::newRow("email_taken") << QJsonObject{{"error", "email_taken"}} << "این ایمیل قبلاً ثبت شده است";
        QTest::newRow("EmailAddressNotAvailable") << QJsonObject{{"error", "EmailAddressNotAvailable"}} << "این ایمیل قبلاً ثبت شده است";
        QTest::newRow("username_taken") << QJsonObject{{"error", "username_taken"}} << "این نام کاربری قبلاً گرفته شده است";
        QTest::newRow("not_upgradable") << QJsonObject{{"error", "not_upgradable"}} << "این حساب قابل ارتقا نیست";
        // In this group the text of errorMessage matters too: one about a password or input
        // parameters gives the user-name-or-password sentence, while "bad json" gives the general
        // one for invalid input.
        QTest::newRow("bad_request about a password") << QJsonObject{{"error", "bad_request"}, {"errorMessage", "Password too short"}}
                                                      << "نام کاربری یا رمز عبور نامعتبر است";
        QTest::newRow("InvalidParams about input parameters") << QJsonObject{{"error", "InvalidParams"}, {"errorMessage", "Invalid input parameters"}}
                                                              << "نام کاربری یا رمز عبور نامعتبر است";
        QTest::newRow("InvalidRequest otherwise") << QJsonObject{{"error", "InvalidRequest"}, {"errorMessage", "bad json"}} << "ورودی نامعتبر است";
        QTest::newRow("ServiceUnavailable") << QJsonObject{{"error", "ServiceUnavailable"}} << "خطا در ارتباط با سرور، لطفاً دوباره تلاش کنید";
        QTest::newRow("InternalServerError") << QJsonObject{{"error", "InternalServerError"}} << "خطا در ارتباط با سرور، لطفاً دوباره تلاش کنید";
        // No HTTP status came back at all, hence the sentence about the internet connection
        // instead of one about the server.
        QTest::newRow("LocalError") << QJsonObject{{"error", "LocalError"}, {"httpCode", 0}}
                                    << "اتصال به سرور برقرار نشد، اتصال اینترنت خود را بررسی کنید";
        QTest::newRow("rate_limited for 30") << QJsonObject{{"error", "rate_limited"}, {"retryAfterSeconds", 30}}
                                             << "تلاش‌های زیاد. ۳۰ ثانیه دیگر دوباره تلاش کنید";
        // With an empty name the status decides: 429 alone is enough for the rate-limit sentence,
        // and the raw text "HTTP 429" is not shown.
        QTest::newRow("a bare 429") << QJsonObject{{"error", ""}, {"httpCode", 429}, {"errorMessage", "HTTP 429"}}
                                    << "تلاش‌های زیاد. لطفاً کمی صبر کنید و دوباره تلاش کنید";
        // Here the "error" key is absent, not just empty, and the result is still chosen by the
        // status. The wait of 12 seconds appears as "۱۲"; without a wait the sentence asks for a
        // little patience instead.
        QTest::newRow("a bare 429 with a wait") << QJsonObject{{"httpCode", 429}, {"retryAfterSeconds", 12}}
                                                << "تلاش‌های زیاد. ۱۲ ثانیه دیگر دوباره تلاش کنید";
        QTest::newRow("APIClientRequestRateLimitExceeded") << QJsonObject{{"error", "APIClientRequestRateLimitExceeded"}}
                                                           << "تلاش‌های زیاد. لطفاً کمی صبر کنید و دوباره تلاش کنید";
        QTest::newRow("FailedLoginAttemptRateLimitExceeded") << QJsonObject{{"error", "FailedLoginAttemptRateLimitExceeded"}}
                                                             << "تلاش‌های زیاد. لطفاً کمی صبر کنید و دوباره تلاش کنید";
        // An unlisted name falls through to the general sentence followed by errorMessage. It is
        // the message that is appended, not the name: "Banned" below has a name but no message and
        // gets the bare sentence.
        QTest::newRow("an unlisted name") << QJsonObject{{"error", "quota_gone"}, {"errorMessage", "quota_gone"}} << "خطا رخ داد: quota_gone";
        QTest::newRow("a status alone") << QJsonObject{{"error", ""}, {"httpCode", 502}, {"errorMessage", "HTTP 502"}} << "خطا رخ داد: HTTP 502";
        // Matching is case-sensitive, so "Banned" is not "banned" and misses the sentence for a
        // blocked account.
        QTest::newRow("names match with their case") << QJsonObject{{"error", "Banned"}} << "خطا رخ داد";
        QTest::newRow("an empty record") << QJsonObject{} << "خطا رخ داد";
        QTest::newRow("session_changed") << QJsonObject{{"error", "session_changed"}} << "خطا رخ داد";
        // This name has no sentence of its own. Its errorMessage is already written for the user,
        // so it passes through unchanged behind the general prefix.
        QTest::newRow("session_storage_failed")
            << QJsonObject{{"error", "session_storage_failed"}, {"errorMessage", "ذخیره امن ورود ممکن نشد. دوباره بدون گزینه ورود ماندگار تلاش کنید."}}
            << "خطا رخ داد: ذخیره امن ورود ممکن نشد. دوباره بدون گزینه ورود ماندگار تلاش کنید.";
        QTest::newRow("timeout") << QJsonObject{{"error", "timeout"}} << "خطا رخ داد";
    }
    void error_names_become_one_sentence()
    {
        QFETCH(QJsonObject, error);
        QFETCH(QString, sentence);
        QCOMPARE(AuthUi::error_to_persian(error), sentence);
    }

    // The name has to match exactly: the trailing space in "invalid_credentials " is enough to
    // fail. A banned account is not a credential error, since other credentials are not what it
    // needs, and an empty record is not one either.
    void credential_errors_are_the_five_names()
    {
        QVERIFY(AuthUi::is_credential_error({{"error", "InvalidPassword"}}));
        QVERIFY(!AuthUi::is_credential_error({{"error", "banned"}}));
        QVERIFY(!AuthUi::is_credential_error({{"error", "invalid_credentials "}}));
        QVERIFY(!AuthUi::is_credential_error({}));
    }

    // The table fixes a light check of shape, not the full grammar of mail addresses: something
    // before the first at sign, something between it and a later dot, something after the last
    // dot, and no space inside.
    void email_shapes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "sara@example.com" << true;
        QTest::newRow("spaces around") << "  sara@example.com  " << true;
        QTest::newRow("second at sign is not looked at") << "a@b.c@d" << true;
        QTest::newRow("sub-domain") << "a.b@mail.example.ir" << true;
        QTest::newRow("no at sign") << "sara.example.com" << false;
        QTest::newRow("at sign first") << "@example.com" << false;
        QTest::newRow("nothing between at and dot") << "sara@.com" << false;
        QTest::newRow("no dot after the at") << "sara@example" << false;
        // The dot has to come after the at sign; the one in "s.ara" does not count.
        QTest::newRow("a dot only before the at") << "s.ara@example" << false;
        QTest::newRow("ends in a dot") << "sara@example.com." << false;
        QTest::newRow("a space inside") << "sa ra@example.com" << false;
        QTest::newRow("empty") << "" << false;
        // "@example.com" is 12 characters, so 288 letters before it make exactly 300. An address
        // of that length is still accepted.
        QTest::newRow("300 characters") << QString(300 - 12, u'a') + "@example.com" << true;
    }
    void email_shapes()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(AuthUi::valid_email(address), valid);
    }

    // The rule is 3 to 20 characters from ASCII letters, digits and the underscore, counted after
    // outer spaces are trimmed. The rows stand on both sides of each limit: 2 and 3, 20 and 21.
    void user_name_shapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("three") << "abc" << true;
        QTest::newRow("twenty") << QString(20, u'z') << true;
        QTest::newRow("letters digits underscore") << "Sara_99" << true;
        QTest::newRow("spaces around") << "  sara  " << true;
        QTest::newRow("two") << "ab" << false;
        QTest::newRow("twenty-one") << QString(21, u'z') << false;
        QTest::newRow("a Persian letter") << "saraم" << false;
        QTest::newRow("Persian only") << "سارا" << false;
        // Persian digits are refused here, not converted; valid_username does not apply what
        // normalize_digits does.
        QTest::newRow("a Persian digit") << "sara۱" << false;
        QTest::newRow("a hyphen") << "sa-ra" << false;
        QTest::newRow("a space inside") << "sa ra" << false;
    }
    void user_name_shapes()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(AuthUi::valid_username(name), valid);
    }

    // Persian and Arabic-Indic digits look much alike but are separate Unicode ranges, so both
    // have to be mapped to ASCII.
    void digits_in_and_out_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("Persian") << "۱۲۳" << "123";
        QTest::newRow("Arabic-Indic") << "١٢٣" << "123";
        // Three kinds of digit in one text: Persian ۰۹, Arabic-Indic ٨ and ASCII 7 become 0987,
        // while the Persian word, the space and the x stay as they are.
        QTest::newRow("mixed with letters") << "کد ۰۹٨7x" << "کد 0987x";
        QTest::newRow("all ten") << "۰۱۲۳۴۵۶۷۸۹" << "0123456789";
    }
    void digits_in_and_out()
    {
        QFETCH(QString, in);
        QFETCH(QString, ascii);
        QCOMPARE(AuthUi::normalize_digits(in), ascii);
    }

    // The opposite direction takes numbers as well as text and replaces nothing but the digits:
    // the minus sign, the decimal point and the letter in "v10" are kept.
    void persian_digits_out()
    {
        QCOMPARE(AuthUi::fa_digits(30), QStringLiteral("۳۰"));
        QCOMPARE(AuthUi::fa_digits(-5), QStringLiteral("-۵"));
        QCOMPARE(AuthUi::fa_digits(2.5), QStringLiteral("۲.۵"));
        QCOMPARE(AuthUi::fa_digits(QStringLiteral("v10")), QStringLiteral("v۱۰"));
    }

    // first and second are the texts put into the two fields. field names the one that must show
    // the error, and an empty field means the row must pass.
    void each_validator_shows_its_first_failure_data()
    {
        QTest::addColumn<int>("validator");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // 0: validate_credentials, 1: validate_identifier_credentials, 2: validate_username.
        QTest::newRow("credentials: both empty") << 0 << "" << "" << "First" << "لطفا ایمیل خود را وارد کنید";
        QTest::newRow("credentials: bad e-mail, no password") << 0 << "sara@example" << "" << "First" << "آدرس ایمیل نامعتبر است";
        // A password of three spaces counts as empty, so it gets the "enter your password"
        // sentence and not the one about length.
        QTest::newRow("credentials: no password") << 0 << "sara@example.com" << "   " << "Second" << "لطفا رمز عبور خود را وارد کنید";
        // Nine characters as typed but seven once the outer spaces are trimmed, so it falls short
        // of the minimum of eight.
        QTest::newRow("credentials: seven with spaces") << 0 << "sara@example.com" << " 1234567 " << "Second" << "رمز عبور باید حداقل ۸ کاراکتر باشد";
        QTest::newRow("credentials: pass") << 0 << "sara@example.com" << "12345678" << "" << "";
        QTest::newRow("identifier: both empty") << 1 << "" << "" << "First" << "لطفا ایمیل یا نام کاربری خود را وارد کنید";
        // The identifier may be an e-mail or a user name, so its shape is not judged; it only has
        // to be non-empty.
        QTest::newRow("identifier: any shape") << 1 << "not an e-mail" << "12345678" << "" << "";
        QTest::newRow("identifier: short password") << 1 << "sara" << "1234" << "Second" << "رمز عبور باید حداقل ۸ کاراکتر باشد";
        QTest::newRow("user name: Persian") << 2 << "سارا" << "" << "First" << "نام کاربری باید ۳ تا ۲۰ حرف یا عدد انگلیسی باشد";
        QTest::newRow("user name: pass") << 2 << "sara_1" << "" << "" << "";
    }
    // Fills both fields, runs the validator the row picks, then checks both fields. Looking at the
    // second one as well is what proves that validation stops at the first failure.
    void each_validator_shows_its_first_failure()
    {
        QFETCH(int, validator);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, field);
        QFETCH(QString, message);
        input("First")->set_text(first);
        input("Second")->set_text(second);
        bool ok = false;
        if (validator == 0)
            ok = AuthUi::validate_credentials(input("First"), input("Second"));
        else if (validator == 1)
            ok = AuthUi::validate_identifier_credentials(input("First"), input("Second"));
        else
            ok = AuthUi::validate_username(input("First"));
        fx->frames(1);
        // The table has no column for the return value: it is expected to be true exactly when no
        // field is named.
        QCOMPARE(ok, field.isEmpty());
        for (const char *name : {"First", "Second"}) {
            UIInput *f = input(name);
            const bool here = field == QLatin1String(name);
            // Compared for both fields, so a stray error on the field that should be left alone
            // also fails the row.
            QCOMPARE(f->error_shown(), here);
            if (here) {
                QCOMPARE(f->error_text(), message);
                // Focus has moved into the failing field's inner editor, so the user can correct
                // it without clicking.
                QVERIFY(f->edit()->hasActiveFocus());
            }
        }
    }

    // A bare TextInput has no place for an error text, so the error shows as a red frame and a
    // toast. The frame goes from b_field_error to b_field_focus on typing, and to b_field once the
    // focus leaves.
    void a_plain_field_turns_red_and_back_with_a_warning_toast()
    {
        QQuickItem *plain = fx->item_in(form, "Plain");
        // The frame is the BoxPanel directly around the text item; its style is what the checks
        // below follow.
        auto *frame = qobject_cast<BoxPanel *>(plain->parentItem());
        QVERIFY(frame);
        // ui_input_of gives null for a field with no UIInput around it, and for an inner editor it
        // leads back to the UIInput that holds it.
        QVERIFY(!AuthUi::ui_input_of(plain));
        QCOMPARE(AuthUi::ui_input_of(input("First")->edit()), input("First"));
        AuthUi::field_error(plain, QStringLiteral("یک پیام"));
        fx->frames(1);
        QVERIFY(AuthUi::is_marked_invalid(plain));
        QCOMPARE(frame->box_style(), Design::stylebox("b_field_error"));
        QVERIFY(fx->toasts().contains(QStringLiteral("یک پیام")));
        fx->type(plain, QStringLiteral("x"), false);
        QVERIFY(!AuthUi::is_marked_invalid(plain));
        // The field still has the focus after typing, so the red gives way to the focus style, not
        // to the resting one.
        QCOMPARE(frame->box_style(), Design::stylebox("b_field_focus"));
        input("First")->focus_edit();
        fx->frames(1);
        QCOMPARE(frame->box_style(), Design::stylebox("b_field"));
    }

    // Every way the waiting dialog goes calls on_cancel, once.
    void the_waiting_dialog_cancels_once_however_it_closes_data()
    {
        QTest::addColumn<QString>("how");
        // The first four are things a user can do. "freed" is the last branch of the test, where
        // the program removes the dialog through DialogManager without any user action.
        for (const char *how : {"button", "close control", "back key", "scrim", "freed"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void the_waiting_dialog_cancels_once_however_it_closes()
    {
        QFETCH(QString, how);
        int cancels = 0;
        QQuickItem *dialog = AuthUi::show_social_waiting(QStringLiteral("google"), [&cancels] { ++cancels; });
        QVERIFY(dialog);
        fx->frames(2);
        QCOMPARE(fx->item_in(dialog, "TitleLabel")->property("text").toString(), QStringLiteral("ورود با گوگل"));
        QCOMPARE(fx->item_in(dialog, "MessageLabel")->property("text").toString(),
                 QStringLiteral("در انتظار ورود از مرورگر…\nپس از تکمیل ورود، به برنامه بازگردید."));
        QCOMPARE(fx->item_in(dialog, "CenterButton")->property("text").toString(), QStringLiteral("لغو"));
        // The scrim click lands at (5, 5), near the window's corner, so that it falls beside the
        // dialog and not on it.
        if (how == u"button")
            fx->click(fx->item_in(dialog, "CenterButton"));
        else if (how == u"close control")
            fx->click(fx->item_in(dialog, "CloseButton"));
        else if (how == u"back key")
            fx->back();
        else if (how == u"scrim")
            QTest::mouseClick(fx->window, Qt::LeftButton, {}, QPoint(5, 5));
        else
            DialogManager::remove_dialog(dialog);
        // Half a second lets the closing finish and gives a second callback time to arrive.
        // Comparing with exactly 1 then catches a missing cancel as well as a double one.
        fx->step(0.5);
        QCOMPARE(cancels, 1);
        QVERIFY(!fx->top_dialog());
    }

    // The provider key picks the name in the title. The callback is empty because the test above
    // already counts cancels.
    void the_telegram_dialog_names_telegram()
    {
        QQuickItem *dialog = AuthUi::show_social_waiting(QStringLiteral("telegram"), [] {});
        fx->frames(1);
        QCOMPARE(fx->item_in(dialog, "TitleLabel")->property("text").toString(), QStringLiteral("ورود با تلگرام"));
        DialogManager::remove_dialog(dialog);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it; without
// that line the program does not link.
QTEST_MAIN(TestAuthUi)
#include "test_auth_ui.moc"
