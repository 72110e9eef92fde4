/*
 * Checks the cosmetic catalog, whose state is static, together with a live game manager. Ownership
 * comes in through the backend's store and inventory, while changes of bead skin and arena go out
 * as frames to the game server once the client is authenticated. The tests prepare the backend's
 * rows, sign in, change choices and compare the frames the server received. As the static state
 * would outlive the fixture, it is reset before each test, and one test checks that a logout
 * clears it too.
 */
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "gm_fixture.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/dice_theme_settings.h"
#include "shared/catalog/power_pickup_catalog.h"

#include <QJsonDocument>

// The cosmetic catalog against a signed-in game manager: ownership from the loopback
// backend's store and inventory, choices told to the loopback game server.
class TestGameManagerCosmetics : public QObject
{
    Q_OBJECT
    GmFixture f;

    // Reads the fixture's account, so it is valid only after f.start().
    QString me() const { return f.account->account_id; }
    std::vector<GameServerPeer::Frame> pushes() const { return f.server->frames_of(MessageType::UPDATE_COSMETICS); }
    static QStringList keys_of(const QList<CosmeticCatalog::DiceThemeRow> &rows)
    {
        QStringList keys;
        for (const auto &r : rows)
            keys << r.key;
        return keys;
    }
    // Frames sent now have reached the peer.
    void settle() { TestLoop::step_until([] { return false; }, 0.3); }

    void sign_in_and_authenticate()
    {
        f.sign_in();
        QVERIFY(f.until_authenticated());
        // Authentication is itself followed by a push of the current choices. Waiting for it here
        // lets a test clear the frames and count just its own.
        QVERIFY(TestLoop::step_until([&] { return !pushes().empty(); }, 5.0));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        // These catalogs are static and not owned by the manager, so stopping the fixture does not
        // reset them.
        CosmeticCatalog::reset_for_test();
        DiceThemeSettings::reset_for_test();
        PowerPickupCatalog::reset_for_test();
        QVERIFY(f.start());
    }
    void cleanup() { f.stop(); }

    void ownership_end_to_end()
    {
        // On sale: three packs, the skins and arenas; owned: the gold pack, an avatar
        // (another store) and an item the catalog does not know.
        QJsonArray rows;
        for (const QJsonValue &v : f.routes->catalog_rows) {
            const QString id = v.toObject().value("itemId").toString();
            if (!id.contains("firoozeh") && !id.contains("khatam") && !id.contains("minakari"))
                rows.append(v);
        }
        f.routes->catalog_rows = rows;
        f.routes->set_inventory(me(), {BackendRoutes::default_inventory_row("dice_pack_gold", 1),
                                       BackendRoutes::default_inventory_row("avatar_male_viking", 1),
                                       BackendRoutes::default_inventory_row("bead_ruby", 2)});
        f.routes->set_wallet_value(me(), "gem", 1000);

        // Not signed in: nothing is asked.
        QVERIFY(TaskRunner::done(CosmeticCatalog::refresh_owned()));
        QCOMPARE(f.backend->count("GET", "/catalog"), 0);

        sign_in_and_authenticate();
        // Returns when the store and the inventory have both been taken in, so the ownership
        // checks can follow directly.
        QVERIFY(TaskRunner::done(CosmeticCatalog::refresh_owned()));
        QVERIFY(CosmeticCatalog::is_owned("dice_pack_gold"));
        QVERIFY(!CosmeticCatalog::is_owned("dice_pack_green"));
        QVERIFY(!CosmeticCatalog::is_owned("avatar_male_viking"));
        QVERIFY(!CosmeticCatalog::is_owned("bead_ruby"));
        QCOMPARE(keys_of(CosmeticCatalog::listed_dice_themes()),
                 (QStringList{"red", "red_alt", "green", "green_alt", "magenta", "magenta_alt", "gold"}));
        QCOMPARE(CosmeticCatalog::price_text("bead_skin_pearl"), QString("5,000"));
        const auto catalog_reads = f.backend->requests_to("GET", "/catalog");
        // One read of the catalog in all, the sign-in included, and it goes out without the
        // player's bearer.
        QCOMPARE(int(catalog_reads.size()), 1);
        QVERIFY(!catalog_reads[0].has_header("Authorization"));

        // A second refresh answers from the cached store.
        QVERIFY(TaskRunner::done(CosmeticCatalog::refresh_owned()));
        QCOMPARE(f.backend->count("GET", "/catalog"), 1);

        // A purchase, then the caller's invalidated inventory: the announcement owns it.
        const QJsonObject bought = TaskRunner::run(f.gm->Catalog->purchase(CosmeticCatalog::store_item_of("dice_pack_green"))).value_or(QJsonObject{});
        QVERIFY(bought.value("ok").toBool());
        // The pack cost 120 gems: 1000 before, 880 now.
        QCOMPARE(f.routes->wallet(me()).value("gem").toInt(), 880);
        f.gm->Catalog->invalidate_store(CosmeticCatalog::STORE_FRIENDLY_ID);
        f.gm->User->invalidate_inventory();
        // refresh_owned() is not called after the purchase; fetching the inventory is enough for
        // the catalog to learn of the new pack.
        QVERIFY(TaskRunner::run(f.gm->User->get_inventory(false)).has_value());
        QVERIFY(CosmeticCatalog::is_owned("dice_pack_green"));
        QVERIFY(CosmeticCatalog::is_owned("dice_pack_gold"));

        // A failed inventory fetch keeps the owned set.
        f.backend->route("GET", "/me/inventory", [](const auto &) { return BackendPeer::Answer::error(500, "down"); });
        f.gm->User->invalidate_inventory();
        QVERIFY(TaskRunner::done(CosmeticCatalog::refresh_owned()));
        QVERIFY(CosmeticCatalog::is_owned("dice_pack_green"));
    }

