/*
 * Drives the cosmetics screen through a real window and a local HTTP service, then checks what the
 * cells show, what the catalogs hold and which requests arrived. One fixture and one step helper
 * last for the whole run, while init() rewinds them and the process-wide state before every data
 * row and signs in. A test therefore sets up store rows, the settings record or scripted answers
 * first and opens the screen afterwards. Reads are held or made to fail at a chosen moment to
 * catch the screen half loaded, and writes are counted so that a missing save and a double save
 * both show.
 */
#include "core/backend/backend_catalog.h"
#include "core/services/player_state.h"
#include "screens/cosmetics/cosmetics_steps.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_motion.h"
#include "support/log_capture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The cosmetics screen in the app's window against the local service: its cells by state,
// choices applied at once and saved once when leaving, purchases the shop's way, and the
// previews' loops.
class TestCosmeticsScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Built from *fx, so it is declared after it; members are destroyed in reverse order, which
    // drops the helper before the fixture it works on.
    std::unique_ptr<CosmeticsSteps> s;
    // Has to live as long as the test object, because the registered home scene is loaded from
    // this directory whenever a test leaves the screen.
    QTemporaryDir home_dir;

private slots:
    // Runs once. The fixture is costly shared state, so anything a test changes in it must be
    // undone by init() or by the test itself.
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<CosmeticsSteps>(*fx);
        // A stand-in home screen to leave for.
        const QString home = home_dir.filePath(QStringLiteral("Home.qml"));
        QFile f(home);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The objectName is what the leaving test waits for; with another name its wait would run
        // out although the navigation worked.
        f.write("import QtQuick\nItem { objectName: \"HomeScreen\"; anchors.fill: parent }\n");
        // Closed before the registry learns the path, so the text is on disk by the time a test
        // navigates there.
        f.close();
        SceneRegistry::add(routes::HOME, QUrl::fromLocalFile(home));
    }
    // Qt Test calls this before every row of a data-driven test too. Sign-in comes last, so
    // whatever it loads lands in cleared catalogs and is not wiped by a later reset.
    void init()
    {
        fx->reset();
        s->restore();
        // A static that opening the screen uses up. A test that failed before opening would
        // otherwise send the next one to the wrong tab.
        CosmeticsController::reopen_tab.clear();
        CosmeticCatalog::reset_for_test();
        PowerPickupCatalog::reset_for_test();
        UIMotion::set_reduced_motion(false);
        s->sign_in();
    }
    // The route is taken out before the temporary directory goes, and the helper is freed before
    // the fixture it was built from.
    void cleanupTestCase()
    {
        SceneRegistry::remove(routes::HOME);
        s.reset();
        fx.reset();
    }

    // The three looks of a dice or bead cell, and the price only where the store gives one.
    void catalog_cells_by_gate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("unprice"); // a store row whose amount goes missing
        QTest::addColumn<bool>("equipped");
        QTest::addColumn<bool>("locked");
        // The price as the label prints it, with a thousands separator; empty means that the pill
        // must be hidden.
        QTest::addColumn<QString>("price");
        QTest::newRow("classic dice: no gate, equipped") << "dice" << "classic" << "" << true << false << "";
        QTest::newRow("a pack's theme: locked, priced") << "dice" << "green" << "" << false << true << "4,000";
        QTest::newRow("the pack's other theme") << "dice" << "green_alt" << "" << false << true << "4,000";
        // The cell goes by its theme key but the store row by its pack id, so the row to edit
        // needs a column of its own.
        QTest::newRow("a pack without an amount") << "dice" << "gold" << "dice_pack_gold" << false << true << "";
        QTest::newRow("default bead") << "bead" << "default" << "" << true << false << "";
        QTest::newRow("gem bead") << "bead" << "gem" << "" << false << true << "80";
    }
    void catalog_cells_by_gate()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, unprice);
        QFETCH(bool, equipped);
        QFETCH(bool, locked);
        QFETCH(QString, price);
        // Edited before the screen opens, as nothing later in this test makes it read the store a
        // second time.
        if (!unprice.isEmpty())
            s->edit_row(unprice, [](QJsonObject &row) { row.remove("priceAmount"); });
        s->open_cosmetics();
        // Dice is the tab a plain opening shows, so the other kinds alone need a switch.
        if (kind != u"dice")
            s->show_kind(kind);
        QQuickItem *c = s->cell(key);
        QVERIFY2(c, qPrintable(key));
        // The state is checked twice, as the cell's property and as the ring the player sees, so a
        // ring that no longer follows the property is caught.
        QCOMPARE(c->property("equipped").toBool(), equipped);
        QCOMPARE(s->shown(c, "SelectedRing"), equipped);
        QCOMPARE(s->shown(c, "LockBadge"), locked);
        // Visibility follows from the expected text: "80" wants a pill with that label, "" wants
        // no pill, and then the label is not read at all.
        QCOMPARE(s->shown(c, "PricePill"), !price.isEmpty());
        if (!price.isEmpty())
            QCOMPARE(s->text(c, "PriceLabel"), price);
        if (!unprice.isEmpty()) {
            // No price is no purchase: a warning and no dialog.
            s->tap(key);
            QVERIFY(!s->screen()->confirm_dialog());
            QVERIFY(s->toasts().contains(QStringLiteral("این مورد در فروشگاه موجود نیست")));
        }
    }

    // An Undefined value stands for a field that is absent from the store's answer.
    void gate_price_data()
    {
        QTest::addColumn<QJsonValue>("currency");
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<bool>("priced");
        QTest::newRow("gems") << QJsonValue("gem") << QJsonValue(80) << true;
        // Zero is a price like any other: the result must be a filled object with amount 0,
        // distinct from the empty object that means no price.
        QTest::newRow("zero said by the store") << QJsonValue("gem") << QJsonValue(0) << true;
        QTest::newRow("amount missing") << QJsonValue("gem") << QJsonValue(QJsonValue::Undefined) << false;
        // The JSON type counts. The text "80" is refused as an amount although it would convert to
        // a number.
        QTest::newRow("amount a text") << QJsonValue("gem") << QJsonValue("80") << false;
        QTest::newRow("currency missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(80) << false;
    }
    void gate_price()
    {
        QFETCH(QJsonValue, currency);
        QFETCH(QJsonValue, amount);
        // An absent field is left out of the object altogether; writing null instead would test a
        // key that is present.
        QJsonObject first;
        if (!currency.isUndefined())
            first.insert("ItemId", currency);
        if (!amount.isUndefined())
            first.insert("Amount", amount);
        // The price sits several levels down: the first entry of Amounts within the first entry of
        // Prices within PriceOptions. The friendly id repeats the id that price_of is asked for
        // below.
        const QJsonObject item{{"Id", "bead_skin_gem"},
                               {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "bead_skin_gem"}}}},
                               {"Type", "bead"},
                               {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{{"Amounts", QJsonArray{first}}}}}}}};
        // No screen is opened here. price_of is static and reads what this call puts in the
        // catalog, so the item is handed over directly.
        CosmeticCatalog::index_store_items({item});
        const QJsonObject p = CosmeticsController::price_of("bead_skin_gem");
        QTEST(!p.isEmpty(), "priced");
        if (!p.isEmpty())
            QCOMPARE(p.value("amount").toInteger(), amount.toInteger());
        // With an item indexed, an empty id must still find nothing and not fall back to that
        // item.
        QVERIFY(CosmeticsController::price_of("").isEmpty());
    }

    // Arena cells for a player without a league: the table of states and their texts.
    void arena_states_data()
    {
        QTest::addColumn<QString>("key");
        // An empty label means the state text must be hidden, not shown blank.
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("buy");
        QTest::addColumn<bool>("shade");
        QTest::newRow("classic: active") << "classic" << "" << false << false;
        QTest::newRow("ice: silver league") << "ice" << "نیاز به لیگ نقره" << false << true;
        QTest::newRow("amethyst: gold league") << "amethyst" << "نیاز به لیگ طلا" << false << true;
        // An arena for sale has the buy button and price plaque in place of the league text and
        // the shade. Its unlocking does not depend on a league.
        QTest::newRow("lantern: for sale") << "arena_lantern" << "" << true << false;
    }
    void arena_states()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(bool, buy);
        QFETCH(bool, shade);
        s->open_cosmetics();
        s->show_kind("arena");
        QQuickItem *c = s->cell(key);
        QVERIFY(c);
        // Together these checks make the states exclusive: the lantern row must have a button and
        // no text, the ice row a text and a shade but no button.
        QCOMPARE(s->shown(c, "StateLabel"), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(s->text(c, "StateLabel"), label);
        QCOMPARE(s->shown(c, "BuyButton"), buy);
        QCOMPARE(s->shown(c, "PricePlaque"), buy);
        QCOMPARE(s->shown(c, "LockShade"), shade);
        // The tier line names ludo and bronze. That explains the rows above: silver and gold are
        // both still out of this player's reach, and ludo is the game first shown.
        QCOMPARE(s->text(s->screen(), "TierLabel"), QStringLiteral("لیگ منچ: برنز"));
    }

    // Follows one arena without a price through both of its texts. The inventory answer is held to
    // keep the store unready, then released to let the same cell change.
    void an_unpriced_premium_arena_reads_loading_then_unavailable()
    {
        s->edit_row("arena_emerald", [](QJsonObject &row) { row.remove("priceAmount"); });
        // Cleared, not only invalidated: the sign-in's own inventory request may still be on
        // its way, and its answer would make the store ready before the screen asks.
        fx->gm->User->clear_inventory_cache();
        fx->http().script("GET", "/me/inventory", {local_service::HttpServer::Answer::hold()});
        // The tab is chosen ahead of opening, so the arena cells are built while the inventory
        // answer is still held.
        CosmeticsController::reopen_tab = "arena";
        fx->open(routes::COSMETICS);
        // The conditions run left to right: the screen pointer is tested first because the lambda
        // is polled while the screen may not exist yet.
        QVERIFY(fx->until([&] { return s->screen() && s->screen()->rebuilds() > 0 && s->cell("arena_emerald"); }));
        fx->frames(2);
        QCOMPARE(s->text(s->cell("arena_emerald"), "StateLabel"), QStringLiteral("در حال بارگذاری…"));
        // Ends the scripting for later requests; the ones already held stay open until they are
        // released by index.
        fx->http().clear_scripts();
        // More than one inventory request may be waiting, so all of them are answered, each with
        // an empty list.
        for (int i : fx->http().held_indices())
            QVERIFY(fx->http().release(i, local_service::HttpServer::Answer::json(200, QJsonArray())));
        QVERIFY(fx->until([&] { return s->screen()->store_ready(); }));
        fx->frames(2);
        QCOMPARE(s->text(s->cell("arena_emerald"), "StateLabel"), QStringLiteral("فعلاً در دسترس نیست"));
        // A tap on a cell that cannot be bought still moves the preview and its note, but must not
        // open the purchase dialog.
        s->tap("arena_emerald");
        QCOMPARE(s->screen()->preview_note(), QStringLiteral("آرنای ویژه؛ فعلاً در دسترس نیست"));
        QVERIFY(!s->screen()->confirm_dialog());
        QVERIFY(CosmeticsController::reopen_tab.isEmpty());
    }

    void a_locked_arena_tells_the_league_it_needs()
    {
        s->open_cosmetics();
        s->show_kind("arena");
        s->tap("ice");
        QVERIFY(s->toasts().contains(QStringLiteral("برای این آرنا در منچ به لیگ نقره برس")));
        QCOMPARE(s->screen()->preview_note(), QStringLiteral("با رسیدن به لیگ نقره در منچ باز می\u200Cشود"));
        // An empty choice shows that the tap previewed the arena without selecting it.
        QCOMPARE(CosmeticCatalog::arena_choice("ludo"), QString());
    }

    // Choices apply to the catalogs at once; leaving writes the whole record once, with the
    // account's other settings kept.
    void choices_apply_at_once_and_leaving_saves_the_merged_record_once()
    {
        // MusicVolume is not one of this screen's choices. It is here to show whether a save
        // replaces the record or merges into it.
        s->store_settings(R"({"MusicVolume": 0.4, "SelectedDiceTheme": "classic"})");
        s->open_cosmetics();
        s->show_kind("power");
        const QString pickup = PowerPickupCatalog::PICKUPS.at(2).key;
        s->tap(pickup);
        QCOMPARE(PowerPickupCatalog::selected_key(), pickup);
        QVERIFY(s->cell(pickup)->property("equipped").toBool());
        QCOMPARE(s->screen()->preview_kind(), QStringLiteral("power"));
        // The catalog has changed by now but the service has heard nothing: saving belongs to
        // leaving, not to the tap.
        QCOMPARE(s->settings_writes(), 0);

        QQuickItem *close = s->part(s->part(s->screen(), "TitleBar"), "CloseButton");
        fx->click(close);
        fx->click(close); // while the first leave still saves: one leave flow
        QVERIFY(fx->until([&] { return fx->screen() && fx->screen()->objectName() == u"HomeScreen" && !SceneRouter::navigating(); }));
        // A count of exactly one must also rule out a late second write, so some frames pass after
        // the arrival.
        fx->frames(5);
        QCOMPARE(s->settings_writes(), 1);
        const QJsonObject stored = s->stored_settings();
        // Two stored keys and one tap give three keys: the new pickup is added, 0.4 and "classic"
        // come through unchanged.
        QCOMPARE(stored.value("SelectedPowerPickup").toString(), pickup);
        QCOMPARE(stored.value("MusicVolume").toDouble(), 0.4);
        QCOMPARE(stored.value("SelectedDiceTheme").toString(), QStringLiteral("classic"));
    }

    void leaving_without_a_change_writes_nothing()
    {
        s->store_settings(R"({"SelectedDiceTheme": "classic"})");
        s->open_cosmetics();
        s->tap("classic"); // the equipped theme again: the record already has it
        s->leave();
        fx->frames(5);
        QCOMPARE(s->settings_writes(), 0);
    }

    // The counterpart of the test before. The tap and the equipped theme are the same, but here
    // the record lacks the key, so {MusicVolume: 0.7} has to gain SelectedDiceTheme and be
    // written.
    void tapping_the_equipped_theme_records_it_when_the_record_had_none()
    {
        s->store_settings(R"({"MusicVolume": 0.7})");
        s->open_cosmetics();
        s->tap("classic");
        s->leave();
        QVERIFY(fx->until([&] { return s->settings_writes() == 1; }));
        QCOMPARE(s->stored_settings().value("SelectedDiceTheme").toString(), QStringLiteral("classic"));
        QCOMPARE(s->stored_settings().value("MusicVolume").toDouble(), 0.7);
    }

    // A failed first read: leaving reads again and lays only this screen's keys over it;
    // when that read fails too nothing is written.
    void a_failed_first_read_merges_on_leaving_data()
    {
        QTest::addColumn<bool>("second_read_fails");
        QTest::newRow("second read answers") << false;
        QTest::newRow("second read fails too") << true;
    }
    void a_failed_first_read_merges_on_leaving()
    {
        QFETCH(bool, second_read_fails);
        s->store_settings(R"({"MusicVolume": 0.3, "SelectedBeadSkin": "default"})");
        const auto down = local_service::HttpServer::Answer::error(503, "down");
        // Three failures are queued so that repeated tries of the opening read meet the same 503,
        // and settings_loaded_ok() stays false.
        fx->http().script("GET", "/me/data", {down, down, down});
        s->open_cosmetics();
        QVERIFY(!s->screen()->settings_loaded_ok());
        // Cleared scripts let the read on leaving reach the stored record; a refilled queue makes
        // that read fail as well.
        if (!second_read_fails)
            fx->http().clear_scripts();
        else
            fx->http().script("GET", "/me/data", {down, down, down});
        s->show_kind("power");
        s->tap(PowerPickupCatalog::PICKUPS.at(1).key);
        s->leave();
        fx->frames(10);
        // Without a record to merge into, a write would hold just this screen's keys and lose
        // MusicVolume 0.3. The choice is given up instead and the player is told that saving
        // failed.
        if (second_read_fails) {
            QCOMPARE(s->settings_writes(), 0);
            QVERIFY(s->toasts().contains(QStringLiteral("خطا در ذخیره")));
        } else {
            QCOMPARE(s->settings_writes(), 1);
            const QJsonObject stored = s->stored_settings();
            QCOMPARE(stored.value("MusicVolume").toDouble(), 0.3);
            QCOMPARE(stored.value("SelectedPowerPickup").toString(), PowerPickupCatalog::PICKUPS.at(1).key);
            QCOMPARE(stored.value("SelectedBeadSkin").toString(), QStringLiteral("default"));
        }
    }

    void a_settings_record_that_is_a_list_is_no_record()
    {
        s->store_settings("[1, 2, 3]");
        s->open_cosmetics();
        // The list is valid JSON but not an object, so the screen treats it as empty and falls
        // back to the default theme.
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QStringLiteral("classic"));
        QVERIFY(s->screen()->current_settings().isEmpty());
        s->leave();
        fx->frames(5);
        // Nothing was tapped, so an empty record is no reason to write and the stored list is left
        // as it is.
        QCOMPARE(s->settings_writes(), 0);
    }

    // A locked theme bought through the confirm dialog: one nonce, the confirmed price, the
    // balance read again; the pack's themes owned, none equipped.
    void buy_then_rebuild_shows_the_item_owned()
    {
        s->open_cosmetics();
        // Sign-in and opening may have read the wallet already, so the later check compares with
        // this count instead of a fixed number.
        const int wallet_reads = int(fx->http().requests_to("GET", "/me/wallet").size());
        s->tap("green");
        QVERIFY(fx->until([&] { return s->screen()->confirm_dialog() && s->screen()->confirm_dialog()->is_ready(); }));
        QVERIFY(!s->screen()->confirm_dialog()->preview_shown());
        // Connected before the click, so a purchase that finishes quickly cannot slip past the
        // spy.
        QSignalSpy done(s->screen(), &CosmeticsController::purchase_finished);
        fx->click(s->part(s->screen()->confirm_dialog(), "BuyButton"));
        QVERIFY(fx->until([&] { return done.size() == 1; }));
        QCOMPARE(done.at(0).at(0).toBool(), true);
        QVERIFY(!s->screen()->confirm_dialog());
        const auto buys = s->purchases();
        QCOMPARE(int(buys.size()), 1);
        const QJsonObject body = QJsonDocument::fromJson(buys.at(0).body).object();
        // The tap was on the theme "green" but the pack is what is bought, which is why
        // "green_alt" becomes owned further down.
        QCOMPARE(body.value("itemId").toString(), QStringLiteral("dice_pack_green"));
        QVERIFY(!body.value("nonce").toString().isEmpty());
        // The request carries the currency and amount the player confirmed, not just the item id.
        QCOMPARE(body.value("priceCurrency").toString(), QStringLiteral("coin"));
        QCOMPARE(body.value("priceAmount").toInteger(), 4000);
        QVERIFY(int(fx->http().requests_to("GET", "/me/wallet").size()) > wallet_reads);
        // A purchase of 4,000 leaves 1,000. The value is read from the player's state, so it also
        // shows that the new wallet reached it.
        QCOMPARE(fx->gm->PlayerState->balance.value("Coins").toInteger(), 1000);
        fx->frames(2);
        for (const char *key : {"green", "green_alt"}) {
            // Looked up after the purchase, because the rebuild may have replaced the cells that
            // were there before it.
            QQuickItem *c = s->cell(key);
            QVERIFY(c);
            QVERIFY(c->property("owned").toBool());
            QVERIFY(!c->property("equipped").toBool());
            QVERIFY(!s->shown(c, "LockBadge"));
        }
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QStringLiteral("classic"));
        QVERIFY(s->toasts().contains(QStringLiteral("خرید موفق")));
    }

    void a_refused_purchase_changes_nothing()
    {
        // Set before the screen opens, so the dialog weighs the bead's price of 80 against this
        // short wallet.
        s->set_wallet({100, 0, 0, 0});
        s->open_cosmetics();
        s->show_kind("bead");
        s->tap("gem");
        QVERIFY(fx->until([&] { return s->screen()->confirm_dialog() && s->screen()->confirm_dialog()->is_ready(); }));
        // The dialog shows the short balance; the service refuses all the same when asked.
        QVERIFY(!s->screen()->confirm_dialog()->affordable());
        // The dialog is closed by Cancel, so no purchase request may leave the client and the bead
        // must stay unowned.
        fx->click(s->part(s->screen()->confirm_dialog(), "CancelButton"));
        QVERIFY(!s->screen()->confirm_dialog());
        QCOMPARE(int(s->purchases().size()), 0);
        QVERIFY(!s->cell("gem")->property("owned").toBool());
    }

    void reopen_tab_opens_once()
    {
        CosmeticsController::reopen_tab = "arena";
        s->open_cosmetics();
        QCOMPARE(s->screen()->active_kind(), QStringLiteral("arena"));
        QVERIFY(CosmeticsController::reopen_tab.isEmpty());
        // Arenas have a scroll area of their own while the other kinds share the grid, and one
        // must hide when the other shows.
        QVERIFY(s->part(s->screen(), "ArenaScroll")->isVisible());
        QVERIFY(!s->part(s->screen(), "GridScroll")->isVisible());
        // A second opening with nothing set again must land on dice, which proves that the first
        // one used the value up.
        fx->open(routes::COSMETICS);
        QVERIFY(fx->until([&] { return s->screen() && s->screen()->rebuilds() > 0; }));
        QCOMPARE(s->screen()->active_kind(), QStringLiteral("dice"));
    }

    void a_tab_pressed_during_the_read_stays_shown()
    {
        fx->http().script("GET", "/me/data", {local_service::HttpServer::Answer::hold()});
        fx->open(routes::COSMETICS);
        // Waits until the settings read is really in flight, so the press below falls between the
        // opening and the answer.
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        fx->click(s->part(s->screen(), "BeadTab"));
        fx->http().clear_scripts();
        for (int i : fx->http().held_indices())
            QVERIFY(fx->http().release(i, local_service::HttpServer::Answer::json(200, QJsonObject{{"0", QJsonObject()}})));
        QVERIFY(fx->until([&] { return s->screen()->settings_loaded_ok(); }));
        fx->frames(2);
        // The end of the read repaints the screen and must keep the tab pressed meanwhile, not
        // return to dice. The pearl cell shows that the grid follows too.
        QCOMPARE(s->screen()->active_kind(), QStringLiteral("bead"));
        QVERIFY(s->cell("pearl"));
    }

    // The dice loop ends with its kind: no throw of an older generation comes after.
    void the_dice_loop_stops_when_the_kind_changes()
    {
        s->open_cosmetics();
        // Two throws show that the loop repeats; one would also come from a preview that throws
        // once and stops.
        QVERIFY(fx->until([&] { return s->screen()->dice_throws() >= 2; }, 20.0)); // thrown, settled, thrown again
        s->show_kind("bead");
        // Read after the switch, so a throw made up to that moment is already counted.
        const int throws = s->screen()->dice_throws();
        // Stepped time gives a throw scheduled before the switch its chance to fire; the count
        // must not move.
        fx->step(6.0);
        QCOMPARE(s->screen()->dice_throws(), throws);
        QCOMPARE(s->screen()->preview_kind(), QStringLiteral("bead"));
        QCOMPARE(s->screen()->bead_icons().size(), 4);
    }

    // Under reduced motion only the arena's slow zoom stops; the dice keep looping.
    void reduced_motion_stops_only_the_arena_zoom_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void reduced_motion_stops_only_the_arena_zoom()
    {
        QFETCH(bool, reduced);
        UIMotion::set_reduced_motion(reduced);
        s->open_cosmetics();
        // Waited for in both rows, since reduced motion must leave the dice loop running.
        QVERIFY(fx->until([&] { return s->screen()->dice_throws() >= 2; }, 20.0));
        s->show_kind("arena");
        QCOMPARE(s->screen()->arena_zoom(), !reduced);
        QCOMPARE(s->screen()->preview_note(), QStringLiteral("آرنای فعال در منچ"));
        s->show_kind("power");
        QCOMPARE(s->screen()->preview_kind(), QStringLiteral("power"));
        // Leaving the arena kind ends the zoom whichever motion setting is active.
        QVERIFY(!s->screen()->arena_zoom());
    }

    void switching_the_game_repaints_for_that_game()
    {
        s->open_cosmetics();
        s->show_kind("arena");
        fx->click(s->part(s->screen(), "BackgammonGameTab"));
        // The tier line, the arena list and the equipped mark all belong to one game, so a switch
        // has to refresh all three.
        QCOMPARE(s->screen()->arena_game(), QStringLiteral("backgammon"));
        QCOMPARE(s->text(s->screen(), "TierLabel"), QStringLiteral("لیگ تخته نرد: برنز"));
        QVERIFY(s->cell("classic")->property("equipped").toBool());
    }
};

// The class is declared in this source file, so its generated meta-object code is included right
// below.
QTEST_MAIN(TestCosmeticsScreen)
#include "test_cosmetics_screen.moc"
