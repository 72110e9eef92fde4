/*
 * Tracks which cosmetics the player owns and has selected, and answers questions about dice
 * themes, bead skins and arenas from fixed tables. One process-wide State holds the store index,
 * the owned set and the selections. Ownership flows from the store to the inventory: store items
 * map catalog ids to friendly ids, and inventory items are then translated through that map, so
 * indexing must come first. Arena queries combine the tables with a league tier and the owned set.
 * Changes to the bead skin or arenas are sent to the game server, while saved settings come back
 * in through apply_user_settings.
 */
#include "shared/catalog/cosmetic_catalog.h"

#include "core/json_read.h"

#include "core/asset_resolver.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "shared/catalog/catalog_host.h"
#include "shared/catalog/dice_theme_settings.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/shop_price_formatter.h"

#include <QPointer>
#include <QSet>

namespace {

// The index fields describe the store, and the others belong to a player or a match. The
// difference matters at logout, which clears the second group but leaves the index and the
// inventory hook in place.
struct State
{
    QSet<QString> owned;
    QHash<QString, QString> id_map;          // catalog Id -> friendly id
    QHash<QString, QJsonObject> store_index; // friendly id -> store item
    // A QPointer turns null when its user module is destroyed, so a later module is seen as
    // different even if it lands at the same address.
    QPointer<BackendUser> hooked_user;
    QMetaObject::Connection hook;
    QString bead_skin = QStringLiteral("default");
    // Keys are the ids that arena_game_id returns. A game without an entry has no explicit choice.
    QHash<QString, QString> arenas;      // arena game id -> key
    // Empty means no match skins are recorded. A single entry switches the lookups for every
    // colour to this table.
    QHash<QString, QString> match_skins; // colour -> skin key
};

State &state()
{
    static State s;
    return s;
}

// The result points into the constant table, so it stays valid after the call. Null means the key
// is unknown, which callers use as their validity test.
const CosmeticCatalog::BeadSkin *skin_row(const QString &key)
{
    for (const auto &s : CosmeticCatalog::BEAD_SKINS) {
        if (s.key == key)
            return &s;
    }
    return nullptr;
}

const CosmeticCatalog::Arena *arena_row(const QString &key)
{
    for (const auto &a : CosmeticCatalog::ARENAS) {
        if (a.key == key)
            return &a;
    }
    return nullptr;
}

// The skin that dresses one colour now: the player's own outside a match, the recorded
// one (maybe "") during it.
QString skin_for_colour(const QString &colour)
{
    const State &s = state();
    if (s.match_skins.isEmpty())
        return s.bead_skin;
    // A colour with no record yields an empty string, not the player's own skin, so a pawn is
    // never dressed in a skin that was not recorded for it.
    return s.match_skins.value(colour);
}

// Swaps the local-tier marker for the player's real tier and passes other values through. Callers
// resolve once and hand the number on, which saves repeated league lookups.
int resolve_tier(const QString &game, int tier)
{
    return tier == CosmeticCatalog::ARENA_LOCAL_TIER ? CosmeticCatalog::local_arena_tier(game) : tier;
}

} // namespace

const QStringList CosmeticCatalog::ARENA_GAMES{QStringLiteral("backgammon"), QStringLiteral("ludo"), QStringLiteral("snakeLadder")};

// The free pack has an empty friendly id, which is_owned treats as owned by everyone.
const QList<CosmeticCatalog::DicePack> CosmeticCatalog::DICE_PACKS = {
    {"free", "", QStringLiteral("کلاسیک"), ""},
    {"green", "dice_pack_green", QStringLiteral("تاس سبز"), "assets/ui/icons/Icon_Cosmetic_Dice_Green.png"},
    {"magenta", "dice_pack_magenta", QStringLiteral("تاس سرخابی"), "assets/ui/icons/Icon_Cosmetic_Dice_Magenta.png"},
    {"gold", "dice_pack_gold", QStringLiteral("تاس طلایی"), "assets/ui/icons/Icon_Cosmetic_Dice_Gold.png"},
    {"firoozeh", "dice_pack_firoozeh", QStringLiteral("تاس فیروزه"), "assets/ui/icons/Icon_Cosmetic_Dice_Firoozeh.png"},
    {"khatam", "dice_pack_khatam", QStringLiteral("تاس خاتم"), "assets/ui/icons/Icon_Cosmetic_Dice_Khatam.png"},
    {"minakari", "dice_pack_minakari", QStringLiteral("تاس میناکاری"), "assets/ui/icons/Icon_Cosmetic_Dice_Minakari.png"},
};

