/*
 * Drives the cosmetics screen: loads the player's stored settings, fills one cell model for the
 * chosen kind, previews the focused item, and equips or sells items on a tap. Choosing a tab leads
 * through show_kind to rebuild, then show_preview, then an ownership refresh that repaints the
 * cells. Equipping changes the catalogs at once and notes the choice in _current_settings; leaving
 * compares that record with _baseline and writes it before routing away. The avatar kind is
 * delegated to CosmeticsAvatarTab, which uses the same cells, focus and confirm dialog. Dice
 * previews run on frame ticks and tweens, and _dice_gen makes steps of an earlier preview void.
 */
#include "screens/cosmetics/cosmetics_controller.h"

#include "core/asset_resolver.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_user.h"
#include "core/frame_ticker.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "living/actor.h"
#include "living/looks.h"
#include "living/piece_preview.h"
#include "match/dice_throw/dice_throw.h"
#include "match/dice_throw/dice_themes.h"
#include "match/overlays/arena_plates.h"
#include "screens/cosmetics/avatar_build_controller.h"
#include "screens/cosmetics/cosmetics_avatar_tab.h"
#include "screens/cosmetics/cosmetics_texts.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "screens/shop/shop_item.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/shop_price_formatter.h"
#include "shared/ui/tab_item.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QRandomGenerator>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

const QStringList KIND_TABS{QStringLiteral("DiceTab"), QStringLiteral("BeadTab"), QStringLiteral("PowerTab"),
                            QStringLiteral("ArenaTab"), QStringLiteral("AvatarTab")};
const QStringList GAME_TABS{QStringLiteral("LudoGameTab"), QStringLiteral("SnlGameTab"),
                            QStringLiteral("BackgammonGameTab")};

// catalog_row supplies a value for each of these roles, and repaint writes to them by name, so a
// role added here needs a value there too.
const QStringList ROLES{QStringLiteral("key"),        QStringLiteral("gate"),        QStringLiteral("name"),
                        QStringLiteral("icon"),       QStringLiteral("owned"),       QStringLiteral("equipped"),
                        QStringLiteral("available"),  QStringLiteral("lock_shown"),  QStringLiteral("price_shown"),
                        QStringLiteral("price_text"), QStringLiteral("price_icon"),  QStringLiteral("thumb"),
                        QStringLiteral("ribbon"),     QStringLiteral("state_text"),  QStringLiteral("state_quiet"),
                        QStringLiteral("buy_shown"),  QStringLiteral("lock_shade"),  QStringLiteral("icon_rect"),
                        QStringLiteral("icon_image_size")};

// A picture of ours by its logical path, when the resolver has it.
QUrl asset_url(const QString &path)
{
    return !path.isEmpty() && AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl();
}

// Keys from the stored settings and the tables name files: one that could leave its folder
// is refused.
bool safe_key(const QString &key, const char *what)
{
    // The double dot is refused anywhere in the key, so "a..b" fails as well as "..". An empty key
    // fails because it would name no file.
    if (key.isEmpty() || key.contains(u'/') || key.contains(u'\\') || key.contains(QLatin1String(".."))) {
        qWarning().noquote() << QStringLiteral("cosmetics: refused %1 key \"%2\"").arg(QLatin1String(what), key);
        return false;
    }
    return true;
}

QUrl arena_thumb_url(const QString &key)
{
    // A refused key shows the default arena's thumbnail instead of an empty cell.
    return asset_url(ArenaPlates::thumb_path(safe_key(key, "arena") ? key : CosmeticCatalog::ARENA_DEFAULT));
}

QUrl pickup_url(const QString &key)
{
    if (!safe_key(key, "pickup"))
        return {};
    // The screen's own icon is preferred; when the resolver does not have it, the catalog's path
    // for the same pickup is tried.
    const QUrl own = asset_url(CosmeticsController::PICKUP_ICON.arg(key));
    return own.isEmpty() ? asset_url(PowerPickupCatalog::path_for(key)) : own;
}

// The dice entries: "classic" first, then the listed themes with the pack that unlocks them.
QList<CosmeticCatalog::DiceThemeRow> dice_entries()
{
    // This row is built by hand and sets no pack, unlike the listed themes, whose pack becomes the
    // gate of their cell.
    CosmeticCatalog::DiceThemeRow classic;
    classic.key = DiceThemes::DEFAULT_KEY;
    classic.kind = 0;
    const QString own = DiceThemes::find(DiceThemes::DEFAULT_KEY).display_name;
    classic.display_name = own.isEmpty() ? CosmeticsTexts::CLASSIC_DICE : own;
    QList<CosmeticCatalog::DiceThemeRow> out{classic};
    out += CosmeticCatalog::listed_dice_themes();
    return out;
}

// Makes an absent key equal to a stored null. QJsonValue treats undefined and null as different,
// so without this save_settings would see a change where there is none.
QJsonValue settings_value(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

} // namespace

const QStringList CosmeticsController::KINDS{QStringLiteral("dice"), QStringLiteral("bead"), QStringLiteral("power"),
                                             QStringLiteral("arena"), QStringLiteral("avatar")};
const QStringList CosmeticsController::GAMES{QStringLiteral("ludo"), QStringLiteral("snakeLadder"),
                                             QStringLiteral("backgammon")};
const QStringList CosmeticsController::COSMETIC_KEYS{QStringLiteral("SelectedDiceTheme"), QStringLiteral("SelectedBeadSkin"),
                                                     QStringLiteral("SelectedPowerPickup"), QStringLiteral("SelectedArenas")};
const QStringList CosmeticsController::BEAD_COLORS{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                                                   QStringLiteral("yellow")};

