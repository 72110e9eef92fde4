/*
 * Runs the shop screen, from fetching the stores to finishing a purchase. bootstrap fetches every
 * store, indexes the items and adds the tabs; load_tab then starts load, which hands cached or
 * fetched items to render. render fills _rows and resets the model, and the cards made for it come
 * back through card_ready to be configured by row index. A buy passes through start_purchase, the
 * confirm dialog and execute_purchase to purchase_flow. The coroutines hold weak pointers and,
 * after a wait, check that the screen still exists and is in the tree before they touch it.
 */
#include "screens/shop/shop_controller.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_user.h"
#include "core/dev_flags.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "screens/shop/avatar_shop_card.h"
#include "screens/shop/avatar_showroom_controller.h"
#include "screens/shop/bundle_shop_card.h"
#include "screens/shop/bundle_value.h"
#include "screens/shop/purchase_confirm_dialog.h"
#include "screens/shop/shop_deals.h"
#include "screens/shop/shop_item.h"
#include "screens/shop/shop_item_card.h"
#include "screens/shop/shop_scenes.h"
#include "screens/shop/shop_texts.h"
#include "screens/shop/wallet_controller.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/record_list_model.h"
#include "shared/ui/tabbed_list_panel.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QDebug>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

} // namespace

const QStringList ShopController::COSMETIC_TYPES{QStringLiteral("dice"), QStringLiteral("bead"), QStringLiteral("arena")};

const QList<ShopController::Tab> &ShopController::SHOP_TABS()
{
    static const QList<Tab> tabs{
        {QStringLiteral("bundles"), ShopTexts::TAB_BUNDLES, QStringLiteral("shop_bundles"), 2},
        {QStringLiteral("daily"), ShopTexts::TAB_DAILY, QStringLiteral("shop_daily"), 4},
        {QStringLiteral("chest"), ShopTexts::TAB_CHEST, QStringLiteral("shop_chest"), 4},
        {QStringLiteral("gold"), ShopTexts::TAB_GOLD, QStringLiteral("shop_gold"), 4},
        {QStringLiteral("gem"), ShopTexts::TAB_GEM, QStringLiteral("shop_gem"), 4},
        {QStringLiteral("avatars"), ShopTexts::TAB_AVATARS, QStringLiteral("shop_avatars"), 4},
        {QStringLiteral("cosmetics"), ShopTexts::TAB_COSMETICS, QStringLiteral("shop_cosmetics"), 4},
    };
    return tabs;
}

ShopController::ShopController(QQuickItem *parent)
    : ScreenBase(parent), _cards(new RecordListModel({QStringLiteral("kind"), QStringLiteral("id")}, this))
{
}

ShopController::~ShopController()
{
    // The link may already be cut by itemChange, or never made when there was no player state;
    // disconnecting it again then does nothing.
    disconnect(_player_state_link);
}

QVariant ShopController::texts() const
{
    return ShopTexts::all();
}

QString ShopController::coins_text() const
{
    // With no game manager or no player state the pill shows the text for 0.
    const PlayerState *ps = gm() ? gm()->PlayerState : nullptr;
    return BCurrencyPill::format_amount(ps ? JsonRead::whole64(ps->balance, QStringLiteral("Coins")) : 0);
}

QString ShopController::gems_text() const
{
    const PlayerState *ps = gm() ? gm()->PlayerState : nullptr;
    return BCurrencyPill::format_amount(ps ? JsonRead::whole64(ps->balance, QStringLiteral("Gems")) : 0);
}

PurchaseConfirmDialog *ShopController::confirm_dialog() const
{
    return _confirm;
}

WalletController *ShopController::wallet_panel() const
{
    return _wallet;
}

QList<ShopCard *> ShopController::shown_cards() const
{
    QList<ShopCard *> out;
    for (const QPointer<ShopCard> &c : _card_items)
        out.append(c.data());
    return out;
}

