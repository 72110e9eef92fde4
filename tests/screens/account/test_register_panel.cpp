/*
 * Checks the registration panel in its two places: as a page beside the login form, reached
 * through its register button, and as a screen of its own where a signed-in guest completes the
 * account. A new account passes through step one with e-mail and password, then step two with the
 * names, and only then is a registration sent. The guest sees the fields of both steps at once and
 * saves them in parts. The tests read the panel for what the player sees, and the service's store
 * for what was really kept. The fixture is shared by the class and reset before each test.
 */
#include "account_steps.h"

#include "screens/account/auth_panel.h"
#include "screens/account/auth_ui.h"
#include "shared/ui/ui_motion.h"

#include <QRegularExpression>
#include <QTest>

using Answer = local_service::HttpServer::Answer;

// Registration in the login screen (two steps and the browser) and the upgrade of a
// signed-in guest on a screen of its own, against the local service.
class TestRegisterPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<AccountSteps> steps;

    // The same lookup serves the page inside the login screen and the standalone screen, so it has
    // to be called again after a route is opened.
    RegisterController *panel() { return steps->registration(); }
    UIInput *field(const char *name) { return steps->input(panel(), name); }
    QQuickItem *part(const char *name) { return steps->part(panel(), name); }

    // Starts from the login page. The 0.3 seconds let the page change finish before the checks. A
    // failed check here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void open_registration()
    {
        fx->click(steps->part(steps->login(), "RegisterButton"));
        fx->step(0.3);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("register"));
        QVERIFY(panel()->isVisible());
    }

    // Used for good and bad input alike. It presses Next without checking the outcome, so the
    // caller looks at step() or at the error under a field.
    void fill_step_one(const QString &email, const QString &password)
    {
        fx->type(field("EmailField"), email);
        fx->type(field("PasswordField"), password);
        fx->click(part("NextButton"));
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        steps = std::make_unique<AccountSteps>(*fx);
        steps->catch_browser();
    }
    void init()
    {
        UIMotion::set_reduced_motion(false);
        // The seed source is static and outlives a test. It is cleared before the reset, so that a
        // panel built from here on does not draw from the seed of an earlier test.
        RegisterController::seed_source = nullptr;
        steps->browser_pages.clear();
        fx->reset();
    }
    void cleanupTestCase()
    {
        RegisterController::seed_source = nullptr;
        steps.reset();
        fx.reset();
    }

    void suggestions_data()
    {
        // An empty stem means that nothing usable is left of the display name, and the suggestion
        // then has to begin with a word from SUGGEST_WORDS.
        QTest::addColumn<QString>("display_name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("nobody signed in") << "" << "";
        // Persian letters and Persian digits are both dropped, so this name leaves nothing and
        // falls back to the word list.
        QTest::newRow("Persian letters and digits only") << "مهمان۱۲۳۴" << "";
        // The underscore, the space and the exclamation mark go and the capitals become small:
        // "Sara_B 99!" gives "sarab99".
        QTest::newRow("letters and digits kept, the rest dropped") << "Sara_B 99!" << "sarab99";
        // Of 21 letters the first 14 stay. With up to four digits added the name has 18 characters
        // at most, within the limit of 20 for a user name.
        QTest::newRow("cut to fourteen") << "Abcdefghijklmnopqrstu" << "abcdefghijklmn";
    }
    void suggestions()
    {
        QFETCH(QString, display_name);
        QFETCH(QString, stem);
        // Two generators with the same seed, because each call moves its generator on: asking the
        // first one again would give the next suggestion, not the same one.
        QRandomGenerator a(1234), b(1234);
        const QString first = RegisterController::suggest_username(display_name, a);
        QCOMPARE(RegisterController::suggest_username(display_name, b), first); // a fixed seed repeats
        static const QRegularExpression shape(QStringLiteral("^([a-z0-9]+?)(\\d{2,4})$"));
        const auto m = shape.match(first);
        QVERIFY2(m.hasMatch(), qPrintable(first));
        QVERIFY(AuthUi::valid_username(first));
        if (stem.isEmpty()) {
            bool from_list = false;
            // toInt() gives 0 when the rest is not a number, so a name that merely begins like a
            // listed word does not pass the test for at least 10.
            for (const QString &w : RegisterController::SUGGEST_WORDS)
                from_list = from_list || (first.startsWith(w) && first.mid(w.size()).toInt() >= 10);
            QVERIFY2(from_list, qPrintable(first));
        } else {
            QVERIFY2(first.startsWith(stem), qPrintable(first));
            // The number is read from behind the known stem and not from the pattern's second
            // group, because a stem can end in digits itself. In "sarab9957" the pattern would
            // take 9957, while the number after "sarab99" is 57.
            const int n = first.mid(stem.size()).toInt();
            QVERIFY(n >= 10 && n <= 9998);
        }
        // Many seeds: the number stays within 10..9998 and every word comes up.
        QSet<QString> words;
        // The seeds are fixed at 0 to 399, so each run draws the same names and the check for
        // every word cannot fail by chance.
        for (quint32 seed = 0; seed < 400; ++seed) {
            QRandomGenerator g(seed);
            const QString s = RegisterController::suggest_username(QString(), g);
            // The word ends at the first digit. Without any digit, left(-1) returns the whole
            // text, the number becomes 0 and the range check below fails.
            const QString word = s.left(s.indexOf(QRegularExpression(QStringLiteral("\\d"))));
            const int n = s.mid(word.size()).toInt();
            QVERIFY2(n >= 10 && n <= 9998, qPrintable(s));
            words.insert(word);
        }
        // The set keeps each word once, so equal sizes mean that the 400 draws produced as many
        // different words as the list has entries.
        QCOMPARE(words.size(), int(RegisterController::SUGGEST_WORDS.size()));
    }

    void the_panel_suggests_from_its_seed()
    {
        // Set before the route is opened, because the panel draws its first suggestion by the time
        // the page is shown.
        RegisterController::seed_source = [] { return 77u; };
        fx->open(routes::LOGIN);
        open_registration();
        // Mirrors the panel's generator, which works only while both draw equally often. A further
        // draw anywhere in the panel would shift the second suggestion and fail the test.
        QRandomGenerator expected(77);
        QCOMPARE(fx->text_of(field("UsernameField")), RegisterController::suggest_username(QString(), expected));
        // The suggest button belongs to step two, so step one has to be passed with valid input
        // first.
        fill_step_one(QStringLiteral("seed@example.com"), QStringLiteral("seed-password"));
        // The suggest button draws the next one from the same generator.
        const QString second = RegisterController::suggest_username(QString(), expected);
        fx->click(part("SuggestUsernameButton"));
        QCOMPARE(fx->text_of(field("UsernameField")), second);
        QVERIFY(field("UsernameField")->edit()->hasActiveFocus());
    }

    void step_one_needs_a_valid_email_and_eight_characters()
    {
        open_registration();
        QCOMPARE(panel()->title(), QStringLiteral("ثبت نام"));
        QVERIFY(part("ProgressRow")->isVisible());
        // Seven characters, one short, with a valid address: the panel stays at step one and the
        // error belongs to the password.
        fill_step_one(QStringLiteral("new@example.com"), QStringLiteral("1234567"));
        QCOMPARE(panel()->step(), 1);
        QCOMPARE(steps->error_under(panel(), "PasswordField"), QStringLiteral("رمز عبور باید حداقل ۸ کاراکتر باشد"));
        // Now the password has exactly eight characters and passes, while the address lacks a dot
        // in its domain.
        fill_step_one(QStringLiteral("new@example"), QStringLiteral("12345678"));
        QCOMPARE(steps->error_under(panel(), "EmailField"), QStringLiteral("آدرس ایمیل نامعتبر است"));
        fill_step_one(QStringLiteral("new@example.com"), QStringLiteral("12345678"));
        QCOMPARE(panel()->step(), 2);
        QVERIFY(part("UsernameRow")->isVisible());
        QVERIFY(!part("EmailField")->isVisible());
        QVERIFY(field("UsernameField")->edit()->hasActiveFocus());
        // Passing step one registers nothing: the request waits for the button of step two.
        QCOMPARE(fx->requests_to("POST", "/auth/register"), 0);
    }

    void a_persian_user_name_stops_at_step_two()
    {
        open_registration();
        fill_step_one(QStringLiteral("persian@example.com"), QStringLiteral("persian-pass"));
        // The letters are fine in a display name but not in a user name. The panel refuses them
        // itself, and the frames below give a wrongly sent request time to show up.
        fx->type(field("UsernameField"), QStringLiteral("سارا"));
        fx->click(part("RegisterButton"));
        QCOMPARE(steps->error_under(panel(), "UsernameField"), QStringLiteral("نام کاربری باید ۳ تا ۲۰ حرف یا عدد انگلیسی باشد"));
        fx->frames(5);
        QCOMPARE(fx->requests_to("POST", "/auth/register"), 0);
    }

    void a_new_account_takes_its_user_name_as_display_name_and_goes_home()
    {
        open_registration();
        fill_step_one(QStringLiteral("neda@example.com"), QStringLiteral(" neda pass "));
        fx->type(field("UsernameField"), QStringLiteral("neda_k"));
        // Spaces alone count as no display name, so the user name takes its place in the request.
        fx->type(field("DisplayNameField"), QStringLiteral("   "));
        // The answer waits on the manual clock, so the busy state is there to see.
        fx->http().added_delay_sec = 0.5;
        fx->click(part("RegisterButton"));
        QCOMPARE(panel()->register_button_text(), QStringLiteral("در حال ساخت حساب…"));
        QVERIFY(steps->wait_home());
        const auto sent = fx->http().requests_to("POST", "/auth/register").front().json();
        QCOMPARE(sent.value("displayName").toString(), QStringLiteral("neda_k"));
        QCOMPARE(sent.value("username").toString(), QStringLiteral("neda_k"));
        // The password keeps its outer spaces, and the store accepts it in that very form at the
        // end of the test.
        QCOMPARE(sent.value("password").toString(), QStringLiteral(" neda pass "));
        const auto made = fx->store().account_by_email(QStringLiteral("neda@example.com"));
        QVERIFY(made);
        QCOMPARE(made->display_name, QStringLiteral("neda_k"));
        QCOMPARE(fx->gm->MyAccountId, made->account_id);
        QVERIFY(fx->store().check_password(made->account_id, QStringLiteral(" neda pass ")));
    }

    void the_service_refuses_in_the_form_line_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("message");
        QTest::newRow("a taken e-mail") << "taken@example.com" << "fresh_one" << "این ایمیل قبلاً ثبت شده است";
        QTest::newRow("a taken user name") << "fresh@example.com" << "taken_name" << "این نام کاربری قبلاً گرفته شده است";
        // 288 letters and the 12 characters of "@example.com" make 300. The address has a valid
        // shape and passes the panel's own check, so it is the service that refuses it.
        QTest::newRow("an e-mail of 300 characters") << QString(288, u'a') + "@example.com" << "long_one" << "آدرس ایمیل نامعتبر است";
    }
    void the_service_refuses_in_the_form_line()
    {
        QFETCH(QString, email);
        QFETCH(QString, username);
        QFETCH(QString, message);
        // One account provides both the taken address and the taken user name. It may still be in
        // the store from an earlier row, so it is added only when missing.
        if (!fx->store().account_by_email(QStringLiteral("taken@example.com")))
            fx->add_account("taken@example.com", "taken-password", "taken_name");
        open_registration();
        // The availability check would name a taken address already; this is the answer
        // of the registration itself.
        fx->http().script("GET", "/auth/email-available", {Answer::json(200, QJsonObject{{"available", true}})});
        fill_step_one(email, QStringLiteral("good-password"));
        fx->type(field("UsernameField"), username);
        fx->click(part("RegisterButton"));
        QVERIFY(fx->until([&] { return !panel()->busy(); }));
        QCOMPARE(panel()->form_error(), message);
        // After a refusal the player lands in the user name field with the text still there, ready
        // to correct it. No token is kept either.
        QVERIFY(field("UsernameField")->edit()->hasActiveFocus());
        QVERIFY(fx->gm->Session->token.isEmpty());
        QVERIFY(!fx->gm->IsLoggedIn);
        QCOMPARE(fx->text_of(field("UsernameField")), username);
    }

    void availability_is_asked_once_per_address_on_leaving_the_field()
    {
        fx->add_account("used@example.com", "used-password");
        open_registration();
        fx->type(field("EmailField"), QStringLiteral("used@example.com"));
        // Clicking into the password field makes the e-mail field lose the focus, and that is what
        // triggers the question to the service.
        fx->click(field("PasswordField")->edit());
        QVERIFY(fx->until([&] { return field("EmailField")->error_shown(); }));
        QCOMPARE(steps->error_under(panel(), "EmailField"),
                 QStringLiteral("این ایمیل قبلاً ثبت شده — از «قبلاً حساب دارید؟ وارد شوید» استفاده کنید"));
        // Shown without taking the focus from where the player went.
        QVERIFY(field("PasswordField")->edit()->hasActiveFocus());
        // Entering and leaving the field with the address unchanged must not ask again, so after
        // ten frames the count is still one.
        fx->click(field("EmailField")->edit());
        fx->click(field("PasswordField")->edit());
        fx->frames(10);
        QCOMPARE(fx->requests_to("GET", "/auth/email-available"), 1);
        // A malformed address is not asked about; a new one is.
        fx->type(field("EmailField"), QStringLiteral("half@"));
        fx->click(field("PasswordField")->edit());
        fx->type(field("EmailField"), QStringLiteral("free@example.com"));
        fx->click(field("PasswordField")->edit());
        // The second request is for the free address. Its answer leaves the field without the
        // error that the used address had caused.
        QVERIFY(fx->until([&] { return fx->requests_to("GET", "/auth/email-available") == 2; }));
        fx->frames(5);
        QVERIFY(!field("EmailField")->error_shown());
    }

    void back_steps_back_then_leaves_and_coming_back_starts_at_step_one()
    {
        open_registration();
        fill_step_one(QStringLiteral("back@example.com"), QStringLiteral("back-password"));
        QCOMPARE(panel()->step(), 2);
        // At step two the back key returns to step one and the page stays "register". At step one
        // it leaves for the login page, as the second half of the test shows.
        fx->back();
        QCOMPARE(panel()->step(), 1);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("register"));
        fx->click(part("NextButton"));
        QCOMPARE(panel()->step(), 2);
        // The panel's own button does the same as the back key at step two, so the back key after
        // it acts on step one.
        fx->click(part("BackButton"));
        fx->back();
        fx->step(0.3);
        QCOMPARE(steps->shell()->active_key(), QStringLiteral("login"));
        // Leaving the page goes straight to login, without a dialog in between.
        QVERIFY(!fx->top_dialog());
        fx->click(steps->part(steps->login(), "RegisterButton"));
        fx->step(0.3);
        // Coming back resets the step but not the texts: the address typed earlier is still in its
        // field.
        QCOMPARE(panel()->step(), 1);
        QCOMPARE(fx->text_of(field("EmailField")), QStringLiteral("back@example.com"));
    }

    void a_browser_sign_up_goes_home()
    {
        open_registration();
        fx->click(part("GoogleButton"));
        QVERIFY(panel()->social_running());
        // While the browser sign-up runs the form cannot be moved on, but its fields still take
        // input.
        QVERIFY(qobject_cast<UiButton *>(part("NextButton"))->disabled());
        QVERIFY(field("EmailField")->editable());
        QCOMPARE(steps->browser_pages.size(), 1);
        QVERIFY(fx->finish_browser_sign_in(steps->browser_pages.first(), QStringLiteral("Parisa")));
        QVERIFY(steps->wait_home());
        QCOMPARE(fx->gm->MyDisplayName, QStringLiteral("Parisa"));
    }

    // --- a guest's upgrade -----------------------------------------------------------------

    void a_guest_upgrade_keeps_the_account()
    {
        // The sign-in has to come before the route is opened, since the panel shows the upgrade
        // form for a guest. An empty result means that it failed.
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        // Kept from before the upgrade: the account id has to be the same afterwards, and the
        // guest's name has to be filled in already.
        const QString account = fx->gm->MyAccountId;
        const QString guest_name = fx->gm->MyDisplayName;
        fx->open(routes::REGISTER);
        QVERIFY(panel());
        QVERIFY(panel()->standalone());
        QVERIFY(panel()->upgrade_mode());
        QCOMPARE(panel()->title(), QStringLiteral("تکمیل حساب"));
        QVERIFY(fx->item_in(panel(), "CaveBackground")->isVisible());
        // The fields of both steps show together, with a second password field and the save
        // buttons. The parts for moving between steps and for the browser are hidden. The name
        // doubles as the failure message, so a failure tells which part was wrong.
        for (const char *shown : {"EmailField", "PasswordField", "PasswordConfirmField", "UsernameRow", "DisplayNameField", "SaveRow"})
            QVERIFY2(part(shown)->isVisible(), shown);
        for (const char *hidden : {"NextButton", "RegisterButton", "ProgressRow", "SocialRow", "BackButton", "LoginLinkButton"})
            QVERIFY2(!part(hidden)->isVisible(), hidden);
        QCOMPARE(fx->text_of(field("DisplayNameField")), guest_name);

        // Saving the e-mail alone sends nothing.
        fx->type(field("EmailField"), QStringLiteral("upgraded@example.com"));
        fx->click(part("SaveEmailButton"));
        QVERIFY(fx->toasts().contains(QStringLiteral("ایمیل با تکمیل ثبت نام ذخیره می‌شود")));

        fx->type(field("UsernameField"), QStringLiteral("up_grade"));
        // Five characters with the confirmation still empty: the error is about the length, so
        // that is checked before the two passwords are compared.
        fx->type(field("PasswordField"), QStringLiteral("short"));
        fx->click(part("SaveCredentialsButton"));
        QCOMPARE(steps->error_under(panel(), "PasswordField"), QStringLiteral("رمز عبور باید حداقل ۸ کاراکتر باشد"));
        fx->type(field("PasswordField"), QStringLiteral("upgrade-pass"));
        // One letter is missing, so the length is fine and only the comparison can refuse it. Up
        // to here no upgrade request has been sent.
        fx->type(field("PasswordConfirmField"), QStringLiteral("upgrade-pas"));
        fx->click(part("SaveCredentialsButton"));
        QCOMPARE(steps->error_under(panel(), "PasswordConfirmField"), QStringLiteral("تکرار رمز عبور با رمز عبور یکسان نیست"));
        QCOMPARE(fx->requests_to("POST", "/auth/upgrade"), 0);

        fx->type(field("PasswordConfirmField"), QStringLiteral("upgrade-pass"));
        fx->click(part("SaveCredentialsButton"));
        // The panel leaves upgrade mode once the account is no longer a guest's, so this wait
        // covers the whole exchange with the service.
        QVERIFY(fx->until([&] { return !panel()->upgrade_mode(); }));
        QCOMPARE(fx->requests_to("POST", "/auth/upgrade"), 1);
        QVERIFY(fx->toasts().contains(QStringLiteral("ثبت نام شما تکمیل شد")));
        QCOMPARE(fx->gm->MyAccountId, account);
        QVERIFY(!fx->gm->IsGuest());
        QCOMPARE(fx->gm->MyUsername, QStringLiteral("up_grade"));
        QCOMPARE(fx->gm->Session->email, QStringLiteral("upgraded@example.com"));
        // Read from the service's store to show that the upgrade changed the existing account
        // there as well, and not just the session on the device.
        const auto stored = fx->store().account(account);
        QVERIFY(stored && !stored->is_guest);
        QCOMPARE(stored->email, QStringLiteral("upgraded@example.com"));
        QVERIFY(fx->store().check_password(account, QStringLiteral("upgrade-pass")));
        // The sign-up layout at step one; close leads home without the veil.
        QCOMPARE(panel()->title(), QStringLiteral("ثبت نام"));
        QCOMPARE(panel()->step(), 1);
        fx->click(part("CloseButton"));
        QVERIFY(steps->at_home());
    }

    void a_guest_saves_a_display_name()
    {
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        fx->open(routes::REGISTER);
        // Spaces alone are refused under the field here, while in a new registration a blank
        // display name is replaced by the user name.
        fx->type(field("DisplayNameField"), QStringLiteral("  "));
        fx->click(part("SaveDisplayNameButton"));
        QCOMPARE(steps->error_under(panel(), "DisplayNameField"), QStringLiteral("لطفا نام مستعار خود را وارد کنید"));
        fx->type(field("DisplayNameField"), QStringLiteral("شیرین"));
        fx->click(part("SaveDisplayNameButton"));
        // The message appears once the answer has arrived, so the names in the game and in the
        // store are compared only after it.
        QVERIFY(fx->until([&] { return fx->toasts().contains(QStringLiteral("نام مستعار ذخیره شد")); }));
        QCOMPARE(fx->gm->MyDisplayName, QStringLiteral("شیرین"));
        QCOMPARE(fx->store().account(fx->gm->MyAccountId)->display_name, QStringLiteral("شیرین"));
        // The back key of the screen of its own is its close: home.
        fx->back();
        QVERIFY(steps->at_home());
    }
};

// QTEST_MAIN defines main(), so these tests build as a program of their own, separate from the
// login panel's.
QTEST_MAIN(TestRegisterPanel)
#include "test_register_panel.moc"