// The last column names the friendly id of the pack that unlocks the theme. Two themes may share a
// pack, as green and green_alt do, and an empty pack means the theme is free.
const QList<CosmeticCatalog::DiceThemeRow> CosmeticCatalog::DICE_THEMES = {
    {"red", DiceTheme::RED, QStringLiteral("قرمز"), ""},
    {"red_alt", DiceTheme::RED_ALT, QStringLiteral("قرمز روشن"), ""},
    {"green", DiceTheme::GREEN, QStringLiteral("سبز"), "dice_pack_green"},
    {"green_alt", DiceTheme::GREEN_ALT, QStringLiteral("سبز خال\u200Cتیره"), "dice_pack_green"},
    {"magenta", DiceTheme::MAGENTA, QStringLiteral("سرخابی"), "dice_pack_magenta"},
    {"magenta_alt", DiceTheme::MAGENTA_ALT, QStringLiteral("سرخابی خال\u200Cتیره"), "dice_pack_magenta"},
    {"gold", DiceTheme::GOLD, QStringLiteral("طلایی"), "dice_pack_gold"},
    {"firoozeh", DiceTheme::FIROOZEH, QStringLiteral("فیروزه"), "dice_pack_firoozeh"},
    {"khatam", DiceTheme::KHATAM, QStringLiteral("خاتم"), "dice_pack_khatam"},
    {"minakari", DiceTheme::MINAKARI, QStringLiteral("میناکاری"), "dice_pack_minakari"},
};

const QList<CosmeticCatalog::BeadSkin> CosmeticCatalog::BEAD_SKINS = {
    {"default", "", QStringLiteral("پیش\u200Cفرض"), ""},
    {"gem", "bead_skin_gem", QStringLiteral("الماس"), "scenes/game/ludo/kit/skins/gem/"},
    {"pearl", "bead_skin_pearl", QStringLiteral("مروارید"), "scenes/game/ludo/kit/skins/pearl/"},
};

// The third column decides how an arena is gained: 0 or more is the league tier that earns it, and
// -1 marks a premium arena that must be owned through its friendly id.
const QList<CosmeticCatalog::Arena> CosmeticCatalog::ARENAS = {
    {"classic", "", 0, QStringLiteral("غار کلاسیک"), "Classic Cavern"},
    {"ice", "", 2, QStringLiteral("غار یخ"), "Ice Cavern"},
    {"amethyst", "", 3, QStringLiteral("غار آمتیست"), "Amethyst Hall"},
    {"arena_lantern", "arena_lantern", -1, QStringLiteral("غار فانوس\u200Cها"), "Lantern Grotto"},
    {"arena_emerald", "arena_emerald", -1, QStringLiteral("آبشار زمرد"), "Emerald Falls"},
};

QJsonObject CosmeticCatalog::DicePack::to_json() const
{
    return {{"key", key}, {"friendly_id", friendly_id}, {"display_name", display_name}, {"icon", icon}};
}

QJsonObject CosmeticCatalog::DiceThemeRow::to_json() const
{
    return {{"key", key}, {"kind", kind}, {"display_name", display_name}, {"pack", pack}};
}

QJsonObject CosmeticCatalog::BeadSkin::to_json() const
{
    return {{"key", key}, {"friendly_id", friendly_id}, {"display_name", display_name}, {"folder", folder}};
}

