/*
 * Checks the static catalog tables for dice themes, arenas, bead skins, emotes, pickups and avatar
 * looks, mostly without a window. A test feeds in store items, inventory, settings, economy data
 * or a manifest file, then reads back keys, prices, asset paths and images. The choices live in
 * static state, so init() resets the five catalogs before each test function and data row. Tests
 * with a _data twin run once per row, and QTEST compares a result with the named column. Where the
 * player's league tier matters, a CupsHost is installed as the catalog host for the length of the
 * test.
 */
#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "shared/catalog/catalog_host.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/catalog/avatar_display.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/dice_theme_settings.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// Counts its notifications.
class Listener : public QObject
{
    Q_OBJECT
public:
    // Read directly by the tests, which compare the exact number of calls.
    int calls = 0;
    // Listeners are registered by method name, so the method must be known to the meta-object
    // system; Q_INVOKABLE does that.
    Q_INVOKABLE void on_theme() { ++calls; }
};

// A player with cups in ludo, before any module but the league exists.
class CupsHost : public CatalogHost
{
public:
    // A real league service rather than null, since the tier of an arena is worked out from the
    // player's cups.
    LeagueService league_service;
    // Keyed by game id, as in {"ludo": {"Cups": {"CurrentCups": 450}}}. A game with no entry reads
    // as an empty object.
    QJsonObject stats;
    // Cleared by a test row to act as a player whose state has not arrived; the tier is then 0
    // whatever the cups say.
    bool state = true;
    bool is_logged_in() const override { return true; }
    QString my_account_id() const override { return "p1"; }
    BackendCatalog *catalog() const override { return nullptr; }
    BackendUser *user() const override { return nullptr; }
    BackendProfile *profile() const override { return nullptr; }
    NetworkClient *network() const override { return nullptr; }
    // The interface method is const but hands out a mutable pointer, so the constness of the
    // member has to be cast away.
    LeagueService *league() const override { return const_cast<LeagueService *>(&league_service); }
    bool has_player_state() const override { return state; }
    QJsonObject game_stats(const QString &game_id) const override { return stats.value(game_id).toObject(); }
    QJsonObject economy() const override { return {}; }
};

// Store items as the catalog maps them, each its own friendly id.
QJsonArray store_of(const QStringList &ids)
{
    // The nesting follows the store's item records: the friendly id sits in AlternateIds, and the
    // price in PriceOptions, Prices, Amounts. Each item costs 1200 gems, which price_text() shows
    // as "1,200".
    QJsonArray items;
    for (const QString &id : ids)
        items.append(QJsonObject{{"Id", id}, {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", id}}}},
                                 {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{{"Amounts", QJsonArray{QJsonObject{{"ItemId", "gem"}, {"Amount", 1200}}}}}}}}}});
    return items;
}

class TestCatalogTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // QtTest calls this before each test function and each data row. Without the resets a skin,
    // arena or price set by one test would still be in force in the next, and the results would
    // depend on the order of the tests.
    void init()
    {
        DiceThemeSettings::reset_for_test();
        CosmeticCatalog::reset_for_test();
        EmoteCatalog::reset_for_test();
        PowerPickupCatalog::reset_for_test();
        AvatarCatalog::reset_for_test();
    }

    // Dice themes.

    void dice_theme_state()
    {
        QCOMPARE(DiceThemeSettings::get_current(), int(DiceTheme::RED));
        QVERIFY(!DiceThemeSettings::has_explicit_choice());
        DiceThemeSettings::set_theme(DiceTheme::MINAKARI);
        // MINAKARI is the last theme, so one step from it wraps round to RED. The theme is RED as
        // at the start, but it now counts as chosen; the two facts are kept apart.
        DiceThemeSettings::cycle_theme();
        QCOMPARE(DiceThemeSettings::get_current(), int(DiceTheme::RED));
        QVERIFY(DiceThemeSettings::has_explicit_choice());
        // Going back to classic removes the explicit choice, which a plain set_theme(RED) would
        // not do.
        DiceThemeSettings::use_classic();
        QVERIFY(!DiceThemeSettings::has_explicit_choice());
    }

    void dice_theme_listeners()
    {
        Listener a, b;
        // Made on the heap so that it can be destroyed while still registered.
        auto *gone = new Listener;
        DiceThemeSettings::add_theme_changed_listener(&a, "on_theme");
        DiceThemeSettings::add_theme_changed_listener(&a, "on_theme"); // once only
        DiceThemeSettings::add_theme_changed_listener(&b, "no_such_method");
        DiceThemeSettings::add_theme_changed_listener(gone, "on_theme");
        delete gone; // skipped from now on
        // Two notifications reach the listener a: this one, although RED is already the current
        // theme, and the one from use_classic(). Had the double registration counted, the total
        // would be 4.
        DiceThemeSettings::set_theme(DiceTheme::RED); // unchanged, still heard
        DiceThemeSettings::use_classic();
        QCOMPARE(a.calls, 2);
        QCOMPARE(b.calls, 0);
        DiceThemeSettings::remove_theme_changed_listener(&a, "on_theme");
        // The theme does change here, so a count still at 2 shows that the removal took effect.
        DiceThemeSettings::cycle_theme();
        QCOMPARE(a.calls, 2);
    }

    // Some themes borrow faces from another: MAGENTA_ALT has its own face 4 but takes face 5 from
    // magenta, and KHATAM takes face 2 from red. A theme number outside the table, such as 42,
    // gives the red faces.
    void face_paths_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("face");
        QTest::addColumn<QString>("path");
        QTest::newRow("magenta_alt 5") << int(DiceTheme::MAGENTA_ALT) << 5 << "assets/ui/dice/dice_magenta_5.png";
        QTest::newRow("magenta_alt 4") << int(DiceTheme::MAGENTA_ALT) << 4 << "assets/ui/dice/dice_magenta_alt_4.png";
        QTest::newRow("khatam 2") << int(DiceTheme::KHATAM) << 2 << "assets/ui/dice/dice_red_2.png";
        QTest::newRow("gold 6") << int(DiceTheme::GOLD) << 6 << "assets/ui/dice/dice_gold_6.png";
        QTest::newRow("out of range") << 42 << 1 << "assets/ui/dice/dice_red_1.png";
    }
    void face_paths()
    {
        QFETCH(int, theme);
        QFETCH(int, face);
        QTEST(DiceThemeSettings::get_face_path(theme, face), "path");
    }

    // Walks the theme numbers from 0 up to COUNT, so a newly added theme is checked without a
    // change here. The failure message carries the theme number.
    void every_theme_loads_six_faces()
    {
        for (int theme = 0; theme < DiceTheme::COUNT; ++theme) {
            const QList<QImage> faces = DiceThemeSettings::load_theme(theme);
            QCOMPARE(faces.size(), 6);
            for (const QImage &f : faces)
                QVERIFY2(!f.isNull(), qPrintable(QString::number(theme)));
        }
    }

    // Cosmetic tables.

    void dice_keys()
    {
        QCOMPARE(CosmeticCatalog::kind_for_theme_key("green_alt"), int(DiceTheme::GREEN_ALT));
        QCOMPARE(CosmeticCatalog::kind_for_theme_key("purple"), -1);
        QCOMPARE(CosmeticCatalog::theme_key_for_kind(99), QString("red"));
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("classic"));
        CosmeticCatalog::set_dice_theme_key("gold");
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("gold"));
        // An unknown key is ignored and the earlier "gold" stays, whereas "classic" is accepted
        // and stands for having no explicit choice.
        CosmeticCatalog::set_dice_theme_key("purple");
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("gold"));
        CosmeticCatalog::set_dice_theme_key("classic");
        QCOMPARE(CosmeticCatalog::dice_theme_key(), QString("classic"));
    }

    void listed_themes_follow_the_store()
    {
        // Before any store items are indexed, the list holds 10 themes. Once the store is known it
        // narrows to what can be had: red and red_alt need no pack, and gold is on sale.
        QCOMPARE(CosmeticCatalog::listed_dice_themes().size(), 10);
        // An empty pack id stands for something that needs no purchase, so it counts as owned.
        QVERIFY(CosmeticCatalog::is_owned(""));
        QVERIFY(!CosmeticCatalog::is_owned("dice_pack_gold"));
        // An item the store does not list has an empty price text rather than "0".
        QCOMPARE(CosmeticCatalog::price_text("dice_pack_gold"), QString());
        // Only the gold pack on sale and nothing owned.
        CosmeticCatalog::index_store_items(store_of({"dice_pack_gold"}));
        QStringList keys;
        for (const auto &t : CosmeticCatalog::listed_dice_themes())
            keys << t.key;
        // The order is checked too: the themes come in this sequence, with the one on sale after
        // the two red ones.
        QCOMPARE(keys, (QStringList{"red", "red_alt", "gold"}));
        QCOMPARE(CosmeticCatalog::price_text("dice_pack_gold"), QString("1,200"));
        // A price record of the wrong shape gives no text.
        CosmeticCatalog::index_store_items(QJsonArray{QJsonObject{{"Id", "x"}, {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", "x"}}}},
                                                                  {"PriceOptions", QJsonObject{{"Prices", QJsonArray{QJsonObject{{"Amounts", "5"}}}}}}}});
        QCOMPARE(CosmeticCatalog::price_text("x"), QString());
    }

    // Several spellings lead to one id: "SnakesAndLadders", "snl" and "snakeLadder" all give
    // "snakeLadder". An empty name is taken as ludo.
    void arena_game_ids_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("id");
        QTest::newRow("SnakesAndLadders") << "SnakesAndLadders" << "snakeLadder";
        QTest::newRow("snl") << "snl" << "snakeLadder";
        QTest::newRow("snakeLadder") << "snakeLadder" << "snakeLadder";
        QTest::newRow("Backgammon") << "Backgammon" << "backgammon";
        QTest::newRow("empty") << "" << "ludo";
        QTest::newRow("Ludo") << "Ludo" << "ludo";
    }
    void arena_game_ids()
    {
        QFETCH(QString, game);
        QTEST(CosmeticCatalog::arena_game_id(game), "id");
    }

    // With no choice the tier decides: 2 gives ice, 3 gives amethyst, and a negative tier counts
    // as the lowest. A choice the player may not use is replaced and the reason says why:
    // "relocked" when the tier is too low, "not_owned" for an arena that must be bought. For the
    // latter an arena the player does own comes before the tier's default, so lantern with emerald
    // owned at tier 2 gives emerald and not ice.
    void equipped_arena_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("owned");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no choice, tier 2") << "" << QStringList{} << 2 << "ice" << "default";
        QTest::newRow("no choice, tier 3") << "" << QStringList{} << 3 << "amethyst" << "default";
        QTest::newRow("no choice, negative") << "" << QStringList{} << -1 << "classic" << "default";
        QTest::newRow("amethyst at 2") << "amethyst" << QStringList{} << 2 << "ice" << "relocked";
        QTest::newRow("ice at 2") << "ice" << QStringList{} << 2 << "ice" << "chosen";
        QTest::newRow("lantern, emerald owned") << "arena_lantern" << QStringList{"arena_emerald"} << 2 << "arena_emerald" << "not_owned";
        QTest::newRow("lantern, none owned") << "arena_lantern" << QStringList{} << 0 << "classic" << "not_owned";
        QTest::newRow("lantern owned") << "arena_lantern" << QStringList{"arena_lantern"} << 0 << "arena_lantern" << "chosen";
    }
    void equipped_arena()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, owned);
        QFETCH(int, tier);
        QJsonArray inventory;
        // The store is indexed before the inventory is read, so that the ids of owned items are
        // already known to the catalog. Both arenas are on sale in each row, and only the
        // inventory varies.
        CosmeticCatalog::index_store_items(store_of({"arena_lantern", "arena_emerald"}));
        for (const QString &id : owned)
            inventory.append(QJsonObject{{"Id", id}});
        CosmeticCatalog::recompute_owned(inventory);
        // An empty choice column means that the player never chose, so set_arena() is not called
        // at all in those rows.
        if (!choice.isEmpty())
            CosmeticCatalog::set_arena("ludo", choice);
        const QJsonObject e = CosmeticCatalog::equipped_arena("ludo", tier);
        QTEST(e.value("key").toString(), "key");
        QTEST(e.value("reason").toString(), "reason");
    }

    // Settings can name an arena the catalog does not have. "volcano" is dropped for backgammon
    // alone, while the valid ludo choice in the same object is kept.
    void unknown_choice_from_settings_is_dropped()
    {
        CosmeticCatalog::apply_user_settings(QJsonObject{{"SelectedArenas", QJsonObject{{"ludo", "ice"}, {"backgammon", "volcano"}}}});
        QCOMPARE(CosmeticCatalog::arena_choice("ludo"), QString("ice"));
        QCOMPARE(CosmeticCatalog::arena_choice("backgammon"), QString());
        // The payload names all three games, with an empty string where there is no choice, and
        // uses "default" when no bead skin is selected.
        QCOMPARE(CosmeticCatalog::cosmetics_payload(),
                 (QJsonObject{{"BeadSkin", "default"}, {"ArenaByGame", QJsonObject{{"backgammon", ""}, {"ludo", "ice"}, {"snakeLadder", ""}}}}));
        // Not an object: the choices stay.
        CosmeticCatalog::apply_user_settings(QJsonObject{{"SelectedArenas", "ice"}});
        QCOMPARE(CosmeticCatalog::arena_choice("ludo"), QString("ice"));
    }

    // "earned" is an arena the tier unlocks but which is not in use, and "active" is the one in
    // use. With no choice and no active key, the arena the tier gives is the active one: ice at
    // tier 2. A premium arena shows "buy" even at tier 3, since the tier does not unlock it. An
    // unknown key is treated as locked.
    void arena_cell_states_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("state");
        QTest::newRow("ice at 1, no choice") << "ice" << "" << "" << 1 << "locked_tier";
        QTest::newRow("ice at 2, classic chosen") << "ice" << "classic" << "" << 2 << "earned";
        QTest::newRow("ice at 2, no choice") << "ice" << "" << "" << 2 << "active";
        // Naming the active arena outright wins over ownership: the inventory is empty here, yet
        // the cell is active.
        QTest::newRow("premium as active key") << "arena_lantern" << "" << "arena_lantern" << 0 << "active";
        QTest::newRow("premium not owned") << "arena_emerald" << "" << "" << 3 << "buy";
        QTest::newRow("unknown key") << "volcano" << "" << "" << 3 << "locked_tier";
    }
    void arena_cell_states()
    {
        QFETCH(QString, key);
        QFETCH(QString, choice);
        QFETCH(QString, active);
        QFETCH(int, tier);
        if (!choice.isEmpty())
            CosmeticCatalog::set_arena("ludo", choice);
        // The choice was stored under "ludo" and is looked up as "Ludo", so both must go through
        // the same conversion to a game id.
        QTEST(CosmeticCatalog::arena_cell_state(key, "Ludo", active, tier), "state");
    }

    // An unknown key gives an empty row, is not premium and is not usable even at tier 3, so
    // callers can pass stored keys without checking them first.
    void arena_rows()
    {
        QVERIFY(CosmeticCatalog::arena("volcano").isEmpty());
        // The name holds a zero-width non-joiner, written as an escape because it is invisible in
        // an editor. Leaving it out makes the comparison fail.
        QCOMPARE(CosmeticCatalog::arena("arena_lantern").value("display_name").toString(), QString("غار فانوس\u200Cها"));
        QVERIFY(CosmeticCatalog::is_premium_arena("arena_emerald"));
        QVERIFY(!CosmeticCatalog::is_premium_arena("ice"));
        QVERIFY(!CosmeticCatalog::is_premium_arena("volcano"));
        QCOMPARE(CosmeticCatalog::best_earned_arena("ludo", 1), QString("classic"));
        QVERIFY(!CosmeticCatalog::arena_usable("volcano", "ludo", 3));
    }

    // With the seeded league data, 450 cups give tier 2 and 900 give tier 3. Negative and null cup
    // counts give tier 1. Without player state the tier is 0, which still equips classic.
    void local_tier_from_cups_data()
    {
        QTest::addColumn<QJsonValue>("cups");
        QTest::addColumn<bool>("state");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("equipped");
        QTest::newRow("silver") << QJsonValue(450) << true << 2 << "ice";
        QTest::newRow("gold") << QJsonValue(900) << true << 3 << "amethyst";
        QTest::newRow("negative counts as 0") << QJsonValue(-40) << true << 1 << "classic";
        QTest::newRow("missing") << QJsonValue() << true << 1 << "classic";
        QTest::newRow("no player state") << QJsonValue(900) << false << 0 << "classic";
    }
    void local_tier_from_cups()
    {
        QFETCH(QJsonValue, cups);
        QFETCH(bool, state);
        CupsHost host;
        host.league_service.seed_dummy_for_debug();
        host.state = state;
        if (!cups.isUndefined())
            host.stats = QJsonObject{{"ludo", QJsonObject{{"Cups", QJsonObject{{"CurrentCups", cups}}}}}};
        // The catalog reads the player through the installed host, so state and stats are set up
        // first.
        CatalogHost::install(&host);
        QTEST(CosmeticCatalog::local_arena_tier("Ludo"), "tier");
        // Called without a tier, equipped_arena() uses the local one: 450 cups give tier 2, and so
        // ice.
        QTEST(CosmeticCatalog::equipped_arena("ludo").value("key").toString(), "equipped");
        // The host is a local object and the next test expects none to be installed, so the
        // registration must end here.
        CatalogHost::uninstall(&host);
    }

    // With no host there is no player to ask. The tier is then 0 and the arena classic, with no
    // null host reaching the caller.
    void local_tier_without_host_is_zero()
    {
        QCOMPARE(CosmeticCatalog::local_arena_tier("ludo"), 0);
        QCOMPARE(CosmeticCatalog::equipped_arena("ludo").value("key").toString(), QString("classic"));
    }

    // An unknown skin is not selected: after "ruby" the selection is "default". Asking for a
    // texture with an unknown skin gives the plain pawn outside the skins folder, and an empty
    // colour gives an empty path.
    void bead_skins()
    {
        CosmeticCatalog::set_bead_skin("ruby");
        QCOMPARE(CosmeticCatalog::selected_bead_skin(), QString("default"));
        CosmeticCatalog::set_bead_skin("pearl");
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path("red"), QString("scenes/game/ludo/kit/skins/pearl/pawn_red.png"));
        QCOMPARE(CosmeticCatalog::bead_skin_texture_path("green"), QString("scenes/game/ludo/kit/skins/pearl/pawn_green.png"));
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path(""), QString());
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path_for("ruby", "blue"), QString("scenes/game/ludo/kit/pawn_blue.png"));
        // With no colour given, the icon is the red pawn.
        QCOMPARE(CosmeticCatalog::bead_skin_icon_path("gem"), QString("scenes/game/ludo/kit/skins/gem/pawn_red.png"));
        const QImage icon = CosmeticCatalog::bead_skin_icon("gem");
        QVERIFY(!icon.isNull());
        // The icon is narrower than 128 pixels: 0.74 * 128 = 94.72, which rounds to 95.
        QCOMPARE(icon.width(), qRound(0.74 * 128));
        // A colour with no pawn gives a null image, unlike an unknown skin, which falls back.
        QVERIFY(CosmeticCatalog::bead_skin_icon("gem", "purple").isNull());
    }

    // A ludo match whose session start carried "gem" for player 1 and "" for player 2.
    void pawn_paths_during_and_after_a_match()
    {
        // The player's own skin is pearl, so a colour that wrongly ignores the match setting would
        // show up as a pearl path.
        CosmeticCatalog::set_bead_skin("pearl");
        CosmeticCatalog::set_match_bead_skin("yellow", "gem");
        // An empty skin set for a match is a setting in itself: blue is drawn as the plain pawn,
        // not in the local player's pearl.
        CosmeticCatalog::set_match_bead_skin("blue", "");
        CosmeticCatalog::set_match_bead_skin("red", "");
        CosmeticCatalog::set_match_bead_skin("green", "");
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path("yellow"), QString("scenes/game/ludo/kit/skins/gem/pawn_yellow.png"));
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path("blue"), QString("scenes/game/ludo/kit/pawn_blue.png"));
        // For the plain pawn the two path methods differ: this one gives an empty path, meaning no
        // skin texture, while kit_bead_texture_path() gives the plain pawn's file.
        QCOMPARE(CosmeticCatalog::bead_skin_texture_path("blue"), QString());
        QCOMPARE(CosmeticCatalog::match_bead_skin("red"), QString());
        // After the match the colours follow the player's own selection again, so blue goes from
        // plain back to pearl.
        CosmeticCatalog::clear_match_bead_skins();
        QCOMPARE(CosmeticCatalog::kit_bead_texture_path("blue"), QString("scenes/game/ludo/kit/skins/pearl/pawn_blue.png"));
        QCOMPARE(CosmeticCatalog::match_bead_skin("blue"), QString("pearl"));
    }

    // Goes through the skin table and the four colours, so a skin added without one of its pawn
    // files fails here. A dice pack may leave its icon empty, but an icon that is named must
    // exist.
    void every_pawn_and_pack_icon_is_packaged()
    {
        for (const auto &skin : CosmeticCatalog::BEAD_SKINS)
            for (const char *colour : {"red", "green", "blue", "yellow"})
                QVERIFY(AssetResolver::exists(CosmeticCatalog::kit_bead_texture_path_for(skin.key, colour)));
        for (const auto &pack : CosmeticCatalog::DICE_PACKS)
            QVERIFY(pack.icon.isEmpty() || AssetResolver::exists(pack.icon));
    }

    // Emotes and pickups.

    void emotes_without_economy()
    {
        EmoteCatalog::configure_from({});
        QCOMPARE(EmoteCatalog::enabled_emotes().size(), 12);
        QCOMPARE(EmoteCatalog::price_label("heart"), QString("100"));
        QCOMPARE(EmoteCatalog::price_label("nope"), QString("0"));
        QCOMPARE(EmoteCatalog::cooldown_seconds(), 5);
        QCOMPARE(EmoteCatalog::info("poop").display_name, QString("پی\u200Cپی"));
    }

    // The crown costs 200 by default, and either a gem or a coin price replaces that. Switching it
    // off lowers the enabled count from 12 to 11, but its price can still be asked for. Values of
    // the wrong type are ignored one by one, leaving the defaults.
    void emote_overrides_data()
    {
        QTest::addColumn<QJsonObject>("economy");
        QTest::addColumn<int>("enabled");
        QTest::addColumn<QString>("crown");
        QTest::addColumn<int>("cooldown");
        QTest::newRow("crown off, priced in gems")
            << QJsonObject{{"emotes", QJsonObject{{"crown", QJsonObject{{"gemPrice", 3}, {"enabled", false}}}}}} << 11 << "3" << 5;
        QTest::newRow("cooldown only") << QJsonObject{{"emoteCooldownSeconds", 9}} << 12 << "200" << 9;
        QTest::newRow("malformed") << QJsonObject{{"emotes", "all"}, {"emoteCooldownSeconds", "soon"}} << 12 << "200" << 5;
        QTest::newRow("coin price") << QJsonObject{{"emotes", QJsonObject{{"crown", QJsonObject{{"coinPrice", 75}}}}}} << 12 << "75" << 5;
    }
    void emote_overrides()
    {
        QFETCH(QJsonObject, economy);
        EmoteCatalog::configure_from(economy);
        QTEST(int(EmoteCatalog::enabled_emotes().size()), "enabled");
        QTEST(EmoteCatalog::price_label("crown"), "crown");
        QTEST(EmoteCatalog::cooldown_seconds(), "cooldown");
        // A later economy without a cooldown keeps it.
        const int before = EmoteCatalog::cooldown_seconds();
        EmoteCatalog::configure_from({});
        QCOMPARE(EmoteCatalog::cooldown_seconds(), before);
    }

    // An emote id becomes part of a file path, so an id that climbs out of the folder or is
    // absolute must give a null image, the same as an id with no file.
    void emote_textures_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("in table") << "laugh" << true;
        QTest::newRow("plain, not packaged") << "dance" << false;
        QTest::newRow("climbs out") << "../../ui/b/icons/icon_pickup_gem" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void emote_textures()
    {
        QFETCH(QString, id);
        QTEST(!EmoteCatalog::texture(id).isNull(), "loaded");
    }

    // An unknown key is not refused but selects "question", even when "orb" was selected before.
    // Positions outside the table, such as -1, also give "question", while index_of() reports an
    // unknown key as -1.
    void pickups()
    {
        QCOMPARE(PowerPickupCatalog::selected_key(), QString("question"));
        PowerPickupCatalog::set_selected("orb");
        QCOMPARE(PowerPickupCatalog::selected_key(), QString("orb"));
        PowerPickupCatalog::set_selected("banana");
        QCOMPARE(PowerPickupCatalog::selected_key(), QString("question"));
        QCOMPARE(PowerPickupCatalog::key_at(9), QString("question"));
        QCOMPARE(PowerPickupCatalog::key_at(-1), QString("question"));
        QCOMPARE(PowerPickupCatalog::key_at(2), QString("chest"));
        QCOMPARE(PowerPickupCatalog::index_of("gem"), 8);
        QCOMPARE(PowerPickupCatalog::index_of("banana"), -1);
        // An unknown key gets the fallback path, so path_for() has a usable path to return in any
        // case.
        QCOMPARE(PowerPickupCatalog::path_for("banana"), PowerPickupCatalog::FALLBACK_PATH);
        QCOMPARE(PowerPickupCatalog::path_for("star"), QString("assets/ui/b/icons/icon_pickup_star.png"));
        for (const auto &p : PowerPickupCatalog::PICKUPS)
            QVERIFY(!PowerPickupCatalog::icon_for_path(p.path).isNull());
        QVERIFY(!PowerPickupCatalog::current_icon().isNull());
        // A path with no file falls back to the question mark.
        QCOMPARE(PowerPickupCatalog::icon_for_path("assets/ui/b/icons/icon_pickup_none.png").size(),
                 PowerPickupCatalog::icon_for_path(PowerPickupCatalog::FALLBACK_PATH).size());
    }

    // Avatar looks.

    // Each character is a person of their own and each expression changes the face: the
    // looks differ in a large share of their pixels between characters, and in some
    // between expressions.
    void avatar_characters_are_distinct()
    {
        const QStringList characters{"female_astronaut", "male_viking", "neutral_robot"};
        auto load = [](const QString &c, const QString &expr) {
            const QImage img(AssetResolver::resolve(QStringLiteral("assets/ui/avatar/gemini/%1/%1_%2_normal.png").arg(c, expr)));
            return img.convertToFormat(QImage::Format_ARGB32);
        };
        // Gives the share of sampled pixels that differ clearly, from 0 to 1. It looks at every
        // second pixel in both directions, and reads b at the coordinates of a, so both images
        // need the same size.
        auto differing = [](const QImage &a, const QImage &b) {
            int n = 0;
            for (int y = 0; y < a.height(); y += 2)
                for (int x = 0; x < a.width(); x += 2) {
                    const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
                    // The comparison binds looser than the sums, so a pixel adds 1 when its four
                    // channel differences total more than 90, and 0 otherwise. Small shading noise
                    // is left out that way.
                    n += std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue()) +
                             std::abs(ca.alpha() - cb.alpha()) > 90;
                }
            // The divisor is the number of samples: a 512 by 512 image has 256 * 256 = 65536. The
            // limit of 0.15 then means more than 9830 differing samples, and 0.002 means more than
            // 131.
            return double(n) / ((a.width() / 2) * (a.height() / 2));
        };
        QList<QImage> neutral;
        for (const QString &c : characters) {
            neutral << load(c, "neutral");
            QVERIFY(!neutral.last().isNull());
            // The limit is low because an expression changes only a small part of the picture.
            QVERIFY2(differing(neutral.last(), load(c, "angry")) > 0.002, qPrintable(c));
        }
        // Starting b at a + 1 compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                QVERIFY2(differing(neutral[a], neutral[b]) > 0.15,
                         qPrintable(QStringLiteral("%1 / %2: %3").arg(characters[a], characters[b]).arg(differing(neutral[a], neutral[b]))));
    }

    // Parsing checks only the number of parts. An empty string is a normal way to ask for the
    // default and is not logged, while two or four parts are. With three parts, empty ones are
    // filled in, so "astronaut||" becomes "astronaut|neutral|normal". Names are neither trimmed
    // nor looked up, so a leading space stays.
    void look_strings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("look");
        QTest::addColumn<bool>("warned");
        QTest::newRow("empty") << "" << "female_astronaut|neutral|normal" << false;
        QTest::newRow("two parts") << "male_viking|angry" << "female_astronaut|neutral|normal" << true;
        QTest::newRow("four parts") << "a|b|c|d" << "female_astronaut|neutral|normal" << true;
        QTest::newRow("round trip") << "male_viking|angry|vip" << "male_viking|angry|vip" << false;
        QTest::newRow("empty pieces") << "astronaut||" << "astronaut|neutral|normal" << false;
        QTest::newRow("no trimming") << " male_viking|angry|vip" << " male_viking|angry|vip" << false;
    }
    void look_strings()
    {
        QFETCH(QString, text);
        QFETCH(bool, warned);
        LogCapture log;
        QTEST(AvatarConfiguration::from_config_string(text).to_config_string(), "look");
        QCOMPARE(log.count(QStringLiteral("AvatarConfiguration: invalid config string '%1'").arg(text)), warned ? 1 : 0);
    }

    void looks_against_the_fallback_manifest()
    {
        QTemporaryDir dir;
        AvatarCatalog::reset_for_test(dir.filePath("missing.json"));
        // The capture starts after the reset and still sees the message, because the manifest is
        // read at the first query and not by reset_for_test().
        LogCapture log;
        QVERIFY(AvatarConfiguration::from_config_string("male_viking|angry|vip").is_valid());
        // The string has three parts and parses, but "smile" is not among the fallback's
        // expressions; is_valid() is where the catalog is asked.
        QVERIFY(!AvatarConfiguration::from_config_string("male_viking|smile|vip").is_valid());
        // Logged once although two looks were checked by now: the fallback is kept and the file is
        // not tried again.
        QCOMPARE(log.count(QStringLiteral("AvatarCatalog: %1 not found; using fallback.").arg(dir.filePath("missing.json"))), 1);
        QCOMPARE(AvatarCatalog::display_name("male_viking"), QString("Male Viking"));
        QCOMPARE(AvatarCatalog::sizes(), QList<int>{512});
        const AvatarConfiguration r = AvatarConfiguration::create_random();
        QVERIFY(r.is_valid());
        // A random look may vary in character and expression, but its tier is "normal".
        QCOMPARE(r.Tier, QString("normal"));
    }

    // The text need not be broken JSON to be refused: an array at the top level counts as a parse
    // failure, and an empty required list as missing fields. The %1 stands for the file path,
    // which is known only when the test makes its folder.
    void bad_manifests_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("not json") << QByteArray("{characters: [") << "AvatarCatalog: failed to parse %1";
        QTest::newRow("an array") << QByteArray("[1, 2]") << "AvatarCatalog: failed to parse %1";
        QTest::newRow("empty tiers") << QByteArray(R"({"characters": ["a"], "expressions": ["b"], "tiers": []})")
                                     << "AvatarCatalog: %1 parsed but missing required fields; using fallback";
    }
    void bad_manifests()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        QTemporaryDir dir;
        QFile f(dir.filePath("m.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing writes the buffered text to disk; the catalog opens the file by name and would
        // otherwise find it empty.
        f.close();
        AvatarCatalog::reset_for_test(f.fileName());
        LogCapture log;
        QCOMPARE(AvatarCatalog::characters(), (QStringList{"female_astronaut", "male_viking"}));
        QCOMPARE(AvatarCatalog::face_rect(), QRect(126, 70, 260, 260));
        // The message names the manifest and appears once after two queries, so a failed load is
        // not repeated.
        QCOMPARE(log.count(line.arg(f.fileName())), 1);
    }

    // Optional values are checked one by one, so a bad one does not reject the manifest: a canvas
    // width of 0 becomes 512 and a face with three numbers gets the default rectangle, while the
    // valid head rectangle is kept.
    void manifest_with_its_own_defaults()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("m.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"characters": ["x"], "expressions": ["y"], "tiers": ["z"], "sizes": [128, 256, 512],
                    "canvasWidth": 0, "layout": {"face": [1, 2, 3], "head": [10, 20, 30, 40]},
                    "displayNames": {"x": {"fa": "ایکس"}}})");
        f.close();
        AvatarCatalog::reset_for_test(f.fileName());
        QCOMPARE(AvatarCatalog::canvas_width(), 512);
        QCOMPARE(AvatarCatalog::face_rect(), QRect(126, 70, 260, 260));
        QCOMPARE(AvatarCatalog::head_rect(), QRect(10, 20, 30, 40));
        QCOMPARE(AvatarCatalog::display_name("x"), QString("ایکس"));
        // The pick is the smallest listed size that is not below the edge, here 256 for 200. An
        // edge of 900 is beyond the list and gets the largest, 512; an edge of 0 gets the
        // smallest, 128.
        QCOMPARE(AvatarAssetPath::pick_size(200), 256);
        QCOMPARE(AvatarAssetPath::pick_size(512), 512);
        QCOMPARE(AvatarAssetPath::pick_size(900), 512);
        QCOMPARE(AvatarAssetPath::pick_size(0), 128);
    }

    // Combines each character with each expression and tier of the packaged manifest, so adding
    // one name to any of the three lists calls for a whole set of images.
    void packaged_manifest_has_an_image_per_look()
    {
        QVERIFY(AvatarCatalog::characters().size() >= 2);
        for (const QString &c : AvatarCatalog::characters())
            for (const QString &e : AvatarCatalog::expressions())
                for (const QString &t : AvatarCatalog::tiers())
                    QVERIFY2(AssetResolver::exists(AvatarAssetPath::full_body(AvatarConfiguration(c, e, t))), qPrintable(c + e + t));
    }

    // The parts of a look form the file path. Parts with dots, slashes or letters outside the
    // plain set used for the assets give the default path instead of being cleaned up.
    void image_paths_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("path");
        const QString def = "assets/ui/avatar/gemini/female_astronaut/female_astronaut_neutral_normal.png";
        QTest::newRow("default") << "female_astronaut|neutral|normal" << def;
        QTest::newRow("viking") << "male_viking|angry|vip" << "assets/ui/avatar/gemini/male_viking/male_viking_angry_vip.png";
        QTest::newRow("climbs out") << "../../../secret|x|y" << def;
        QTest::newRow("slash in tier") << "male_viking|angry|a/b" << def;
        QTest::newRow("unicode") << "ربات|angry|vip" << def;
    }
    void image_paths()
    {
        QFETCH(QString, look);
        // The requested size does not change the path: 0, 128 and 512 name the same file.
        for (int size : {0, 128, 512})
            QTEST(AvatarAssetPath::full_body(AvatarConfiguration::from_config_string(look), size), "path");
    }

    void premium_prices()
    {
        QVERIFY(!AvatarCatalog::premium_for_sale("neutral_robot"));
        QVERIFY(AvatarCatalog::premium_for_sale("male_viking"));
        QCOMPARE(AvatarCatalog::premium_price("male_viking"), 100);
        // A price of 0 is raised to 1, so a premium avatar is never given away by a zero in the
        // data.
        AvatarCatalog::configure_from(QJsonObject{{"avatars", QJsonObject{{"defaultPremiumPrice", 0}}}});
        QCOMPARE(AvatarCatalog::premium_price("male_viking"), 1);
        // An "avatars" block replaces the earlier settings and is not merged with them: the
        // default of 0 from the call above is gone, and "other" costs 100 again.
        AvatarCatalog::configure_from(QJsonObject{{"avatars", QJsonObject{{"prices", QJsonObject{{"male_viking", 250}, {"free", 0}}}}}});
        QCOMPARE(AvatarCatalog::premium_price("male_viking"), 250);
        QCOMPARE(AvatarCatalog::premium_price("free"), 1);
        QCOMPARE(AvatarCatalog::premium_price("other"), 100);
        AvatarCatalog::configure_from(QJsonObject{{"livingBoards", true}}); // no "avatars": unchanged
        QCOMPARE(AvatarCatalog::premium_price("male_viking"), 250);
        // Unlike configure_from(), this merges: "other" is added and the viking keeps 250.
        AvatarCatalog::set_premium_prices({{"other", 30}});
        QCOMPARE(AvatarCatalog::premium_price("other"), 30);
        QCOMPARE(AvatarCatalog::premium_price("male_viking"), 250);
    }

    // The crop in image pixels (canvas 512 by 512, face 126, 70, 260, 260).
    void crop_rectangles_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("ox");
        QTest::addColumn<double>("oy");
        QTest::addColumn<int>("image");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("head z1") << int(AvatarDisplay::Head) << 1.0 << 0.0 << 0.0 << 512 << QRect(126, 70, 260, 260);
        QTest::newRow("head z2") << int(AvatarDisplay::Head) << 2.0 << 0.0 << 0.0 << 512 << QRect(191, 135, 130, 130);
        QTest::newRow("head z1 on 1024") << int(AvatarDisplay::Head) << 1.0 << 0.0 << 0.0 << 1024 << QRect(252, 140, 520, 520);
        QTest::newRow("full body") << int(AvatarDisplay::FullBody) << 1.0 << 0.0 << 0.0 << 512 << QRect(0, 0, 512, 512);
        QTest::newRow("full body z0.5 not clamped") << int(AvatarDisplay::FullBody) << 0.5 << 0.0 << 0.0 << 512 << QRect(-256, -256, 1024, 1024);
        // The offset is rounded before it is added: 10.5 becomes 11 and -10.5 becomes -11, giving
        // 126 + 11 = 137 and 70 - 11 = 59. Rounding the sum 59.5 instead would give 60.
        QTest::newRow("offset rounds away from zero") << int(AvatarDisplay::Head) << 1.0 << 10.5 << -10.5 << 512 << QRect(137, 59, 260, 260);
        // The zoom is held at 0.01, which avoids a division by zero: 256 / 0.01 = 25600 for the
        // side and (256 - 25600) / 2 = -12672 for the corner.
        QTest::newRow("tiny zoom") << int(AvatarDisplay::FullBody) << 0.0 << 0.0 << 0.0 << 256 << QRect(-12672, -12672, 25600, 25600);
    }
    void crop_rectangles()
    {
        QFETCH(int, region);
        QFETCH(double, zoom);
        QFETCH(double, ox);
        QFETCH(double, oy);
        QFETCH(int, image);
        QTEST(AvatarDisplay::crop_for(region, zoom, ox, oy, image, image), "rect");
    }
};


QTEST_MAIN(TestCatalogTables)
#include "test_catalog_tables.moc"
