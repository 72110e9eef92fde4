#include "support/backend_routes.h"

#include "support/game_server_peer.h"

#include <QJsonDocument>

namespace {

using Answer = BackendPeer::Answer;

Answer unauthorized()
{
    return Answer::error(401, QStringLiteral("invalid_token"));
}

QJsonObject range(int min, int max)
{
    QJsonObject r{{"min", min}};
    if (max >= 0)
        r.insert("max", max);
    return r;
}

QJsonObject sub_level(int min, int max, int fee, int win_coins, int win_xp, int win_cups, int loss_coins,
                      int loss_xp, int loss_cups, int tenths)
{
    return {{"cupRange", range(min, max)},
            {"entryFee", fee * tenths / 10},
            {"rewards", QJsonObject{{"win", QJsonObject{{"coins", win_coins * tenths / 10}, {"xp", win_xp}, {"cups", win_cups}}},
                                    {"loss", QJsonObject{{"coins", loss_coins * tenths / 10}, {"xp", loss_xp}, {"cups", loss_cups}}}}}};
}

} // namespace

BackendRoutes::BackendRoutes(BackendPeer &peer) : _peer(peer)
{
    app_settings = {{"serverAddress", "127.0.0.1"},
                    {"serverPort", 5820},
                    {"versionCheckUrl", ""},
                    {"minimumRequiredVersion", "1.0.0"},
                    {"registerLinkUrl", "https://join.torva.example/register/{titleId}/{playfabId}"},
                    {"telegramUrl", "https://t.me/torva_example"}};
    leagues = {{"backgammon", league_form(10)}, {"ludo", league_form(8)}, {"snakeLadder", league_form(6)}};
    economy = default_economy();
    catalog_rows = default_catalog_rows();
    install();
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

QJsonObject BackendRoutes::league_form(int t)
{
    return {{"bronze", QJsonObject{{"name", "BronzeLeague"}, {"cupRange", range(0, 300)},
                                   {"subLevels", QJsonObject{{"low", sub_level(0, 100, 1000, 1900, 100, 20, -1000, 25, -15, t)},
                                                             {"medium", sub_level(101, 200, 2000, 3800, 150, 25, -2000, 35, -20, t)},
                                                             {"high", sub_level(201, 300, 3000, 5700, 200, 30, -3000, 45, -25, t)}}}}},
            {"silver", QJsonObject{{"name", "SilverLeague"}, {"cupRange", range(301, 700)},
                                   {"subLevels", QJsonObject{{"low", sub_level(301, 433, 5000, 9500, 300, 35, -5000, 75, -30, t)},
                                                             {"medium", sub_level(434, 566, 7500, 14250, 450, 40, -7500, 100, -35, t)},
                                                             {"high", sub_level(567, 700, 10000, 19000, 600, 45, -10000, 150, -40, t)}}}}},
            {"gold", QJsonObject{{"name", "GoldLeague"}, {"cupRange", range(701, -1)},
                                 {"subLevels", QJsonObject{{"low", sub_level(701, 967, 15000, 28500, 800, 50, -15000, 200, -45, t)},
                                                           {"medium", sub_level(968, 1234, 20000, 38000, 1000, 55, -20000, 250, -50, t)},
                                                           {"high", sub_level(1235, -1, 25000, 47500, 1200, 60, -25000, 300, -55, t)}}}}}};
}

QJsonObject BackendRoutes::default_inventory_row(const QString &item_id, int quantity)
{
    return {{"itemId", item_id}, {"stackId", "default"}, {"quantity", quantity},
            {"properties", QJsonObject{{"kind", "dice"}, {"rarity", "rare"}}}};
}

void BackendRoutes::check_tokens_of(GameServerPeer &server, const BackendPeer &backend)
{
    server.token_check = [&backend](const QString &token) { return backend.token_valid(token); };
}

QJsonObject BackendRoutes::catalog_row(const QString &item_id, const QString &store, const QString &currency, int amount)
{
    QJsonObject row{{"itemId", item_id}, {"itemType", "cosmetic"}, {"store", store},
                    {"name", item_id}, {"description", ""}, {"icon", item_id + ".png"},
                    {"tags", QJsonArray{store}}, {"config", QJsonObject{{"rarity", "rare"}}}};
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
    nameless.insert("name", QJsonValue(QJsonValue::Null));
    rows.append(nameless);
    rows.append(catalog_row("retired_item", "", "coin", 10));
    return rows;
}

BackendRoutes::Player &BackendRoutes::player(const QString &account_id)
{
    auto it = _players.find(account_id);
    if (it == _players.end()) {
        it = _players.insert(account_id, Player{});
        it->inventory = {default_inventory_row(QStringLiteral("dice_classic"), 1),
                         default_inventory_row(QStringLiteral("bead_ruby"), 2)};
    }
    return *it;
}

BackendPeer::Account *BackendRoutes::account_of(const BackendPeer::Request &r)
{
    // The peer hands accounts out read-only; these routes change their profile facts.
    return const_cast<BackendPeer::Account *>(_peer.authorized(r));
}

void BackendRoutes::install()
{
    _peer.route("GET", "/app/bootstrap", [this](const BackendPeer::Request &) { return Answer::json(200, app_settings); });

    const auto with_player = [this](auto fn) {
        return [this, fn](const BackendPeer::Request &r) {
            BackendPeer::Account *a = account_of(r);
            if (!a)
                return unauthorized();
            return fn(r, *a, player(a->account_id));
        };
    };

    _peer.route("GET", "/me/wallet", with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.wallet); }));
    _peer.route("GET", "/me/progression",
                with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.progression); }));
    _peer.route("GET", "/me/inventory", with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.inventory); }));
    _peer.route("GET", "/me/stats", with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.stats); }));
    _peer.route("GET", "/me/achievements",
                with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.achievements); }));
    _peer.route("GET", "/me/daily-reward",
                with_player([](const auto &, auto &, Player &p) { return Answer::json(200, p.daily_reward); }));
    _peer.route("GET", "/me/leagues", with_player([this](const auto &, auto &, Player &) { return Answer::json(200, leagues); }));
    _peer.route("GET", "/me/economy", with_player([this](const auto &, auto &, Player &) { return Answer::json(200, economy); }));

    _peer.route("GET", "/me/profile", with_player([](const auto &, BackendPeer::Account &a, Player &p) {
                    return Answer::json(200, QJsonObject{{"accountId", a.account_id},
                                                         {"displayName", a.display_name},
                                                         {"avatarUrl", p.avatar_url},
                                                         {"email", a.email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(a.email)},
                                                         {"emailVerified", a.email_verified}});
                }));
    _peer.route("PUT", "/me/profile", with_player([](const BackendPeer::Request &r, BackendPeer::Account &a, Player &p) {
                    const QJsonObject j = r.json();
                    if (j.contains("displayName")) {
                        const QString name = j.value("displayName").toString().trimmed();
                        if (name.isEmpty())
                            return Answer::error(400, QStringLiteral("invalid_display_name"));
                        a.display_name = name;
                    }
                    if (j.contains("avatarUrl"))
                        p.avatar_url = j.value("avatarUrl").toString();
                    return Answer::json(200, QJsonObject{{"ok", true}});
                }));

    _peer.route("GET", "/me/data", with_player([](const auto &, auto &, Player &p) {
                    QJsonObject group;
                    if (!p.settings_text.isEmpty())
                        group.insert("UserSettings", QString::fromUtf8(p.settings_text));
                    return Answer::json(200, QJsonObject{{"0", group}});
                }));
    _peer.route("PUT", "/me/data/UserSettings", with_player([](const BackendPeer::Request &r, auto &, Player &p) {
                    const QJsonDocument doc = QJsonDocument::fromJson(r.body);
                    if (!doc.isObject())
                        return Answer::error(400, QStringLiteral("invalid_body"));
                    p.settings_text = doc.toJson(QJsonDocument::Compact);
                    return Answer::json(200, QJsonObject{});
                }));

    _peer.route("POST", "/me/email/request-code", with_player([this](const BackendPeer::Request &r, BackendPeer::Account &a, Player &p) {
                    const QString requested = r.json().value("email").toString();
                    const QString email = requested.isEmpty() ? a.email : requested;
                    if (email.isEmpty())
                        return Answer::error(400, QStringLiteral("no_email"));
                    if (a.email_verified && email.compare(a.email, Qt::CaseInsensitive) == 0)
                        return Answer::json(200, QJsonObject{{"email", email}, {"alreadyVerified", true}});
                    p.pending_code = QStringLiteral("%1").arg(482910 + (++_code_serial), 6, 10, QLatin1Char('0'));
                    p.pending_email = email;
                    p.attempts_left = 3;
                    return Answer::json(200, QJsonObject{{"email", email}, {"expiresInSeconds", 600}, {"resendAfterSeconds", 45}});
                }));
    _peer.route("POST", "/me/email/verify-code", with_player([](const BackendPeer::Request &r, BackendPeer::Account &a, Player &p) {
                    if (p.pending_code.isEmpty())
                        return Answer::error(400, QStringLiteral("code_expired"));
                    if (p.attempts_left <= 0)
                        return Answer::json(429, QJsonObject{{"error", "too_many_attempts"}, {"retryAfterSeconds", 300}});
                    if (r.json().value("code").toString() != p.pending_code) {
                        --p.attempts_left;
                        return Answer::json(400, QJsonObject{{"error", "invalid_code"}, {"attemptsLeft", p.attempts_left}});
                    }
                    a.email = p.pending_email;
                    a.email_verified = true;
                    a.is_guest = false;
                    p.pending_code.clear();
                    return Answer::json(200, QJsonObject{{"email", a.email}, {"emailVerified", true}});
                }));

    // The catalog is public; one store or all of it.
    _peer.route("GET", "/catalog", [this](const BackendPeer::Request &r) {
        const QString store = r.query_item(QStringLiteral("store"));
        if (!r.query.contains(QLatin1String("store=")))
            return Answer::json(200, catalog_rows);
        QJsonArray rows;
        for (const QJsonValue &row : catalog_rows) {
            if (row.toObject().value("store").toString() == store)
                rows.append(row);
        }
        return Answer::json(200, rows);
    });

    // Charges the wallet and fills the inventory; a repeated nonce gets its first answer.
    _peer.route("POST", "/me/purchase", with_player([this](const BackendPeer::Request &r, auto &, Player &p) {
        const QJsonObject body = r.json();
        const QString nonce = body.value("nonce").toString();
        if (!nonce.isEmpty() && p.purchases.contains(nonce))
            return p.purchases.value(nonce);
        const QString id = body.value("itemId").toString();
        QJsonObject row;
        for (const QJsonValue &v : catalog_rows) {
            if (v.toObject().value("itemId").toString() == id)
                row = v.toObject();
        }
        const QString currency = row.value("priceCurrency").toString();
        Answer answer;
        if (row.isEmpty() || (currency != u"coin" && currency != u"gem")) {
            answer = Answer::error(404, QStringLiteral("unknown_item"));
        } else {
            const QString key = currency;
            const int price = row.value("priceAmount").toInt();
            if (p.wallet.value(key).toInt() < price) {
                answer = insufficient_as_status ? Answer::json(200, QJsonObject{{"status", "Insufficient"}})
                                                : Answer::error(402, QStringLiteral("insufficient"));
            } else {
                p.wallet.insert(key, p.wallet.value(key).toInt() - price);
                p.inventory.append(default_inventory_row(id, 1));
                ++p.charges;
                answer = Answer::json(200, QJsonObject{{"status", "Ok"}, {"itemId", id}});
            }
        }
        if (!nonce.isEmpty())
            p.purchases.insert(nonce, answer);
        return answer;
    }));

    // The guest upgrade carries the bearer in its body, not in a header.
    _peer.route("POST", "/auth/upgrade", [this](const BackendPeer::Request &r) {
        const QJsonObject j = r.json();
        auto *a = const_cast<BackendPeer::Account *>(_peer.account_for_token(j.value("token").toString()));
        if (!a)
            return unauthorized();
        const QString email = j.value("email").toString().trimmed();
        const QString password = j.value("password").toString();
        if (email.isEmpty() || password.size() < 6)
            return Answer::error(400, QStringLiteral("invalid_request"));
        if (!a->is_guest)
            return Answer::error(409, QStringLiteral("already_registered"));
        a->email = email;
        a->password = password;
        a->is_guest = false;
        a->email_verified = false;
        return Answer::json(200, _peer.login_response(*a, false));
    });
}