CosmeticsController::CosmeticsController(QQuickItem *parent)
    : ScreenBase(parent), _cells(new RecordListModel(ROLES, this)), _avatar_tab(new CosmeticsAvatarTab(this))
{
    // The ticker callback stays registered for the life of the screen but acts only while a dice
    // preview is waiting for its first throw or for layout.
    _tick_id = FrameTicker::Instance()->add(this, [this](double) {
        if (_dice_waiting)
            dice_step(_dice_wait_gen);
    });
}

CosmeticsController::~CosmeticsController()
{
    // The callback captures this, so it has to be gone before the object is.
    FrameTicker::Instance()->remove(_tick_id);
}

QVariant CosmeticsController::texts() const
{
    return CosmeticsTexts::all();
}

QString CosmeticsController::hint() const
{
    if (_active_kind == u"arena")
        return CosmeticsTexts::HINT_ARENA;
    if (_active_kind == u"avatar")
        return CosmeticsTexts::HINT_AVATAR;
    // A kind outside KINDS gets an empty hint.
    return KINDS.contains(_active_kind) ? CosmeticsTexts::HINT_PICK : QString();
}

QString CosmeticsController::bead_tab_text() const
{
    return PiecePreview::living_boards() ? CosmeticsTexts::TAB_BEAD_STAND : CosmeticsTexts::TAB_BEAD;
}

QString CosmeticsController::game_name(const QString &game)
{
    if (game == u"ludo")
        return CosmeticsTexts::GAME_LUDO;
    if (game == u"snakeLadder")
        return CosmeticsTexts::GAME_SNL;
    if (game == u"backgammon")
        return CosmeticsTexts::GAME_BACKGAMMON;
    return {};
}

QString CosmeticsController::tier_name(int tier)
{
    switch (tier) {
    case 1: return CosmeticsTexts::TIER_1;
    case 2: return CosmeticsTexts::TIER_2;
    case 3: return CosmeticsTexts::TIER_3;
    default: return CosmeticsTexts::TIER_0;
    }
}

QUrl CosmeticsController::tier_medal() const
{
    static const QStringList medals{QStringLiteral("assets/ui/b/icons/icon_medal_bronze.png"),
                                    QStringLiteral("assets/ui/b/icons/icon_medal_silver.png"),
                                    QStringLiteral("assets/ui/b/icons/icon_medal_gold.png")};
    // Tiers count from 1 and the list from 0, so tier 2 takes index 1, the silver medal. Tier 0 or
    // a value above 3 gives an empty URL.
    const int tier = CosmeticCatalog::local_arena_tier(_arena_game);
    return tier >= 1 && tier <= 3 ? asset_url(medals.at(tier - 1)) : QUrl();
}

QString CosmeticsController::tier_label() const
{
    return CosmeticsTexts::TIER_LABEL.arg(game_name(_arena_game), tier_name(CosmeticCatalog::local_arena_tier(_arena_game)));
}

// Reads the first amount of the item's first price. An empty object means that no price can be
// shown, and callers test for that with isEmpty rather than looking at the amount.
QJsonObject CosmeticsController::price_of(const QString &friendly_id)
{
    if (friendly_id.isEmpty())
        return {};
    const QJsonObject price = ShopItem::first_price(CosmeticCatalog::store_item_of(friendly_id));
    const QJsonObject first = ShopItem::first_amount(price);
    const QString currency = JsonRead::text(first, QStringLiteral("ItemId"));
    const QJsonValue amount = first.value(QLatin1String("Amount"));
    // A missing amount is no price (never a free one).
    if (currency.isEmpty() || !amount.isDouble())
        return {};
    const QString text = CosmeticCatalog::price_text(friendly_id);
    const QVariantMap formatted = ShopPriceFormatter::format(currency, JsonRead::whole64(amount));
    const QUrl icon = formatted.value(QStringLiteral("Icon")).toUrl();
    // An amount without a display text is also treated as no price, so a cell does not show a bare
    // icon.
    if (text.isEmpty())
        return {};
    // JSON cannot hold a QUrl, so the icon travels as a string and the readers wrap it in QUrl
    // again.
    return {{"text", text}, {"icon", icon.toString()}, {"amount", JsonRead::whole64(amount)}, {"currency", currency}};
}

// Turns the arena's state for the current game into what its cell shows. States not named in the
// chain reach the last two branches, where a readable price decides between a buy button and a
// quiet label.
CosmeticsController::ArenaLook CosmeticsController::arena_look(const QString &key) const
{
    ArenaLook look;
    look.state = CosmeticCatalog::arena_cell_state(key, _arena_game);
    const QJsonObject row = CosmeticCatalog::arena(key);
    const int tier = row.value(QLatin1String("tier")).toInt();
    if (look.state == u"active") {
        look.available = true;
    } else if (look.state == u"earned") {
        // An arena of tier 0 or lower needs no progress, so it is labelled free rather than
        // earned.
        look.label = tier <= 0 ? CosmeticsTexts::STATE_FREE : CosmeticsTexts::STATE_EARNED;
        look.available = true;
    } else if (look.state == u"owned") {
        look.label = CosmeticsTexts::STATE_OWNED;
        look.available = true;
    } else if (look.state == u"locked_tier") {
        look.label = CosmeticsTexts::STATE_NEEDS_TIER.arg(tier_name(tier));
        look.quiet = true;
    } else if (!price_of(row.value(QLatin1String("friendly_id")).toString()).isEmpty()) {
        look.buy = true;
        look.available = true;
    } else {
        // Until the first ownership refresh has finished, a missing price may just not have
        // arrived, so the label says loading; afterwards it says unavailable.
        look.label = _store_ready ? CosmeticsTexts::STATE_UNAVAILABLE : CosmeticsTexts::STATE_LOADING;
        look.quiet = true;
    }
    return look;
}