void ShopController::_ready()
{
    // Both maps must be filled before a tab can load: load finds the store by key and render the
    // column count, and a key without a store ends in the "not configured" message.
    for (const Tab &t : SHOP_TABS()) {
        _tab_store.insert(t.key, t.store);
        _tab_columns.insert(t.key, t.columns);
    }
    _tabs = qobject_cast<TabbedListPanel *>(required_part(QStringLiteral("TabbedPanel")));
    if (_tabs)
        connect(_tabs, &TabbedListPanel::tab_changed, this, [this](const QString &key) {
            // A signal for the tab already active starts no second load.
            if (key != _active_tab)
                load_tab(key);
        });

    GameManager *g = gm();
    PlayerState *ps = g ? g->PlayerState : nullptr;
    if (ps)
        _player_state_link = connect(ps, &PlayerState::changed, this, &ShopController::balance_changed);
    if (DevFlags::debug_build()) {
        BundleValue::self_check();
        ShopDeals::self_check();
        // Placeholder balances go in only when nobody is logged in and the coins are 0, so a
        // logged-in player's numbers are left alone.
        if (ps && g && !g->IsLoggedIn && JsonRead::whole64(ps->balance, QStringLiteral("Coins")) == 0)
            ps->set_dummy_for_debug(9999999, 99999, 1, 0, 100, 0);
    }
    // The player state may have been filled before the link above existed, so the pills are told
    // once to read it now.
    emit balance_changed();
    if (ps && g && g->IsLoggedIn)
        ps->refresh_balance();
    // The task is not awaited: it runs up to its first wait, and _ready returns while the stores
    // are still being fetched.
    bootstrap();
}

void ShopController::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Off the tree: pending loads and markings drop their answers, the pills stop following.
    if (change == ItemSceneChange && !value.window && is_ready()) {
        // A null window means the item left its scene. With the generation raised, load and
        // mark_owned_cosmetics drop their answers even if the screen is back in a tree by then. A
        // purchase under way does not compare generations and carries on.
        ++_load_generation;
        disconnect(_player_state_link);
    }
    ScreenBase::itemChange(change, value);
}

QCoro::Task<> ShopController::bootstrap()
{
    show_loading();
    GameManager *g = gm();
    if (!g || !g->Catalog) {
        show_empty(ShopTexts::NO_PRODUCTS);
        co_return;
    }
    // The screen can be destroyed during the wait while this coroutine lives on, so no member may
    // be used after it until self has been tested.
    QPointer<ShopController> self(this);
    const QJsonObject stores = co_await g->Catalog->refresh_all_stores();
    if (!self || !in_tree())
        co_return;

    // The index spans all stores because BundleValue::compute looks up a bundle's contents in it,
    // whichever tab they are sold under. Items without an Id are left out, and of two with the
    // same Id the later one read replaces the earlier.
    _items_by_id.clear();
    for (auto it = stores.begin(); it != stores.end(); ++it)
        for (const QJsonValue &v : it.value().toArray()) {
            const QJsonObject item = v.toObject();
            const QString id = JsonRead::loose_text(item.value(QLatin1String("Id")));
            if (!id.isEmpty())
                _items_by_id.insert(id, item);
        }
    // Both rates must be known before the first tab loads, since render passes them on to value
    // bundles.
    _coin_rate = ShopDeals::currency_rate(stores.value(QLatin1String("shop_gold")).toArray(), QStringLiteral("coin"));
    _gem_rate = ShopDeals::currency_rate(stores.value(QLatin1String("shop_gem")).toArray(), QStringLiteral("gem"));

    if (_tabs)
        _tabs->clear_tabs();
    int added = 0;
    for (const Tab &t : SHOP_TABS())
        if (!stores.value(t.store).toArray().isEmpty() && _tabs) {
            _tabs->add_tab(t.label, t.key);
            ++added;
        }
    if (added == 0) {
        show_empty(ShopTexts::NO_PRODUCTS);
        co_return;
    }
    const QString wanted = reopen_tab;
    // Cleared before it is checked, so an unknown key or one whose store is empty is used up too,
    // and the panel's selected tab loads instead.
    reopen_tab.clear();
    if (!wanted.isEmpty() && _tab_store.contains(wanted) && !stores.value(_tab_store.value(wanted)).toArray().isEmpty()) {
        _tabs->select_tab(wanted);
        load_tab(wanted);
    }
    // Loads the selected tab unless a tab change or the requested tab has already started a load.
    if (_active_tab.isEmpty())
        load_tab(_tabs->selected_key());
}

