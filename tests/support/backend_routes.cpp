/*
 * Puts the service's player routes on a BackendPeer, fills the shared tables with test values and
 * gives tests access to one account's records. The tables live in the service's config and the
 * records in its store, so neither is copied here. Purchases pass through a wrapper that compares
 * the wallet before and after the service's own handler. Setters that take a whole wallet,
 * inventory or set of stats replace what was there.
 */
#include "support/backend_routes.h"

#include "game/economy.h"
#include "support/game_server_peer.h"

#include <QJsonDocument>
#include <QRegularExpression>

using Answer = BackendPeer::Answer;

// The public tables are references into peer.service.config, so an assignment here or in a test
// writes the service's own setting. The purchase route captures this, so the object must outlive
// any purchase the peer serves.
BackendRoutes::BackendRoutes(BackendPeer &peer)
    : app_settings(peer.service.config.app_settings), leagues(peer.service.config.leagues),
      economy(peer.service.config.economy), catalog_rows(peer.service.config.catalog), _peer(peer)
{
    app_settings = {{"serverAddress", "127.0.0.1"},
                    {"serverPort", 5820},
                    {"versionCheckUrl", ""},
                    {"minimumRequiredVersion", "1.0.0"},
                    {"registerLinkUrl", "https://join.torva.example/register/{titleId}/{playfabId}"},
                    {"telegramUrl", "https://t.me/torva_example"}};
    // Ten tenths keeps the coin amounts whole; 8 and 6 scale them to 80 and 60 percent.
    leagues = {{"backgammon", league_form(10)}, {"ludo", league_form(8)}, {"snakeLadder", league_form(6)}};
    economy = default_economy();
    catalog_rows = default_catalog_rows();
    peer.service.install_player(peer);

    // The service's purchase, with the count of charges and the other backends' answer
    // to a short wallet in front of it.
    const BackendPeer::Handler purchase = peer.handler("POST", "/me/purchase");
    // The service's handler is fetched before this route is added, because the last added wins;
    // the wrapper then calls that handler.
    peer.route("POST", "/me/purchase", [this, purchase](const BackendPeer::Request &r) {
        const BackendPeer::Account *a = _peer.authorized(r);
        const QJsonObject before = a ? wallet(a->account_id) : QJsonObject();
        Answer answer = purchase(r);
        // Counts a change of balance, not a status code, so a refused purchase that takes nothing
        // leaves the count alone.
        if (a && wallet(a->account_id) != before)
            ++_charges[a->account_id];
        if (insufficient_as_status && answer.status == 402)
            answer = Answer::json(200, QJsonObject{{"status", "Insufficient"}});
        return answer;
    });
}

QJsonObject BackendRoutes::default_economy()
{
    return {{"livingBoards", QJsonObject{{"enabled", true}, {"backgammon", true}, {"ludo", true}, {"snakeLadder", false}, {"rude", false}}},
            {"avatars", QJsonObject{{"defaultPremiumPrice", 120}, {"prices", QJsonObject{{"wizard", 200}}}}},
            {"emoteCooldownSeconds", 4},
            {"emotes", QJsonObject{{"laugh", QJsonObject{{"coinPrice", 50}, {"gemPrice", 0}, {"enabled", true}}}}},
            {"gemActions", QJsonObject{{"enabled", true}, {"rethrowPrice", 6}, {"rethrowLimitPerMatch", 2},
                                       {"buyPowerLimitPerMatch", 3}, {"buyPowerDefaultPrice", 12},
                                       {"buyPowerPrices", QJsonObject{{"Shield", 15}}}}}};
}

QJsonObject BackendRoutes::league_form(int coin_tenths)
{
    return local_service::Economy::league_form(coin_tenths);
}

QJsonObject BackendRoutes::default_inventory_row(const QString &item_id, int quantity)
{
    return {{"itemId", item_id}, {"stackId", "default"}, {"quantity", quantity},
            {"properties", QJsonObject{{"kind", "dice"}, {"rarity", "rare"}}}};
}

// Asks the backend at each check, so a token revoked meanwhile is refused at the next one. The
// backend is captured by reference and must outlive the server's use of it.
void BackendRoutes::check_tokens_of(GameServerPeer &server, BackendPeer &backend)
{
    server.token_check = [&backend](const QString &token) { return backend.token_valid(token); };
}

QJsonObject BackendRoutes::catalog_row(const QString &item_id, const QString &store, const QString &currency, int amount)
{
    QJsonObject row{{"itemId", item_id}, {"itemType", "cosmetic"}, {"store", store},
                    {"name", item_id}, {"description", ""}, {"icon", item_id + ".png"},
                    {"tags", QJsonArray{store}}, {"config", QJsonObject{{"rarity", "rare"}}}};
    // An empty currency leaves both price fields out and amount is ignored, which differs from a
    // price of 0.
    if (!currency.isEmpty()) {
        row.insert("priceCurrency", currency);
        row.insert("priceAmount", amount);
    }
    return row;
}