// Follows the same order of states as arena_look, so the note under the preview agrees with the
// cell. A new state has to be added to both.
QString CosmeticsController::arena_note(const QString &key) const
{
    const QString state = CosmeticCatalog::arena_cell_state(key, _arena_game);
    const QJsonObject row = CosmeticCatalog::arena(key);
    const QString game = game_name(_arena_game);
    if (state == u"active")
        return CosmeticsTexts::NOTE_ACTIVE.arg(game);
    if (state == u"earned")
        return CosmeticsTexts::NOTE_EARNED.arg(game);
    if (state == u"owned")
        return CosmeticsTexts::NOTE_OWNED;
    if (state == u"locked_tier")
        return CosmeticsTexts::NOTE_LOCKED_TIER.arg(tier_name(row.value(QLatin1String("tier")).toInt()), game);
    return price_of(row.value(QLatin1String("friendly_id")).toString()).isEmpty() ? CosmeticsTexts::NOTE_BUY_UNPRICED
                                                                                  : CosmeticsTexts::NOTE_BUY;
}

// --- opening --------------------------------------------------------------------------

void CosmeticsController::_ready()
{
    // The tabs are deselected before they are connected, so clearing them cannot reach
    // kind_pressed. The tapped tab's key is what later selects the kind.
    for (const QString &name : KIND_TABS)
        if (auto *tab = qobject_cast<TabItem *>(required_part(name))) {
            tab->deselect();
            connect(tab, &TabItem::tab_selected, this, [this](TabItem *t) { kind_pressed(t->tab_key()); });
        }
    for (const QString &name : GAME_TABS)
        if (auto *tab = qobject_cast<TabItem *>(required_part(name))) {
            tab->deselect();
            connect(tab, &TabItem::tab_selected, this, [this](TabItem *t) { game_pressed(t->tab_key()); });
        }
    if (auto *ludo = qobject_cast<TabItem *>(part(QStringLiteral("LudoGameTab"))))
        ludo->select();
    _host = required_item(QStringLiteral("PreviewHost"));
    _dice = qobject_cast<DiceThrowBase *>(required_part(QStringLiteral("PreviewDice")));
    if (_dice)
        connect(_dice, &DiceThrowBase::settled, this, [this] { dice_settled(); });
    // The flow is started, not awaited: _ready returns while the settings are still being read,
    // and tabs can be tapped in the meantime.
    open_flow();
}

QCoro::Task<> CosmeticsController::open_flow()
{
    QPointer<CosmeticsController> self(this);
    GameManager *g = gm();
    // Starting from ok false makes a missing profile service behave like a failed read.
    QJsonObject read{{"ok", false}};
    if (g && g->Profile)
        read = co_await g->Profile->get_settings();
    if (!self || !in_tree())
        co_return;
    _settings_loaded_ok = read.value(QLatin1String("ok")).toBool();
    // A record that is not an object (a list, a text) is no record: the screen works on an
    // empty one and merges on leaving, as after a failed read.
    const QJsonValue settings = read.value(QLatin1String("Settings"));
    if (_settings_loaded_ok && !settings.isObject()) {
        qWarning().noquote() << "cosmetics: the stored settings are not a record; working on an empty one";
        _settings_loaded_ok = false;
    }
    // toObject gives an empty object for other value types. _baseline keeps the state as read, and
    // save_settings later compares against it to find out what the player changed.
    _current_settings = settings.toObject();
    _baseline = _current_settings;
    // After a failed read the empty record would return the bead skin to its default.
    if (_settings_loaded_ok)
        CosmeticCatalog::apply_user_settings(_current_settings);
    // A tab asked for by an earlier leave wins, then one tapped while the settings were loading,
    // then dice. Returning from the avatar editor opens "avatar"; a first visit without a tap
    // opens "dice".
    QString kind = !reopen_tab.isEmpty() ? reopen_tab : (_tab_chosen ? _active_kind : QStringLiteral("dice"));
    // Cleared after one use, so a later opening does not jump to the same tab again.
    reopen_tab.clear();
    if (!KINDS.contains(kind))
        kind = QStringLiteral("dice");
    select_tab(kind);
}

// --- kinds ----------------------------------------------------------------------------

void CosmeticsController::select_tab(const QString &kind)
{
    // The programmatic way to a kind. Unlike kind_pressed it also lights the matching tab, and it
    // shows the kind even when it is already active.
    if (!KINDS.contains(kind))
        return;
    _tab_chosen = true;
    for (const QString &name : KIND_TABS)
        if (auto *tab = qobject_cast<TabItem *>(part(name))) {
            if (tab->tab_key() == kind)
                tab->select();
            else
                tab->deselect();
        }
    _active_kind = kind;
    show_kind();
}

void CosmeticsController::kind_pressed(const QString &kind)
{
    // The pressed tab is left alone and the others are cleared, which keeps a single tab lit.
    for (const QString &name : KIND_TABS)
        if (auto *tab = qobject_cast<TabItem *>(part(name)); tab && tab->tab_key() != kind)
            tab->deselect();
    _tab_chosen = true;
    // A second press on the active kind does nothing, except while _loading is set: the kind has
    // then not been built yet and must still be shown.
    if (kind == _active_kind && !_loading)
        return;
    if (!KINDS.contains(kind))
        return;
    _active_kind = kind;
    show_kind();
}

// The order matters: rebuild puts the rows in place, then the focus moves to the equipped item,
// and the preview follows the focus. What is already known is shown at once, and the ownership
// refresh corrects it later.
void CosmeticsController::show_kind()
{
    rebuild();
    if (_active_kind == u"arena")
        emit tier_changed();
    _focus_key = selected_key();
    show_preview(_active_kind, _focus_key);
    // Power pickups are not locked and the avatar tab loads its own items, so neither needs this
    // refresh.
    if (_active_kind == u"dice" || _active_kind == u"bead" || _active_kind == u"arena")
        refresh_ownership(_active_kind);
}