void ShopController::load_tab(const QString &key)
{
    _active_tab = key;
    _active_store.clear();
    // The load carries its own copy of the number, and comparing it with the member later tells
    // whether another load has begun since.
    const quint64 generation = ++_load_generation;
    emit grid_changed();
    load(key, generation);
}

// The key is taken by value because the coroutine outlives the call that passed it. A fresh cached
// store is rendered without a fetch, a stale one is rendered and then replaced by the fetched
// items, and one not in the cache shows the loading state until the answer comes.
QCoro::Task<> ShopController::load(QString key, quint64 generation)
{
    const QString store = _tab_store.value(key);
    GameManager *g = gm();
    if (store.isEmpty() || !g || !g->Catalog) {
        _cards->clear();
        show_message(ShopTexts::NOT_CONFIGURED);
        co_return;
    }
    bool rendered = false;
    const QJsonObject cached = g->Catalog->peek_store(store);
    if (cached.value(QLatin1String("has")).toBool()) {
        render(cached.value(QLatin1String("StoreId")).toString(), cached.value(QLatin1String("Items")).toArray());
        rendered = true;
        if (!cached.value(QLatin1String("is_stale")).toBool())
            co_return;
    } else {
        _cards->clear();
        show_loading();
    }
    QPointer<ShopController> self(this);
    const QJsonObject r = co_await g->Catalog->refresh_store(store);
    // If a load started as generation 3 and another tab has since raised it to 4, this answer is
    // dropped and cannot overwrite the newer tab's cards.
    if (!self || !in_tree() || generation != _load_generation)
        co_return;
    if (!r.value(QLatin1String("ok")).toBool()) {
        // When stale cards are already up they stay, and the failure is passed over without a
        // message; the player sees one only if there is nothing to show.
        if (!rendered) {
            qWarning().noquote() << QStringLiteral("Shop load failed: %1").arg(r.value(QLatin1String("error")).toString());
            show_message(ShopTexts::LOAD_FAILED);
        }
        co_return;
    }
    render(r.value(QLatin1String("StoreId")).toString(), r.value(QLatin1String("Items")).toArray());
}

void ShopController::render(const QString &store_id, const QJsonArray &items)
{
    // Kept for the purchase call, which names the store that the visible items came from.
    _active_store = store_id;
    QJsonArray buyable;
    for (const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject item = v.toObject();
        // Unpriced items are dropped before the deals are worked out and the rows built, so they
        // neither take up a row nor count as products: a store with only such items shows as
        // empty.
        if (!ShopItem::valid_price(ShopItem::first_price(item))) {
            qWarning().noquote() << QStringLiteral("ShopController: %1 of %2 has no price the shop sells at; not shown")
                                        .arg(JsonRead::loose_text(item.value(QLatin1String("Id"))), store_id);
            continue;
        }
        buyable.append(item);
    }
    // The old cards go before the grid changes its kind, so no card is made for a row twice.
    _cards->clear();
    _rows.clear();
    _card_items.clear();
    if (buyable.isEmpty()) {
        show_empty(ShopTexts::NO_PRODUCTS);
        emit grid_changed();
        return;
    }
    // Runs on the filtered list, so a pack is compared only with packs that are shown. It also
    // reads prices from the items as stored, before any row is made.
    buyable = ShopDeals::apply_pack_deals(buyable);
    _columns = _tab_columns.value(_active_tab, 4);
    const QString kind = _active_tab == u"avatars" ? QStringLiteral("avatar")
                         : _active_tab == u"bundles" ? QStringLiteral("bundle")
                                                     : QStringLiteral("item");
    _card_kind = kind;
    QList<QVariantMap> rows;
    for (const QJsonValue &v : buyable) {
        const QJsonObject item = v.toObject();
        Row row{kind, item, ShopItem::first_price(item), {}};
        // Only bundle rows get a breakdown; the others keep an empty object.
        if (kind == u"bundle")
            row.breakdown = BundleValue::compute(item, _items_by_id, _coin_rate, _gem_rate);
        _rows.append(row);
        rows.append({{"kind", kind}, {"id", JsonRead::loose_text(item.value(QLatin1String("Id")))}});
    }
    // Sized before the model is reset, because card_ready writes into this list by index as the
    // cards appear. Rows whose card has not arrived hold null.
    _card_items.resize(_rows.size());
    show_ready();
    // Must come before the reset, so the grid already knows the new card kind and column count
    // when it makes the cards.
    emit grid_changed();
    _cards->reset(rows);
    // A stale store is rendered twice under one generation, so this can run twice; set_owned
    // ignores the repeat.
    if (_active_tab == u"cosmetics")
        mark_owned_cosmetics(_load_generation);
}

