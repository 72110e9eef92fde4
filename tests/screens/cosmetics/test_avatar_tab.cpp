/*
 * Checks the avatar kind of the cosmetics screen, from picking a look and its price to wearing and
 * buying it. open_avatars() starts the screen on that kind and waits for its store items; a tap on
 * a cell then starts a save, whose end the tab reports with finished. A worn look lives in the
 * service's account, the session and the player state, and the game server is told by a message,
 * so the tests compare these places after each step. Static tabs, return scenes and catalogs
 * outlive a screen and are cleared between tests.
 */
#include "core/asset_resolver.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/backend/backend_session.h"
#include "core/services/player_state.h"
#include "game_server/game_server.h"
#include "screens/cosmetics/avatar_build_controller.h"
#include "screens/cosmetics/cosmetics_avatar_tab.h"
#include "screens/cosmetics/cosmetics_steps.h"
#include "screens/shop/avatar_wear.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/scene_registry.h"

#include <QImageReader>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The cosmetics screen's avatar kind against the local service: the worn look and the best
// tier, the face portraits, wearing a character (the profile first, then the game server),
// and buying a premium avatar the shop's way.
class TestAvatarTab : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<CosmeticsSteps> s;

    PlayerState *ps() const { return fx->gm->PlayerState; }
    // Reached through the open cosmetics screen, so it may be called only while that screen is up.
    CosmeticsAvatarTab *tab() const { return s->screen()->avatar_tab(); }
    // The tab to reopen is set before the screen opens, which makes it start on the avatar kind
    // without a click. Not for tests where the store read fails, since it waits for
    // items_loaded().
    void open_avatars()
    {
        CosmeticsController::reopen_tab = "avatar";
        s->open_cosmetics();
        QCOMPARE(s->screen()->active_kind(), QStringLiteral("avatar"));
        QVERIFY(fx->until([&] { return tab()->items_loaded() && fx->http().held_count() == 0; }));
        fx->frames(3);
    }
    // Reads the service's own account record rather than the client's copy, and gives an empty
    // string if there is no such account.
    QString stored_look()
    {
        const auto a = fx->store().account(s->account);
        return a ? a->avatar_url : QString();
    }
    // A running count, so tests compare it with a value taken before the action.
    int avatar_messages() const { return fx->service->game_server()->received(MessageType::UPDATE_AVATAR_URL); }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<CosmeticsSteps>(*fx);
    }
    void init()
    {
        fx->reset();
        // The shop's stores are put back after tests that drop or add rows.
        s->restore();
        CosmeticsController::reopen_tab.clear();
        CosmeticCatalog::reset_for_test();
        AvatarCatalog::reset_for_test();
        s->sign_in({5000, 500, 0, 0});
        // Wearing a look sends a message over this connection, so it has to be up before a test
        // counts messages.
        QVERIFY(fx->until([&] { return fx->gm->Network->is_connected_state(); }));
    }
    void cleanupTestCase()
    {
        // The steps were built on the fixture, so they go first.
        s.reset();
        fx.reset();
    }

    // The expression comes from the worn look; the tier is premium if the character is owned, else
    // vip with VIP, else normal. A worn look that does not parse is dropped as a whole:
    // male_viking|angry|9 gives neutral, not angry, although only its tier is wrong.
    void look_for_keeps_the_worn_expression_with_the_best_tier_data()
    {
        QTest::addColumn<QString>("worn");
        QTest::addColumn<QStringList>("owned");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("look");
        QTest::newRow("normal") << "female_astronaut|angry|normal" << QStringList{} << false << "male_viking"
                                << "male_viking|angry|normal";
        QTest::newRow("vip") << "female_astronaut|thinking|vip" << QStringList{} << true << "male_viking"
                             << "male_viking|thinking|vip";
        QTest::newRow("owned beats vip") << "female_astronaut|neutral|normal" << QStringList{"male_viking"} << true
                                         << "male_viking" << "male_viking|neutral|premium";
        QTest::newRow("no valid look worn") << "not a look" << QStringList{} << false << "neutral_robot"
                                            << "neutral_robot|neutral|normal";
        QTest::newRow("a path in the look") << "../x|neutral|normal" << QStringList{} << false << "male_viking"
                                            << "male_viking|neutral|normal";
        QTest::newRow("tier 9") << "male_viking|angry|9" << QStringList{} << false << "male_viking"
                                << "male_viking|neutral|normal";
    }
    void look_for_keeps_the_worn_expression_with_the_best_tier()
    {
        QFETCH(QString, worn);
        QFETCH(QStringList, owned);
        QFETCH(bool, vip);
        QFETCH(QString, character);
        open_avatars();
        // The fields are set without emitting changed(), so look_for() has to read them at the
        // moment of the call.
        ps()->avatar_url = worn;
        ps()->owned_avatars = owned;
        ps()->vip_active = vip;
        QTEST(tab()->look_for(character), "look");
        QVERIFY(AvatarConfiguration::from_config_string(tab()->look_for(character)).is_valid());
    }

    // A price of 0 means there is nothing to buy. A store amount of 0 does not mean free: the row
    // is there, so the catalog's default price is used instead.
    void buy_price_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QJsonValue>("store_amount"); // Undefined: the store has no row for it
        QTest::addColumn<bool>("owned");
        QTest::addColumn<int>("price");
        QTest::newRow("the store's amount") << "male_viking" << QJsonValue(120) << false << 120;
        QTest::newRow("store amount 0: the catalog's price") << "male_viking" << QJsonValue(0) << false
                                                             << AvatarCatalog::DEFAULT_PREMIUM_PRICE;
        QTest::newRow("owned") << "male_viking" << QJsonValue(120) << true << 0;
        QTest::newRow("not in the store") << "male_viking" << QJsonValue(QJsonValue::Undefined) << false << 0;
        QTest::newRow("neutral characters are not sold") << "neutral_robot" << QJsonValue(50) << false << 0;
        QTest::newRow("priced in toman: not sold here") << "female_astronaut" << QJsonValue(QJsonValue::Undefined) << false << 0;
    }
    void buy_price()
    {
        QFETCH(QString, character);
        QFETCH(QJsonValue, store_amount);
        QFETCH(bool, owned);
        // The avatar store is emptied so that only the rows added here count, and this happens
        // before the screen opens and reads it.
        s->drop_stores({"shop_avatars"});
        if (!store_amount.isUndefined())
            s->add_rows({ShopSteps::row("avatar_" + character, "shop_avatars", "avatar", "gem", store_amount)});
        // Present in every case, so the toman case finds a row for its character and must still
        // give 0, as this tab sells only for gems.
        s->add_rows({ShopSteps::row("avatar_female_astronaut", "shop_avatars", "avatar", "toman", 39000)});
        open_avatars();
        if (owned)
            ps()->owned_avatars = {character};
        QTEST(tab()->buy_price(character), "price");
    }

    void portraits_are_regions_of_the_look_picture_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("file");
        QTest::newRow("a look") << "male_viking|neutral|vip" << "male_viking/male_viking_neutral_vip.png";
        QTest::newRow("not a look: the default") << "../x|neutral|normal"
                                                 << "female_astronaut/female_astronaut_neutral_normal.png";
    }
    void portraits_are_regions_of_the_look_picture()
    {
        QFETCH(QString, config);
        QFETCH(QString, file);
        // portrait_texture() is static and needs no screen; a look that does not parse gives the
        // default character's picture, so the path in it is never used.
        const CosmeticsAvatarTab::Portrait p = CosmeticsAvatarTab::portrait_texture(config);
        QVERIFY(!p.is_empty());
        // Only the end of the URL is compared, as its start depends on where the assets are found.
        QVERIFY2(p.url.toString().endsWith(file), qPrintable(p.url.toString()));
        const QSize image = QImageReader(AssetResolver::resolve(AvatarAssetPath::AVATAR_ROOT + file)).size();
        QVERIFY(image.isValid());
        // The face (126, 70, 260 x 260 of 512) fills 0.7 of a square centred on it.
        const double k = image.width() / 512.0;
        // The crop's side is 260 / 0.7, about 371. The face's centre is (126 + 130, 70 + 130) =
        // (256, 200), and half a side back from it gives 70.3 and 14.3, here 71 and 15. A picture
        // 1024 wide has k = 2 and expects 142, 30, 742 x 742.
        QCOMPARE(p.region, QRect(qRound(71 * k), qRound(15 * k), qRound(371 * k), qRound(371 * k)));
        // A region that ran past the picture's edge could not be drawn whole.
        QVERIFY(QRect(QPoint(0, 0), image).contains(p.region));
    }

    void cells_show_the_worn_tier_and_the_best_tier_of_the_others()
    {
        open_avatars();
        ps()->avatar_url = "female_astronaut|angry|premium";
        ps()->owned_avatars = {};
        ps()->vip_active = true;
        // Setting the fields alone tells nobody; this signal makes the cells follow them.
        emit ps()->changed(); // as a snapshot from the server would
        fx->frames(2);
        QQuickItem *worn = s->cell("female_astronaut");
        QVERIFY(worn && worn->property("equipped").toBool());
        // The worn look is angry but its cell shows the neutral face: cells take only the tier
        // from the look.
        QVERIFY(worn->property("icon").toUrl().toString().endsWith("female_astronaut_neutral_premium.png"));
        // Not owned but with VIP, so the best tier is vip, which needs neither a lock nor a price.
        QVERIFY(s->cell("male_viking")->property("icon").toUrl().toString().endsWith("male_viking_neutral_vip.png"));
        QVERIFY(!s->shown(s->cell("male_viking"), "LockBadge"));
        QVERIFY(!s->shown(s->cell("male_viking"), "PricePill"));
    }

    void tapping_the_worn_character_only_previews_it()
    {
        open_avatars();
        // Taken from the tab rather than written out, so the test holds for whichever look the
        // account starts with.
        const QString worn = tab()->worn_character();
        s->tap(worn);
        // Leaves time for a save to go out, so that the count of 0 below means something.
        fx->frames(5);
        QCOMPARE(tab()->focus(), worn);
        QCOMPARE(s->screen()->preview_kind(), QStringLiteral("avatar"));
        QCOMPARE(int(fx->http().requests_to("PUT", "/me/profile").size()), 0);
    }

    // A successful save: the profile, the player state, then one message to the game
    // server, whose seat cards then carry the look.
    void wearing_saves_the_look_then_tells_the_game_server_once()
    {
        ps()->avatar_url = "female_astronaut|thinking|normal";
        open_avatars();
        // Counted before the tap, since earlier messages are in the total.
        const int before = avatar_messages();
        // The tab reports the end of a save with finished, its first argument telling success; the
        // spy has to exist before the tap.
        QSignalSpy done(tab(), &CosmeticsAvatarTab::finished);
        s->tap("male_viking");
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const auto puts = fx->http().requests_to("PUT", "/me/profile");
        QCOMPARE(int(puts.size()), 1);
        QCOMPARE(QJsonDocument::fromJson(puts.at(0).body).object().value("avatarUrl").toString(),
                 QStringLiteral("male_viking|thinking|normal"));
        QCOMPARE(ps()->avatar_url, QStringLiteral("male_viking|thinking|normal"));
        // The session and the player state each hold the look, and both must change, or one could
        // later bring the old look back.
        QCOMPARE(fx->gm->Session->saved_avatar_url, QStringLiteral("male_viking|thinking|normal"));
        QVERIFY(fx->until([&] { return avatar_messages() == before + 1; }));
        // The first wait ends at one message; these frames would let a second one arrive and break
        // the count.
        fx->frames(10);
        QCOMPARE(avatar_messages(), before + 1);
        // The game server's side is checked from the stored account, where the new look must
        // parse.
        const AvatarConfiguration seat = AvatarConfiguration::from_config_string(stored_look());
        QVERIFY(seat.is_valid());
        QCOMPARE(seat.Character, QStringLiteral("male_viking"));
        QVERIFY(s->cell("male_viking")->property("equipped").toBool());
        // The note under the preview names the normal tier and says it is free.
        QCOMPARE(s->screen()->preview_note(), QStringLiteral("معمولی · رایگان"));
    }

    void a_failed_save_sends_nothing_and_keeps_the_worn_look()
    {
        ps()->avatar_url = "female_astronaut|thinking|normal";
        open_avatars();
        // The stored look is read rather than assumed, because the line above changes only the
        // client's copy.
        const QString stored = stored_look();
        const int before = avatar_messages();
        const auto down = local_service::HttpServer::Answer::error(503, "down");
        // Three failures, so that repeated tries do not turn into a success.
        fx->http().script("PUT", "/me/profile", {down, down, down});
        QSignalSpy done(tab(), &CosmeticsAvatarTab::finished);
        s->tap("male_viking");
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        // A message sent in spite of the failure would show up within these frames.
        fx->frames(10);
        QCOMPARE(avatar_messages(), before);
        QCOMPARE(ps()->avatar_url, QStringLiteral("female_astronaut|thinking|normal"));
        QCOMPARE(stored_look(), stored);
        QVERIFY(s->toasts().contains(QStringLiteral("خطا در ذخیره آواتار")));
        QVERIFY(s->cell("female_astronaut")->property("equipped").toBool());
    }

    // Bought from the preview box: one nonce and the confirmed price, the balance read
    // again, then owned and worn with the premium tier.
    void buying_a_premium_avatar_owns_and_wears_it()
    {
        ps()->avatar_url = "female_astronaut|angry|normal";
        open_avatars();
        // The first tap wears the character's free look and puts it in focus. That save ends with
        // finished too, so it must be over before the spy for the purchase is attached.
        s->tap("male_viking");
        QVERIFY(fx->until([&] { return !tab()->busy() && tab()->focus() == u"male_viking"; }));
        // The price is offered once the store's row for the character in focus is known.
        QVERIFY(fx->until([&] { return tab()->price() == 100; }));
        fx->frames(2);
        QQuickItem *buy = s->part(s->screen(), "AvatarBuyButton");
        QVERIFY(buy && buy->isVisible());
        QCOMPARE(s->text(s->screen(), "AvatarBuyPrice"), QStringLiteral("100"));
        fx->click(buy);
        QVERIFY(fx->until([&] { return s->screen()->confirm_dialog() && s->screen()->confirm_dialog()->is_ready(); }));
        QSignalSpy done(tab(), &CosmeticsAvatarTab::finished);
        // The number of wallet reads before buying; it must grow, which shows that the balance was
        // read again from the service.
        const int wallet_reads = int(fx->http().requests_to("GET", "/me/wallet").size());
        fx->click(s->part(s->screen()->confirm_dialog(), "BuyButton"));
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        const auto buys = s->purchases();
        QCOMPARE(int(buys.size()), 1);
        const QJsonObject body = QJsonDocument::fromJson(buys.at(0).body).object();
        QCOMPARE(body.value("itemId").toString(), QStringLiteral("avatar_male_viking"));
        QVERIFY(!body.value("nonce").toString().isEmpty());
        QCOMPARE(body.value("priceCurrency").toString(), QStringLiteral("gem"));
        QCOMPARE(body.value("priceAmount").toInteger(), 100);
        QVERIFY(int(fx->http().requests_to("GET", "/me/wallet").size()) > wallet_reads);
        // 500 gems at sign-in less the price of 100.
        QCOMPARE(ps()->balance.value("Gems").toInteger(), 400);
        QVERIFY(ps()->owns_avatar("male_viking"));
        // The expression worn before, angry, is carried through both steps; only the tier rises to
        // premium.
        QCOMPARE(ps()->avatar_url, QStringLiteral("male_viking|angry|premium"));
        QVERIFY(s->toasts().contains(QStringLiteral("آواتار خریداری شد")));
        // An owned avatar has no price, so the offer goes away.
        QCOMPARE(tab()->price(), 0);
    }

    void a_failed_store_read_offers_no_purchase_and_the_next_build_asks_again()
    {
        const auto down = local_service::HttpServer::Answer::error(503, "down");
        fx->http().script("GET", "/catalog", {down, down, down});
        CosmeticsController::reopen_tab = "avatar";
        // Opened directly, as open_avatars() would wait for items that cannot load here. For the
        // avatar kind, open_cosmetics() does not wait for the store.
        s->open_cosmetics();
        QVERIFY(fx->until([&] { return !tab()->items_loaded(); }));
        s->tap("male_viking");
        QVERIFY(fx->until([&] { return !tab()->busy(); }));
        QCOMPARE(tab()->price(), 0);
        QVERIFY(!s->part(s->screen(), "AvatarBuyButton")->isVisible());
        // Cleared before changing kind, because show_kind() waits for the store to be ready on
        // dice. Coming back to avatar builds the tab again, and that build repeats the failed
        // read.
        fx->http().clear_scripts();
        s->show_kind("dice");
        s->show_kind("avatar");
        QVERIFY(fx->until([&] { return tab()->items_loaded() && tab()->price() == 100; }));
    }

    void the_more_button_goes_to_the_editor_and_back_to_the_avatar_kind()
    {
        open_avatars();
        const QString editor = QDir(QDir::tempPath()).filePath(QStringLiteral("torva_avatar_build_%1.qml").arg(QCoreApplication::applicationPid()));
        QFile f(editor);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A bare item with the editor's object name is enough to see where the button leads,
        // without loading the real editor.
        f.write("import QtQuick\nItem { objectName: \"AvatarBuildScreen\"; anchors.fill: parent }\n");
        f.close();
        SceneRegistry::add(routes::AVATAR_BUILD, QUrl::fromLocalFile(editor));
        fx->click(s->part(s->screen(), "AvatarMoreButton"));
        // The name alone is not enough: the router must also have finished before another scene is
        // opened.
        QVERIFY(fx->until([&] { return fx->screen() && fx->screen()->objectName() == u"AvatarBuildScreen" && !SceneRouter::navigating(); }));
        // The route's temporary entry is taken out again, so it does not reach the tests that
        // follow.
        SceneRegistry::remove(routes::AVATAR_BUILD);
        // The button leaves two notes behind: the kind to reopen and the scene the editor returns
        // to.
        QCOMPARE(CosmeticsController::reopen_tab, QStringLiteral("avatar"));
        QCOMPARE(AvatarBuildController::return_scene, routes::COSMETICS);
        // The bare item has no controller to use up the return scene, so it is cleared by hand.
        AvatarBuildController::return_scene.clear();
        // Opened with no kind named here, so landing on avatar comes from the note the button
        // left.
        s->open_cosmetics();
        QCOMPARE(s->screen()->active_kind(), QStringLiteral("avatar"));
    }
};

QTEST_MAIN(TestAvatarTab)
#include "test_avatar_tab.moc"