// Answers for the active kind, and for arenas also for the chosen game, so _active_kind and
// _arena_game must be set before rows are built or painted.
QString CosmeticsController::selected_key() const
{
    if (_active_kind == u"dice")
        return CosmeticCatalog::dice_theme_key();
    if (_active_kind == u"bead")
        return CosmeticCatalog::selected_bead_skin();
    if (_active_kind == u"power")
        return PowerPickupCatalog::selected_key();
    if (_active_kind == u"arena")
        return CosmeticCatalog::equipped_arena(_arena_game).value(QLatin1String("key")).toString();
    if (_active_kind == u"avatar")
        return _avatar_tab->worn_character();
    return {};
}

// Builds a full row with neutral values for the roles a kind does not use, so nothing from another
// kind shows through. With lockable false the item counts as owned without a look at the gate, and
// no price is read.
QVariantMap CosmeticsController::catalog_row(const QString &key, const QString &gate, const QString &name,
                                             const QUrl &icon, bool lockable) const
{
    const bool owned = !lockable || CosmeticCatalog::is_owned(gate);
    const bool equipped = key == selected_key();
    const QJsonObject price = lockable ? price_of(gate) : QJsonObject();
    return {{"key", key},
            {"gate", gate},
            {"name", name},
            {"icon", icon},
            {"owned", owned},
            {"equipped", equipped},
            {"available", owned},
            {"lock_shown", !owned},
            {"price_shown", !owned && !equipped && !price.isEmpty()},
            {"price_text", price.value(QLatin1String("text")).toString()},
            {"price_icon", QUrl(price.value(QLatin1String("icon")).toString())},
            {"thumb", QUrl()},
            {"ribbon", false},
            {"state_text", QString()},
            {"state_quiet", false},
            {"buy_shown", false},
            {"lock_shade", false},
            {"icon_rect", QRect()},
            {"icon_image_size", QSize()}};
}

// Replaces the model's rows for the active kind. Use it when the set of items changes; repaint
// updates the rows in place.
void CosmeticsController::rebuild()
{
    _loading = false;
    ++_rebuilds;
    // Set before build, because the tab's handlers for player changes and finished loads look at
    // it to decide whether they may redraw the preview.
    _avatar_tab->active = _active_kind == u"avatar";
    if (_avatar_tab->active) {
        // The tab resets the shared cells itself, so the code below must not run and replace them.
        _avatar_tab->build();
        emit kind_changed();
        return;
    }
    QList<QVariantMap> rows;
    if (_active_kind == u"dice") {
        // A theme whose key is refused keeps its row and name but gets no icon.
        for (const CosmeticCatalog::DiceThemeRow &e : dice_entries())
            rows << catalog_row(e.key, e.pack, e.display_name,
                                safe_key(e.key, "dice") ? asset_url(DICE_ICON_DIR + e.key + QStringLiteral(".png")) : QUrl(),
                                true);
    } else if (_active_kind == u"bead") {
        const bool stands = PiecePreview::living_boards();
        for (const CosmeticCatalog::BeadSkin &s : CosmeticCatalog::BEAD_SKINS) {
            // With living boards the stand picture is tried first; a skin without one falls back
            // to its flat icon.
            QUrl icon = stands ? asset_url(STAND_ICON_DIR + s.key + QStringLiteral(".png")) : QUrl();
            if (icon.isEmpty())
                icon = asset_url(CosmeticCatalog::bead_skin_icon_path(s.key));
            rows << catalog_row(s.key, s.friendly_id, s.display_name, icon, true);
        }
    } else if (_active_kind == u"power") {
        for (const PowerPickupCatalog::Pickup &p : PowerPickupCatalog::PICKUPS)
            rows << catalog_row(p.key, QString(), p.display_name, pickup_url(p.key), false);
    } else if (_active_kind == u"arena") {
        for (const CosmeticCatalog::Arena &a : CosmeticCatalog::ARENAS) {
            // Lockable is false here because an arena's state depends on the game and tier, not
            // just on ownership. The flags set now are placeholders that repaint overwrites
            // through arena_look.
            QVariantMap row = catalog_row(a.key, a.friendly_id, a.display_name, QUrl(), false);
            row.insert(QStringLiteral("thumb"), arena_thumb_url(a.key));
            row.insert(QStringLiteral("ribbon"), CosmeticCatalog::is_premium_arena(a.key));
            rows << row;
        }
    }
    _cells->reset(rows);
    // Rows of the other kinds are complete as built; arena rows still lack their state, label and
    // price.
    if (_active_kind == u"arena")
        repaint();
    emit kind_changed();
}