QJsonObject CosmeticCatalog::Arena::to_json() const
{
    return {{"key", key}, {"friendly_id", friendly_id}, {"tier", tier}, {"display_name", display_name},
            {"english_name", english_name}};
}

// Ownership and the store.

QString CosmeticCatalog::friendly_id_of(const QJsonObject &item)
{
    const QJsonValue ids = item.value(QLatin1String("AlternateIds"));
    for (const QJsonValue &v : ids.toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(QLatin1String("Type")).toString() == u"FriendlyId")
            return o.value(QLatin1String("Value")).toString();
    }
    return {};
}

// Adds to the index without clearing it, so an empty list after a failed fetch keeps what was
// known. An item seen again replaces its earlier entry, and items without a friendly id are
// skipped.
void CosmeticCatalog::index_store_items(const QJsonArray &items)
{
    for (const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject item = v.toObject();
        const QString fid = friendly_id_of(item);
        if (fid.isEmpty())
            continue;
        state().id_map.insert(item.value(QLatin1String("Id")).toString(), fid);
        state().store_index.insert(fid, item);
    }
}

void CosmeticCatalog::recompute_owned(const QJsonArray &inventory_items)
{
    // Built from scratch and then swapped in, so an item that has left the inventory stops being
    // owned.
    QSet<QString> owned;
    for (const QJsonValue &v : inventory_items) {
        if (!v.isObject())
            continue;
        const QString id = v.toObject().value(QLatin1String("Id")).toString();
        // The inventory carries catalog ids only. An item whose id has not been indexed cannot be
        // translated and is left out of the set.
        auto it = state().id_map.constFind(id);
        if (it != state().id_map.cend())
            owned.insert(*it);
    }
    state().owned = owned;
}

// Runs in three steps: index the store, hook the inventory signal, then fetch the inventory.
// Without a logged-in host and both modules it changes nothing.
QCoro::Task<> CosmeticCatalog::refresh_owned()
{
    CatalogHost *host = CatalogHost::current();
    if (!host || !host->is_logged_in() || !host->catalog() || !host->user())
        co_return;
    QPointer<BackendCatalog> catalog(host->catalog());
    // The module can be destroyed while the store fetch below is suspended. The QPointer lets the
    // code notice that on resuming.
    QPointer<BackendUser> user(host->user());

    QJsonArray items;
    const QJsonObject peek = catalog->peek_store(STORE_FRIENDLY_ID);
    // A store already in memory is used as it is, and the fetch runs only when there is none.
    if (peek.value(QLatin1String("has")).toBool()) {
        items = peek.value(QLatin1String("Items")).toArray();
    } else {
        const QJsonObject fetched = co_await catalog->refresh_store(STORE_FRIENDLY_ID);
        if (fetched.value(QLatin1String("ok")).toBool())
            items = fetched.value(QLatin1String("Items")).toArray();
    }
    index_store_items(items);
    if (!user)
        co_return;
    // One hook per user module: a new game manager brings a new one.
    if (state().hooked_user != user) {
        // Without this, a previous module that is still alive would go on overwriting the owned
        // set with its own inventory.
        QObject::disconnect(state().hook);
        // The user module is also the context object, so Qt drops the connection when it dies.
        // Hooking before the fetch means that a change signalled in the meantime is handled too.
        state().hook = QObject::connect(user, &BackendUser::inventory_changed, user,
                                        [](const QJsonArray &inv) { recompute_owned(inv); });
        state().hooked_user = user;
    }
    const QJsonObject inventory = co_await user->get_inventory(true);
    // A failed fetch leaves the previous owned set untouched.
    if (inventory.value(QLatin1String("ok")).toBool())
        recompute_owned(inventory.value(QLatin1String("items")).toArray());
}

bool CosmeticCatalog::is_owned(const QString &friendly_id)
{
    return friendly_id.isEmpty() || state().owned.contains(friendly_id);
}

QJsonObject CosmeticCatalog::store_item_of(const QString &friendly_id)
{
    return state().store_index.value(friendly_id);
}

