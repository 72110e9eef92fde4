/*
 * Drives the avatar editor through its controller and its buttons, and checks the result in the
 * look string, the toasts, the player state and the requests the local service received. A look is
 * written as character|expression|tier. init() gives each test a reset fixture, fresh catalogs and
 * a signed-in account; open_editor() then opens the route and normally waits for the stored look
 * to be read. Tests that follow a save or a purchase attach a spy or wait for a screen, since the
 * answers arrive later.
 */
#include "core/backend/backend_session.h"
#include "core/services/player_state.h"
#include "screens/cosmetics/avatar_build_controller.h"
#include "screens/cosmetics/cosmetics_steps.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "support/log_capture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The avatar editor in the app's window against the local service: the lock rule, the
// tiles and warnings, a purchase the shop's way, saving then leaving by a plain change,
// and a stored look that arrives late.
class TestAvatarBuild : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Built on *fx, so it is made after the fixture and destroyed before it.
    std::unique_ptr<CosmeticsSteps> s;

    PlayerState *ps() const { return fx->gm->PlayerState; }
    // Looked up on every call, because saving replaces the screen.
    AvatarBuildController *editor() const { return fx->screen_as<AvatarBuildController>(); }
    // Pass false when the profile read is held or is not to be waited for: a held request keeps
    // held_count() at 1, so the wait could not end.
    void open_editor(bool wait_stored = true)
    {
        // Saving leaves for this scene. It is static, so it is set before each open and not left
        // to an earlier test.
        AvatarBuildController::return_scene = routes::COSMETICS;
        fx->open(routes::AVATAR_BUILD);
        QVERIFY(editor());
        if (wait_stored)
            QVERIFY(fx->until([&] { return fx->requests_to("GET", "/me/profile") > 0 && fx->http().held_count() == 0; }));
        fx->frames(3);
    }
    // Gives the model's row for a tier, or an empty map if there is none; an empty map reads as
    // false for any flag.
    QVariantMap tile(const char *tier) const
    {
        for (int i = 0; i < editor()->tiles()->count(); ++i)
            if (editor()->tiles()->row(i).value("tier").toString() == QLatin1String(tier))
                return editor()->tiles()->row(i);
        return {};
    }
    // The Latin-1 bytes are a temporary that lives until the end of the full expression, so the
    // pointer is good for the call to part().
    void press(const QString &name) { fx->click(s->part(editor(), name.toLatin1().constData())); }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<CosmeticsSteps>(*fx);
    }
    void init()
    {
        fx->reset();
        s->restore();
        // The tab to reopen and both catalogs are static state that outlives a screen, so they are
        // cleared before the next test signs in.
        CosmeticsController::reopen_tab.clear();
        CosmeticCatalog::reset_for_test();
        AvatarCatalog::reset_for_test();
        s->sign_in({5000, 500, 0, 0});
    }
    void cleanupTestCase()
    {
        s.reset();
        fx.reset();
    }

    // The rows also set the flag that must not count: owning the avatar does not open the vip tier
    // without VIP, and VIP does not open a premium tier that is not owned.
    void the_lock_rule_data()
    {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("locked");
        QTest::newRow("normal") << "normal" << false << false << false;
        QTest::newRow("vip without VIP") << "vip" << false << true << true;
        QTest::newRow("vip with VIP") << "vip" << true << false << false;
        QTest::newRow("premium not owned") << "premium" << true << false << true;
        QTest::newRow("premium owned") << "premium" << false << true << false;
    }
    void the_lock_rule()
    {
        QFETCH(QString, tier);
        QFETCH(bool, vip);
        QFETCH(bool, owned);
        // is_locked() is static and gets only the look, so VIP and ownership come from the player
        // state; no screen is needed.
        ps()->vip_active = vip;
        ps()->owned_avatars = owned ? QStringList{"male_viking"} : QStringList{};
        QTEST(AvatarBuildController::is_locked(AvatarConfiguration("male_viking", "neutral", tier)), "locked");
    }

    // A locked tier warns, keeps Save disabled and offers the purchase only for premium.
    void choosing_a_locked_tier_data()
    {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("buy");
        QTest::newRow("vip") << "vip" << "نیاز به اشتراک ویژه" << false;
        QTest::newRow("premium") << "premium" << "این آواتار را با جم بخرید" << true;
    }
    void choosing_a_locked_tier()
    {
        QFETCH(QString, tier);
        QFETCH(QString, warning);
        QFETCH(bool, buy);
        open_editor();
        editor()->choose_character("male_viking");
        press(tier == u"vip" ? "VipTile" : "PremiumTile");
        // The locked tier is still taken into the look, so the player can preview it; only saving
        // is refused.
        QCOMPARE(editor()->config().Tier, tier);
        QVERIFY(s->toasts().contains(warning));
        QVERIFY(!editor()->save_enabled());
        QCOMPARE(s->shown(editor(), "BuyRow"), buy);
        if (buy)
            QCOMPARE(s->text(editor(), "BuyPrice"), QStringLiteral("100"));
        // A click on the disabled button must send nothing.
        press("SaveButton");
        QCOMPARE(int(fx->http().requests_to("PUT", "/me/profile").size()), 0);
    }

    void a_character_without_a_premium_tier_falls_back_to_normal()
    {
        ps()->owned_avatars = {};
        open_editor();
        editor()->choose_character("male_viking");
        editor()->choose_tier("premium");
        // Premium is chosen first on a character that has it, so this switch has to drop the tier
        // as well as hide the tile.
        editor()->choose_character("neutral_robot");
        QCOMPARE(editor()->config().Tier, QStringLiteral("normal"));
        QVERIFY(!tile("premium").value("shown").toBool());
        QVERIFY(!s->part(editor(), "PremiumTile")->isVisible());
    }

    // Save writes the look, then the editor leaves by a plain change to where it came from.
    void saving_writes_the_look_and_returns()
    {
        open_editor();
        editor()->choose_character("male_viking");
        press("Expr_angry");
        QCOMPARE(editor()->look(), QStringLiteral("male_viking|angry|normal"));
        press("SaveButton");
        // The editor leaves only after the save, so once Cosmetics is open the PUT can be counted.
        QVERIFY(fx->until([&] { return fx->screen_is("Cosmetics"); }));
        const auto puts = fx->http().requests_to("PUT", "/me/profile");
        QCOMPARE(int(puts.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(puts.at(0).body).object().value("avatarUrl").toString(),
                 QStringLiteral("male_viking|angry|normal"));
        QCOMPARE(ps()->avatar_url, QStringLiteral("male_viking|angry|normal"));
        QVERIFY(s->toasts().contains(QStringLiteral("آواتار با موفقیت ذخیره شد")));
        // The return scene serves one visit and is cleared on leaving.
        QVERIFY(AvatarBuildController::return_scene.isEmpty());
    }

    void a_failed_save_stays_with_the_look()
    {
        open_editor();
        editor()->choose_character("male_viking");
        const auto down = local_service::HttpServer::Answer::error(503, "down");
        // Three failures are queued so that repeated tries of the same save fail too.
        fx->http().script("PUT", "/me/profile", {down, down, down});
        QSignalSpy saved(editor(), &AvatarBuildController::saved);
        press("SaveButton");
        // saved is emitted for a failed save as well, which makes it a usable end point here.
        QVERIFY(fx->until([&] { return saved.size() == 1; }));
        // A few more frames give a mistaken scene change time to show.
        fx->frames(5);
        QVERIFY(editor());
        QCOMPARE(editor()->look(), QStringLiteral("male_viking|neutral|normal"));
        QVERIFY(editor()->save_enabled());
        QVERIFY(s->toasts().contains(QStringLiteral("خطا در ذخیره آواتار")));
    }

    // The stored look arrives after the player began: the edits stay; before any edit it is
    // taken; a stored look that does not parse changes nothing and says so in the log.
    void a_late_stored_look_data()
    {
        // The default look is female_astronaut|neutral|normal. In the edited row, pressing angry
        // makes it female_astronaut|angry|normal, and the viking look that arrives afterwards is
        // dropped.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("look");
        QTest::newRow("no edit: taken") << "male_viking|thinking|normal" << false << "male_viking|thinking|normal";
        QTest::newRow("edited: kept") << "male_viking|thinking|normal" << true << "female_astronaut|angry|normal";
        QTest::newRow("not a look") << "../x|neutral|9" << false << "female_astronaut|neutral|normal";
    }
    void a_late_stored_look()
    {
        QFETCH(QString, stored);
        QFETCH(bool, edit);
        QVERIFY(fx->store().set_avatar_url(s->account, stored));
        // The client's two copies of the look are emptied, so the editor starts from the default
        // and can learn the stored look only from the profile request.
        fx->gm->Session->saved_avatar_url.clear();
        ps()->avatar_url.clear();
        // Scripted before the editor opens, so that its read is the one held back.
        fx->http().script("GET", "/me/profile", {local_service::HttpServer::Answer::hold()});
        LogCapture log;
        open_editor(false);
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        if (edit)
            press("Expr_angry");
        // Later profile reads are answered normally again; the one already held still waits for
        // release().
        fx->http().clear_scripts();
        const QJsonObject profile{{"accountId", s->account}, {"displayName", "x"}, {"avatarUrl", stored},
                                  {"username", ""}, {"email", QJsonValue::Null}, {"emailVerified", false}};
        // The spy is attached before the release, or the signal could come and go unseen.
        QSignalSpy read(editor(), &AvatarBuildController::stored_look_read);
        QVERIFY(fx->http().release(fx->http().held_indices().first(), local_service::HttpServer::Answer::json(200, profile)));
        QVERIFY(fx->until([&] { return read.size() == 1; }));
        fx->frames(2);
        QTEST(editor()->look(), "look");
        // Only the row whose look does not parse expects the log line, and exactly once.
        if (!AvatarConfiguration::from_config_string(stored).is_valid())
            QCOMPARE(log.count(QStringLiteral("AvatarBuild: invalid stored config '%1', using default").arg(stored)), 1);
    }

    // Bought through the shop's confirm: one nonce and the confirmed gem price, the balance
    // read again; the premium tile unlocks and the look can be saved.
    void buying_the_premium_avatar()
    {
        open_editor();
        editor()->choose_character("male_viking");
        editor()->choose_tier("premium");
        press("BuyButton");
        QVERIFY(fx->until([&] { return editor()->confirm_dialog() && editor()->confirm_dialog()->is_ready(); }));
        // Attached before the confirming click, so the end of the purchase cannot be missed.
        QSignalSpy done(editor(), &AvatarBuildController::purchase_finished);
        // The editor and the dialog both have a BuyButton; searching inside the dialog picks the
        // confirming one.
        fx->click(s->part(editor()->confirm_dialog(), "BuyButton"));
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const auto buys = s->purchases();
        QCOMPARE(int(buys.size()), 1);
        const QJsonObject body = QJsonDocument::fromJson(buys.at(0).body).object();
        QCOMPARE(body.value("itemId").toString(), QStringLiteral("avatar_male_viking"));
        QVERIFY(!body.value("nonce").toString().isEmpty());
        QCOMPARE(body.value("priceCurrency").toString(), QStringLiteral("gem"));
        QCOMPARE(body.value("priceAmount").toInteger(), 100);
        // The account began with 500 gems and 5000 coins: 500 - 100 leaves 400, and the coins are
        // untouched.
        QCOMPARE(ps()->balance.value("Gems").toInteger(), 400);
        QCOMPARE(ps()->balance.value("Coins").toInteger(), 5000);
        QVERIFY(ps()->owns_avatar("male_viking"));
        QVERIFY(!tile("premium").value("locked").toBool());
        QVERIFY(!s->shown(editor(), "BuyRow"));
        QVERIFY(editor()->save_enabled());
        QCOMPARE(int(fx->http().requests_to("PUT", "/me/profile").size()), 0); // bought, not saved
    }

    void logged_out_it_previews_but_does_not_save()
    {
        // Logging out undoes the sign-in from init(), and the frames let it take effect before the
        // editor opens.
        fx->gm->logout();
        fx->frames(3);
        open_editor(false);
        editor()->choose_character("male_viking");
        press("SaveButton");
        QVERIFY(s->toasts().contains(QStringLiteral("برای ذخیره آواتار ابتدا وارد شوید")));
        // The refused save must not leave the screen either.
        QVERIFY(editor());
        QCOMPARE(int(fx->http().requests_to("PUT", "/me/profile").size()), 0);
    }
};

QTEST_MAIN(TestAvatarBuild)
#include "test_avatar_build.moc"
