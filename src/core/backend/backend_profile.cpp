/*
 * Reads and changes the signed-in player's records over HTTP and copies accepted changes into the
 * shared session object. Methods that touch the session note its generation before they wait and
 * compare it afterwards, so an answer that arrives after a logout leaves the session alone. Reads
 * return an object with "ok" and a fallback value, or just an empty value for the achievement,
 * league and economy calls. Settings are one blob on the backend, so changing single keys means
 * read, merge and write, and a queue of waiting coroutines lets one such sequence run at a time.
 */
#include "core/backend/backend_profile.h"

#include <QTimer>

#include "core/json_key_order.h"

#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/json_read.h"

#include <QDebug>
#include <QJsonDocument>
#include <QUrl>

namespace {


QJsonObject failure(const BackendResult &r)
{
    return {{"ok", false}, {"error", r.error_message()}};
}

void warn(const QString &what, const BackendResult &r)
{
    qWarning().noquote() << QStringLiteral("BackendProfile: %1 failed: %2").arg(what, JsonRead::error_text(r.error));
}

// The e-mail-code calls keep the backend's error name and its two counters.
QJsonObject code_failure(const BackendResult &r)
{
    // The counters sit in the answer's body, not in the error object, so they are copied over when
    // they are numbers. A body with "attemptsLeft": 2 gives an error that also holds attemptsLeft
    // 2; absent counters add no key.
    QJsonObject error = r.error;
    const QJsonObject body = r.data.toObject();
    for (const char *key : {"attemptsLeft", "retryAfterSeconds"}) {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isDouble())
            error.insert(QLatin1String(key), JsonRead::whole64(v));
    }
    return {{"ok", false}, {"error", error}};
}

} // namespace

BackendProfile::BackendProfile(BackendHttp *http, BackendSession *session, QObject *parent)
    : QObject(parent), _http(http), _session(session)
{
}

// BackendSession::clear() raises the generation, so a number taken before a wait stops matching
// once the session was cleared. Without a session the answer is false, which lets callers use
// _session freely after a true result.
bool BackendProfile::same_login(int generation) const
{
    return _session && _session->generation == generation;
}

// Gives failed requests a profile to show from what the session already knows. Without a session
// the keys are the same but empty, so readers need no extra check.
QJsonObject BackendProfile::profile_from_session() const
{
    if (!_session)
        return {{"AccountId", ""}, {"DisplayName", ""}, {"AvatarUrl", ""}, {"Email", ""}, {"EmailVerified", false}};
    return {{"AccountId", _session->account_id},
            {"DisplayName", _session->display_name},
            {"AvatarUrl", _session->saved_avatar_url},
            {"Email", _session->email},
            {"EmailVerified", _session->email_verified}};
}

void BackendProfile::store_email(const QString &email, bool verified, bool force)
{
    if (!_session)
        return;
    // Compared before the assignments below, which would otherwise make the old and new values
    // equal and skip the save. The caller forces a save when it changed another session field that
    // this comparison does not cover.
    const bool changed = _session->email != email || _session->email_verified != verified;
    _session->email = email;
    _session->email_verified = verified;
    if (changed || force)
        _session->save();
}