void CosmeticsController::repaint()
{
    if (_active_kind == u"avatar") {
        _avatar_tab->repaint();
        return;
    }
    // Read once before the loop, as equipping does not change while the cells are painted.
    const QString selected = selected_key();
    for (int i = 0; i < _cells->count(); ++i) {
        const QVariantMap row = _cells->row(i);
        const QString key = row.value(QStringLiteral("key")).toString();
        if (_active_kind == u"arena") {
            const ArenaLook look = arena_look(key);
            const QJsonObject price = look.buy ? price_of(CosmeticCatalog::arena(key).value(QLatin1String("friendly_id")).toString())
                                               : QJsonObject();
            _cells->set_value(i, QStringLiteral("equipped"), look.state == u"active");
            _cells->set_value(i, QStringLiteral("available"), look.available);
            // For arenas owned follows available, so an arena with a price counts as owned here
            // too; buy_shown is what tells it apart.
            _cells->set_value(i, QStringLiteral("owned"), look.available);
            _cells->set_value(i, QStringLiteral("lock_shade"), look.state == u"locked_tier");
            _cells->set_value(i, QStringLiteral("state_text"), look.label);
            _cells->set_value(i, QStringLiteral("state_quiet"), look.quiet);
            _cells->set_value(i, QStringLiteral("buy_shown"), look.buy);
            _cells->set_value(i, QStringLiteral("price_shown"), look.buy);
            _cells->set_value(i, QStringLiteral("price_text"), price.value(QLatin1String("text")).toString());
            _cells->set_value(i, QStringLiteral("price_icon"), QUrl(price.value(QLatin1String("icon")).toString()));
            continue;
        }
        const QString gate = row.value(QStringLiteral("gate")).toString();
        const bool lockable = _active_kind != u"power";
        const bool owned = !lockable || CosmeticCatalog::is_owned(gate);
        const bool equipped = key == selected;
        // The price is looked up just for locked items, since an owned one does not show it.
        const QJsonObject price = lockable && !owned ? price_of(gate) : QJsonObject();
        _cells->set_value(i, QStringLiteral("owned"), owned);
        _cells->set_value(i, QStringLiteral("equipped"), equipped);
        _cells->set_value(i, QStringLiteral("available"), owned);
        _cells->set_value(i, QStringLiteral("lock_shown"), !owned);
        _cells->set_value(i, QStringLiteral("price_shown"), !owned && !equipped && !price.isEmpty());
        _cells->set_value(i, QStringLiteral("price_text"), price.value(QLatin1String("text")).toString());
        _cells->set_value(i, QStringLiteral("price_icon"), QUrl(price.value(QLatin1String("icon")).toString()));
    }
}

// Takes the kind by value because it must outlive the await, and compares it afterwards: if the
// player switched tabs meanwhile, the new kind has its own refresh or needs none.
QCoro::Task<> CosmeticsController::refresh_ownership(QString kind)
{
    QPointer<CosmeticsController> self(this);
    co_await CosmeticCatalog::refresh_owned();
    if (!self || !in_tree())
        co_return;
    // Set before the kind check, because it says that the store has answered, which holds for
    // whichever tab is open now.
    _store_ready = true;
    if (_active_kind != kind)
        co_return;
    repaint();
    // Just the arena preview carries a note that depends on ownership and price. Showing the dice
    // preview again here would restart its throw for nothing.
    if (kind == u"arena" && _preview_kind == u"arena")
        show_preview(kind, _focus_key);
}

// --- taps -----------------------------------------------------------------------------

void CosmeticsController::cell_pressed(int index)
{
    // The index comes from the view and may be stale after a reset, so it is checked against the
    // model. Taps are also ignored while leaving, when the choices are already being saved.
    if (index < 0 || index >= _cells->count() || _leaving)
        return;
    const QVariantMap row = _cells->row(index);
    const QString key = row.value(QStringLiteral("key")).toString();
    if (_active_kind == u"avatar")
        _avatar_tab->cell_tap(key);
    else if (_active_kind == u"power")
        power_tap(key);
    else if (_active_kind == u"arena")
        arena_tap(key);
    else
        cosmetic_tap(key, row.value(QStringLiteral("gate")).toString());
}

void CosmeticsController::flash(double peak, double dur)
{
    // The flash belongs to the focused cell, so callers set _focus_key before they call this. The
    // full-screen effect is optional and skipped when no ScreenFx is found.
    _flash_key = _focus_key;
    emit flashed();
    if (ScreenFx *fx = ScreenFx::find(this))
        fx->flash(FLASH_COLOR, peak, dur);
}

// An item not owned is previewed and offered for purchase, and the current choice stays as it is.
// An owned one is equipped at once.
void CosmeticsController::cosmetic_tap(const QString &key, const QString &gate)
{
    _focus_key = key;
    if (!CosmeticCatalog::is_owned(gate)) {
        show_preview(_active_kind, key);
        start_purchase(gate);
        return;
    }
    // cell_pressed has already sent avatar, power and arena elsewhere, so the other case here is
    // bead.
    if (_active_kind == u"dice") {
        CosmeticCatalog::set_dice_theme_key(key);
        // The catalog call makes the choice take effect now; this entry is what save_settings
        // compares and writes on leaving.
        _current_settings.insert(QStringLiteral("SelectedDiceTheme"), key);
    } else {
        CosmeticCatalog::set_bead_skin(key);
        _current_settings.insert(QStringLiteral("SelectedBeadSkin"), key);
    }
    repaint();
    show_preview(_active_kind, key);
    flash(0.2, 0.3);
}

void CosmeticsController::power_tap(const QString &key)
{
    _focus_key = key;
    PowerPickupCatalog::set_selected(key);
    // The key is read back from the catalog, so the record holds what the catalog now reports as
    // selected, even if that differs from the tapped key.
    _current_settings.insert(QStringLiteral("SelectedPowerPickup"), PowerPickupCatalog::selected_key());
    repaint();
    show_preview(QStringLiteral("power"), key);
    flash(0.2, 0.3);
}

void CosmeticsController::game_pressed(const QString &game)
{
    for (const QString &name : GAME_TABS)
        if (auto *tab = qobject_cast<TabItem *>(part(name)); tab && tab->tab_key() != game)
            tab->deselect();
    // The tabs are settled above this check, so a press on the current game still leaves one tab
    // lit but triggers no repaint.
    if (game == _arena_game || !GAMES.contains(game))
        return;
    _arena_game = game;
    // Medal and label depend on the game, so they are announced even when the arena kind is not
    // open; cells and preview are redrawn only when it is.
    emit tier_changed();
    emit kind_changed();
    if (_active_kind != u"arena")
        return;
    repaint();
    _focus_key = selected_key();
    show_preview(QStringLiteral("arena"), _focus_key);
}

