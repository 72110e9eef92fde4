/*
 * Turns a login answer into the signed-in state and takes that state down again at logout.
 * on_logged_in merges the answer with the session, announces the identity and then starts two
 * coroutines side by side: one warms caches, the other fetches settings, league and economy and
 * dials the game server. Both note _login_serial, which on_logged_in and logout raise, and compare
 * it again after their awaits, so that a run started for one login does not carry on into the
 * next.
 */
#include "singletons/game_manager.h"

#include "core/await_group.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_catalog.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_leaderboard.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/seq_logger.h"
#include "core/endpoints.h"
#include "core/json_read.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"

#include <QDebug>
#include <QJsonValue>

// Sign-in and sign-out: the identity taken from a login, the settings, economy and
// game-server endpoint fetched after it, the caches warmed, the telemetry tagged.

void GameManager::on_logged_in(const QJsonObject &result, bool is_guest)
{
    // An answer without a token leaves the session's credentials as they are; the identity below
    // then falls back on what the session already holds.
    if (!JsonRead::loose_text_exact(result.value(QLatin1String("token"))).isEmpty())
        Session->update_from_auth(result);
    // The mark is only set here, never cleared: with is_guest false the session keeps its own
    // value.
    if (is_guest) {
        Session->is_guest = true;
        Session->save();
    }

    // For the id the session comes first, and the answer's accountId serves only while the session
    // has none.
    MyAccountId = !Session->account_id.isEmpty() ? Session->account_id : JsonRead::loose_text_exact(result.value(QLatin1String("accountId")));
    // For the names the order is reversed: the answer wins, and missing or empty text falls back.
    // A displayName of "" with "Sara" in the session gives "Sara".
    const auto pick = [&result](const char *key, const QString &fallback) {
        const QString v = JsonRead::loose_text_exact(result.value(QLatin1String(key)));
        return v.isEmpty() ? fallback : v;
    };
    MyDisplayName = pick("displayName", Session->display_name);
    MyUsername = pick("username", Session->username);
    MyEmail = pick("email", Session->email);
    // Only a JSON boolean counts; a missing value, or the text "true", leaves the decision to the
    // session's flag. Without an email the result is false either way.
    const QJsonValue verified = result.value(QLatin1String("emailVerified"));
    MyEmailVerified = (verified.isBool() ? verified.toBool() : Session->email_verified) && !MyEmail.isEmpty();
    IsLoggedIn = true;
    // Raised before the coroutines below start, so that they note the new number while runs of an
    // earlier login find theirs out of date.
    ++_login_serial;

    // Written back because the members now hold the merge of answer and session, and the saved
    // session must match them.
    Session->display_name = MyDisplayName;
    Session->username = MyUsername;
    Session->email = MyEmail;
    Session->email_verified = MyEmailVerified;
    Session->save();

    _set_chat_sender_name();
    _tag_telemetry();
    emit identity_changed();
    emit logged_in();

    // Neither task is awaited. A QCoro task runs at once up to its first suspension and goes on by
    // itself when its handle is dropped.
    warm_caches_after_login();
    _configure_and_connect();
}

QCoro::Task<QJsonObject> GameManager::fetch_app_settings()
{
    // The pointer turns null if the manager is destroyed during the await; the members may be
    // touched only after testing it.
    QPointer<GameManager> self(this);
    const BackendResult r = co_await _http->get_json(QStringLiteral("/app/bootstrap"), false);
    if (!self)
        co_return QJsonObject();
    // Two failures meet here: the request failed, or it succeeded with something other than an
    // object, such as an array. AppSettings is left alone in both, so the caller gets the settings
    // of the last good fetch.
    if (!r.ok || !r.data.isObject()) {
        const QString why = r.ok ? QStringLiteral("answer is not an object") : r.error_message();
        qWarning().noquote() << QStringLiteral("GameManager: fetch_app_settings failed: %1").arg(why);
        co_return QJsonObject(AppSettings);
    }
    AppSettings = r.data.toObject();
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    co_return QJsonObject(AppSettings);
}

