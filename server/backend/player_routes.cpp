/*
 * Serves what a signed-in player reads and changes about their own account, plus the bootstrap
 * document and the catalog, which need no bearer. Handlers that take input read their fields
 * through RequestBody, answer its error first, then check the rules and write to the store last.
 * Writes that belong together run in one store transaction, and a false result becomes a 500. The
 * e-mail check spans two requests: request_code stores a digest and mails the code, then
 * verify_code compares against that digest. purchase is the longest path and also records its
 * answers by nonce.
 */
#include "backend/achievements.h"
#include "backend/backend_service.h"
#include "backend/request_body.h"

#include "core/clock.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace local_service {

namespace {

using Answer = HttpServer::Answer;
using Request = HttpServer::Request;

// Item types an account may buy only once; purchase looks through the inventory for these before
// charging. Other types can be bought again.
const QStringList OWNED_ONCE = {QStringLiteral("dice"), QStringLiteral("bead"), QStringLiteral("arena"),
                                QStringLiteral("avatar")};

QJsonObject wallet_json(const Wallet &w)
{
    return {{"coin", w.coin}, {"gem", w.gem}, {"toman", w.toman}, {"usd", w.usd}};
}

} // namespace

void BackendService::install_player(HttpServer &server)
{
    // The closures hold the service, not a copy of the config, so a change to config after install
    // shows in the next answer.
    server.route("GET", "/app/bootstrap", [this](const Request &) { return Answer::json(200, config.app_settings); });
    server.route("GET", "/catalog", [this](const Request &r) { return catalog(r); });
    // Registered without the bearer wrapper, so upgrade receives the bare request and no account.
    server.route("POST", "/auth/upgrade", [this](const Request &r) { return upgrade(r); });

    // Capturing server by reference is fine because this helper is only called within
    // install_player; the handlers passed to it capture just the service.
    const auto me = [this, &server](const QString &method, const QString &path, PlayerHandler fn) {
        route_signed_in(server, method, path, std::move(fn));
    };

    me("GET", "/me/wallet", [this](const Request &, const AccountRecord &a) {
        return Answer::json(200, wallet_json(_store.wallet(a.account_id)));
    });
    me("GET", "/me/progression", [this](const Request &, const AccountRecord &a) {
        const Progression p = _store.progression(a.account_id);
        // requiredXp is one constant, the same at each level.
        return Answer::json(200, QJsonObject{{"currentXp", p.current_xp}, {"totalXp", p.total_xp}, {"level", p.level},
                                             {"requiredXp", Store::XP_PER_LEVEL}});
    });
    me("GET", "/me/inventory", [this](const Request &, const AccountRecord &a) {
        QJsonArray rows;
        for (const InventoryRow &row : _store.inventory(a.account_id))
            rows.append(QJsonObject{{"itemId", row.item_id}, {"stackId", row.stack_id}, {"quantity", row.quantity},
                                    {"properties", row.properties}});
        return Answer::json(200, rows);
    });
    me("GET", "/me/stats", [this](const Request &, const AccountRecord &a) {
        QJsonObject stats;
        for (const auto &s : _store.stats(a.account_id))
            stats.insert(s.first, s.second);
        return Answer::json(200, stats);
    });
    me("GET", "/me/achievements", [this](const Request &, const AccountRecord &a) {
        return Answer::json(200, Achievements::with_progress(_store, config.achievements, a.account_id));
    });
    me("GET", "/me/daily-reward", [this](const Request &, const AccountRecord &) { return Answer::json(200, config.daily_reward); });
    me("GET", "/me/leagues", [this](const Request &, const AccountRecord &) { return Answer::json(200, config.leagues); });
    me("GET", "/me/economy", [this](const Request &, const AccountRecord &) { return Answer::json(200, config.economy); });
    me("GET", "/me/profile", [this](const Request &, const AccountRecord &a) { return profile(a); });
    me("PUT", "/me/profile", [this](const Request &r, const AccountRecord &a) { return update_profile(r, a); });
    me("GET", "/me/data", [this](const Request &, const AccountRecord &a) { return data(a); });
    me("PUT", "/me/data/*", [this](const Request &r, const AccountRecord &a) { return update_data(r, a); });
    me("POST", "/me/email/request-code", [this](const Request &r, const AccountRecord &a) { return request_code(r, a); });
    me("POST", "/me/email/verify-code", [this](const Request &r, const AccountRecord &a) { return verify_code(r, a); });
    me("POST", "/me/purchase", [this](const Request &r, const AccountRecord &a) { return purchase(r, a); });
}