// Formats the first amount of the first price and ignores alternatives. Each level is checked for
// its type and for emptiness, so an unknown item or an incomplete price gives an empty string.
QString CosmeticCatalog::price_text(const QString &friendly_id)
{
    const QJsonValue options = store_item_of(friendly_id).value(QLatin1String("PriceOptions"));
    if (!options.isObject())
        return {};
    const QJsonValue prices = options.toObject().value(QLatin1String("Prices"));
    if (!prices.isArray() || prices.toArray().isEmpty() || !prices.toArray().at(0).isObject())
        return {};
    const QJsonValue amounts = prices.toArray().at(0).toObject().value(QLatin1String("Amounts"));
    if (!amounts.isArray() || amounts.toArray().isEmpty() || !amounts.toArray().at(0).isObject())
        return {};
    const QJsonObject amount = amounts.toArray().at(0).toObject();
    const QJsonValue n = amount.value(QLatin1String("Amount"));
    return ShopPriceFormatter::format(amount.value(QLatin1String("ItemId")).toString(), JsonRead::whole64(n))
        .value(QStringLiteral("Text"))
        .toString();
}

QList<CosmeticCatalog::DiceThemeRow> CosmeticCatalog::listed_dice_themes()
{
    // Before any store item has been indexed there is no telling which packs are on sale, so the
    // full table is listed.
    if (state().store_index.isEmpty())
        return DICE_THEMES;
    QList<DiceThemeRow> out;
    for (const DiceThemeRow &t : DICE_THEMES) {
        // A pack that has left the store stays listed for players who own it and disappears for
        // the others.
        if (t.pack.isEmpty() || is_owned(t.pack) || state().store_index.contains(t.pack))
            out.append(t);
    }
    return out;
}

// Dice.

int CosmeticCatalog::kind_for_theme_key(const QString &key)
{
    for (const DiceThemeRow &t : DICE_THEMES) {
        if (t.key == key)
            return t.kind;
    }
    return -1;
}

// A kind that is not in the table falls back to red.
QString CosmeticCatalog::theme_key_for_kind(int kind)
{
    for (const DiceThemeRow &t : DICE_THEMES) {
        if (t.kind == kind)
            return t.key;
    }
    return QStringLiteral("red");
}

void CosmeticCatalog::set_dice_theme_key(const QString &key)
{
    // Classic is the absence of an explicit choice and has no row in DICE_THEMES, so it must be
    // handled before the lookup. Other unknown keys, including an empty one, leave the current
    // theme alone.
    if (key == u"classic") {
        DiceThemeSettings::use_classic();
        return;
    }
    const int kind = kind_for_theme_key(key);
    if (kind >= 0)
        DiceThemeSettings::set_theme(kind);
}

QString CosmeticCatalog::dice_theme_key()
{
    return DiceThemeSettings::has_explicit_choice() ? theme_key_for_kind(DiceThemeSettings::get_current())
                                                    : QStringLiteral("classic");
}

// Bead skins.

QString CosmeticCatalog::selected_bead_skin()
{
    return state().bead_skin;
}

void CosmeticCatalog::set_bead_skin(const QString &key)
{
    // An unknown key becomes the default skin, so the stored value always names a row of the
    // table.
    const QString skin = skin_row(key) ? key : QStringLiteral("default");
    // Selecting the same skin again sends nothing to the server.
    if (skin == state().bead_skin)
        return;
    state().bead_skin = skin;
    push_cosmetics_to_server();
}

void CosmeticCatalog::set_match_bead_skin(const QString &colour_name, const QString &skin_key)
{
    state().match_skins.insert(colour_name, skin_key);
}

QString CosmeticCatalog::match_bead_skin(const QString &colour_name)
{
    return skin_for_colour(colour_name);
}

// Ends the match state: with the table empty, lookups return to the player's own skin.
void CosmeticCatalog::clear_match_bead_skins()
{
    state().match_skins.clear();
}