QCoro::Task<QJsonObject> BackendProfile::get_player_profile()
{
    QPointer<BackendProfile> self(this);
    // Taken before the wait; read afterwards it would match whatever login is there by then.
    const int generation = _session ? _session->generation : 0;
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", "no transport"}, {"Profile", profile_from_session()}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/profile"));
    // No "Profile" here, unlike the other failures, because building it would read members of a
    // destroyed object.
    if (!self)
        co_return QJsonObject{{"ok", false}, {"error", r.error_message()}};
    if (!r.ok) {
        warn(QStringLiteral("get_player_profile"), r);
        co_return QJsonObject{{"ok", false}, {"error", r.error_message()}, {"Profile", profile_from_session()}};
    }
    const QJsonObject answer = r.data.toObject();
    // After a logout or another sign-in the session belongs to someone else:
    // the answer is still returned, but nothing of it goes into the session.
    const bool current = same_login(generation);

    // An empty or missing avatar leaves the session's one in place. The session's own method saves
    // by itself, and only when the address differs.
    const QString avatar = answer.value(QLatin1String("avatarUrl")).toString();
    if (current && !avatar.isEmpty())
        _session->update_avatar_url(avatar);

    // Starts from the session's values, so an answer without an "email" member changes nothing. A
    // member that is present wins even when null, which clears the address.
    QString email = current ? _session->email : QString();
    bool verified = current ? _session->email_verified : false;
    if (answer.contains(QLatin1String("email"))) {
        email = answer.value(QLatin1String("email")).toString(); // null reads as ""
        verified = answer.value(QLatin1String("emailVerified")).toBool(false);
    }
    // An address must exist to be verified: "email": null with "emailVerified": true ends as ""
    // and false.
    verified = verified && !email.isEmpty();
    if (current) {
        // An account with an e-mail address is no longer a guest. The address may already match
        // the session's, so the dropped flag forces the save that store_email() would otherwise
        // skip.
        bool dropped_guest = false;
        if (!email.isEmpty() && _session->is_guest) {
            _session->is_guest = false;
            dropped_guest = true;
        }
        store_email(email, verified, dropped_guest);
    }

    // An accountId that is not a string counts as missing. The session fills the gap only for the
    // same login; after a change the field stays empty rather than carrying another account's id.
    const QJsonValue account = answer.value(QLatin1String("accountId"));
    QString account_id = account.isString() ? account.toString() : QString();
    if (account_id.isEmpty() && current)
        account_id = _session->account_id;
    QString avatar_out = avatar;
    if (avatar_out.isEmpty() && current)
        avatar_out = _session->saved_avatar_url;
    const QJsonObject profile{{"AccountId", account_id},
                              {"DisplayName", answer.value(QLatin1String("displayName")).toString()},
                              {"AvatarUrl", avatar_out},
                              {"Email", email},
                              {"EmailVerified", verified}};
    co_return QJsonObject{{"ok", true}, {"Profile", profile}};
}

// Shared path of the display name and avatar updates: the session changes only after the backend
// accepted the body. The result is still ok when apply was not run, since the write itself
// succeeded for the login that asked.
QCoro::Task<QJsonObject> BackendProfile::put_profile(QJsonObject body, std::function<void(BackendSession *)> apply)
{
    QPointer<BackendProfile> self(this);
    const int generation = _session ? _session->generation : 0;
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", "no transport"}};
    const BackendResult r = co_await _http->put_json(QStringLiteral("/me/profile"), body);
    if (!r.ok)
        co_return failure(r);
    // self is tested first because same_login() reads a member.
    if (self && same_login(generation))
        apply(_session);
    co_return QJsonObject{{"ok", true}};
}

QCoro::Task<QJsonObject> BackendProfile::update_display_name(QString display_name)
{
    const QJsonObject body{{"displayName", display_name}};
    // Built before the wait: g++ 12 loses a temporary callable in a co_await's arguments.
    std::function<void(BackendSession *)> apply = [display_name](BackendSession *session) {
        session->display_name = display_name;
        session->save();
    };
    const QJsonObject r = co_await put_profile(body, std::move(apply));
    co_return r;
}

QCoro::Task<QJsonObject> BackendProfile::update_avatar_url(QString url)
{
    const QJsonObject body{{"avatarUrl", url}};
    // The url is captured by value, as the callback runs after the request. No save() is needed
    // here, because the session's update_avatar_url() does it when the address changed.
    std::function<void(BackendSession *)> apply = [url](BackendSession *session) { session->update_avatar_url(url); };
    const QJsonObject r = co_await put_profile(body, std::move(apply));
    co_return r;
}