Answer BackendService::profile(const AccountRecord &a)
{
    return Answer::json(200, QJsonObject{{"accountId", a.account_id},
                                         {"displayName", a.display_name},
                                         {"avatarUrl", a.avatar_url},
                                         {"username", a.username},
                                         {"email", a.email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(a.email)},
                                         {"emailVerified", a.email_verified}});
}

// A field that is absent is left alone, so a body with neither field succeeds and writes nothing.
// A display name that was sent must not be blank after trimming, while an empty avatarUrl is
// accepted.
Answer BackendService::update_profile(const Request &r, const AccountRecord &a)
{
    RequestBody body(r);
    // Presence is asked for separately because text gives an empty string for a missing field as
    // well as for an empty one.
    const bool has_name = body.has("displayName");
    const bool has_avatar = body.has("avatarUrl");
    const QString name = body.text("displayName", false).trimmed();
    const QString avatar = body.text("avatarUrl", false);
    if (body.bad())
        return body.answer();
    if (has_name && (name.isEmpty() || name.size() > Rules::DISPLAY_NAME_MAX))
        return error_answer(400, QStringLiteral("invalid_display_name"));
    if (has_avatar && avatar.size() > 256)
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("avatarUrl is too long"));
    // Each half is true when its field was not sent. If storing the name fails, the && skips the
    // avatar and the result is false.
    const bool ok = _store.transaction([&] {
        return (!has_name || _store.set_display_name(a.account_id, name)) && (!has_avatar || _store.set_avatar_url(a.account_id, avatar));
    });
    if (!ok)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return Answer::json(200, QJsonObject{{"ok", true}});
}

// Each value goes out as the JSON text that update_data stored, not as a nested object, so the
// client has to parse it again.
Answer BackendService::data(const AccountRecord &a)
{
    QJsonObject group;
    const QMap<QString, QString> stored = _store.data(a.account_id);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        group.insert(it.key(), it.value());
    return Answer::json(200, QJsonObject{{"0", group}});
}

// Replaces the whole value under one name; nothing is merged with what was there. Only an object
// is accepted at the top level, so a list or an unreadable body gets a 400.
Answer BackendService::update_data(const Request &r, const AccountRecord &a)
{
    // The route ends in a wildcard, so the name is checked here: 1 to 64 letters, digits or
    // underscores. A name with a dot or a further slash gets a 404. Being static, the pattern is
    // built only once.
    static const QRegularExpression name_shape(QStringLiteral("^/me/data/([A-Za-z0-9_]{1,64})$"));
    const auto m = name_shape.match(r.path);
    if (!m.hasMatch())
        return error_answer(404, QStringLiteral("not_found"));
    const QJsonDocument doc = QJsonDocument::fromJson(r.body);
    if (!doc.isObject())
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("the body is not a JSON object"));
    if (!_store.set_data(a.account_id, m.captured(1), QString::fromUtf8(doc.toJson(QJsonDocument::Compact))))
        return error_answer(500, QStringLiteral("InternalServerError"));
    return Answer::json(200, QJsonObject{});
}