// Returns a path only for skins with their own folder, for example
// "scenes/game/ludo/kit/skins/gem/pawn_red.png" for gem and red. The default skin, an unknown skin
// or an empty colour gives an empty path.
QString CosmeticCatalog::bead_skin_texture_path(const QString &colour_name)
{
    if (colour_name.isEmpty())
        return {};
    const BeadSkin *row = skin_row(skin_for_colour(colour_name));
    if (!row || row->folder.isEmpty())
        return {};
    return row->folder + QStringLiteral("pawn_%1.png").arg(colour_name);
}

QString CosmeticCatalog::kit_bead_texture_path(const QString &colour_name)
{
    return kit_bead_texture_path_for(skin_for_colour(colour_name), colour_name);
}

// Unlike bead_skin_texture_path, this falls back to the plain kit pawn. Gem and red give
// "skins/gem/pawn_red.png" under the kit folder, while default, empty or unknown skins give
// "pawn_red.png" directly in it.
QString CosmeticCatalog::kit_bead_texture_path_for(const QString &skin_key, const QString &colour_name)
{
    if (colour_name.isEmpty())
        return {};
    QString path = KIT_BEAD_DIR;
    if (!skin_key.isEmpty() && skin_key != u"default" && skin_row(skin_key))
        path += QStringLiteral("skins/%1/").arg(skin_key);
    return path + QStringLiteral("pawn_%1.png").arg(colour_name);
}

QString CosmeticCatalog::bead_skin_icon_path(const QString &key)
{
    return kit_bead_texture_path_for(key, QStringLiteral("red"));
}

QImage CosmeticCatalog::bead_skin_icon(const QString &key, const QString &colour_name)
{
    const QString path = kit_bead_texture_path_for(key, colour_name);
    if (path.isEmpty() || !AssetResolver::exists(path))
        return {};
    const QImage image(AssetResolver::resolve(path));
    if (image.isNull())
        return {};
    // The region holds fractions in the order x, y, width, height, so the same crop works at any
    // texture size. A fraction of 0.25 on an image 200 pixels wide becomes 50 pixels.
    const QRect region(qRound(ICON_REGION[0] * image.width()), qRound(ICON_REGION[1] * image.height()),
                       qRound(ICON_REGION[2] * image.width()), qRound(ICON_REGION[3] * image.height()));
    return image.copy(region);
}

// Arenas.

QJsonObject CosmeticCatalog::arena(const QString &key)
{
    const Arena *row = arena_row(key);
    return row ? row->to_json() : QJsonObject();
}

bool CosmeticCatalog::is_premium_arena(const QString &key)
{
    const Arena *row = arena_row(key);
    return row && row->tier < 0;
}

// Reduces the spellings of a game name to the ids used as keys in State and in the settings.
// "Snakes" and "snl" both give snakeLadder, and whatever is not recognised, even an empty name,
// counts as ludo.
QString CosmeticCatalog::arena_game_id(const QString &game)
{
    const QString g = game.toLower();
    if (g.startsWith(QLatin1String("snake")) || g == u"snl")
        return QStringLiteral("snakeLadder");
    if (g.startsWith(QLatin1String("back")))
        return QStringLiteral("backgammon");
    return QStringLiteral("ludo");
}

int CosmeticCatalog::local_arena_tier(const QString &game)
{
    const CatalogHost *host = CatalogHost::current();
    // Tier 0 is the fallback while player data is missing, so the classic arena still counts as
    // earned.
    if (!host || !host->has_player_state() || !host->league())
        return 0;
    const QString id = arena_game_id(game);
    const QJsonObject stats = host->game_stats(id);
    const QJsonValue current = stats.value(QLatin1String("Cups")).toObject().value(QLatin1String("CurrentCups"));
    // Negative cup counts are raised to 0 before the league looks up the tier.
    const qint64 cups = qMax<qint64>(0, JsonRead::whole64(current));
    return JsonRead::whole(host->league()->resolve(id, cups).value(QLatin1String("Tier")));
}