// QJsonObject keeps its members sorted by key, so the order the backend sent survives only in the
// raw text. For {"wins": 3, "games": 9} the text gives wins first, while the parsed object alone
// would list games first.
QJsonArray BackendProfile::statistics_of(const QJsonValue &answer, const QByteArray &body)
{
    QJsonArray list;
    const QJsonObject stats = answer.toObject();
    // In the answer's order when its text is at hand, else in key order.
    QStringList names = JsonKeyOrder::top_level_keys(body);
    // The names from the text are used only if there are as many as parsed members; otherwise the
    // parsed keys are listed, so that no statistic is left out when the text is not passed.
    if (names.size() != stats.size())
        names = stats.keys();
    for (const QString &name : names)
        list.append(QJsonObject{{"StatName", name}, {"Value", JsonRead::whole64(stats.value(name), 0)}});
    return list;
}

// Needs no guard for the object's lifetime: after the wait it uses only the result and functions
// that read no members.
QCoro::Task<QJsonObject> BackendProfile::get_statistics()
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", "no transport"}, {"Statistics", QJsonArray()}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/stats"));
    if (!r.ok) {
        warn(QStringLiteral("get_statistics"), r);
        co_return QJsonObject{{"ok", false}, {"error", r.error_message()}, {"Statistics", QJsonArray()}};
    }
    co_return QJsonObject{{"ok", true}, {"Statistics", statistics_of(r.data, r.body)}};
}

// The answer of a plain GET, or null after a failure (logged under `what`).
QCoro::Task<QJsonValue> BackendProfile::fetch_data(QString path, QString what)
{
    if (!_http)
        co_return QJsonValue();
    const BackendResult r = co_await _http->get_json(path);
    if (!r.ok) {
        warn(what, r);
        co_return QJsonValue();
    }
    co_return r.data;
}

QCoro::Task<QJsonArray> BackendProfile::fetch_achievements()
{
    // A failure comes back as null, which toArray() turns into an empty list, so callers see no
    // difference between a failed request and no achievements. The league and economy calls do the
    // same with an empty object.
    const QJsonValue v = co_await fetch_data(QStringLiteral("/me/achievements"), QStringLiteral("fetch_achievements"));
    co_return v.toArray();
}

QCoro::Task<QJsonObject> BackendProfile::fetch_leagues()
{
    const QJsonValue v = co_await fetch_data(QStringLiteral("/me/leagues"), QStringLiteral("fetch_leagues"));
    co_return v.toObject();
}

QCoro::Task<QJsonObject> BackendProfile::fetch_economy()
{
    const QJsonValue v = co_await fetch_data(QStringLiteral("/me/economy"), QStringLiteral("fetch_economy"));
    co_return v.toObject();
}

// Looks for SETTINGS_KEY inside the member "0" of the answer. The value may be the object itself
// or a string that holds the object as JSON text.
QJsonObject BackendProfile::settings_blob(const QJsonValue &answer)
{
    const QJsonValue group = answer.toObject().value(QLatin1String("0"));
    if (!group.isObject())
        return {};
    const QJsonValue v = group.toObject().value(SETTINGS_KEY);
    if (v.isObject())
        return v.toObject();
    // Text that does not parse, or parses to something other than an object, falls through to the
    // empty result.
    if (v.isString() && !v.toString().trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return {};
}

// An answer without a blob is still a success with {}, so set_settings() can begin from an empty
// object. A failed request has ok false, which is what keeps set_settings() from overwriting
// stored keys with a nearly empty blob.
QCoro::Task<QJsonObject> BackendProfile::get_settings()
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", "no transport"}, {"Settings", QJsonObject()}};
    const BackendResult r = co_await _http->get_json(QStringLiteral("/me/data"));
    if (!r.ok) {
        warn(QStringLiteral("get_settings"), r);
        co_return QJsonObject{{"ok", false}, {"error", r.error_message()}, {"Settings", QJsonObject()}};
    }
    co_return QJsonObject{{"ok", true}, {"Settings", settings_blob(r.data)}};
}

