/*
 * Runs the client's backend modules against a real BackendService on loopback and compares what
 * they return with literal records or with the rig's store. Before each test init() starts a new
 * in-memory service and builds a session, a transport and an auth module on it; cleanup() takes
 * both sides down. A test signs up through auth, which fills the shared session, and then makes
 * further modules on the same http and session, so their calls go out as that player. run() turns
 * their coroutines into plain values, and rig.store and rig.outbox show the server's side of a
 * call.
 */
#include "core/backend/backend_auth.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/backend/social_auth.h"
#include "core/clock.h"
#include "core/services/backend_friends.h"
#include "support/server_rig.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

// The service's records as the client's own backend modules read them: every family
// of routes against the real modules on loopback, with the service's data (catalog,
// leagues, economy, achievements) rather than a test's.
class TestBackendRecords : public QObject
{
    Q_OBJECT

    ServerRig rig;
    // Parent of session, http and auth, which are therefore plain pointers: resetting it deletes
    // all three, and the next init() sets them again.
    std::unique_ptr<QObject> host;
    BackendSession *session = nullptr;
    BackendHttp *http = nullptr;
    BackendAuth *auth = nullptr;

    // Waits for the task and unwraps its result. A task that gives none yields a default T, such
    // as an empty object, so a check for "ok" fails at the line that made the call.
    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return TaskRunner::run(std::move(task), 30.0).value_or(T{});
    }
    // For modules that answer with an error object holding the code under "error". The catalog and
    // the friends module put a plain string there, so their tests read it directly. Without an
    // error this is an empty string.
    QString error_of(const QJsonObject &r) { return r.value("error").toObject().value("error").toString(); }

    // A registered player signed in on the client's session.
    void sign_up(const QString &name)
    {
        const QJsonObject r = run(auth->register_(name.toLower() + "@example.com", "secret-" + name, name, name.toLower()));
        QVERIFY2(r.value("ok").toBool(), qPrintable(QJsonDocument(r).toJson()));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // Must come before the session is built, so that a login saved by an earlier test cannot
        // be picked up.
        QFile::remove(BackendSession::path());
        // The service has to be listening before the transport is made, since base_url() depends
        // on the port it got.
        QVERIFY(rig.start());
        host = std::make_unique<QObject>();
        session = new BackendSession(host.get());
        http = new BackendHttp(host.get(), rig.http->base_url());
        http->session = session;
        auth = new BackendAuth(http, session, host.get());
    }

    void cleanup()
    {
        // The client side goes first, while the server its modules talk to still exists.
        host.reset();
        rig.stop();
    }

    void sign_in_calls()
    {
        sign_up("Neda");
        // The id is compared with the store's own record, which shows that the session holds the
        // account the service made.
        QCOMPARE(session->account_id, rig.store->account_by_username("neda")->account_id);
        QVERIFY(session->is_logged_in());
        QCOMPARE(session->display_name, QStringLiteral("Neda"));
        // Each of these two calls repeats just one taken value, the email here and the user name
        // below, so the code must name the right one.
        QCOMPARE(error_of(run(auth->register_("neda@example.com", "another-one", "N2", "neda2"))), QStringLiteral("email_taken"));
        QCOMPARE(error_of(run(auth->register_("n3@example.com", "another-one", "N3", "neda"))), QStringLiteral("username_taken"));

        // The identifier may be the user name; a wrong password is the credentials error.
        session->clear();
        // The user name was registered in lower case, so this also shows that the case does not
        // matter.
        QVERIFY(run(auth->login("NEDA", "secret-Neda")).value("ok").toBool());
        QCOMPARE(error_of(run(auth->login("neda@example.com", "wrong-password"))), QStringLiteral("invalid_credentials"));
        QVERIFY(BackendAuth::session_rejected(run(auth->login("nobody@example.com", "whatever1")).value("error").toObject()));

        // A bearer is renewed without a refresh token; the new one is the session's.
        const QString before = session->token;
        QVERIFY(run(auth->refresh()).value("ok").toBool());
        QVERIFY(session->token != before);
        // A changed token alone could be anything; the store must also know it as a bearer.
        QVERIFY(rig.store->token_account(session->token, "bearer").has_value());

        QCOMPARE(run(auth->email_available("neda@example.com")).value("available").toBool(), false);
        QCOMPARE(run(auth->email_available("free@example.com")).value("available").toBool(), true);
        QVERIFY(run(auth->recover("neda@example.com")).value("ok").toBool());
        QCOMPARE(rig.outbox.back().to, QStringLiteral("neda@example.com"));

        // A guest is the same account on the same device, until it registers.
        session->clear();
        QVERIFY(run(auth->login_as_guest()).value("ok").toBool());
        const QString guest = session->account_id;
        QVERIFY(session->is_guest);
        session->clear();
        QVERIFY(run(auth->login_as_guest()).value("ok").toBool());
        QCOMPARE(session->account_id, guest);
        BackendProfile profile(http, session);
        // Registering turns the guest into a full account in place: the id stays, so what the
        // guest had is kept.
        QVERIFY(run(profile.add_username_password("", "guest@example.com", "guest-secret")).value("ok").toBool());
        QVERIFY(!session->is_guest);
        QCOMPARE(session->account_id, guest);
        session->clear();
        // The device's former guest account now belongs to a registered player, so a guest login
        // has to make a new one.
        QVERIFY(run(auth->login_as_guest()).value("ok").toBool());
        QVERIFY(session->account_id != guest);
        session->clear();
        // The registered account is still there and is reached by its email and password from now
        // on.
        QVERIFY(run(auth->login("guest@example.com", "guest-secret")).value("ok").toBool());
        QCOMPARE(session->account_id, guest);
    }

    // The browser sign-in: the start page records the device's challenge, its form names
    // the local account, and only the device with the verifier gets the login.
    void browser_sign_in()
    {
        // Stands in for the browser: a plain network manager that shares nothing with the client's
        // session.
        QNetworkAccessManager nam;
        const QString verifier = QStringLiteral("the-device-verifier");
        // The URL carries the session id and the challenge made from the verifier, but not the
        // verifier itself. The id "abc123" ties together the page, the form and the exchange.
        const QUrl start(auth->social_start_url("google", "abc123", SocialAuth::challenge_for(verifier)));
        QNetworkReply *page = nam.get(QNetworkRequest(start));
        QVERIFY(TestLoop::wait_for([&] { return page->isFinished(); }));
        QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(QString::fromUtf8(page->readAll()).contains("action=\"/auth/google/finish\""));
        // The page has been opened but the form not sent, so there is no login to hand out yet.
        QCOMPARE(run(auth->exchange_social("abc123", verifier)).value("pending").toBool(), true);

        QNetworkRequest post(QUrl(rig.http->base_url() + "/auth/google/finish"));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // In a form body a plus sign stands for a space, so the name arrives as "Mina K".
        QNetworkReply *done = nam.post(post, "session=abc123&name=Mina+K");
        QVERIFY(TestLoop::wait_for([&] { return done->isFinished(); }));
        QCOMPARE(done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

        // A wrong verifier gets the same answer as an unfinished sign-in, and it does not use up
        // the login: the right verifier still receives it on the next call.
        QCOMPARE(run(auth->exchange_social("abc123", "someone-else")).value("pending").toBool(), true);
        const QJsonObject r = run(auth->exchange_social("abc123", verifier));
        QVERIFY(r.value("ok").toBool());
        QCOMPARE(r.value("login").toObject().value("displayName").toString(), QStringLiteral("Mina K"));
        // Handed out once.
        QCOMPARE(run(auth->exchange_social("abc123", verifier)).value("pending").toBool(), true);
    }

    void wallet_progression_inventory_and_daily_reward()
    {
        sign_up("Sara");
        BackendUser user(http);
        // Whole objects are compared, here and below, so a missing, renamed or added field fails
        // as well as a wrong amount.
        QCOMPARE(run(user.get_balance()), (QJsonObject{{"ok", true}, {"Coins", 5000}, {"Gems", 50}, {"Toman", 0}, {"Usd", 0}}));
        QCOMPARE(run(user.get_experience()).value("experience").toObject(),
                 (QJsonObject{{"currentXP", 0}, {"totalXPEarned", 0}, {"level", 1}, {"requiredXP", 1000}, {"milestones", QJsonArray()}}));
        // The first sign-in of the day leaves the daily reward in the inventory.
        const QJsonArray items = run(user.refresh_inventory()).value("items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].toObject().value("Id").toString(), QStringLiteral("2938a0b5-4b47-4edd-b165-59e6c0acc5d9"));
        const QJsonObject reward = run(user.get_daily_reward_config()).value("reward").toObject();
        // The reward's key is the id of the item that was put in the inventory; the client can
        // match the two by it.
        QCOMPARE(reward.value("key").toString(), items[0].toObject().value("Id").toString());
        QVERIFY(reward.value("coinAmount").toInt() > 0);
    }

    void profile_settings_and_configurations()
    {
        sign_up("Sara");
        BackendProfile profile(http, session);
        QCOMPARE(run(profile.get_player_profile()).value("Profile").toObject(),
                 (QJsonObject{{"AccountId", session->account_id}, {"DisplayName", "Sara"}, {"AvatarUrl", ""},
                              {"Email", "sara@example.com"}, {"EmailVerified", false}}));
        // Both updates are followed by a fresh read of the profile, so the name checked is the
        // service's and not a local copy.
        QVERIFY(run(profile.update_display_name("Sara K")).value("ok").toBool());
        QVERIFY(run(profile.update_avatar_url("male_viking|neutral|normal")).value("ok").toBool());
        QCOMPARE(run(profile.get_player_profile()).value("Profile").toObject().value("DisplayName").toString(), QStringLiteral("Sara K"));

        QVERIFY(run(profile.set_setting("SfxVolume", 0.25)).value("ok").toBool());
        QVERIFY(run(profile.set_setting("SelectedBeadSkin", "gem")).value("ok").toBool());
        // Only the settings that were saved come back, and with their JSON types: the volume as a
        // number, the skin as a string.
        QCOMPARE(run(profile.get_settings()).value("Settings").toObject(), (QJsonObject{{"SfxVolume", 0.25}, {"SelectedBeadSkin", "gem"}}));

        const QJsonArray achievements = run(profile.fetch_achievements());
        QCOMPARE(achievements.size(), 5);
        // A new account gets the full list with nothing done: titles and levels are filled in,
        // while progress and claims are empty.
        for (const QJsonValue &a : achievements) {
            QVERIFY(!a.toObject().value("farsiTitle").toString().isEmpty());
            QCOMPARE(a.toObject().value("progress").toInt(), 0);
            QCOMPARE(a.toObject().value("claimedLevels").toArray(), QJsonArray());
            QVERIFY(a.toObject().value("levels").toArray().size() >= 1);
        }
        LeagueService leagues;
        // The league tables have to be loaded first; resolve() then answers from them without
        // another call.
        QVERIFY(TaskRunner::done(leagues.load_from_backend(&profile)));
        // The game's key and the cups choose the tier: 450 ludo cups fall in SilverLeague, and
        // 1300 in snakeLadder reach sub-level 3 of their tier.
        QCOMPARE(leagues.resolve("ludo", 450).value("TierName").toString(), QStringLiteral("SilverLeague"));
        QCOMPARE(leagues.resolve("snakeLadder", 1300).value("SubLevel").toInt(), 3);
        const QJsonObject economy = run(profile.fetch_economy());
        QCOMPARE(economy.value("gemActions").toObject().value("enabled").toBool(), true);
        // A player without results has no entries at all, rather than entries of zero.
        QCOMPARE(run(profile.get_statistics()).value("Statistics").toArray(), QJsonArray());

        // The verification code goes to the outbox; the wrong one counts down.
        QVERIFY(run(profile.request_email_code()).value("ok").toBool());
        // The code is known only from the mail, so the first six digits in a row are taken from
        // its body. This happens before the second request, which is refused and leaves this code
        // in force.
        const QString code = QRegularExpression("\\d{6}").match(rig.outbox.back().body).captured(0);
        QCOMPARE(run(profile.request_email_code()).value("error").toObject().value("error").toString(), QStringLiteral("rate_limited"));
        // The guess must differ from the real code even if that happens to be 000000, in which
        // case 111111 is sent.
        const QJsonObject wrong = run(profile.verify_email_code(code == "000000" ? "111111" : "000000"));
        // One wrong guess leaves four, and the right code is still accepted afterwards.
        QCOMPARE(wrong.value("error").toObject().value("attemptsLeft").toInt(), 4);
        QCOMPARE(run(profile.verify_email_code(code)), (QJsonObject{{"ok", true}, {"email", "sara@example.com"}, {"emailVerified", true}}));
        // The store is asked too, since the answer alone would not show that the change was saved.
        QVERIFY(rig.store->account(session->account_id)->email_verified);
    }

    void catalog_and_purchases()
    {
        sign_up("Sara");
        BackendCatalog catalog(http, session);
        BackendUser user(http);
        const QJsonObject stores = run(catalog.refresh_all_stores());
        for (const char *store : {"shop_bundles", "shop_daily", "shop_chest", "shop_gold", "shop_gem", "shop_avatars", "shop_cosmetics"})
            QVERIFY2(!stores.value(store).toArray().isEmpty(), store);
        // Every store sells in coins, gems and toman (the avatars, premium looks, in gems and
        // toman); every item a bundle grants is in the catalog; the gold store has coin packs
        // at three toman prices, so the shop works out their deals.
        QSet<QString> ids;
        // Ids are gathered from all the stores before any bundle is looked at, because a bundle
        // may grant an item that another store sells.
        for (const QJsonValue &items : stores)
            for (const QJsonValue &item : items.toArray())
                ids.insert(item.toObject().value("Id").toString());
        for (auto it = stores.begin(); it != stores.end(); ++it) {
            QSet<QString> currencies;
            int toman_coin_packs = 0;
            for (const QJsonValue &v : it.value().toArray()) {
                const QJsonObject item = v.toObject();
                // An item counts under the currency of the first amount of its first price;
                // further prices are not looked at.
                const QString currency = item["PriceOptions"].toObject()["Prices"].toArray()[0].toObject()["Amounts"].toArray()[0].toObject()["ItemId"].toString();
                currencies.insert(currency);
                const QJsonObject props = item.value("DisplayProperties").toObject();
                for (const QJsonValue &granted : props.value("grantItems").toArray())
                    QVERIFY2(ids.contains(granted.toString()), qPrintable(granted.toString()));
                if (item.value("Type") == "currency" && currency == "toman" && props.value("grant").toObject().contains("coin"))
                    ++toman_coin_packs;
            }
            const QSet<QString> wanted = it.key() == "shop_avatars" ? QSet<QString>{"gem", "toman"} : QSet<QString>{"coin", "gem", "toman"};
            // contains() with a set asks for a subset: the wanted currencies must all be there,
            // and others may be too.
            QVERIFY2(currencies.contains(wanted), qPrintable(it.key()));
            if (it.key() == "shop_gold")
                QCOMPARE(toman_coin_packs, 3);
        }
        const QJsonObject bundle = stores.value("shop_bundles").toArray().first().toObject();
        QVERIFY(bundle.value("DisplayProperties").toObject().contains("grantItems"));

        // The price the player confirmed goes along; one the backend no longer asks is refused.
        const QJsonObject gold_small = [&] {
            // If the pack is not in the store the lambda gives an empty object, and the purchases
            // below then fail.
            for (const QJsonValue &v : stores.value("shop_gold").toArray())
                if (v.toObject().value("Id") == "gold_small")
                    return v.toObject();
            return QJsonObject();
        }();
        // A copy of the real price with 9 gems in place of the 10 that the pack costs.
        QJsonObject stale = gold_small["PriceOptions"].toObject()["Prices"].toArray()[0].toObject();
        stale["Amounts"] = QJsonArray{QJsonObject{{"ItemId", "gem"}, {"Amount", 9}}};
        QCOMPARE(run(catalog.purchase(gold_small, stale)).value("error").toString(), BackendCatalog::TEXT_PRICE_CHANGED);
        // The refusal must come before any charge: the 50 gems of a new account are untouched.
        QCOMPARE(run(user.get_balance()).value("Gems").toInt(), 50);

        // A gold pack for gems at its own price: the coins arrive, the gems go.
        QVERIFY(run(catalog.purchase(gold_small, gold_small["PriceOptions"].toObject()["Prices"].toArray()[0].toObject())).value("ok").toBool());
        // 5000 coins and the pack's 1000 make 6000; 50 gems less 10 leave 40.
        QCOMPARE(run(user.get_balance()).value("Coins").toInt(), 6000);
        QCOMPARE(run(user.get_balance()).value("Gems").toInt(), 40);
        // Short of gems, paid in toman, bought already, unknown: the texts the client shows.
        QCOMPARE(run(catalog.purchase(QJsonObject{{"Id", "dice_pack_gold"}})).value("error").toString(), QStringLiteral("موجودی کافی نیست"));
        // An item priced in toman gets the same text as an unknown id further down.
        QCOMPARE(run(catalog.purchase(QJsonObject{{"Id", "gems_small"}})).value("error").toString(),
                 QStringLiteral("این محصول دیگر در دسترس نیست"));
        QVERIFY(run(catalog.purchase(QJsonObject{{"Id", "bead_skin_pearl"}})).value("ok").toBool());
        // The second purchase of the same skin is refused, and the balance at the end shows that
        // it cost nothing.
        QCOMPARE(run(catalog.purchase(QJsonObject{{"Id", "bead_skin_pearl"}})).value("error").toString(), QStringLiteral("already_owned"));
        QCOMPARE(run(catalog.purchase(QJsonObject{{"Id", "no_such"}})).value("error").toString(), QStringLiteral("این محصول دیگر در دسترس نیست"));
        QStringList owned;
        for (const QJsonValue &i : run(user.refresh_inventory()).value("items").toArray())
            owned.append(i.toObject().value("Id").toString());
        QVERIFY(owned.contains("bead_skin_pearl"));
        // The skin took 5000 of the 6000 coins; the refused purchases around it changed nothing.
        QCOMPARE(run(user.get_balance()).value("Coins").toInt(), 1000);
    }

    // The answer of a purchase is cut off mid-body: the client's transport sends it again
    // with the same nonce, and the service answers it without charging a second time.
    void a_purchase_whose_answer_is_cut_is_charged_once()
    {
        sign_up("Sara");
        // The real handler is kept and called by the route that replaces it. The first call is
        // thus carried out in full, charge included, and only its answer is cut, which is the case
        // where a repeat could charge twice.
        const LoopbackHttpServer::Handler service = rig.http->handler("POST", "/me/purchase");
        int calls = 0;
        rig.http->route("POST", "/me/purchase", [&](const LoopbackHttpServer::Request &r) {
            const LoopbackHttpServer::Answer answer = service(r);
            return ++calls == 1 ? LoopbackHttpServer::Answer::cut_short(answer.status, answer.body) : answer;
        });
        BackendCatalog catalog(http, session);
        QVERIFY(run(catalog.purchase(QJsonObject{{"Id", "gold_small"}})).value("ok").toBool());
        // One call whose answer was cut and one repeat: the client stops once it has a whole
        // answer.
        QCOMPARE(calls, 2);
        const auto sent = rig.http->requests_to("POST", "/me/purchase");
        QCOMPARE(sent[0].json().value("nonce"), sent[1].json().value("nonce"));
        // Read from the store rather than through the client: two calls, but one charge of 10 gems
        // and one grant of 1000 coins.
        const local_service::Wallet w = rig.store->wallet(session->account_id);
        QCOMPARE(w.gem, 40);
        QCOMPARE(w.coin, 6000);
        // A new tap is a new nonce, and a new charge.
        QVERIFY(run(catalog.purchase(QJsonObject{{"Id", "gold_small"}})).value("ok").toBool());
        // 40 less another 10. The nonce guards repeats of one purchase, not a second purchase of
        // the same item.
        QCOMPARE(rig.store->wallet(session->account_id).gem, 30);
    }

    void friends_search_and_leaderboards()
    {
        sign_up("Ali");
        const QString ali = session->account_id;
        // Ali's login is dropped so that the calls from here on are Sara's; Ali lives on only as
        // an account in the store.
        session->clear();
        sign_up("Sara");
        const QString sara = session->account_id;
        // The cups are written straight into the store, so no match has to be played.
        rig.store->set_stat(ali, "backgammon_cups", 120);
        rig.store->set_stat(sara, "backgammon_cups", 40);

        BackendFriends friends(http, session);
        // Part of a name is enough to find Ali, and the result says whether the player found is
        // already a friend.
        QCOMPARE(run(friends.search_players("al")).value("players").toArray().first().toObject().value("IsFriend").toBool(), false);
        QVERIFY(run(friends.add_friend_by_account_id(ali)).value("ok").toBool());
        QCOMPARE(run(friends.add_friend_by_account_id(ali)).value("error").toString(), QStringLiteral("already_friends"));
        const QJsonArray list = run(friends.get_friends_list()).value("friends").toArray();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].toObject().value("DisplayName").toString(), QStringLiteral("Ali"));
        // A game without a recorded stat is null, which keeps it apart from a score of zero.
        QCOMPARE(list[0].toObject().value("LeagueCups").toObject(),
                 (QJsonObject{{"backgammon", 120}, {"ludo", QJsonValue::Null}, {"snakeLadder", QJsonValue::Null}}));
        // Blocking keeps the friend on the list with a mark; only removing takes the entry away.
        QVERIFY(run(friends.block_friend(ali)).value("ok").toBool());
        QCOMPARE(run(friends.get_friends_list()).value("friends").toArray()[0].toObject().value("IsBlocked").toBool(), true);
        QVERIFY(run(friends.remove_friend(ali)).value("ok").toBool());
        QCOMPARE(run(friends.get_friends_list()).value("friends").toArray().size(), 0);

        BackendLeaderboard board(http, session);
        const QJsonArray top = run(board.get_leaderboard("backgammon_cups")).value("entries").toArray();
        // Both players have backgammon cups, so both are listed, the higher score first: Ali with
        // 120, then Sara with 40.
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0].toObject().value("PlayerId").toString(), ali);
        QCOMPARE(top[0].toObject().value("Rank").toInt(), 1);
        QCOMPARE(top[1].toObject().value("Score").toInt(), 40);
        const QJsonArray me = run(board.get_around_player("backgammon_cups")).value("entries").toArray();
        // The answer is about the signed-in player: Sara's 40 cups put her second.
        QCOMPARE(me.first().toObject().value("Rank").toInt(), 2);
        // Without a ludo stat she has no place on that board, and the answer is an empty list
        // rather than an error.
        QCOMPARE(run(board.get_around_player("ludo_cups")).value("entries").toArray(), QJsonArray());
    }
};

// Runs without a GUI application, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestBackendRecords)
#include "test_backend_records.moc"