QCoro::Task<> GameManager::_configure_and_connect()
{
    QPointer<GameManager> self(this);
    const quint64 serial = _login_serial;
    // self is tested first because the other two read members. The serial is needed beside
    // IsLoggedIn: a run begun at serial 5 must stop after a logout and a new login have made it 7,
    // although IsLoggedIn is true again.
    const auto current = [&] { return self && serial == _login_serial && IsLoggedIn; };

    // The three are asked at once; only the app settings carry the server's address, so
    // the dial goes out when they are in, and the authentication waits for the rest.
    QCoro::Task<> league = League->load_from_backend(Profile);
    QCoro::Task<QJsonObject> settings = fetch_app_settings();
    QCoro::Task<QJsonObject> economy = Profile->fetch_economy();

    co_await settings;
    if (!current())
        co_return;
    // AppSettings is read instead of the awaited result; after a failed fetch both hold the
    // earlier settings.
    const Endpoints::ServerEndpoint ep = Endpoints::game_server(_http->base_url(), AppSettings);
    qInfo().noquote() << QStringLiteral("GameManager: resolved game server = %1://%2:%3 (fallbacks=[%4])")
                             .arg(ep.secure ? QStringLiteral("wss") : QStringLiteral("ws"), ep.address)
                             .arg(ep.port)
                             .arg(ep.fallbacks.join(QStringLiteral(", ")));
    Network->configure(ep.address, ep.port, ep.secure, ep.fallbacks);
    // In place before the dial, so that no connection comes up without it; logout takes it away
    // again.
    Network->prepare_auth = [this] { _authenticate_connection(); };
    Network->connect_to_server();

    co_await league;
    if (!current())
        co_return;
    const QJsonObject economy_record = co_await economy;
    if (!current())
        co_return;
    Economy = economy_record;
    // Records which login the league and economy data belong to, and is set only once both are in.
    _login_data_serial = serial;
    // The socket opened while they loaded: it was left for this moment.
    if (Network->state() == NetworkClient::CONNECTED)
        _authenticate_connection();
}

void GameManager::logout()
{
    // Copied and revoked before Session->clear() empties it.
    const QString refresh_token = Session->refresh_token;
    if (!refresh_token.isEmpty())
        Auth->revoke(refresh_token); // not awaited

    if (Matchmaking)
        Matchmaking->cancel();
    // The next account must not take this one's start or answer its restore dialog.
    _forget_match_routing();
    // The services are replaced, not emptied, so a pointer taken to one of them earlier must not
    // be used past here.
    _dispose_network_services();
    _initialize_network_services();
    // Without the hook a later connection is not authenticated until the next login installs it
    // again.
    Network->prepare_auth = nullptr;
    Network->disconnect_from_server();

    Session->clear();
    MyAccountId.clear();
    MyDisplayName.clear();
    MyUsername.clear();
    MyEmail.clear();
    MyEmailVerified = false;
    IsLoggedIn = false;
    _login_renewed = false;
    // Makes the coroutines of the ended login stop at their next check.
    ++_login_serial;
    _set_chat_sender_name();

    _clear_telemetry();
    Leaderboard->clear_cache();
    Friends->clear_cache();
    Catalog->clear_cache();
    User->clear_inventory_cache();
    _reset_catalogs_at_logout();
    PlayerState->clear();

    // Emitted last, so that directly connected slots see the members, session and caches already
    // emptied.
    emit identity_changed();
    emit logged_out();
}

QCoro::Task<> GameManager::warm_caches_after_login()
{
    if (!IsLoggedIn)
        co_return;
    QPointer<GameManager> self(this);
    const quint64 serial = _login_serial;
    qInfo().noquote() << QStringLiteral("GameManager: cache prefetch starting (player state, friends, inventory, leaderboard, stats)");
    // Two rounds: the second starts only when the whole first group has ended and the same login
    // still stands. The tasks have no result of their own and return an empty QVariant because the
    // group's task type asks for one.
    std::vector<AwaitGroup::TaskFn> first;
    first.push_back([self]() -> QCoro::Task<QVariant> {
        if (self && self->PlayerState && !self->PlayerState->has_loaded)
            co_await self->PlayerState->ensure_loaded();
        co_return QVariant();
    });
    first.push_back([self]() -> QCoro::Task<QVariant> {
        if (self)
            co_await self->Friends->refresh_friends();
        co_return QVariant();
    });
    first.push_back([self]() -> QCoro::Task<QVariant> {
        if (self)
            co_await self->User->refresh_inventory();
        co_return QVariant();
    });
    co_await AwaitGroup::run(std::move(first));
    if (!self || serial != _login_serial || !IsLoggedIn)
        co_return;
    std::vector<AwaitGroup::TaskFn> second;
    second.push_back([self]() -> QCoro::Task<QVariant> {
        if (self)
            co_await self->Leaderboard->warm_default(QStringLiteral("backgammon"));
        co_return QVariant();
    });
    second.push_back([self]() -> QCoro::Task<QVariant> {
        if (self && self->PlayerState)
            co_await self->PlayerState->ensure_statistics();
        co_return QVariant();
    });
    co_await AwaitGroup::run(std::move(second));
    if (!self || serial != _login_serial)
        co_return;
    qInfo().noquote() << QStringLiteral("GameManager: cache prefetch complete");
}

void GameManager::_tag_telemetry()
{
    // These are static and outlast the login, hence the matching _clear_telemetry at logout.
    SeqLogger::UserId = MyAccountId;
    SeqLogger::UserDisplayName = MyDisplayName;
    SeqLogger::Username = MyUsername;
    SentryClient::set_user(MyAccountId, MyUsername, MyDisplayName);
}

void GameManager::_clear_telemetry()
{
    SeqLogger::UserId.clear();
    SeqLogger::UserDisplayName.clear();
    SeqLogger::Username.clear();
    SentryClient::clear_user();
}