    void apply_user_settings_pushes()
    {
        sign_in_and_authenticate();
        // The push that follows authentication, cleared so that the frames below come from the
        // settings alone.
        QCOMPARE(int(pushes().size()), 1);
        QCOMPARE(pushes()[0].env.player_id, f.account->account_id);
        f.server->clear_frames();

        const QJsonObject settings{{"SelectedDiceTheme", "gold"},
                                   {"SelectedArenas", QJsonObject{{"ludo", "ice"}, {"backgammon", "volcano"}}},
                                   {"SelectedBeadSkin", "gem"},
                                   {"SelectedPowerPickup", "orb"}};
        CosmeticCatalog::apply_user_settings(settings);
        QVERIFY(TestLoop::step_until([&] { return pushes().size() >= 2; }, 5.0));
        // Two frames are expected; settling first would let a surplus third one arrive and fail
        // the count.
        settle();
        auto sent = pushes();
        QCOMPARE(int(sent.size()), 2);
        const QJsonObject arenas{{"backgammon", ""}, {"ludo", "ice"}, {"snakeLadder", ""}};
        // Each change pushes the whole state as it stands. The arenas are applied first, so this
        // frame still has the default skin and the next one has both. The ludo choice comes
        // through, while "volcano" for backgammon does not.
        QCOMPARE(sent[0].env.data, (QJsonObject{{"BeadSkin", "default"}, {"ArenaByGame", arenas}}));
        QCOMPARE(sent[1].env.data, (QJsonObject{{"BeadSkin", "gem"}, {"ArenaByGame", arenas}}));
        QCOMPARE(sent[1].env.player_id, f.account->account_id);
        // The dice theme and the power pickup are applied as well, yet add no frame: they are not
        // part of what is pushed.
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("gold"));
        QCOMPARE(PowerPickupCatalog::selected_key(), QString("orb"));

        // The same settings again change nothing and send nothing.
        f.server->clear_frames();
        CosmeticCatalog::apply_user_settings(settings);
        settle();
        QCOMPARE(int(pushes().size()), 0);

        // Only the skin changes: one frame.
        CosmeticCatalog::apply_user_settings(QJsonObject{{"SelectedBeadSkin", "pearl"}});
        QVERIFY(TestLoop::step_until([&] { return pushes().size() >= 1; }, 5.0));
        settle();
        QCOMPARE(int(pushes().size()), 1);
        QCOMPARE(pushes()[0].env.data.value("BeadSkin").toString(), QString("pearl"));

