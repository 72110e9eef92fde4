#include "core/services/player_state.h"
#include "screens/profile/password_prompt.h"
#include "screens/profile/profile_controller.h"
#include "screens/profile/profile_stat_item.h"
#include "screens/profile/profile_texts.h"
#include "shared/ui/tab_item.h"
#include "support/screen_fixture.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

// The profile screen against the local service: the tag, the tiles of each game, the
// e-mail prompt and the verification road through the code dialog, a guest's way to
// registration, and the username-and-password chain; the layout right to left.
class TestProfileScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    int accounts = 0;

    ProfileController *screen() const { return fx->screen_as<ProfileController>(); }
    QQuickItem *part(const char *name) const { return fx->item_in(screen(), QString::fromLatin1(name)); }
    QString text(const char *name) const { return part(name) ? part(name)->property("text").toString() : QString(); }
    ProfileController *open()
    {
        fx->open(routes::PROFILE);
        fx->frames(5);
        return screen();
    }
    QString sign_in(const QString &username = {})
    {
        const QString email = QStringLiteral("profile%1@example.com").arg(++accounts);
        const QString id = fx->add_account(email, QStringLiteral("profile-pass-1"), username);
        if (fx->sign_in(email, QStringLiteral("profile-pass-1")).isEmpty())
            return {};
        return id;
    }
    QStringList tile_values() const
    {
        QStringList out;
        for (QQuickItem *grid = part("StatsGrid"); QQuickItem *c : grid ? grid->childItems() : QList<QQuickItem *>())
            if (auto *tile = qobject_cast<ProfileStatItem *>(c))
                out << tile->value_text();
        return out;
    }
    // Types into the open input dialog and confirms it.
    void answer_input(const QString &value)
    {
        QQuickItem *d = fx->top_dialog();
        QVERIFY(d);
        fx->type(fx->item_in(d, QStringLiteral("InputField")), value);
        fx->click(fx->item_in(d, QStringLiteral("ConfirmButton")));
        fx->frames(2);
    }
    static QRectF box(QQuickItem *i) { return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF(); }
    // Right to left: the avatar at the right of the names, the names start-aligned; the
    // e-mail inside its row and the screen; each tile's texts inside the tile, after its
    // icon, start-aligned.
    void check_right_to_left()
    {
        const QRectF avatar = box(part("AvatarBorder")), name = box(part("UsernameLabel"));
        QVERIFY2(avatar.left() >= name.right(), qPrintable(QStringLiteral("avatar %1, name %2").arg(avatar.left()).arg(name.right())));
        QCOMPARE(part("UsernameLabel")->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        const QRectF row = box(part("EmailRow")), email = box(part("EmailLabel"));
        QVERIFY(row.contains(email));
        QVERIFY(box(screen()).contains(row));
        QVERIFY(email.right() >= row.right() - 1);
        int tiles = 0;
        for (QQuickItem *c : part("StatsGrid")->childItems()) {
            auto *tile = qobject_cast<ProfileStatItem *>(c);
            if (!tile)
                continue;
            ++tiles;
            const QRectF card = box(tile), icon = box(fx->item_in(tile, "StatIcon"));
            for (const char *name : {"StatTitle", "StatValue"}) {
                QQuickItem *label = fx->item_in(tile, QString::fromLatin1(name));
                const QRectF text = box(label);
                QVERIFY2(card.contains(text), name);
                QVERIFY2(text.right() <= icon.left(), name);
            }
            QCOMPARE(fx->item_in(tile, "StatTitle")->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        }
        QCOMPARE(tiles, 7);
    }
    QString mailed_code() const
    {
        static const QRegularExpression code(QStringLiteral("verification code is (\\d{6})"));
        QString last;
        for (auto it = code.globalMatch(fx->outbox()); it.hasNext();)
            last = it.next().captured(1);
        return last;
    }

private slots:
    void initTestCase() { fx = std::make_unique<ScreenFixture>(); }
    void init() { fx->reset(); }
    void cleanupTestCase() { fx.reset(); }

    void the_tag_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tag");
        QTest::newRow("eight lower-cased") << "Player77Xyz9" << "#player77";
        QTest::newRow("short, whole") << "aBc" << "#abc";
        QTest::newRow("none") << "" << "#------";
    }
    void the_tag()
    {
        QFETCH(QString, id);
        QTEST(ProfileController::account_tag(id), "tag");
    }

    // The seven tiles of each tab, named "<game>_<base>", grouped ASCII digits; a missing,
    // textual or malformed statistic shows 0.
    void the_tiles_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("backgammon") << "backgammon" << QStringList{"1,234,567", "12", "0", "0", "0", "0", "-1,234"};
        QTest::newRow("ludo") << "ludo" << QStringList{"7", "0", "0", "0", "0", "3", "0"};
        QTest::newRow("snakes") << "snakeLadder" << QStringList{"0", "0", "0", "0", "0", "0", "0"};
    }
    void the_tiles()
    {
        QFETCH(QString, game);
        QVERIFY(!sign_in().isEmpty());
        ProfileController *p = open();
        QVERIFY(p);
        PlayerState *ps = fx->gm->PlayerState;
        ps->statistics_list = QJsonArray{
            QJsonObject{{"StatName", "backgammon_cups"}, {"Value", 1234567}},
            QJsonObject{{"StatName", "backgammon_games_played"}, {"Value", 12}},
            QJsonObject{{"StatName", "backgammon_highest_cups"}, {"Value", "900"}},
            QJsonObject{{"StatName", "backgammon_games_lost"}, {"Value", -1234}},
            QJsonValue("not a record"),
            QJsonObject{{"StatName", "ludo_cups"}, {"Value", 7}},
            QJsonObject{{"StatName", "ludo_games_won"}, {"Value", 3.9}},
        };
        ps->statistics_loaded = true;
        emit ps->changed();
        fx->frames(2);
        // A tap on the game's tab.
        for (TabItem *tab : p->game_tabs()->findChildren<TabItem *>())
            if (tab->tab_key() == game && game != p->selected_game())
                fx->click(tab);
        fx->frames(2);
        QCOMPARE(p->selected_game(), game);
        QTEST(tile_values(), "values");
        QCOMPARE(p->tiles()->count(), 7);
        check_right_to_left();
        fx->quiet();
        fx->shot(QStringLiteral("profile_%1.png").arg(game));
    }

    // A guest: "میهمان" for no name, the complete-registration button, and a code
    // request that the service answers "guest_must_upgrade" leads to registration.
    void a_guest_goes_to_registration()
    {
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        fx->gm->set_display_name(QString());
        ProfileController *p = open();
        QVERIFY(p);
        QVERIFY(part("CompleteRegistrationButton")->isVisible());
        if (fx->gm->MyUsername.isEmpty())
            QCOMPARE(text("DisplayNameLabel"), ProfileTexts::GUEST);
        check_right_to_left();
        fx->quiet();
        fx->shot("profile_guest.png");
        fx->click(part("EmailEditButton"));
        answer_input(QStringLiteral("guest-new@example.com"));
        QVERIFY(fx->until([&] { return fx->screen_is("Register"); }));
    }

    // An invalid address reopens the prompt with the address normalised (Persian digits
    // to ASCII, trimmed); the verified address on record only toasts.
    void the_email_prompt_reopens_normalised()
    {
        QVERIFY(!sign_in().isEmpty());
        QVERIFY(open());
        fx->click(part("EmailEditButton"));
        answer_input(QStringLiteral("  sara۱۲۳  "));
        QVERIFY(fx->until([&] { return fx->top_dialog() && fx->text_of(fx->item_in(fx->top_dialog(), "InputField")) == "sara123"; }, 3));
        QVERIFY(fx->toasts().contains(ProfileTexts::EMAIL_INVALID));
        const int requests = fx->requests_to("POST", "/me/email/request-code");
        fx->gm->set_email(fx->gm->MyEmail, true);
        fx->frames(1);
        answer_input(fx->gm->MyEmail.toUpper());
        fx->frames(3);
        QVERIFY(fx->toasts().contains(ProfileTexts::EMAIL_ALREADY_VERIFIED));
        QCOMPARE(fx->requests_to("POST", "/me/email/request-code"), requests);
    }

    // The verification road: a code the service refuses keeps the dialog open with its
    // message; the mailed code verifies, closes it and shows the badge.
    void verification_through_the_code_dialog()
    {
        QVERIFY(!sign_in().isEmpty());
        ProfileController *p = open();
        QVERIFY(p);
        QVERIFY(fx->until([&] { return part("EmailVerifyButton")->isVisible(); }, 5));
        fx->click(part("EmailVerifyButton"));
        QVERIFY(fx->until([&] { return p->code_dialog() != nullptr; }));
        QQuickItem *dialog = p->code_dialog();
        const QString code = mailed_code();
        QCOMPARE(code.size(), 6);
        const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
        fx->type(fx->item_in(dialog, "CodeField"), wrong);
        if (p->code_dialog())
            fx->click(fx->item_in(dialog, "ConfirmButton"));
        QVERIFY(fx->until([&] { return !fx->item_in(dialog, "ErrorLabel")->property("text").toString().isEmpty(); }));
        QVERIFY(p->code_dialog());
        QVERIFY(!fx->gm->MyEmailVerified);
        fx->type(fx->item_in(dialog, "CodeField"), code);
        if (p->code_dialog() && !UiTree::is_removing(dialog))
            fx->click(fx->item_in(dialog, "ConfirmButton"));
        QVERIFY(fx->until([&] { return fx->gm->MyEmailVerified; }));
        QVERIFY(fx->until([&] { return part("EmailVerifiedBadge")->isVisible(); }));
        QVERIFY(!part("EmailVerifyButton")->isVisible());
        QVERIFY(fx->toasts().contains(ProfileTexts::EMAIL_VERIFIED_NOW));
    }

    // The password prompt takes the sign-up's rule and the second entry alike; a guest's
    // chain sends the user name with the password, and the account signs in by it.
    void the_username_and_password_chain()
    {
        QVERIFY(!fx->sign_in_as_guest().isEmpty());
        QVERIFY(open());
        fx->click(part("UsernameEditButton"));
        answer_input(QStringLiteral("sara_new"));
        auto *prompt = qobject_cast<PasswordPrompt *>(fx->top_dialog());
        QVERIFY(prompt);
        QCOMPARE(prompt->password_field()->input_hints() & Qt::ImhNoPredictiveText, int(Qt::ImhNoPredictiveText));
        fx->type(prompt->password_field(), QStringLiteral("short"));
        fx->click(fx->item_in(prompt, "ConfirmButton"));
        QVERIFY(prompt->password_field()->is_invalid());
        fx->type(prompt->password_field(), QStringLiteral(" long-pass-1 "));
        fx->type(prompt->confirm_field(), QStringLiteral(" long-pass-2 "));
        fx->click(fx->item_in(prompt, "ConfirmButton"));
        QVERIFY(prompt->confirm_field()->is_invalid());
        fx->type(prompt->confirm_field(), QStringLiteral(" long-pass-1 "));
        fx->click(fx->item_in(prompt, "ConfirmButton"));
        fx->frames(2);
        answer_input(QStringLiteral("sara.new@example.com"));
        QVERIFY(fx->until([&] { return fx->gm->MyUsername == u"sara_new"; }));
        QCOMPARE(text("UsernameLabel"), QStringLiteral("sara_new"));
        // The password as typed, spaces and all, and the user name on the account.
        fx->gm->logout();
        QVERIFY(!fx->sign_in(QStringLiteral("sara_new"), QStringLiteral(" long-pass-1 ")).isEmpty());
    }
};

QTEST_MAIN(TestProfileScreen)
#include "test_profile_screen.moc"