bool CosmeticCatalog::arena_earned(const QString &key, int tier)
{
    const Arena *row = arena_row(key);
    // Premium and unknown arenas both end up at -1 and are never earned, whatever the tier. Ice,
    // at tier 2, is earned at tiers 2 and 3 but not at 1.
    const int t = row ? row->tier : -1;
    // A local-tier argument has no game here: the ludo tier stands in.
    const int at = resolve_tier(QString(), tier);
    return t >= 0 && at >= t;
}

bool CosmeticCatalog::arena_owned(const QString &key)
{
    const Arena *row = arena_row(key);
    // Reads the owned set directly because is_owned would answer true for the empty friendly id of
    // an earned arena.
    return row && row->tier < 0 && state().owned.contains(row->friendly_id);
}

bool CosmeticCatalog::arena_usable(const QString &key, const QString &game, int tier)
{
    if (!arena_row(key))
        return false;
    return arena_earned(key, resolve_tier(game, tier)) || arena_owned(key);
}

// Picks the highest tier that has been reached, whatever the order of the table. At tier 2,
// classic is taken first, ice then replaces it, and amethyst is skipped because it needs 3. If
// nothing is reached, the default arena remains.
QString CosmeticCatalog::best_earned_arena(const QString &game, int tier)
{
    const int at = resolve_tier(game, tier);
    QString best = ARENA_DEFAULT;
    int best_tier = -1;
    for (const Arena &a : ARENAS) {
        if (a.tier >= 0 && at >= a.tier && a.tier > best_tier) {
            best = a.key;
            best_tier = a.tier;
        }
    }
    return best;
}

QString CosmeticCatalog::arena_choice(const QString &game)
{
    return state().arenas.value(arena_game_id(game));
}

QHash<QString, QString> CosmeticCatalog::selected_arenas()
{
    return state().arenas;
}

// Returns the arena to show together with the reason for it. The stored choice is not changed
// here, so a choice that is locked now applies again once it becomes usable.
QJsonObject CosmeticCatalog::equipped_arena(const QString &game, int tier)
{
    const int at = resolve_tier(game, tier);
    const QString best = best_earned_arena(game, at);
    const auto result = [](const QString &key, const char *reason) {
        return QJsonObject{{"key", key}, {"reason", QLatin1String(reason)}};
    };
    const QString choice = arena_choice(game);
    if (choice.isEmpty())
        return result(best, "default");
    if (!arena_row(choice))
        return result(best, "unknown");
    if (arena_usable(choice, game, at))
        return result(choice, "chosen");
    if (is_premium_arena(choice)) {
        // An unowned premium choice is replaced by the first other premium arena the player owns,
        // in table order. With arena_lantern chosen and only arena_emerald owned, the result is
        // arena_emerald. Owning neither gives the best earned arena.
        for (const Arena &a : ARENAS) {
            if (a.key != choice && a.tier < 0 && arena_owned(a.key))
                return result(a.key, "not_owned");
        }
        return result(best, "not_owned");
    }
    // Only earned arenas get this far: the tier now lies below the one the choice needs, as when
    // ice was chosen and the player is at tier 1.
    return result(best, "relocked");
}

QString CosmeticCatalog::arena_cell_state(const QString &key, const QString &game, const QString &active_key, int tier)
{
    const int at = resolve_tier(game, tier);
    // A caller drawing many cells can pass the active key in, so that the equipped arena is not
    // worked out again for each one.
    const QString active = active_key.isEmpty() ? equipped_arena(game, at).value(QLatin1String("key")).toString() : active_key;
    if (key == active)
        return QStringLiteral("active");
    if (is_premium_arena(key))
        return arena_owned(key) ? QStringLiteral("owned") : QStringLiteral("buy");
    return arena_earned(key, at) ? QStringLiteral("earned") : QStringLiteral("locked_tier");
}

void CosmeticCatalog::set_arena(const QString &game, const QString &key)
{
    const QString id = arena_game_id(game);
    // Empty, default and unknown keys remove the choice, which hands the game back to
    // best_earned_arena.
    if (key.isEmpty() || key == u"default" || !arena_row(key))
        state().arenas.remove(id);
    else
        state().arenas.insert(id, key);
    push_cosmetics_to_server();
}