// Sends a code to the address in the body, or to the account's own address when none is given. The
// checks run from the request itself to the store, so a refused request neither replaces a pending
// code nor sends mail.
Answer BackendService::request_code(const Request &r, const AccountRecord &a)
{
    RequestBody body(r);
    const QString requested = body.text("email", false).trimmed();
    if (body.bad())
        return body.answer();
    if (a.is_guest)
        return error_answer(403, QStringLiteral("guest_must_upgrade"));
    // An account without an address that sends none ends up with an empty text here, which
    // valid_email refuses.
    const QString email = requested.isEmpty() ? a.email : requested;
    if (!Rules::valid_email(email))
        return error_answer(400, QStringLiteral("invalid_email"));
    // The address may belong to this same account; only another owner is a conflict.
    const std::optional<AccountRecord> owner = _store.account_by_email(email);
    if (owner && owner->account_id != a.account_id)
        return error_answer(409, QStringLiteral("email_taken"));
    // Answered before the resend limit, so asking again for a verified address costs no code and
    // no mail.
    if (a.email_verified && email.compare(a.email, Qt::CaseInsensitive) == 0)
        return Answer::json(200, QJsonObject{{"email", email}, {"alreadyVerified", true}});
    const double now = Clock::now_sec();
    if (const std::optional<EmailCode> pending = _store.email_code(a.account_id);
        pending && now < pending->sent_at + config.code_resend_sec) {
        // Rounded up so that the client does not come back too early: with 12.2 seconds left it is
        // told 13.
        const qint64 wait = qint64(std::ceil(pending->sent_at + config.code_resend_sec - now));
        return Answer::json(429, QJsonObject{{"error", "rate_limited"}, {"retryAfterSeconds", wait}});
    }
    const QString code = Credentials::new_code();
    // Only the digest is stored; the plain code exists in the mail alone. The record also keeps
    // the address, so verify_code confirms the one the code was sent to, and the send time that
    // the resend limit counts from.
    if (!_store.set_email_code(a.account_id, {email, Credentials::digest(code), now + config.code_lifetime_sec,
                                              config.code_attempts, now}))
        return error_answer(500, QStringLiteral("InternalServerError"));
    // Mailed after the record is stored, so a code that reaches the player can be checked.
    mail(email, QStringLiteral("Verification code"), QStringLiteral("Your verification code is %1.").arg(code));
    return Answer::json(200, QJsonObject{{"email", email},
                                         {"expiresInSeconds", qint64(config.code_lifetime_sec)},
                                         {"resendAfterSeconds", qint64(config.code_resend_sec)}});
}

Answer BackendService::verify_code(const Request &r, const AccountRecord &a)
{
    RequestBody body(r);
    const QString code = body.text("code").trimmed();
    if (body.bad())
        return body.answer();
    const double now = Clock::now_sec();
    std::optional<EmailCode> pending = _store.email_code(a.account_id);
    // A missing record and an expired one get the same answer. The instant of expiry already
    // counts as expired.
    if (!pending || now >= pending->expires_at)
        return error_answer(400, QStringLiteral("code_expired"));
    // Checked before the code itself, so once the attempts are used up even the right code is
    // refused until the record expires or is replaced.
    if (pending->attempts_left <= 0)
        return Answer::json(429, QJsonObject{{"error", "too_many_attempts"},
                                             {"retryAfterSeconds", qint64(std::ceil(pending->expires_at - now))}});
    if (!Credentials::same(Credentials::digest(code).toLatin1(), pending->code_digest.toLatin1())) {
        // With the default of 5 attempts, the first wrong code answers attemptsLeft 4 and the
        // fifth answers 0; the sixth try gets the 429 above.
        --pending->attempts_left;
        _store.set_email_code(a.account_id, *pending);
        return Answer::json(400, QJsonObject{{"error", "invalid_code"}, {"attemptsLeft", pending->attempts_left}});
    }
    // Asked again because another account may have taken the address since the code was sent.
    const std::optional<AccountRecord> owner = _store.account_by_email(pending->email);
    if (owner && owner->account_id != a.account_id)
        return error_answer(409, QStringLiteral("email_taken"));
    // The address, the guest flag and the used code change together. With the record cleared,
    // sending the same code again answers code_expired.
    const bool ok = _store.transaction([&] {
        return _store.set_email(a.account_id, pending->email, true) && _store.set_guest(a.account_id, false)
               && _store.clear_email_code(a.account_id);
    });
    if (!ok)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return Answer::json(200, QJsonObject{{"email", pending->email}, {"emailVerified", true}});
}

// Without a store in the query the whole catalog goes out. A store that no row names gives an
// empty list with 200, not a 404.
Answer BackendService::catalog(const Request &r)
{
    if (!r.query.contains(QLatin1String("store=")))
        return Answer::json(200, config.catalog);
    const QString store = r.query_item(QStringLiteral("store"));
    QJsonArray rows;
    for (const QJsonValue &row : config.catalog)
        if (row.toObject().value("store").toString() == store)
            rows.append(row);
    return Answer::json(200, rows);
}