QCoro::Task<QJsonObject> BackendProfile::update_settings(QJsonObject settings)
{
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", "no transport"}};
    // The key becomes part of the path, so characters with a meaning in a URL must be encoded.
    const QString path = QStringLiteral("/me/data/") + QString::fromLatin1(QUrl::toPercentEncoding(SETTINGS_KEY));
    const BackendResult r = co_await _http->put_json(path, settings);
    if (!r.ok)
        co_return failure(r);
    co_return QJsonObject{{"ok", true}};
}

// Goes through set_settings() and so waits for its turn like any other change.
QCoro::Task<QJsonObject> BackendProfile::set_setting(QString key, QJsonValue value)
{
    QJsonObject changes;
    changes.insert(key, value);
    co_return co_await set_settings(changes);
}

// A free turn is claimed here and the coroutine goes on without suspending. When it is taken,
// false leads to await_suspend(), which queues the coroutine. A queued one does not come through
// here again when resumed, so the flag must already be set on its behalf.
bool BackendProfile::SettingsTurn::await_ready() noexcept
{
    if (profile->_settings_busy)
        return false;
    profile->_settings_busy = true;
    return true;
}

// Called once by each holder of the turn. If A holds it while B and C wait, A's call hands over to
// B and B's to C with the flag still set; C's call finds no waiter and clears it. Clearing it
// earlier would let a new caller in ahead of B.
void BackendProfile::release_settings_turn()
{
    if (_settings_waiters.empty()) {
        _settings_busy = false;
        return;
    }
    // The turn passes straight to the next waiter (still busy), resumed from the event
    // loop so a long queue does not nest.
    const std::coroutine_handle<> next = _settings_waiters.front();
    _settings_waiters.pop_front();
    QTimer::singleShot(0, this, [next] { next.resume(); });
}

QCoro::Task<QJsonObject> BackendProfile::set_settings(QJsonObject changes)
{
    // Made before the first wait, since the object can be destroyed while this call is queued as
    // well as during either request.
    QPointer<BackendProfile> self(this);
    co_await SettingsTurn{this};
    if (!self)
        co_return QJsonObject{{"ok", false}, {"error", "gone"}};
    const QJsonObject read = co_await get_settings();
    if (!self)
        co_return QJsonObject{{"ok", false}, {"error", "gone"}};
    // Each return made while holding the turn has to release it, or later callers would stay
    // queued. Stopping here also avoids writing a blob that lacks the keys that could not be read.
    if (!read.value(QLatin1String("ok")).toBool()) {
        release_settings_turn();
        co_return QJsonObject{{"ok", false}, {"error", read.value(QLatin1String("error"))}};
    }
    QJsonObject blob = read.value(QLatin1String("Settings")).toObject();
    // New values replace old ones and other keys stay: {"a": 1, "b": 2} with the change {"b": 3}
    // is written as {"a": 1, "b": 3}.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        blob.insert(it.key(), it.value());
    const QJsonObject written = co_await update_settings(blob);
    // Released only after the write has been answered, whether it worked or not, so the next
    // holder reads the blob as this one left it.
    if (self)
        release_settings_turn();
    co_return written;
}

