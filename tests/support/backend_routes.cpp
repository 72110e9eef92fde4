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