// The preview comes first for whatever state the arena is in. An arena already active needs
// nothing more, so it falls through the branches below.
void CosmeticsController::arena_tap(const QString &key)
{
    _focus_key = key;
    show_preview(QStringLiteral("arena"), key);
    const QString state = CosmeticCatalog::arena_cell_state(key, _arena_game);
    const QJsonObject row = CosmeticCatalog::arena(key);
    if (state == u"earned" || state == u"owned") {
        CosmeticCatalog::set_arena(_arena_game, key);
        // The setting is one object with an entry per game, so it is rebuilt from the full
        // selection. Writing just the tapped game would drop the arenas chosen for the others.
        QJsonObject arenas;
        const auto chosen = CosmeticCatalog::selected_arenas();
        for (auto it = chosen.begin(); it != chosen.end(); ++it)
            arenas.insert(it.key(), it.value());
        _current_settings.insert(QStringLiteral("SelectedArenas"), arenas);
        repaint();
        // Shown a second time because the note drawn above still described the arena as earned or
        // owned; now it is the active one.
        show_preview(QStringLiteral("arena"), key);
        flash(0.2, 0.3);
    } else if (state == u"locked_tier") {
        toast(CosmeticsTexts::TOAST_TIER_LOCKED.arg(game_name(_arena_game), tier_name(row.value(QLatin1String("tier")).toInt())),
              DialogManager::INFO);
    } else if (state == u"buy") {
        const QString fid = row.value(QLatin1String("friendly_id")).toString();
        // Without a friendly id the arena's key serves as the id for the store lookup.
        start_purchase(fid.isEmpty() ? key : fid);
    }
}

// --- purchase -------------------------------------------------------------------------

void CosmeticsController::start_purchase(const QString &gate)
{
    // A dialog that is open, whether from here or from the avatar tab, blocks a second one.
    if (_active_confirm_dialog)
        return;
    const QJsonObject item = CosmeticCatalog::store_item_of(gate);
    const QJsonObject price = ShopItem::first_price(item);
    // Checked before the dialog opens, so the player is told that the item is not in the store
    // instead of being asked to confirm something without a price.
    if (item.isEmpty() || price.isEmpty()) {
        toast(CosmeticsTexts::TOAST_NOT_IN_STORE, DialogManager::WARNING);
        return;
    }
    const PlayerState *ps = gm() ? gm()->PlayerState : nullptr;
    _active_confirm_dialog = PurchaseConfirmDialog::open(this, item, price, ps ? ps->balance : QJsonObject(), {}, false);
    if (!_active_confirm_dialog)
        return;
    // Item and price are captured by value, so the purchase uses exactly what the dialog showed
    // even if the store data is reloaded meanwhile.
    connect(_active_confirm_dialog, &PurchaseConfirmDialog::confirmed, this, [this, item, price] {
        // The dialog is dismissed before the request starts, so it cannot be confirmed twice.
        dismiss_confirm_dialog();
        QPointer<CosmeticsController> self(this);
        const QVariant work = Callable::of_async(
            [self, item, price](QVariantList) -> QCoro::Task<QVariant> {
                if (self)
                    co_await self->purchase_flow(item, price);
                co_return QVariant();
            },
            this);
        AsyncSafe::run(work, QVariant());
    });
    connect(_active_confirm_dialog, &PurchaseConfirmDialog::cancelled, this, [this] { dismiss_confirm_dialog(); });
}

// Shared with the avatar tab and harmless without a dialog. Clearing the pointer is what lets
// start_purchase and handle_back act again.
void CosmeticsController::dismiss_confirm_dialog()
{
    if (_active_confirm_dialog)
        UiTree::remove_item(_active_confirm_dialog);
    _active_confirm_dialog = nullptr;
}

QCoro::Task<> CosmeticsController::purchase_flow(QJsonObject item, QJsonObject price)
{
    GameManager *g = gm();
    if (!g || !g->Catalog)
        co_return;
    QPointer<CosmeticsController> self(this);
    // The services are held by guarded pointers because several awaits follow, and one of them may
    // be gone when the flow resumes.
    QPointer<BackendCatalog> catalog(g->Catalog);
    QPointer<BackendUser> user(g->User);
    QPointer<PlayerState> ps(g->PlayerState);
    const QString store_id = JsonRead::text(catalog->peek_store(CosmeticCatalog::STORE_FRIENDLY_ID), QStringLiteral("StoreId"));
    // One nonce per confirm, and the confirmed price: the service refuses a changed one.
    const QJsonObject r = co_await catalog->purchase(item, price, store_id, BackendCatalog::fresh_nonce());
    const bool ok = r.value(QLatin1String("ok")).toBool();
    // The screen was left while the request ran. Nothing is drawn, but a successful purchase has
    // changed the balance, so that is still refreshed.
    if (!self || !in_tree()) {
        if (ok && ps)
            ps->refresh_balance();
        co_return;
    }
    if (!ok) {
        const QString error = r.value(QLatin1String("error")).toString();
        // The service's own error text is preferred, and the general one fills in when it is
        // empty.
        toast(error.isEmpty() ? CosmeticsTexts::TOAST_PURCHASE_FAILED : error, DialogManager::ERROR);
        emit purchase_finished(false);
        co_return;
    }
    toast(CosmeticsTexts::TOAST_PURCHASE_OK, DialogManager::SUCCESS);
    flash(0.25, 0.4);
    if (ps)
        co_await ps->refresh_balance();
    // Store and inventory are invalidated before refresh_owned, so ownership is asked for after
    // the data from before the purchase has been dropped.
    if (catalog)
        catalog->invalidate_store(CosmeticCatalog::STORE_FRIENDLY_ID);
    if (user)
        user->invalidate_inventory();
    co_await CosmeticCatalog::refresh_owned();
    if (!self || !in_tree())
        co_return;
    // The focus stays on the item the player was looking at, unlike in show_kind, where it moves
    // to the equipped one. Buying therefore does not equip: a further tap does.
    const QString focus = _focus_key;
    rebuild();
    _focus_key = focus;
    show_preview(_active_kind, _focus_key);
    emit purchase_finished(true);
}