// Links a card made by the grid to its row. An index outside the current rows is ignored, and the
// card's actual class decides which configure call it gets.
void ShopController::card_ready(ShopCard *card, int index)
{
    if (!card || index < 0 || index >= _rows.size())
        return;
    const Row &row = _rows.at(index);
    _card_items[index] = card;
    QPointer<ShopCard> c(card);
    if (auto *bundle = qobject_cast<BundleShopCard *>(card))
        bundle->configure(row.item, row.price, row.breakdown);
    else if (auto *avatar = qobject_cast<AvatarShopCard *>(card)) {
        avatar->configure(row.item, row.price);
        connect(avatar, &AvatarShopCard::opened, this, [this, c] {
            if (auto *a = qobject_cast<AvatarShopCard *>(c.data()))
                open_showroom(a->character());
        });
    } else if (auto *plain = qobject_cast<ShopItemCard *>(card))
        plain->configure(row.item, row.price);
    // The records are read from the card at the moment of the press, so the handler does not
    // depend on _rows, which a later render replaces. The weak pointer keeps it from using a card
    // that is gone.
    connect(card, &ShopCard::buy_pressed, this, [this, c] {
        if (c)
            start_purchase(c->item_record(), c->price_record(), c);
    });
}

QCoro::Task<> ShopController::mark_owned_cosmetics(quint64 generation)
{
    QPointer<ShopController> self(this);
    co_await CosmeticCatalog::refresh_owned();
    // The generation covers a new load or leaving the tree; without it, ownership would be applied
    // to the cards of a later render.
    if (!self || !in_tree() || generation != _load_generation || _active_tab != u"cosmetics")
        co_return;
    for (const QPointer<ShopCard> &card : _card_items) {
        if (!card)
            continue;
        const QString fid = CosmeticCatalog::friendly_id_of(card->item_record());
        if (!fid.isEmpty() && CosmeticCatalog::is_owned(fid))
            card->set_owned();
    }
}

QJsonObject ShopController::breakdown_of(const QJsonObject &item) const
{
    // Goes by the item's own type and not the active tab, so start_purchase can pass it an item of
    // any kind; all but bundles get an empty breakdown.
    if (JsonRead::text(item, QStringLiteral("Type")) != u"bundle")
        return {};
    return BundleValue::compute(item, _items_by_id, _coin_rate, _gem_rate);
}

void ShopController::start_purchase(const QJsonObject &item, const QJsonObject &price, ShopCard *card)
{
    // The weak pointer turns null if the dialog is destroyed by other means, so this guard cannot
    // block purchases for good.
    if (_confirm)
        return;
    const PlayerState *ps = gm() ? gm()->PlayerState : nullptr;
    _confirm = PurchaseConfirmDialog::open(this, item, price, ps ? ps->balance : QJsonObject(), breakdown_of(item));
    if (!_confirm)
        return;
    QPointer<ShopCard> c(card);
    // The item and price are captured by value, as the card and its row may be gone when the
    // player confirms. The dialog is dismissed first, which lets another card open its own while
    // this purchase runs.
    connect(_confirm, &PurchaseConfirmDialog::confirmed, this, [this, item, price, c] {
        dismiss_confirm();
        execute_purchase(item, price, c);
    });
    connect(_confirm, &PurchaseConfirmDialog::cancelled, this, [this] { dismiss_confirm(); });
}

void ShopController::dismiss_confirm()
{
    if (_confirm)
        UiTree::remove_item(_confirm);
    _confirm = nullptr;
}

void ShopController::execute_purchase(const QJsonObject &item, const QJsonObject &price, ShopCard *card)
{
    QPointer<ShopController> self(this);
    QPointer<ShopCard> c(card);
    const QVariant work = Callable::of_async(
        [self, item, price, c](QVariantList) -> QCoro::Task<QVariant> {
            if (self)
                co_await self->purchase_flow(item, price, c);
            co_return QVariant();
        },
        this);
    // The flow's own recovery: whatever ended it, the card takes purchases again.
    AsyncSafe::run(work, Callable::of([c] { if (c) c->set_busy(false); }, this));
}