// Buys one item. Input is read first, then a known nonce is answered from the record, and only
// then does the transaction check, charge, grant and record. Inside it, a refusal only sets
// answer, while returning false means that a write failed.
Answer BackendService::purchase(const Request &r, const AccountRecord &a)
{
    RequestBody body(r);
    const QString item_id = body.text("itemId");
    const QString nonce = body.text("nonce", false);
    // Sending either price field makes both required, so half a price is a 400. Without them the
    // purchase goes ahead at the catalog's price.
    const bool priced = body.has("priceCurrency") || body.has("priceAmount");
    const QString expected_currency = body.text("priceCurrency", priced);
    const qint64 expected_amount = body.whole("priceAmount", 0, priced);
    if (body.bad())
        return body.answer();
    if (nonce.size() > 128)
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("nonce is too long"));
    // A nonce seen before gets its first answer again and moves nothing.
    if (!nonce.isEmpty())
        if (const auto replay = _store.purchase_answer(a.account_id, nonce)) {
            // The stored body is already JSON text, so it is sent as it is, under the JSON content
            // type and with its first status.
            Answer again = Answer::text(replay->first, replay->second, "application/json; charset=utf-8");
            return again;
        }

    const QJsonObject row = catalog_row(item_id);
    const QString currency = row.value("priceCurrency").toString();
    const qint64 price = qint64(row.value("priceAmount").toDouble());
    const QJsonObject config_of = row.value("config").toObject();
    const QString type = row.value("itemType").toString();

    Answer answer;
    // answer is filled through the reference capture and used only when the transaction succeeds;
    // otherwise the 500 below takes its place.
    const bool ok = _store.transaction([&] {
        if (row.isEmpty()) {
            answer = error_answer(404, QStringLiteral("unknown_item"));
        } else if (currency != u"coin" && currency != u"gem") {
            // Toman and dollar prices are paid through a payment provider, which this service has not.
            answer = error_answer(409, QStringLiteral("not_purchasable"));
        } else if (priced && (expected_currency != currency || expected_amount != price)) {
            // Carries the current price, so the client can show it and ask the player again.
            answer = Answer::json(409, QJsonObject{{"error", "price_changed"}, {"priceCurrency", currency}, {"priceAmount", price}});
        } else {
            bool owned = false;
            if (OWNED_ONCE.contains(type))
                for (const InventoryRow &held : _store.inventory(a.account_id))
                    owned = owned || held.item_id == item_id;
            if (owned) {
                answer = error_answer(409, QStringLiteral("already_owned"));
            } else if (!_store.change_balance(a.account_id, currency == u"coin" ? -price : 0, currency == u"gem" ? -price : 0)) {
                answer = error_answer(402, QStringLiteral("insufficient"));
            } else {
                // A missing grant reads as zero for both currencies. Negative amounts are raised
                // to 0, so a catalog row cannot take money through its grant.
                const QJsonObject grant = config_of.value("grant").toObject();
                if (!_store.change_balance(a.account_id, qMax<qint64>(0, qint64(grant.value("coin").toDouble())),
                                           qMax<qint64>(0, qint64(grant.value("gem").toDouble()))))
                    return false;
                // Currency packs, bundles and chests are opened on purchase; other items are kept.
                if (type != u"currency" && type != u"bundle" && type != u"chest"
                    && !_store.add_inventory(a.account_id, {item_id, QStringLiteral("default"), 1, config_of}))
                    return false;
                // Entries that are not texts come out empty and are skipped. An id the catalog
                // lacks is still added, with empty properties.
                for (const QJsonValue &granted : config_of.value("grantItems").toArray()) {
                    const QString id = granted.toString();
                    if (!id.isEmpty() && !_store.add_inventory(a.account_id, {id, QStringLiteral("default"), 1,
                                                                              catalog_row(id).value("config").toObject()}))
                        return false;
                }
                // Read after the charge and the grants, so the balances shown are final: 300
                // coins, a price of 100 and a grant of 50 give 250.
                const Wallet w = _store.wallet(a.account_id);
                answer = Answer::json(200, QJsonObject{{"status", "Ok"}, {"itemId", item_id}, {"coin", w.coin}, {"gem", w.gem}});
            }
        }
        // Refusals are recorded too. A 402 under a nonce is therefore repeated even after the
        // wallet has grown, and a new attempt needs a new nonce. Without a nonce nothing is
        // recorded and each request stands alone.
        return nonce.isEmpty() || _store.record_purchase(a.account_id, nonce, answer.status, answer.body);
    });
    if (!ok)
        return error_answer(500, QStringLiteral("InternalServerError"));
    return answer;
}

} // namespace local_service