QCoro::Task<QJsonObject> CosmeticCatalog::persist_arenas()
{
    CatalogHost *host = CatalogHost::current();
    if (!host || !host->profile())
        co_return QJsonObject{{"ok", false}, {"error", "no profile"}};
    // Only games with an explicit choice are written. When the settings are read back, a missing
    // game means no choice.
    QJsonObject arenas;
    for (auto it = state().arenas.cbegin(); it != state().arenas.cend(); ++it)
        arenas.insert(it.key(), it.value());
    co_return co_await host->profile()->set_setting(QStringLiteral("SelectedArenas"), arenas);
}

// Settings and the game server.

void CosmeticCatalog::apply_user_settings(const QJsonObject &settings)
{
    // A missing theme reads as an empty key, which leaves the current dice theme as it was.
    set_dice_theme_key(settings.value(QLatin1String("SelectedDiceTheme")).toString());

    const QJsonValue arenas = settings.value(QLatin1String("SelectedArenas"));
    // Without an arenas object the current choices stay. With one, the whole table is replaced, so
    // games absent from it lose their choice.
    if (arenas.isObject()) {
        const QHash<QString, QString> before = state().arenas;
        QHash<QString, QString> now;
        const QJsonObject o = arenas.toObject();
        for (const QString &game : ARENA_GAMES) {
            const QJsonValue v = o.value(game);
            const QString key = v.isString() ? v.toString() : v.toVariant().toString();
            if (!key.isEmpty() && key != u"default" && arena_row(key))
                now.insert(game, key);
        }
        state().arenas = now;
        // Compared first so that reapplying the same settings sends nothing. If the bead skin
        // changes as well, set_bead_skin sends a second message that carries both.
        if (now != before)
            push_cosmetics_to_server();
    }

    const QJsonValue skin = settings.value(QLatin1String("SelectedBeadSkin"));
    // In contrast to the dice theme, a missing skin resets the selection to default.
    set_bead_skin(skin.isString() ? skin.toString() : QStringLiteral("default"));

    const QJsonValue pickup = settings.value(QLatin1String("SelectedPowerPickup"));
    if (pickup.isString() && !pickup.toString().isEmpty())
        PowerPickupCatalog::set_selected(pickup.toString());
}

void CosmeticCatalog::push_bead_skin_to_server()
{
    push_cosmetics_to_server();
}

void CosmeticCatalog::push_cosmetics_to_server()
{
    CatalogHost *host = CatalogHost::current();
    // Nothing is queued for later: a change made before the connection is authenticated stays in
    // State only.
    if (!host || !host->network() || !host->network()->is_authenticated())
        return;
    host->network()->send(MessageType::UPDATE_COSMETICS, host->my_account_id(), cosmetics_payload());
}

QJsonObject CosmeticCatalog::cosmetics_payload()
{
    QJsonObject by_game;
    // Every game is listed, with an empty string where no arena was chosen, so a removed choice is
    // visible to the receiver.
    for (const QString &game : ARENA_GAMES)
        by_game.insert(game, state().arenas.value(game));
    return {{"BeadSkin", state().bead_skin}, {"ArenaByGame", by_game}};
}

void CosmeticCatalog::reset_for_logout()
{
    State &s = state();
    // The fields are written directly instead of through set_bead_skin and set_arena, so these
    // resets send no cosmetics message. The store index is kept, since it does not depend on the
    // player.
    s.owned.clear();
    s.bead_skin = QStringLiteral("default");
    s.arenas.clear();
    s.match_skins.clear();
    DiceThemeSettings::use_classic();
    PowerPickupCatalog::set_selected(PowerPickupCatalog::DEFAULT_KEY);
}

void CosmeticCatalog::reset_for_test()
{
    // Must come before State is replaced. Dropping the connection handle does not disconnect it,
    // and the old hook would go on filling the new owned set.
    QObject::disconnect(state().hook);
    state() = State{};
}
