/*
 * Carries a look or a purchase to the backend, then brings the local copies in line with the
 * result. The backend goes first in both flows, and a failure returns before local state changes.
 * The services can disappear during a wait, so they are held by QPointer and tested again. The
 * remaining functions read ownership, or read and build shop items in one shared JSON shape.
 */
#include "screens/shop/avatar_wear.h"

#include "core/backend/backend_catalog.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/player_state.h"
#include "screens/screen_base.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "screens/shop/shop_item.h"
#include "shared/catalog/avatar_catalog.h"
#include "singletons/game_manager.h"

#include <QJsonArray>
#include <limits>
#include <QPointer>

QCoro::Task<QJsonObject> AvatarWear::save(QString config_string)
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Profile)
        co_return QJsonObject{{"ok", false}, {"error", "no profile"}};
    QPointer<GameManager> g(gm);
    const QJsonObject written = co_await gm->Profile->update_avatar_url(config_string);
    // The failed result is passed on as it came, so its error text reaches the caller.
    if (!written.value(QLatin1String("ok")).toBool())
        co_return written;
    // The profile already holds the look, so the save counts as successful even though no local
    // copies are left to update.
    if (!g)
        co_return QJsonObject{{"ok", true}};
    if (g->PlayerState)
        g->PlayerState->set_avatar_url(config_string);
    if (g->Session)
        g->Session->update_avatar_url(config_string);
    // Sent only over a live connection; being offline does not turn the save into a failure.
    if (g->Network && g->Network->is_connected_state()) {
        const QJsonObject data{{"AvatarUrl", config_string}};
        g->Network->send(MessageType::UPDATE_AVATAR_URL, g->MyAccountId, data);
    }
    co_return QJsonObject{{"ok", true}};
}

// All arguments are taken by value, since they are needed after the coroutine suspends.
QCoro::Task<QJsonObject> AvatarWear::purchase(QString character, QJsonObject item, QJsonObject price)
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Catalog)
        co_return QJsonObject{{"ok", false}, {"error", BackendCatalog::TEXT_FAILED}};
    // Fetched before the wait and watched separately, so each follow-up step can be skipped on its
    // own.
    QPointer<BackendUser> user(gm->User);
    QPointer<PlayerState> ps(gm->PlayerState);
    // Read from the store the catalog already holds; an absent StoreId gives an empty string.
    const QString store_id = gm->Catalog->peek_store(SHOP_STORE).value(QLatin1String("StoreId")).toString();
    // The nonce is made per call, so a repeated purchase() is a new request with its own nonce.
    const QJsonObject r = co_await gm->Catalog->purchase(item, price, store_id, BackendCatalog::fresh_nonce());
    if (!r.value(QLatin1String("ok")).toBool())
        co_return r;
    // The cached inventory predates the purchase and would lack the new avatar.
    if (user)
        user->invalidate_inventory();
    // The balance is the service's: read again, never worked out here.
    if (ps)
        co_await ps->refresh_balance();
    // ps is tested again because the balance refresh was another wait. The contains() check avoids
    // a duplicate when the character is already listed.
    if (ps && !ps->owned_avatars.contains(character))
        ps->owned_avatars.append(character);
    co_return r;
}

// Ownership is tested before VIP, so an owner with VIP gets premium. Without a player state the
// answer is normal.
QString AvatarWear::best_tier(const QString &character)
{
    const GameManager *gm = GameManager::Instance();
    const PlayerState *ps = gm ? gm->PlayerState : nullptr;
    if (!ps)
        return QStringLiteral("normal");
    if (ps->owns_avatar(character))
        return QStringLiteral("premium");
    return ps->vip_active ? QStringLiteral("vip") : QStringLiteral("normal");
}

bool AvatarWear::premium_shown(const QString &character)
{
    const GameManager *gm = GameManager::Instance();
    const bool owned = gm && gm->PlayerState && gm->PlayerState->owns_avatar(character);
    // An owned premium avatar stays visible after it is no longer for sale, so its owner can still
    // wear it.
    return AvatarCatalog::premium_for_sale(character) || owned;
}

QCoro::Task<QHash<QString, QJsonObject>> AvatarWear::load_premium_items()
{
    GameManager *gm = GameManager::Instance();
    if (!gm || !gm->Catalog)
        co_return {};
    const QJsonObject r = co_await gm->Catalog->search_store(SHOP_STORE);
    if (!r.value(QLatin1String("ok")).toBool())
        co_return {};
    QHash<QString, QJsonObject> items;
    QHash<QString, int> prices;
    for (const QJsonValue &v : r.value(QLatin1String("Items")).toArray()) {
        const QJsonObject item = v.toObject();
        const QString id = item.value(QLatin1String("Id")).toString();
        // Ids without the prefix, or with nothing after it, name no character. avatar_male_viking
        // passes and gives male_viking.
        if (!id.startsWith(ITEM_PREFIX) || id.size() == ITEM_PREFIX.size())
            continue;
        const QString character = id.mid(ITEM_PREFIX.size());
        // Stored before the price is looked at, so an item without a usable gem price is still
        // returned. If two items share a character, the later one wins.
        items.insert(character, item);
        // Premium prices are gems: an amount in another currency is not one of them.
        const qint64 amount = gem_price(item);
        // The upper bound keeps the cast to int below from overflowing.
        if (amount > 0 && amount <= std::numeric_limits<int>::max())
            prices.insert(character, int(amount));
    }
    // With no usable prices the catalog keeps the ones it has.
    if (!prices.isEmpty())
        AvatarCatalog::set_premium_prices(prices);
    co_return items;
}

QJsonObject AvatarWear::first_price(const QJsonObject &item)
{
    return ShopItem::first_price(item);
}

qint64 AvatarWear::first_price_amount(const QJsonObject &item)
{
    const QJsonValue amount = ShopItem::first_amount(first_price(item)).value(QLatin1String("Amount"));
    // A missing or non-numeric amount gives 0, and a fraction is cut off: 99.9 becomes 99.
    return amount.isDouble() ? qint64(amount.toDouble()) : 0;
}

qint64 AvatarWear::gem_price(const QJsonObject &item)
{
    return ShopItem::currency_of(first_price(item)) == u"gem" ? first_price_amount(item) : 0;
}

// Builds the same fields that gem_price() and the purchase path read from a real shop item: an Id
// with the prefix and one price with a single gem amount.
QJsonObject AvatarWear::premium_item(const QString &character)
{
    const QString id = ITEM_PREFIX + character;
    const QJsonObject amount{{"ItemId", "gem"}, {"Amount", AvatarCatalog::premium_price(character)}};
    const QJsonObject price{{"Amounts", QJsonArray{amount}}};
    return {{"Id", id},
            {"AlternateIds", QJsonArray{QJsonObject{{"Type", "FriendlyId"}, {"Value", id}}}},
            {"Type", "avatar"},
            {"Title", QJsonObject{{"fa-IR", AvatarCatalog::display_name(character)}}},
            {"PriceOptions", QJsonObject{{"Prices", QJsonArray{price}}}}};
}

bool AvatarWear::toast_result(const QJsonObject &result, const QString &bought)
{
    const bool ok = result.value(QLatin1String("ok")).toBool();
    if (ok) {
        ScreenBase::toast(bought, DialogManager::SUCCESS);
    } else {
        const QString error = result.value(QLatin1String("error")).toString();
        // An empty error would show a blank toast, so the general failure text replaces it.
        ScreenBase::toast(error.isEmpty() ? BackendCatalog::TEXT_FAILED : error, DialogManager::ERROR);
    }
    return ok;
}