QJsonArray BackendRoutes::default_catalog_rows()
{
    QJsonArray rows;
    for (const char *pack : {"green", "magenta", "gold", "firoozeh", "khatam", "minakari"})
        rows.append(catalog_row(QStringLiteral("dice_pack_%1").arg(QLatin1String(pack)), "shop_cosmetics", "gem", 120));
    rows.append(catalog_row("bead_skin_gem", "shop_cosmetics", "gem", 80));
    rows.append(catalog_row("bead_skin_pearl", "shop_cosmetics", "coin", 5000));
    rows.append(catalog_row("arena_lantern", "shop_cosmetics", "gem", 200));
    rows.append(catalog_row("arena_emerald", "shop_cosmetics", "gem", 250));
    rows.append(catalog_row("avatar_male_viking", "shop_avatars", "gem", 100));
    rows.append(catalog_row("avatar_neutral_robot", "shop_avatars", "gem", 150));
    rows.append(catalog_row("gems_small", "shop_gem", "toman", 50000));
    rows.append(catalog_row("gems_large", "shop_gem", "toman", 200000));
    rows.append(catalog_row("gold_small", "shop_gold", "gem", 10));
    // Rows a real catalog also holds: no price, a null name, an empty store.
    rows.append(catalog_row("gift_welcome", "shop_cosmetics_hidden", "", 0));
    QJsonObject nameless = catalog_row("dice_pack_legacy", "shop_legacy", "coin", 300);
    // Overwrites the name catalog_row() set, so the key is present with a null value rather than
    // missing.
    nameless.insert("name", QJsonValue(QJsonValue::Null));
    rows.append(nameless);
    rows.append(catalog_row("retired_item", "", "coin", 10));
    return rows;
}

QJsonObject BackendRoutes::wallet(const QString &account_id)
{
    const local_service::Wallet w = _peer.store.wallet(account_id);
    return {{"coin", w.coin}, {"gem", w.gem}, {"toman", w.toman}, {"usd", w.usd}};
}

void BackendRoutes::set_wallet(const QString &account_id, const QJsonObject &w)
{
    // A missing currency reads as 0: setting {"coin": 5} also empties gem, toman and usd.
    _peer.store.set_wallet(account_id, {qint64(w.value("coin").toDouble()), qint64(w.value("gem").toDouble()),
                                        qint64(w.value("toman").toDouble()), qint64(w.value("usd").toDouble())});
}

void BackendRoutes::set_wallet_value(const QString &account_id, const QString &currency, qint64 amount)
{
    // Reads all four balances first, so the other three survive the write. A currency name outside
    // those four is ignored by set_wallet() and changes nothing.
    QJsonObject w = wallet(account_id);
    w.insert(currency, amount);
    set_wallet(account_id, w);
}

void BackendRoutes::set_inventory(const QString &account_id, const QJsonArray &rows)
{
    _peer.store.clear_inventory(account_id);
    for (const QJsonValue &v : rows) {
        const QJsonObject row = v.toObject();
        // A missing quantity counts as 1, while an explicit 0 stays 0.
        _peer.store.add_inventory(account_id, {row.value("itemId").toString(), row.value("stackId").toString(),
                                               row.value("quantity").toInt(1), row.value("properties").toObject()});
    }
}

void BackendRoutes::set_stats(const QString &account_id, const QJsonObject &stats)
{
    // Clearing first makes the argument the full set: a name left out is gone, and an empty object
    // removes them all.
    _peer.store.clear_stats(account_id);
    for (auto it = stats.begin(); it != stats.end(); ++it)
        _peer.store.set_stat(account_id, it.key(), qint64(it.value().toDouble()));
}

QByteArray BackendRoutes::settings_text(const QString &account_id)
{
    return _peer.store.data(account_id).value(QStringLiteral("UserSettings")).toUtf8();
}

void BackendRoutes::set_settings_text(const QString &account_id, const QByteArray &text)
{
    _peer.store.set_data(account_id, QStringLiteral("UserSettings"), QString::fromUtf8(text));
}

// Takes the code from the mail's text, as a player would, and uses the stored code record just for
// the address. Empty when the store has no code for the account, or when the last mail to that
// address holds no six-digit number.
QString BackendRoutes::pending_code(const QString &account_id)
{
    const auto code = _peer.store.email_code(account_id);
    if (!code)
        return {};
    // The word boundaries demand six digits standing alone: "code 482913." gives 482913, while
    // 1234567 gives nothing.
    static const QRegularExpression six(QStringLiteral("\\b(\\d{6})\\b"));
    return six.match(_peer.last_mail_to(code->email).body).captured(1);
}
