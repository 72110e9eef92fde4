/*
 * Plays the shop through its window while a local service answers its requests, then checks cards,
 * toasts, caches and the requests that were sent. The fixture owns the window and the service, and
 * ShopSteps adds the moves of a player on top, such as opening the shop, pressing tabs and buying.
 * init() brings both back to a known state and signs in before each test, so a test changes the
 * service's catalog or wallet first and opens the shop afterwards. Scripted answers replace the
 * service's own for the next requests to a path, and held ones let a test look at the shop while
 * it waits.
 */
#include "core/backend/backend_http.h"
#include "screens/shop/bundle_shop_card.h"
#include "screens/shop/shop_item.h"
#include "screens/shop/shop_item_card.h"
#include "screens/shop/shop_steps.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

// The shop in the app's window against the local service: its tabs, the cache-first tab
// loads, the deals and bundle worths on its cards, and purchases as a player makes them,
// with the service's own answers.
class TestShopScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    // Works on *fx, so it is created after the fixture and destroyed before it.
    std::unique_ptr<ShopSteps> s;

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<ShopSteps>(*fx);
    }
    // The tests share one fixture, so state is cleared here and not at the end of a test.
    // reopen_tab and the cosmetic catalog are static and would outlive a test:
    // no_store_with_items_is_one_message() ends with "gem" still in reopen_tab. Signing in comes
    // last, on the restored service.
    void init()
    {
        fx->reset();
        s->restore();
        ShopController::reopen_tab.clear();
        CosmeticCatalog::reset_for_test();
        s->sign_in();
    }
    void cleanupTestCase()
    {
        // The steps go first because they refer to the fixture.
        s.reset();
        fx.reset();
    }

    // Stores without items get no tab, and the first tab that is left becomes the active one, in
    // the controller as well as in the tab bar.
    void tabs_only_for_stores_that_have_items()
    {
        s->drop_stores({"shop_daily", "shop_avatars"});
        s->open_shop();
        QCOMPARE(s->tab_keys(), (QStringList{"bundles", "chest", "gold", "gem", "cosmetics"}));
        QCOMPARE(s->shop()->active_tab(), QStringLiteral("bundles"));
        QCOMPARE(s->tabs()->selected_key(), QStringLiteral("bundles"));
        QCOMPARE(fx->requests_to("GET", "/catalog"), 1); // every store from one fetch
    }

    void no_store_with_items_is_one_message()
    {
        fx->service->backend()->config.catalog = QJsonArray();
        // Set to a tab that cannot exist in an empty shop, to see below that the wish is not used
        // up.
        ShopController::reopen_tab = QStringLiteral("gem");
        fx->open(routes::SHOP);
        QVERIFY(fx->until([&] { return s->shop()->view() == ScreenBase::Empty; }));
        QCOMPARE(s->shop()->view_title(), QStringLiteral("محصولی برای فروش وجود ندارد"));
        QVERIFY(s->tab_keys().isEmpty());
        QCOMPARE(ShopController::reopen_tab, QStringLiteral("gem")); // kept for a shop that has the tab
    }

    // An unknown tab and a known tab without items end alike, on the first tab. The last row needs
    // its store dropped to get there.
    void reopen_tab_opens_once_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a tab with items") << "avatars" << QStringList{} << "avatars";
        QTest::newRow("no such tab") << "nope" << QStringList{} << "bundles";
        QTest::newRow("a tab whose store is empty") << "daily" << QStringList{"shop_daily"} << "bundles";
    }
    void reopen_tab_opens_once()
    {
        QFETCH(QString, wanted);
        QFETCH(QStringList, dropped);
        // Must come before open_shop(), which reads the catalog.
        s->drop_stores(dropped);
        ShopController::reopen_tab = wanted;
        s->open_shop();
        QTEST(s->shop()->active_tab(), "opened");
        QTEST(s->tabs()->selected_key(), "opened");
        // Cleared even when the wanted tab was not there, so the next opening starts on the
        // default tab. A shop without tabs keeps it instead.
        QVERIFY(ShopController::reopen_tab.isEmpty());
    }

    // A tab whose store left the cache shows Loading while it is fetched; pressing another
    // tab meanwhile makes that load's answer stale, and it is dropped when it comes.
    void a_late_answer_of_an_earlier_load_is_dropped()
    {
        s->open_shop();
        // Opening the shop cached the stores from one fetch. Dropping this one alone forces the
        // daily tab to ask again, while the chest tab can still be filled from the cache.
        fx->gm->Catalog->invalidate_store("shop_daily");
        // A held answer keeps the request open, which gives the test time to look at the Loading
        // state. It has to be scripted before the tab is pressed.
        fx->http().script("GET", "/catalog", {local_service::HttpServer::Answer::hold()});
        s->press_tab("daily");
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        QCOMPARE(s->shop()->view(), ScreenBase::Loading);
        QVERIFY(s->part(s->shop(), "LoadingLabel")->isVisible());
        // The generation is the mark of a load: a newer load raises it, and an answer that belongs
        // to a lower one no longer counts.
        const quint64 daily_load = s->shop()->load_generation();

        s->show_tab("chest");
        QVERIFY(s->shop()->load_generation() > daily_load);
        const QStringList chest = s->card_ids();
        QVERIFY(chest.contains("chest_common"));

        // A well-formed row with status 200, so it would appear as a card if the answer were used.
        // What rules it out is its age, not its content.
        const QJsonArray late{ShopSteps::row("late_item", "shop_daily", "currency", "coin", 10)};
        QVERIFY(fx->http().release(fx->http().held_indices().first(), local_service::HttpServer::Answer::json(200, late)));
        // Gives the released answer time to arrive; checking at once would pass before it had been
        // handled.
        fx->frames(10);
        QCOMPARE(s->shop()->active_tab(), QStringLiteral("chest"));
        QCOMPARE(s->shop()->active_store(), QStringLiteral("shop_chest"));
        QCOMPARE(s->card_ids(), chest);
        QCOMPARE(s->shop()->view(), ScreenBase::Ready);
    }

    void a_stale_store_shows_at_once_and_a_failed_refresh_keeps_it()
    {
        s->open_shop();
        // One past the lifetime, so the cached stores are stale but still present.
        Clock::advance(BackendCatalog::STORE_TTL + 1);
        // Down for the first try and both resends.
        const auto down = [&] {
            // Three errors cover one try and two resends. The list has to grow with
            // BackendHttp::TRANSIENT_RETRIES, or a later resend would get the service's real
            // answer and the load would succeed.
            const auto a = local_service::HttpServer::Answer::error(503, "down");
            fx->http().script("GET", "/catalog", {a, a, a});
        };
        down();
        LogCapture log;
        s->press_tab("gold");
        QVERIFY(s->cards_ready()); // from the cache, before any answer
        // One fetch from opening the shop, one try and two resends make 4 requests. Waiting for
        // the last of them makes sure the refresh has failed for good before the view is checked.
        QVERIFY(fx->until([&] { return fx->http().count("GET", "/catalog") == 1 + 1 + BackendHttp::TRANSIENT_RETRIES; }));
        fx->frames(5);
        QCOMPARE(s->shop()->view(), ScreenBase::Ready);
        QVERIFY(s->card("gold_large"));
        // A failed refresh behind cards that are already shown stays quiet, both on the screen and
        // in the log.
        QVERIFY(log.matching("Shop load failed").isEmpty());

        // Nothing cached: the failure is a message.
        fx->gm->Catalog->invalidate_store("shop_gem");
        down();
        // The store was dropped from the cache, so there are no old cards to fall back on and the
        // view turns to Message.
        s->press_tab("gem");
        QVERIFY(fx->until([&] { return s->shop()->view() == ScreenBase::Message; }));
        QCOMPARE(s->shop()->view_title(), QStringLiteral("خطا در بارگذاری"));
        // One line for the whole load, not one for each of its three tries. The gold tab's failure
        // would be counted too, as the capture began before it.
        QCOMPARE(log.matching("Shop load failed: ").size(), 1);
    }

    void pressing_the_active_tab_loads_nothing()
    {
        s->open_shop();
        // A load would raise the generation, so an unchanged number shows that the press started
        // none.
        const quint64 before = s->shop()->load_generation();
        s->press_tab("bundles");
        fx->frames(3);
        QCOMPARE(s->shop()->load_generation(), before);
    }

    void packs_show_their_deals_and_bundles_their_worth()
    {
        s->open_shop();
        // Coins per toman from the least generous gold pack (1,000 for 10,000), gems from
        // the least generous gem pack (100 for 29,000).
        QCOMPARE(s->shop()->coin_rate(), 0.1);
        // 100 / 29,000 has no exact binary form, hence a tolerance in place of equality.
        QVERIFY(qAbs(s->shop()->gem_rate() - 100.0 / 29000.0) < 1e-12);
        // Traced through the rates: 20,000 coins / 0.1 = 200,000 toman, 200 gems at 290 toman =
        // 58,000 and the dice at 120 gems = 34,800, together 292,800.
        auto *starter = qobject_cast<BundleShopCard *>(s->card("bundle_starter"));
        QVERIFY(starter);
        // 20,000 coins, 200 gems and the gold dice (120 gems) are worth 292,800 toman.
        QCOMPARE(starter->savings_text(), QStringLiteral("٪66 ارزش بیشتر"));
        // One tile for each of the three grants, with the coins first.
        QCOMPARE(starter->tiles()->count(), 3);
        QCOMPARE(starter->tiles()->row(0).value("caption").toString(), QStringLiteral("20,000 سکه"));
        QCOMPARE(s->text(starter, "SavingsLabel"), QStringLiteral("٪66 ارزش بیشتر"));

        s->show_tab("gold");
        // At the base rate 12,000 coins would cost 12,000 / 0.1 = 120,000 toman. That is the
        // original price shown, and the discount is measured against it.
        auto *large = qobject_cast<ShopItemCard *>(s->card("gold_large"));
        QVERIFY(large);
        QCOMPARE(s->text(large, "QuantityLabel"), QStringLiteral("12,000 سکه"));
        QCOMPARE(s->text(large, "DiscountLabel"), QStringLiteral("٪17-"));
        QCOMPARE(s->text(large, "OriginalPriceLabel"), QStringLiteral("120,000 تومان"));
        QCOMPARE(s->text(large, "RibbonLabel"), QStringLiteral("بهترین ارزش"));
        QVERIFY(s->part(large, "RibbonHolder")->isVisible());
        // A pack without a deal hides the holders of badge and ribbon, not just their texts.
        auto *small = qobject_cast<ShopItemCard *>(s->card("gold_pack_small"));
        QVERIFY(!s->part(small, "DiscountBadgeHolder")->isVisible() && !s->part(small, "RibbonHolder")->isVisible());
        // A pack paid in gems keeps what the catalog wrote and takes no part.
        auto *for_gems = qobject_cast<ShopItemCard *>(s->card("gold_small"));
        // The Persian digits show that the catalog's text was left alone; a pack that takes part
        // gets a label written by the shop, such as the 12,000 above.
        QCOMPARE(for_gems->quantity_label(), QStringLiteral("۱٬۰۰۰ سکه"));
        QVERIFY(for_gems->discount_text().isEmpty());
    }

    void a_purchase_is_one_request_with_a_nonce_and_the_price_seen()
    {
        s->open_shop();
        s->show_tab("chest");
        ShopCard *chest = s->card("chest_common");
        // Connected before buy(), so the signal cannot be missed however soon the answer comes.
        QSignalSpy finished(s->shop(), &ShopController::purchase_finished);
        s->buy(chest);
        // The dialog closes on confirming and does not wait for the service.
        QVERIFY(!s->dialog());
        QVERIFY(fx->until([&] { return finished.size() == 1; }));
        // The signal's first argument says whether the purchase succeeded.
        QVERIFY(finished.first().first().toBool());

        // The request carries the price the player saw, so the service can refuse if its own has
        // changed since, and a nonce that marks this one purchase.
        QCOMPARE(int(s->purchases().size()), 1);
        const QJsonObject body = s->purchases().front().json();
        QCOMPARE(body.value("itemId").toString(), QStringLiteral("chest_common"));
        QVERIFY(!body.value("nonce").toString().isEmpty());
        QCOMPARE(body.value("priceCurrency").toString(), QStringLiteral("coin"));
        QCOMPARE(body.value("priceAmount").toInt(), 2500);
        // 5,000 - 2,500 + 1,500 coins and 50 + 10 gems, as the wallet now says.
        QCOMPARE(s->text(s->part(s->shop(), "CoinGroup"), "AmountLabel"), QStringLiteral("4,000"));
        QCOMPARE(s->text(s->part(s->shop(), "GemGroup"), "AmountLabel"), QStringLiteral("60"));
        QVERIFY(s->toasts().contains(QStringLiteral("خرید موفق")));
        // The peek calls look into the cache without fetching. Both entries must be gone, so that
        // stock and inventory are read anew after a purchase.
        QVERIFY(!fx->gm->Catalog->peek_store("shop_chest").value("has").toBool());
        QVERIFY(!fx->gm->User->peek_inventory().value("has").toBool());
        // A chest can be bought again, so its card goes back to the normal button and is not
        // marked as owned.
        QCOMPARE(s->text(chest, "BuyButton"), QStringLiteral("خرید"));
        QVERIFY(!chest->busy());
    }

    // The purchase drops the store of the item it bought, whichever tab is up when its
    // answer comes.
    void the_items_own_store_leaves_the_cache()
    {
        s->open_shop();
        s->show_tab("chest");
        // Holding the answer leaves the purchase pending, so the busy card can be seen and the tab
        // changed before it completes.
        fx->http().script("POST", "/me/purchase", {local_service::HttpServer::Answer::hold()});
        ShopCard *chest = s->card("chest_common");
        s->buy(chest);
        QVERIFY(fx->until([&] { return fx->http().held_count() == 1; }));
        QVERIFY(chest->busy());
        QCOMPARE(s->text(chest, "BuyButton"), QStringLiteral("در حال خرید..."));
        s->show_tab("gem");
        // The gem store must be cached before the answer comes, or its survival below would prove
        // nothing.
        QVERIFY(fx->gm->Catalog->peek_store("shop_gem").value("has").toBool());
        QSignalSpy finished(s->shop(), &ShopController::purchase_finished);
        const int held = fx->http().held_indices().first();
        // The held request is passed to the service's own handler and its reply is released. The
        // purchase is thus really carried out, only later.
        QVERIFY(fx->http().release(held, fx->http().handler("POST", "/me/purchase")(fx->http().requests().at(held))));
        QVERIFY(fx->until([&] { return finished.size() == 1; }));
        // The chest store goes although the gem tab is active. Dropping the store of the active
        // tab would get both of these checks wrong.
        QVERIFY(!fx->gm->Catalog->peek_store("shop_chest").value("has").toBool());
        QVERIFY(fx->gm->Catalog->peek_store("shop_gem").value("has").toBool());
    }

    void a_cosmetic_bought_shows_owned_and_says_where_to_wear_it()
    {
        s->open_shop();
        s->show_tab("cosmetics");
        ShopCard *green = s->card("dice_pack_green");
        QSignalSpy finished(s->shop(), &ShopController::purchase_finished);
        s->buy(green);
        // Ownership, button and toasts are read after the answer, as they depend on its success.
        QVERIFY(fx->until([&] { return finished.size() == 1; }));
        QVERIFY(green->owned());
        QCOMPARE(s->text(green, "BuyButton"), QStringLiteral("خریداری شده"));
        QVERIFY(s->part(green, "BuyButton")->property("disabled").toBool());
        QVERIFY(s->toasts().contains(QStringLiteral("خرید موفق")));
        QVERIFY(s->toasts().contains(QStringLiteral("از «تزئینات» در صفحه اصلی انتخابش کنید")));
        // An owned card takes no further taps.
        fx->click(green);
        QVERIFY(!s->dialog());
        // Opened again, the shop marks it owned from the inventory.
        s->open_shop();
        s->show_tab("cosmetics");
        // The inventory may arrive after the cards, so this waits until the card exists and is
        // marked.
        QVERIFY(fx->until([&] { return s->card("dice_pack_green") && s->card("dice_pack_green")->owned(); }));
        // Another dice pack stays for sale: ownership goes by item, not by type.
        QVERIFY(!s->card("dice_pack_magenta")->owned());
    }

    void an_avatar_bought_is_owned_once()
    {
        // This changes the wallet on the service alone. refresh_balance() then brings the new
        // amounts to the client, and the frames give that answer time to land before the shop
        // opens.
        s->set_wallet({5000, 500, 0, 0});
        fx->gm->PlayerState->refresh_balance();
        fx->frames(5);
        ShopController::reopen_tab = QStringLiteral("avatars");
        s->open_shop();
        ShopCard *viking = s->card("avatar_male_viking");
        QSignalSpy finished(s->shop(), &ShopController::purchase_finished);
        s->buy(viking);
        QVERIFY(fx->until([&] { return finished.size() == 1; }));
        QVERIFY(viking->owned());
        // The list holds the avatar's name without the item prefix, and the purchase must leave a
        // single entry for it.
        QCOMPARE(fx->gm->PlayerState->owned_avatars.count("male_viking"), 1);
    }

    // The texts of the purchase call, from the service's own refusals.
    void a_refused_purchase_toasts_its_text_data()
    {
        // The row names are more than labels: the test compares their beginnings to decide what to
        // upset, so renaming a row can switch its setup off.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("text");
        QTest::newRow("the wallet is shorter than the shop knew") << "chest_common" << "chest" << "موجودی کافی نیست";
        // Needs no extra setup: the wallet holds 100,000 toman, and the service still refuses the
        // purchase.
        QTest::newRow("toman has no payment here") << "avatar_female_astronaut" << "avatars" << "این محصول دیگر در دسترس نیست";
        QTest::newRow("the price changed since the catalog was read") << "chest_common" << "chest" << BackendCatalog::TEXT_PRICE_CHANGED;
        QTest::newRow("no answer") << "chest_common" << "chest" << "خرید ناموفق بود";
    }
    void a_refused_purchase_toasts_its_text()
    {
        QFETCH(QString, item);
        QFETCH(QString, tab);
        QFETCH(QString, text);
        // The balance the shop will know. It must cover the price, or the dialog would not let the
        // purchase through to the service.
        s->set_wallet({5000, 50, 100000, 0});
        fx->gm->PlayerState->refresh_balance();
        fx->frames(5);
        s->open_shop();
        s->show_tab(tab);
        const QString tag = QTest::currentDataTag();
        // Changed after the shop opened and without a refresh: the client still counts 5,000 coins
        // and lets the player buy, while the service finds none.
        if (tag.startsWith("the wallet"))
            s->set_wallet({0, 50, 0, 0});
        // The service now asks 2,600 while the open card still offers the chest at 2,500, so the
        // price sent no longer matches.
        if (tag.startsWith("the price"))
            s->edit_row(item, [](QJsonObject &r) { r["priceAmount"] = 2600; });
        // A 400 without a body gives no reason to translate, which leads to the general failure
        // text.
        if (tag == u"no answer")
            fx->http().script("POST", "/me/purchase", {local_service::HttpServer::Answer::no_body(400)});
        ShopCard *c = s->card(item);
        QSignalSpy finished(s->shop(), &ShopController::purchase_finished);
        s->buy(c);
        QVERIFY(fx->until([&] { return finished.size() == 1; }));
        QVERIFY(!finished.first().first().toBool());
        // On failure the toasts that did appear are printed, which tells a wrong text from a
        // missing one.
        QVERIFY2(s->toasts().contains(text), qPrintable(s->toasts().join(" | ")));
        // A refusal must free the card again, so that the player can try once more.
        QVERIFY(!c->busy() && !c->owned());
        QCOMPARE(s->text(c, "BuyButton"), QStringLiteral("خرید"));
        // Only a changed price sends the store to be read again.
        QCOMPARE(fx->gm->Catalog->peek_store("shop_" + tab).value("has").toBool(), !tag.startsWith("the price"));
    }

    // Rows no shop should sell: without a price, at -1, "free" or in a currency it does not
    // know are not shown; a discount that is no share shows no badge; an icon key that
    // names another folder takes the type's picture; a bundle granting unknown items shows
    // them as their ids. Each says so in the log, and nothing is charged.
    void rows_the_shop_will_not_sell()
    {
        // Added before the shop opens, so the rows come with the first fetch. "%150" can be read
        // as a number but is more than the whole price, and the last argument of x_climb is an
        // icon key containing a path.
        s->add_rows({ShopSteps::row("x_no_price", "shop_chest", "chest", "", 0),
                     ShopSteps::row("x_minus", "shop_chest", "chest", "coin", -1),
                     ShopSteps::row("x_free", "shop_chest", "chest", "coin", "free"),
                     ShopSteps::row("x_xp", "shop_chest", "chest", "xp", 100),
                     ShopSteps::row("x_discount", "shop_chest", "chest", "coin", 100, {{"discountPercent", "%150"}}),
                     ShopSteps::row("x_climb", "shop_chest", "chest", "coin", 100, {}, "../b/icons/icon_coin"),
                     ShopSteps::row("x_bundle", "shop_bundles", "bundle", "gem", 10, {{"grantItems", QJsonArray{"nothing_here"}}})});
        // Started before open_shop(), because the bundle's warning is written while the first tab
        // is filled.
        LogCapture log;
        s->open_shop();
        // Bundles is the first tab, so this card is there without changing tabs.
        auto *odd = qobject_cast<BundleShopCard *>(s->card("x_bundle"));
        QVERIFY(odd);
        QCOMPARE(odd->tiles()->row(0).value("caption").toString(), QStringLiteral("nothing_here"));
        QVERIFY(!log.matching("BundleValue: x_bundle grants 'nothing_here'").isEmpty());

        s->show_tab("chest");
        const QStringList ids = s->card_ids();
        // A hidden row must also leave its line in the log; absence alone would not tell a refused
        // row from one that was lost.
        for (const char *hidden : {"x_no_price", "x_minus", "x_free", "x_xp"}) {
            QVERIFY2(!ids.contains(hidden), hidden);
            QVERIFY2(!log.matching(QStringLiteral("ShopController: %1 of shop_chest has no price").arg(hidden)).isEmpty(), hidden);
        }
        auto *discount = qobject_cast<ShopItemCard *>(s->card("x_discount"));
        QVERIFY(!s->part(discount, "DiscountBadgeHolder")->isVisible());
        auto *climb = qobject_cast<ShopItemCard *>(s->card("x_climb"));
        // The key is not joined to the icon folder. The card takes the picture for the type
        // "chest" in its place.
        QCOMPARE(climb->background(), QUrl("qrc:/assets/ui/b/icons/icon_chest_common.png"));
        QVERIFY(!log.matching("ShopItemCard: iconKey '../b/icons/icon_coin' is not a file name").isEmpty());
        QCOMPARE(int(s->purchases().size()), 0);
    }

    void a_tap_buys_and_a_drag_does_not()
    {
        s->open_shop();
        s->show_tab("chest");
        ShopCard *c = s->card("chest_rare");
        // The card has to be at rest before its position is turned into window coordinates, or the
        // presses could land beside it.
        fx->settle();
        const QPoint at = c->mapToScene(QPointF(c->width() / 2, 30)).toPoint();
        // 12 px sideways between press and release: a gesture, no tap.
        QTest::mousePress(fx->window, Qt::LeftButton, {}, at);
        // The move in between makes this a drag with a path and not just two distant points.
        QTest::mouseMove(fx->window, at + QPoint(7, 0));
        QTest::mouseRelease(fx->window, Qt::LeftButton, {}, at + QPoint(12, 0));
        fx->frames(2);
        QVERIFY(!s->dialog());
        QTest::mousePress(fx->window, Qt::LeftButton, {}, at);
        // Still a tap at 5 px: a finger or mouse that slips a little must not lose the purchase.
        QTest::mouseRelease(fx->window, Qt::LeftButton, {}, at + QPoint(5, 0));
        fx->frames(2);
        QVERIFY(s->dialog());
        QCOMPARE(s->dialog()->title(), ShopItem::localized(c->item_record().value("Title")));
        // One confirm dialog at a time.
        PurchaseConfirmDialog *first = s->dialog();
        // Called directly, past the card's tap handling, so it is the controller itself that has
        // to refuse a second dialog.
        s->shop()->start_purchase(c->item_record(), c->price_record(), c);
        // The same pointer shows that the first dialog was kept and not replaced by a new one.
        QCOMPARE(s->dialog(), first);
        fx->click(s->part(first, "CancelButton"));
        QVERIFY(!s->dialog());
        QCOMPARE(int(s->purchases().size()), 0);
    }

    void the_back_key_leaves_for_home_but_not_over_the_dialog()
    {
        // A minimal home screen is written to a temporary file, because the back key needs a
        // registered place to go. The process id in the name keeps parallel runs from writing to
        // the same file.
        const QString home = QDir(QDir::tempPath()).filePath(QStringLiteral("torva_shop_home_%1.qml").arg(QCoreApplication::applicationPid()));
        QFile f(home);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("import QtQuick\nItem { objectName: \"HomeScreen\"; anchors.fill: parent }\n");
        // Closing flushes the text to disk before the scene is loaded from it.
        f.close();
        SceneRegistry::add(routes::HOME, QUrl::fromLocalFile(home));
        s->open_shop();
        s->show_tab("chest");
        s->press_buy(s->card("chest_common"));
        QVERIFY(s->dialog());
        fx->back();
        // Long enough for a navigation to show itself. The shop and the dialog must both still be
        // there, so the back key neither leaves nor closes the dialog.
        fx->frames(30);
        QVERIFY(s->shop());
        QVERIFY(s->dialog());
        fx->click(s->part(s->dialog(), "CancelButton"));

        fx->click(s->part(s->shop(), "WalletButton"));
        // Unlike the dialog, an open wallet panel does not hold the back key: the next press goes
        // home.
        QVERIFY(s->shop()->wallet_panel());
        fx->back();
        // Waits for the end of the navigation too, not just for the new screen, so the route is
        // not removed while the router is still at work.
        QVERIFY(fx->until([&] { return fx->screen() && fx->screen()->objectName() == u"HomeScreen" && !SceneRouter::navigating(); }));
        // The registry outlives the test, so the temporary home is taken out again.
        SceneRegistry::remove(routes::HOME);
    }
};

// Provides main() for this test program; the included moc file holds the meta-object code of the
// class above.
QTEST_MAIN(TestShopScreen)
#include "test_shop_screen.moc"