QCoro::Task<QJsonObject> BackendProfile::add_username_password(QString username, QString email, QString password)
{
    QPointer<BackendProfile> self(this);
    // The upgrade sends the current token in its body, so it cannot start without one.
    if (!_session || _session->token.isEmpty() || !_http)
        co_return QJsonObject{{"ok", false}, {"error", "no session"}};
    const int generation = _session->generation;
    QJsonObject body{{"token", _session->token}, {"email", email}, {"password", password}};
    // The account takes the user name with the password, so it signs in by either.
    if (!username.isEmpty())
        body.insert("username", username);
    const BackendResult r = co_await _http->post_json(QStringLiteral("/auth/upgrade"), body, false);
    if (!r.ok)
        co_return failure(r);
    // The backend has done the upgrade by now, but the session no longer belongs to that login.
    // Storing the new token would mix two accounts, so the caller gets an error of its own.
    if (!self || !same_login(generation))
        co_return QJsonObject{{"ok", false}, {"error", "session_changed"}};
    // This must come first: it sets is_guest from the response and saves. The fields below then
    // override or add to it, and the second save() puts them on disk. A newly given address starts
    // as unverified.
    _session->update_from_auth(r.data.toObject());
    _session->is_guest = false;
    _session->email = email;
    _session->email_verified = false;
    _session->save();
    co_return QJsonObject{{"ok", true}};
}

QCoro::Task<QJsonObject> BackendProfile::request_email_code(QString email)
{
    QPointer<BackendProfile> self(this);
    // The two e-mail-code calls return "error" as an object and not as text, so this local failure
    // is wrapped the same way as code_failure() does it.
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{{"error", "no transport"}}}};
    const int generation = _session ? _session->generation : 0;
    QJsonObject body;
    // Without an address the body stays empty, and the one to show comes from the answer or the
    // session.
    if (!email.isEmpty())
        body.insert("email", email);
    const BackendResult r = co_await _http->request(QStringLiteral("POST"), QStringLiteral("/me/email/request-code"), body,
                                                    true, true, false);
    if (!r.ok)
        co_return code_failure(r);
    const QJsonObject answer = r.data.toObject();
    const bool current = self && same_login(generation);
    QString address = answer.value(QLatin1String("email")).toString();
    // The order is the answer's address, then the one asked for, then the session's, the last only
    // for the same login.
    if (address.isEmpty())
        address = !email.isEmpty() ? email : (current ? _session->email : QString());
    const bool already = answer.value(QLatin1String("alreadyVerified")).toBool(false);
    // Nothing is left to confirm here, so the session is marked verified at once. An empty address
    // is not stored, as it would wipe the known one.
    if (already && current && !address.isEmpty())
        store_email(address, true, false);
    // When the backend names no times, the code counts as valid for 900 seconds (15 minutes) and a
    // resend as possible after 60.
    co_return QJsonObject{{"ok", true},
                          {"email", address},
                          {"alreadyVerified", already},
                          {"expiresInSeconds", JsonRead::whole64(answer.value(QLatin1String("expiresInSeconds")), 900)},
                          {"resendAfterSeconds", JsonRead::whole64(answer.value(QLatin1String("resendAfterSeconds")), 60)}};
}

QCoro::Task<QJsonObject> BackendProfile::verify_email_code(QString code)
{
    QPointer<BackendProfile> self(this);
    if (!_http)
        co_return QJsonObject{{"ok", false}, {"error", QJsonObject{{"error", "no transport"}}}};
    const int generation = _session ? _session->generation : 0;
    const QJsonObject body{{"code", code}};
    const BackendResult r = co_await _http->request(QStringLiteral("POST"), QStringLiteral("/me/email/verify-code"), body,
                                                    true, true, false);
    if (!r.ok)
        co_return code_failure(r);
    const QJsonObject answer = r.data.toObject();
    const bool current = self && same_login(generation);
    QString address = answer.value(QLatin1String("email")).toString();
    if (address.isEmpty() && current)
        address = _session->email;
    // An accepted code proves the address, so it is stored as verified and ends guest status. The
    // save is forced if that flag changed, because store_email() compares only the address and its
    // verified flag.
    if (current) {
        bool dropped_guest = false;
        if (_session->is_guest) {
            _session->is_guest = false;
            dropped_guest = true;
        }
        store_email(address, true, dropped_guest);
    }
    co_return QJsonObject{{"ok", true}, {"email", address}, {"emailVerified", true}};
}
