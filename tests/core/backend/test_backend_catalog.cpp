/*
 * Runs the catalog client against a test backend and checks both ends: the JSON handed back to the
 * caller and the requests the backend's peer recorded. Each test starts with a freshly started
 * backend and a new catalog, so wallets, scripted answers and cached stores do not carry over.
 * Reads go through the store cache, whose state is looked at with peek_store() and the
 * store_changed signal. Purchases are followed down to the wallet and charge count on the backend.
 * Replacing a route or scripting an answer has to come before the call that should meet it.
 */
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/player_backend.h"
#include "support/test_loop.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <optional>
#include <QTest>

using Answer = BackendPeer::Answer;

// Qt Test calls init() and cleanup() around every test function, and around every data row of the
// functions that have a _data() partner.
class TestBackendCatalog : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // Replaced by init() before each test, together with the http and session objects it is built
    // on, so a pointer or signal spy from one test is of no use in the next.
    BackendCatalog *catalog = nullptr;

    // Waits for the task to end. A task that gives no value becomes an empty object, which reads
    // as ok false with an empty error, so the tests that expect a failure also compare the error
    // text or the log.
    QJsonObject run(QCoro::Task<QJsonObject> task) { return TaskRunner::run(std::move(task)).value_or(QJsonObject{}); }
    QString me() const { return backend.account->account_id; }
    // Reads the backend's own wallet, not anything the client reported, so it shows what was
    // really charged.
    int gems() { return backend.routes->wallet(me()).value("gem").toInt(); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // A failed check in init() makes Qt Test skip the test body, so no test runs with a catalog
    // from an earlier backend.
    void init()
    {
        QVERIFY(backend.start());
        catalog = new BackendCatalog(backend.http, backend.session, backend.host.get());
    }

    void cleanup() { backend.stop(); }

    // Each row pairs a backend row with the complete record expected from it. The whole object is
    // compared, so an extra or missing key fails too.
    void row_mapping_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QJsonObject>("item");
        // The config object is merged into DisplayProperties, but the row's own fields win: config
        // says name "overwritten" and the row's title is what remains, while rarity, which only
        // config has, is kept. The icon appears under both icon and iconKey.
        QTest::newRow("priced in gems")
            << QJsonObject{{"itemId", "dice_pack_gold"}, {"itemType", "cosmetic"}, {"store", "shop_cosmetics"},
                           {"name", "تاس طلایی"}, {"description", "d"}, {"icon", "gold.png"}, {"tags", QJsonArray{"dice"}},
                           {"config", QJsonObject{{"rarity", "epic"}, {"name", "overwritten"}}},
                           {"priceCurrency", "gem"}, {"priceAmount", 120}}
            << QJsonObject{{"Id", "dice_pack_gold"},
                           {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "dice_pack_gold"}}}},
                           {"Type", "cosmetic"}, {"Store", "shop_cosmetics"},
                           {"Title", QJsonObject{{"fa-IR", "تاس طلایی"}}}, {"Description", QJsonObject{{"fa-IR", "d"}}},
                           {"DisplayProperties", QJsonObject{{"rarity", "epic"}, {"name", "تاس طلایی"}, {"description", "d"},
                                                             {"icon", "gold.png"}, {"iconKey", "gold.png"}, {"tags", QJsonArray{"dice"}}}},
                           {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{{"Amounts", QJsonArray{QJsonObject{{"ItemId", "gem"}, {"Amount", 120}}}}}}}}}};
        // Absent and null fields become empty strings and an empty array instead of disappearing,
        // so readers of the record can rely on the keys. A config that is not an object adds
        // nothing. Without a price, Prices is an empty array.
        QTest::newRow("no price, null name, no config")
            << QJsonObject{{"itemId", "gift"}, {"name", QJsonValue(QJsonValue::Null)}, {"config", "not an object"}}
            << QJsonObject{{"Id", "gift"},
                           {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "gift"}}}},
                           {"Type", ""}, {"Store", ""},
                           {"Title", QJsonObject{{"fa-IR", ""}}}, {"Description", QJsonObject{{"fa-IR", ""}}},
                           {"DisplayProperties", QJsonObject{{"name", ""}, {"description", ""}, {"icon", ""}, {"iconKey", ""}, {"tags", QJsonArray{}}}},
                           {"PriceOptions", QJsonObject{{"Prices", QJsonArray{}}}}};
        // A currency without an amount is no price: never a free one.
        QTest::newRow("amount missing, numeric id")
            << QJsonObject{{"itemId", 42}, {"priceCurrency", "coin"}}
            << QJsonObject{{"Id", "42"},
                           {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "42"}}}},
                           {"Type", ""}, {"Store", ""},
                           {"Title", QJsonObject{{"fa-IR", ""}}}, {"Description", QJsonObject{{"fa-IR", ""}}},
                           {"DisplayProperties", QJsonObject{{"name", ""}, {"description", ""}, {"icon", ""}, {"iconKey", ""}, {"tags", QJsonArray{}}}},
                           {"PriceOptions", QJsonObject{{"Prices", QJsonArray{}}}}};
        // Same id and currency as the row above, but here the amount is present. The mapping has
        // to ask whether priceAmount exists, not whether it is non-zero: a 0 gives one price of 0
        // coin, a missing amount gives no price.
        QTest::newRow("amount 0 said by the store")
            << QJsonObject{{"itemId", 42}, {"priceCurrency", "coin"}, {"priceAmount", 0}}
            << QJsonObject{{"Id", "42"},
                           {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "42"}}}},
                           {"Type", ""}, {"Store", ""},
                           {"Title", QJsonObject{{"fa-IR", ""}}}, {"Description", QJsonObject{{"fa-IR", ""}}},
                           {"DisplayProperties", QJsonObject{{"name", ""}, {"description", ""}, {"icon", ""}, {"iconKey", ""}, {"tags", QJsonArray{}}}},
                           {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{{"Amounts", QJsonArray{QJsonObject{{"ItemId", "coin"}, {"Amount", 0}}}}}}}}}};
    }
    void row_mapping()
    {
        QFETCH(QJsonObject, row);
        // QTEST compares with the "item" column of the current data row.
        QTEST(BackendCatalog::item_record(row), "item");
        // Non-object rows are skipped, a non-array answer gives nothing.
        QCOMPARE(BackendCatalog::item_records(QJsonArray{row, 5, "x"}).size(), 1);
        QCOMPARE(BackendCatalog::item_records(QJsonObject{{"items", QJsonArray{row}}}).size(), 0);
    }

    // search_store() always goes to the backend and leaves the cache alone; refresh_store() is the
    // call that fills it.
    void store_read_without_bearer_and_encoded()
    {
        const QJsonObject r = run(catalog->search_store("shop_cosmetics"));
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("StoreId").toString(), QString("shop_cosmetics"));
        QCOMPARE(r.value("Items").toArray().size(), 10);
        auto sent = backend.peer->requests_to("GET", "/catalog");
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0].query, QString("store=shop_cosmetics"));
        // The catalog is read without a token even though the session has one. Purchases, in
        // contrast, must carry it.
        QVERIFY(!sent[0].has_header("Authorization"));
        QVERIFY(catalog->peek_store("shop_cosmetics").value("has").toBool() == false); // not cached

        // An id with query syntax in it stays one value.
        backend.peer->clear_requests();
        // Sent raw, the & would start a second store parameter and the # would end the query.
        run(catalog->search_store("a&store=shop_gem #x"));
        sent = backend.peer->requests_to("GET", "/catalog");
        QCOMPARE(int(sent.size()), 1);
        // query_item() gives the decoded value, which must be the full id again; the check after
        // it looks at the raw query.
        QCOMPARE(sent[0].query_item("store"), QString("a&store=shop_gem #x"));
        QVERIFY(!sent[0].query.contains("&store="));
    }

    void store_cache_is_stale_after_ttl()
    {
        // Set before the fetch, so that the time stored with the entry and the later age check use
        // the same clock.
        Clock::set_manual();
        QSignalSpy changed(catalog, &BackendCatalog::store_changed);
        QVERIFY(run(catalog->refresh_store("shop_gem")).value("ok").toBool());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("shop_gem"));
        QJsonObject peek = catalog->peek_store("shop_gem");
        QVERIFY(peek.value("has").toBool());
        QVERIFY(!peek.value("is_stale").toBool());
        QCOMPARE(peek.value("Items").toArray().size(), 2);

        // The entry was fresh at age 0 and is stale at 301 seconds. Being stale does not remove
        // it: both items can still be shown while a new fetch is made.
        Clock::advance(301.0);
        peek = catalog->peek_store("shop_gem");
        QVERIFY(peek.value("is_stale").toBool());
        QCOMPARE(peek.value("Items").toArray().size(), 2);

        // A failed fetch keeps the cached store.
        backend.peer->route("GET", "/catalog", [](const auto &) { return Answer::error(500, "boom"); });
        // Has to exist before the refresh, or the message would be missed.
        LogCapture log;
        QVERIFY(!run(catalog->refresh_store("shop_gem")).value("ok").toBool());
        QCOMPARE(log.count("BackendCatalog: catalog store shop_gem failed: boom"), 1);
        QVERIFY(catalog->peek_store("shop_gem").value("has").toBool());

        catalog->invalidate_store("shop_gem");
        // The answer for a store that is not cached: has false, but is_stale true, so a caller
        // that looks only at is_stale still knows to fetch.
        QCOMPARE(catalog->peek_store("shop_gem"),
                 (QJsonObject{{"has", false}, {"StoreId", ""}, {"Items", QJsonArray()}, {"is_stale", true}}));
        // The clock mode is static and outlives the catalog, so the next test would otherwise
        // start with a stopped clock.
        Clock::set_real();
    }

    void refresh_all_groups_by_store()
    {
        QSignalSpy changed(catalog, &BackendCatalog::store_changed);
        const QJsonObject all = run(catalog->refresh_all_stores());
        QStringList announced;
        for (const auto &args : changed)
            announced << args.at(0).toString();
        // The list comparison covers order and duplicates: one signal for each store, and none for
        // the empty store name.
        QCOMPARE(announced, (QStringList{"shop_cosmetics", "shop_avatars", "shop_gem", "shop_gold", "shop_cosmetics_hidden", "shop_legacy"}));
        QCOMPARE(all.value("shop_gem").toArray().size(), 2);
        QCOMPARE(all.value("shop_gold").toArray().size(), 1);
        // Rows without a store must not be collected under an empty key either.
        QVERIFY(!all.contains(""));
        for (const QString &id : announced)
            QVERIFY(catalog->peek_store(id).value("has").toBool());
        // The row with an empty store is in no store.
        for (const QString &id : announced)
            for (const QJsonValue &v : all.value(id).toArray())
                QVERIFY(v.toObject().value("Id").toString() != "retired_item");
        catalog->clear_cache();
        QVERIFY(!catalog->peek_store("shop_gem").value("has").toBool());
    }

    // The search text matches ids as well as tags.
    void search_and_get_item()
    {
        QJsonObject r = run(catalog->search("avatar_"));
        QCOMPARE(r.value("Items").toArray().size(), 2);
        r = run(catalog->search("shop_gold")); // by tag
        QCOMPARE(r.value("Items").toArray().size(), 1);
        // With no text nothing is filtered out, so even the row with an empty store is counted
        // here.
        QCOMPARE(run(catalog->search()).value("Items").toArray().size(), backend.routes->catalog_rows.size());

        r = run(catalog->get_item("bead_skin_gem"));
        QCOMPARE(r.value("Item").toObject().value("Id").toString(), QString("bead_skin_gem"));
        r = run(catalog->get_item("", "arena_lantern"));
        QCOMPARE(r.value("Item").toObject().value("Id").toString(), QString("arena_lantern"));
        // Not finding an item is a successful answer with a null Item, which keeps it apart from a
        // failed request.
        r = run(catalog->get_item("nothing_like_it"));
        QCOMPARE(r, (QJsonObject{{"ok", true}, {"Item", QJsonValue(QJsonValue::Null)}}));

        // The earlier lookups reached the backend, so the record is emptied to let the count of 0
        // speak for the next call alone.
        backend.peer->clear_requests();
        r = run(catalog->get_item());
        QCOMPARE(r, (QJsonObject{{"ok", false}, {"error", "Provide either id or friendlyId"}, {"Item", QJsonValue(QJsonValue::Null)}}));
        QCOMPARE(backend.peer->count("GET", "/catalog"), 0);
    }

    // The item costs 120 gems: 500 is enough, 10 is not. The backend can refuse for lack of gems
    // in two ways, as a 402 or as a 200 whose body says so, and the player must read the same
    // words for both.
    void purchase_answers_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("gems");
        QTest::addColumn<bool>("as_status");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("bought") << "dice_pack_gold" << 500 << false << true << QString();
        QTest::newRow("402 insufficient") << "dice_pack_gold" << 10 << false << false << "موجودی کافی نیست";
        QTest::newRow("200 Insufficient") << "dice_pack_gold" << 10 << true << false << "موجودی کافی نیست";
        QTest::newRow("404 unknown_item") << "no_such_item" << 500 << false << false << "این محصول دیگر در دسترس نیست";
    }
    void purchase_answers()
    {
        QFETCH(QString, item);
        QFETCH(int, gems);
        QFETCH(bool, as_status);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        backend.routes->set_wallet_value(me(), "gem", gems);
        backend.routes->insufficient_as_status = as_status;
        const QJsonObject r = run(catalog->purchase(QJsonObject{{"Id", item}}));
        QCOMPARE(r.value("ok").toBool(), ok);
        QCOMPARE(r.value("TransactionIds").toArray(), QJsonArray());
        if (ok)
            QVERIFY(r.value("error").isNull());
        else
            QCOMPARE(r.value("error").toString(), text);
        // One request even for the 402 and 404 rows: a refusal is final and is not resent.
        const auto sent = backend.peer->requests_to("POST", "/me/purchase");
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0].bearer(), backend.session->token);
        QCOMPARE(sent[0].json().value("itemId").toString(), item);
        QVERIFY(!sent[0].json().value("nonce").toString().isEmpty());
        // 500 - 120 leaves 380 when bought; a refusal leaves the wallet as it was. The this-> is
        // needed because the fetched gems variable hides the method.
        QCOMPARE(this->gems(), ok ? gems - 120 : gems);
    }

    void purchase_other_failures()
    {
        // No Id: no request.
        QCOMPARE(run(catalog->purchase(QJsonObject{{"Title", "x"}})).value("error").toString(), QString("خرید ناموفق بود"));
        // The record is rejected before anything is sent, so nothing can be charged.
        QCOMPARE(backend.peer->count("POST", "/me/purchase"), 0);
        // An error name of its own: the backend's message.
        backend.peer->script("POST", "/me/purchase", {Answer::error(409, "limit_reached")});
        QCOMPARE(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}})).value("error").toString(), QString("limit_reached"));
        backend.peer->script("POST", "/me/purchase", {Answer::error(403, "not_purchasable")});
        QCOMPARE(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}})).value("error").toString(), QString("این محصول دیگر در دسترس نیست"));
        // Also a 409, like limit_reached above, yet with a different text: the words are chosen by
        // the error name, not by the status.
        backend.peer->script("POST", "/me/purchase", {Answer::error(409, "price_changed")});
        QCOMPARE(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}})).value("error").toString(), BackendCatalog::TEXT_PRICE_CHANGED);
        // A status without a name: the purchase's own words.
        backend.peer->script("POST", "/me/purchase", {Answer::no_body(400)});
        QCOMPARE(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}})).value("error").toString(), QString("خرید ناموفق بود"));
    }

    // The price the player confirmed goes with the purchase; a record without one sends none.
    void purchase_sends_the_confirmed_price()
    {
        backend.routes->set_wallet_value(me(), "gem", 500);
        // Shaped like one entry of PriceOptions.Prices, so the price on a catalog record can be
        // passed on unchanged.
        const QJsonObject price{{"Amounts", QJsonArray{QJsonObject{{"ItemId", "gem"}, {"Amount", 120}}}}};
        QVERIFY(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}}, price)).value("ok").toBool());
        QVERIFY(run(catalog->purchase(QJsonObject{{"Id", "dice_pack_green"}}, QJsonObject{{"Amounts", QJsonArray()}})).value("ok").toBool());
        const auto sent = backend.peer->requests_to("POST", "/me/purchase");
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(sent[0].json().value("priceCurrency").toString(), QStringLiteral("gem"));
        QCOMPARE(sent[0].json().value("priceAmount").toInt(), 120);
        // The fields must be absent, not 0 or empty, since an amount of 0 would state a price the
        // player never confirmed.
        QVERIFY(!sent[1].json().contains("priceCurrency") && !sent[1].json().contains("priceAmount"));
    }

    // The transport resends a POST that got a 5xx or no answer: the nonce is the same in
    // every attempt and the backend charges once.
    void purchase_resent_is_charged_once_data()
    {
        // An empty nonce makes the catalog create its own; a given one must be sent as it is.
        QTest::addColumn<QString>("nonce");
        QTest::newRow("fresh nonce") << QString();
        QTest::newRow("caller's nonce") << QString("1712_99");
    }
    void purchase_resent_is_charged_once()
    {
        QFETCH(QString, nonce);
        backend.routes->set_wallet_value(me(), "gem", 500);
        int seen = 0;
        // The first attempt is charged, then the answer is lost before it reaches the client.
        const BackendPeer::Handler service = backend.peer->handler("POST", "/me/purchase");
        // Takes the place of the normal handler, which was copied beforehand so that it can still
        // be called from inside.
        backend.peer->route("POST", "/me/purchase", [&seen, service](const BackendPeer::Request &r) {
            // Called before the choice below, so the first attempt really charges the wallet
            // although the client sees a 503.
            const Answer answer = service(r);
            return ++seen == 1 ? Answer::no_body(503) : answer; // charged, but the answer is lost to a proxy
        });
        const QJsonObject r = run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}}, {}, {}, nonce));
        QVERIFY(r.value("ok").toBool());
        const auto sent = backend.peer->requests_to("POST", "/me/purchase");
        QCOMPARE(int(sent.size()), 2);
        const QString first = sent[0].json().value("nonce").toString();
        QVERIFY(!first.isEmpty());
        if (!nonce.isEmpty())
            QCOMPARE(first, nonce);
        // A new nonce on the second attempt would look like a second purchase to the backend.
        QCOMPARE(sent[1].json().value("nonce").toString(), first);
        QCOMPARE(backend.routes->charges(me()), 1);
        // 500 - 120 = 380. Charged twice, the wallet would hold 260.
        QCOMPARE(gems(), 380);
    }

    void fresh_nonces_differ()
    {
        // Two calls in direct succession, so the values must differ even when no time has passed
        // between them.
        const QString a = BackendCatalog::fresh_nonce();
        const QString b = BackendCatalog::fresh_nonce();
        QVERIFY(a != b);
        QVERIFY(QRegularExpression("^\\d+_\\d+$").match(a).hasMatch());
    }

    // The player reads the purchase's own words, not the transport's ("transport result 3").
    void purchase_without_answer_says_it_failed()
    {
        // Every attempt is cut off without an answer, so resending does not help and the purchase
        // has to end with its own text.
        backend.peer->route("POST", "/me/purchase", [](const auto &) { return Answer::close(); });
        const QJsonObject r = run(catalog->purchase(QJsonObject{{"Id", "dice_pack_gold"}}));
        QVERIFY(!r.value("ok").toBool());
        QCOMPARE(r.value("error").toString(), BackendCatalog::TEXT_FAILED);
    }
};

// Starts a QCoreApplication, which gives an event loop without needing a display. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackendCatalog)
#include "test_backend_catalog.moc"