// --- leaving --------------------------------------------------------------------------

void CosmeticsController::close()
{
    start_leave(routes::HOME);
}

void CosmeticsController::open_editor()
{
    // Opening the editor waits for a running avatar save or purchase; the request is simply
    // ignored until then.
    if (!_avatar_tab->busy())
        start_leave(routes::AVATAR_BUILD);
}

// Single entry for leaving. _leaving stops a second leave and, through cell_pressed, further taps
// while settings are saved and the route is changed.
void CosmeticsController::start_leave(const QString &path)
{
    if (_leaving)
        return;
    _leaving = true;
    QPointer<CosmeticsController> self(this);
    const QVariant work = Callable::of_async(
        [self, path](QVariantList) -> QCoro::Task<QVariant> {
            if (self)
                co_await self->leave_flow(path);
            co_return QVariant();
        },
        this);
    // The callable passed along clears _leaving, so an interrupted flow need not lock the screen.
    AsyncSafe::run(work, Callable::of([self] { if (self) self->_leaving = false; }, this));
}

bool CosmeticsController::handle_back()
{
    // The back request counts as handled but does nothing while a confirm dialog is open; the
    // dialog is closed by its own buttons.
    if (_active_confirm_dialog)
        return true;
    close();
    return true;
}

QCoro::Task<> CosmeticsController::leave_flow(QString path)
{
    QPointer<CosmeticsController> self(this);
    // Saving comes before the route change, while the screen is still in the tree. Its result is
    // not used: save_settings shows a failure itself, and a failed save does not hold the player
    // here.
    co_await save_settings();
    if (!self || !in_tree())
        co_return;
    // Both values must be set before go is called, since the editor may already be opening while
    // the call is awaited.
    if (path == routes::AVATAR_BUILD) {
        reopen_tab = QStringLiteral("avatar");
        AvatarBuildController::return_scene = routes::COSMETICS;
    }
    const bool arrived = co_await SceneRouter::go(this, path);
    // Refused or failed: the screen stays usable and can be left again.
    if (!arrived && self) {
        // The return values are withdrawn when the editor was not reached; otherwise the next
        // opening of this screen would land on the avatar tab.
        reopen_tab.clear();
        AvatarBuildController::return_scene.clear();
        _leaving = false;
    }
}

// Returns true only when a changed record was written. No change, no profile service and a failed
// request all give false.
QCoro::Task<bool> CosmeticsController::save_settings()
{
    bool changed = false;
    // Compares just this screen's four keys with the state as read. Choosing another bead skin and
    // then the first one again leaves nothing to write.
    for (const QString &k : COSMETIC_KEYS)
        changed = changed || settings_value(_current_settings, k) != settings_value(_baseline, k);
    if (!changed) {
        emit saved(false);
        co_return false;
    }
    QPointer<CosmeticsController> self(this);
    GameManager *g = gm();
    QPointer<BackendProfile> profile(g ? g->Profile : nullptr);
    if (!profile) {
        emit saved(false);
        co_return false;
    }
    // After a good first read the record still contains the account's other settings, so it can be
    // sent back whole.
    QJsonObject record = _current_settings;
    if (!_settings_loaded_ok) {
        // The first read failed: lay only this screen's keys over a fresh read, so the
        // account's other settings are never wiped.
        const QJsonObject fresh = co_await profile->get_settings();
        if (!self || !profile)
            co_return false;
        const QJsonValue blob = fresh.value(QLatin1String("Settings"));
        // Without a valid fresh record there is nothing to merge into, so the save is given up
        // rather than sending a record with just these keys.
        if (!fresh.value(QLatin1String("ok")).toBool() || !blob.isObject()) {
            toast(CosmeticsTexts::TOAST_SAVE_FAILED, DialogManager::ERROR);
            emit saved(false);
            co_return false;
        }
        record = blob.toObject();
        for (const QString &k : COSMETIC_KEYS)
            if (_current_settings.contains(k))
                record.insert(k, _current_settings.value(k));
    }
    // The request is awaited with the merged copy, so _current_settings itself is not altered by
    // saving.
    const QJsonObject written = co_await profile->update_settings(record);
    if (!self)
        co_return false;
    const bool ok = written.value(QLatin1String("ok")).toBool();
    if (!ok)
        toast(CosmeticsTexts::TOAST_SAVE_FAILED, DialogManager::ERROR);
    emit saved(ok);
    co_return ok;
}

// --- previews -------------------------------------------------------------------------

QString CosmeticsController::item_name(const QString &kind, const QString &key) const
{
    // Searches the list of the given kind by key. An unknown key or kind gives an empty name.
    if (kind == u"dice") {
        for (const auto &e : dice_entries())
            if (e.key == key)
                return e.display_name;
    } else if (kind == u"bead") {
        for (const auto &s : CosmeticCatalog::BEAD_SKINS)
            if (s.key == key)
                return s.display_name;
    } else if (kind == u"power") {
        for (const auto &p : PowerPickupCatalog::PICKUPS)
            if (p.key == key)
                return p.display_name;
    } else if (kind == u"arena") {
        for (const auto &a : CosmeticCatalog::ARENAS)
            if (a.key == key)
                return a.display_name;
    } else if (kind == u"avatar") {
        return AvatarCatalog::display_name(key);
    }
    return {};
}

// Puts the preview back to nothing. Raising _dice_gen voids steps that were already scheduled,
// including tween callbacks that still hold the old number.
void CosmeticsController::stop_previews()
{
    if (_dice_sequence)
        _dice_sequence->kill();
    _dice_sequence = nullptr;
    ++_dice_gen;
    _dice_waiting = false;
    if (_dice)
        _dice->clear();
    _preview_kind.clear();
    _preview_note.clear();
    _arena_zoom = false;
    emit preview_changed();
}