        // The default arena still sends its game as "".
        f.server->clear_frames();
        CosmeticCatalog::set_arena("ludo", "default");
        QVERIFY(TestLoop::step_until([&] { return pushes().size() >= 1; }, 5.0));
        QCOMPARE(pushes()[0].env.data.value("ArenaByGame").toObject().value("ludo"), QJsonValue(""));
    }

    void nothing_is_pushed_while_not_authenticated()
    {
        // The choices are stored locally even though there is no connection to tell them to.
        CosmeticCatalog::set_bead_skin("gem");
        CosmeticCatalog::set_arena("backgammon", "ice");
        settle();
        QCOMPARE(int(pushes().size()), 0);
        // The next authentication carries the current choices.
        sign_in_and_authenticate();
        QCOMPARE(pushes()[0].env.data.value("BeadSkin").toString(), QString("gem"));
        QCOMPARE(pushes()[0].env.data.value("ArenaByGame").toObject().value("backgammon").toString(), QString("ice"));
    }

    // Nothing of one account survives its logout into the next sign-in.
    void logout_resets_the_account_state()
    {
        f.routes->set_inventory(me(), {BackendRoutes::default_inventory_row("dice_pack_gold", 1)});
        sign_in_and_authenticate();
        QVERIFY(TaskRunner::done(CosmeticCatalog::refresh_owned()));
        QVERIFY(CosmeticCatalog::is_owned("dice_pack_gold"));
        CosmeticCatalog::apply_user_settings(QJsonObject{{"SelectedDiceTheme", "gold"}, {"SelectedBeadSkin", "gem"},
                                                         {"SelectedArenas", QJsonObject{{"ludo", "ice"}}},
                                                         {"SelectedPowerPickup", "chest"}});
        // Set for the match rather than by the player's settings, so the logout has to clear it
        // separately; the pawn texture below shows that it did.
        CosmeticCatalog::set_match_bead_skin("yellow", "pearl");

        f.gm->logout();
        // The loop is not stepped after logout(), so the state must be cleared within the call.
        QVERIFY(!CosmeticCatalog::is_owned("dice_pack_gold"));
        QCOMPARE(CosmeticCatalog::selected_bead_skin(), QString("default"));
        QCOMPARE(CosmeticCatalog::arena_choice("ludo"), QString());
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path("yellow"), QString("scenes/game/ludo/kit/pawn_yellow.png"));
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("classic"));
        QCOMPARE(PowerPickupCatalog::selected_key(), QString("question"));
        QVERIFY(!f.gm->Catalog->peek_store(CosmeticCatalog::STORE_FRIENDLY_ID).value("has").toBool());
        // The store index may stay: prices still show.
        QVERIFY(!CosmeticCatalog::store_item_of("dice_pack_gold").isEmpty());

        f.server->clear_frames();
        sign_in_and_authenticate();
        // The first account's last push may still arrive on its own connection.
        const int latest = f.server->connection_count() - 1;
        std::vector<GameServerPeer::Frame> own;
        // sign_in_and_authenticate() may have been satisfied by a late frame of the first account.
        // The list is rebuilt on each poll from the newest connection's frames, so what is
        // compared belongs to the second sign-in.
        QVERIFY(TestLoop::step_until([&] {
            own.clear();
            for (const auto &p : pushes())
                if (p.connection == latest)
                    own.push_back(p);
            return !own.empty();
        }, 5.0));
        QCOMPARE(own[0].env.data, (QJsonObject{{"BeadSkin", "default"},
                                                   {"ArenaByGame", QJsonObject{{"backgammon", ""}, {"ludo", ""}, {"snakeLadder", ""}}}}));
    }

    void persist_arenas_writes_the_blob()
    {
        // Without a sign-in the call finishes with a result that is not ok, rather than hanging.
        QCOMPARE(TaskRunner::run(CosmeticCatalog::persist_arenas()).value_or(QJsonObject{}).value("ok").toBool(), false);
        sign_in_and_authenticate();
        // Gives the saved settings a value unrelated to arenas, to show that persisting merges
        // into the stored blob and does not replace it.
        f.routes->set_settings_text(me(), R"({"SfxVolume": 0.5})");
        // The short key "snl" is accepted here but saved under "snakeLadder", the name used in the
        // blob and in the pushed frames.
        CosmeticCatalog::set_arena("snl", "amethyst");
        const QJsonObject r = TaskRunner::run(CosmeticCatalog::persist_arenas()).value_or(QJsonObject{});
        QVERIFY(r.value("ok").toBool());
        const QJsonObject blob = QJsonDocument::fromJson(f.routes->settings_text(me())).object();
        QCOMPARE(blob.value("SfxVolume").toDouble(), 0.5);
        QCOMPARE(blob.value("SelectedArenas").toObject(), (QJsonObject{{"snakeLadder", "amethyst"}}));
    }
};

QTEST_MAIN(TestGameManagerCosmetics)
#include "test_game_manager_cosmetics.moc"