QCoro::Task<> ShopController::purchase_flow(QJsonObject item, QJsonObject price, QPointer<ShopCard> card)
{
    GameManager *g = gm();
    if (!g || !g->Catalog)
        co_return;
    QPointer<ShopController> self(this);
    // The services are held separately from the shop, so that the caches can be invalidated and
    // the balance refreshed after the screen has gone.
    QPointer<BackendCatalog> catalog(g->Catalog);
    QPointer<BackendUser> user(g->User);
    QPointer<PlayerState> ps(g->PlayerState);
    if (card)
        card->set_busy(true);
    // The item's own store is what the purchase changes, whichever tab is up by then.
    const QString store = JsonRead::text(item, QStringLiteral("Store"), _active_store);
    // Each run of the flow sends a new nonce. The shop, the card and the services may all
    // disappear during this wait, hence the tests before they are used below.
    const QJsonObject r = co_await catalog->purchase(item, price, _active_store, BackendCatalog::fresh_nonce());
    const bool ok = r.value(QLatin1String("ok")).toBool();
    const QString error = r.value(QLatin1String("error")).toString();
    if (ok || error == BackendCatalog::TEXT_PRICE_CHANGED) {
        // What the purchase changed (or showed to be out of date) is read afresh next time,
        // whether or not the shop is still there to show it.
        if (catalog)
            catalog->invalidate_store(store);
        if (ok && user)
            user->invalidate_inventory();
    }
    if (!self || !in_tree()) {
        // With the shop gone a successful purchase still refreshes the balance, but there is no
        // toast, no change to the card and no purchase_finished.
        if (ok && ps)
            ps->refresh_balance();
        co_return;
    }
    if (!ok) {
        toast(error.isEmpty() ? BackendCatalog::TEXT_FAILED : error, DialogManager::ERROR);
    } else {
        toast(ShopTexts::PURCHASE_OK, DialogManager::SUCCESS);
        if (ps)
            co_await ps->refresh_balance();
        // Waiting for the balance gave the screen another chance to go away, so the earlier check
        // no longer holds.
        if (!self || !in_tree())
            co_return;
        const QString type = JsonRead::text(item, QStringLiteral("Type"));
        if (COSMETIC_TYPES.contains(type)) {
            if (card)
                card->set_owned();
            // Not awaited: the card is already marked from the purchase result, and this brings
            // the shared ownership record up to date in the background.
            CosmeticCatalog::refresh_owned();
            toast(ShopTexts::COSMETIC_HINT, DialogManager::INFO);
        } else if (type == u"avatar") {
            const QString character = ShopItem::avatar_character(item);
            // Adds the avatar to the local list at once, without waiting for a fetch; the contains
            // test keeps it from being listed twice.
            if (ps && !character.isEmpty() && !ps->owned_avatars.contains(character))
                ps->owned_avatars.append(character);
            if (card)
                card->set_owned();
        }
    }
    // A card just marked owned ignores this. One that can be bought again, such as a currency
    // pack, becomes enabled with the plain buy text.
    if (card)
        card->set_busy(false);
    emit purchase_finished(ok);
}

void ShopController::open_showroom(const QString &character)
{
    // Has to be set before the route changes, as the character is handed over through this static
    // and not through the router call.
    AvatarShowroomController::next_character = character;
    SceneRouter::go(this, routes::AVATAR_SHOWROOM);
}

void ShopController::leave()
{
    SceneRouter::go(this, routes::HOME);
}

void ShopController::open_wallet()
{
    // One wallet panel at a time: the pointer stays set until close_wallet runs or the panel is
    // destroyed.
    if (_wallet)
        return;
    _wallet = qobject_cast<WalletController *>(shop_scenes::spawn(this, routes::WALLET_PANEL));
    if (_wallet)
        connect(_wallet, &WalletController::close_requested, this, &ShopController::close_wallet);
}

void ShopController::close_wallet()
{
    if (_wallet)
        UiTree::remove_item(_wallet);
    _wallet = nullptr;
}

bool ShopController::handle_back()
{
    if (!_confirm)
        leave();
    // True in both cases, so the key counts as handled even when the open dialog keeps the shop
    // where it is.
    return true;
}