void CosmeticsController::show_preview(const QString &kind, const QString &key)
{
    // Must run first, because it clears the kind and the note that are set below.
    stop_previews();
    _preview_name = item_name(kind, key);
    _preview_kind = kind;
    // Counts shows rather than items, so showing the same key again still gives a new number.
    ++_preview_serial;
    if (kind == u"dice") {
        // A key with no theme behind it is previewed with the default dice.
        _dice_theme = DiceThemes::find(key).is_empty() ? DiceThemes::DEFAULT_KEY : key;
        // The throw is not made here: the host may not have its size yet. The ticker calls
        // dice_step with this generation, and wake asks it for a frame.
        _dice_wait_gen = _dice_gen;
        _dice_waiting = true;
        FrameTicker::Instance()->wake();
    } else if (kind == u"bead") {
        _bead_pieces = PiecePreview::living_boards();
        const GameManager *g = gm();
        // The player's look is needed only for living pieces; with flat beads or without a player
        // state it stays empty.
        _bead_look = _bead_pieces && g && g->PlayerState ? g->PlayerState->avatar_url : QString();
        _bead_skin = key;
        _bead_icons.clear();
        // Icons follow the order of BEAD_COLORS: red, green, blue, yellow.
        for (const QString &colour : BEAD_COLORS)
            _bead_icons << asset_url(CosmeticCatalog::kit_bead_texture_path_for(key, colour));
        // A skin without a stand shows the look without one.
        const QString stand = Looks::SKINS.contains(key) ? key : QString();
        // The pieces are looked up as BeadPiece0 to BeadPiece3, one per colour; the loop does not
        // run at all without living boards.
        for (int i = 0; _bead_pieces && i < BEAD_COLORS.size(); ++i)
            if (auto *piece = qobject_cast<PiecePreview *>(part(QStringLiteral("BeadPiece%1").arg(i))))
                piece->show_avatar(_bead_look, stand);
    } else if (kind == u"power") {
        _power_icon = pickup_url(key);
    } else if (kind == u"arena") {
        _arena_thumb = arena_thumb_url(key);
        _preview_note = arena_note(key);
        // The zoom is left out when the player asks for reduced motion.
        _arena_zoom = !UIMotion::reduced_motion();
    } else if (kind == u"avatar") {
        // Announces the new kind first. The tab then sets name, note and look and emits again, so
        // the function returns without the signal at the end.
        emit preview_changed();
        _avatar_tab->show_preview(key);
        return;
    }
    emit preview_changed();
}

// Throws the preview dice once the host is large enough. A step whose generation is old, or whose
// kind is no longer shown, stops the waiting and ends there.
void CosmeticsController::dice_step(quint64 gen)
{
    // One frame after the show, then at every frame until the host is laid out.
    if (gen != _dice_gen || !in_tree() || _active_kind != u"dice" || _preview_kind != u"dice" || !_dice || !_host) {
        _dice_waiting = false;
        return;
    }
    // Host bounds are taken in scene coordinates, which the view centre and the landing area below
    // use as well.
    const QRectF r = _host->mapRectToScene(_host->boundingRect());
    if (r.width() < MIN_HOST_PX || r.height() < MIN_HOST_PX) {
        // The host is still too small to throw into, so the same generation waits for another
        // frame.
        _dice_waiting = true;
        _dice_wait_gen = gen;
        FrameTicker::Instance()->wake();
        return;
    }
    _dice_waiting = false;
    const double die = _dice->die_px();
    // The landing area takes 80 percent of the width and about 3.25 dice of height, kept 12 below
    // the host's height but not under half of it. A host of 200 by 160 with a die of 40 gives 160
    // by 130; at height 100 it gives 88.
    const QSizeF land(0.8 * r.width(), std::max(0.5 * r.height(), std::min(r.height() - 12.0, 3.25 * die)));
    const QRectF landing(r.center() - QPointF(land.width() / 2, land.height() / 2), land);
    _dice->set_view_center(r.center());
    // bounded excludes its upper end, so the values run from 1 to 6.
    const QList<int> values{int(QRandomGenerator::global()->bounded(1, 7)), int(QRandomGenerator::global()->bounded(1, 7))};
    ++_dice_throws;
    // The throw starts near the left side and 60 below the host, as y grows downwards: left 100,
    // width 200 and bottom 300 give the point 136, 360.
    _dice->throw_values(values, _dice_theme, landing, QVariant(QPointF(r.left() + 0.18 * r.width(), r.bottom() + 60.0)));
}

// Keeps the dice preview looping: the result is held, faded out, and after a pause thrown again by
// dice_step. The loop ends when the generation changes or the screen leaves the tree.
void CosmeticsController::dice_settled()
{
    // Dice that settle after another kind was shown must not start the loop again.
    if (_preview_kind != u"dice")
        return;
    const quint64 gen = _dice_gen;
    if (_dice_sequence)
        _dice_sequence->kill();
    QPointer<CosmeticsController> self(this);
    _dice_sequence = Tween::create(this)->pause(DICE_HOLD_SEC)->on_finished([self, gen] {
        if (!self || self->_dice_gen != gen || !self->in_tree())
            return;
        if (self->_dice)
            self->_dice->fade_out(DICE_FADE_SEC);
        // The second pause replaces the first in _dice_sequence, so stop_previews can kill
        // whichever one is running.
        self->_dice_sequence = Tween::create(self)->pause(DICE_REFIRE_SEC)->on_finished([self, gen] {
            if (self && self->_dice_gen == gen && self->in_tree())
                self->dice_step(gen);
        });
    });
}
