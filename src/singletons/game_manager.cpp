#include "singletons/game_manager.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/build_config.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/seq_logger.h"
#include "core/frame_ticker.h"
#include "core/network/network_client.h"
#include "core/navigation/scene_router.h"
#include "shared/ui/dialogs/dialog_manager.h"

#include <QDebug>
#include <QQuickWindow>
#include <QJsonValue>
#include <cmath>

namespace {

GameManager *g_instance = nullptr;

const QString PROD_API_HOST = QStringLiteral(TORVA_PROD_API_HOST);
const QString DEV_API_HOST = QStringLiteral(TORVA_DEV_API_HOST);
const QString PROD_FALLBACK_HOST = QStringLiteral(TORVA_PROD_FALLBACK_HOST);
const QString DEV_FALLBACK_HOST = QStringLiteral(TORVA_DEV_FALLBACK_HOST);

QString text_of(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// "serverPort" as a number or a text; 0 when it is neither.
double port_value(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

} // namespace

GameManager *GameManager::Instance()
{
    return g_instance;
}

GameManager::GameManager(QObject *parent) : QObject(parent)
{
    g_instance = this;

    Session = new BackendSession(this);
    Session->load_from_disk();
    _http = new BackendHttp(this);
    _http->session = Session;

    Auth = new BackendAuth(_http, Session, this);
    User = new BackendUser(_http, this);
    Profile = new BackendProfile(_http, Session, this);
    League = new LeagueService(this);

    Network = new NetworkClient(this);
    Network->setObjectName(QStringLiteral("NetworkClient"));
    Network->configure(DEFAULT_SERVER_ADDRESS, DEFAULT_SERVER_PORT);
    connect(Network, &NetworkClient::state_changed, this, &GameManager::_on_network_state_changed);
    connect(Network, &NetworkClient::authenticated, this, &GameManager::_on_authenticated);
    connect(Network, &NetworkClient::authentication_failed, this, &GameManager::_on_authentication_failed);

    _initialize_network_services();

    _ticker_id = FrameTicker::Instance()->add(this, [this](double delta) { _on_frame(delta); });
}

GameManager::~GameManager()
{
    FrameTicker::Instance()->remove(_ticker_id);
    _dispose_network_services();
    if (Network) {
        Network->prepare_auth = nullptr;
        QObject::disconnect(Network, nullptr, this, nullptr);
        Network->disconnect_from_server();
    }
    if (g_instance == this)
        g_instance = nullptr;
}

bool GameManager::IsGuest() const
{
    return Session ? Session->is_guest : false;
}

void GameManager::set_is_guest(bool guest)
{
    if (!Session || Session->is_guest == guest)
        return;
    Session->is_guest = guest;
    emit identity_changed();
}

void GameManager::on_logged_in(const QJsonObject &result, bool is_guest)
{
    if (!text_of(result.value(QLatin1String("token"))).isEmpty())
        Session->update_from_auth(result);
    if (is_guest) {
        Session->is_guest = true;
        Session->save();
    }

    MyAccountId = !Session->account_id.isEmpty() ? Session->account_id : text_of(result.value(QLatin1String("accountId")));
    const auto pick = [&result](const char *key, const QString &fallback) {
        const QString v = text_of(result.value(QLatin1String(key)));
        return v.isEmpty() ? fallback : v;
    };
    MyDisplayName = pick("displayName", Session->display_name);
    MyUsername = pick("username", Session->username);
    MyEmail = pick("email", Session->email);
    const QJsonValue verified = result.value(QLatin1String("emailVerified"));
    MyEmailVerified = (verified.isBool() ? verified.toBool() : Session->email_verified) && !MyEmail.isEmpty();
    IsLoggedIn = true;
    ++_login_serial;

    Session->display_name = MyDisplayName;
    Session->username = MyUsername;
    Session->email = MyEmail;
    Session->email_verified = MyEmailVerified;
    Session->save();

    _set_chat_sender_name();
    _tag_telemetry();
    emit identity_changed();
    emit logged_in();

    warm_caches_after_login();
    _configure_and_connect();
}

QCoro::Task<QJsonObject> GameManager::fetch_app_settings()
{
    QPointer<GameManager> self(this);
    const BackendResult r = co_await _http->get_json(QStringLiteral("/app/bootstrap"), false);
    if (!self)
        co_return QJsonObject();
    if (!r.ok || !r.data.isObject()) {
        const QString why = r.ok ? QStringLiteral("answer is not an object") : r.error_message();
        qWarning().noquote() << QStringLiteral("GameManager: fetch_app_settings failed: %1").arg(why);
        co_return QJsonObject(AppSettings);
    }
    AppSettings = r.data.toObject();
    // A copy: QCoro moves from a non-const lvalue given to co_return.
    co_return QJsonObject(AppSettings);
}

GameManager::ServerEndpoint GameManager::resolve_server_endpoint(const QString &backend_base_url,
                                                                 const QJsonObject &app_settings)
{
    ServerEndpoint ep;
    ep.address = DEFAULT_SERVER_ADDRESS;
    ep.port = DEFAULT_SERVER_PORT;

    const QString env_address = qEnvironmentVariable(ENV_VAR_ADDRESS.toLatin1().constData());
    const QString env_port = qEnvironmentVariable(ENV_VAR_PORT.toLatin1().constData());
    const bool address_set = !env_address.isEmpty();
    const bool port_set = !env_port.isEmpty();
    if (address_set)
        ep.address = env_address;
    if (port_set) {
        bool ok = false;
        const int port = env_port.trimmed().toInt(&ok);
        if (ok && port > 0 && port <= 65535)
            ep.port = port;
        else
            qWarning().noquote() << QStringLiteral("GameManager: %1=%2 is not a port; using %3")
                                        .arg(ENV_VAR_PORT, env_port)
                                        .arg(DEFAULT_SERVER_PORT);
    }

    const QString env = qEnvironmentVariable(ENV_VAR_ENV.toLatin1().constData());
    ep.local = !env.isEmpty() ? env == u"local" : (!DevFlags::client_id().isEmpty() || DevFlags::auto_login());

    if (ep.local) {
        ep.address = DEFAULT_SERVER_ADDRESS;
        ep.port = DEFAULT_SERVER_PORT;
        qInfo().noquote() << QStringLiteral("GameManager: local session, local game server forced (%1:%2)")
                                 .arg(ep.address)
                                 .arg(ep.port);
    } else if (!address_set || !port_set) {
        if (backend_base_url.startsWith(QLatin1String("https://"))) {
            if (!address_set)
                ep.address = backend_base_url.mid(int(qstrlen("https://")));
            if (!port_set)
                ep.port = 443;
        } else {
            if (!address_set) {
                const QString address = text_of(app_settings.value(QLatin1String("serverAddress"))).trimmed();
                if (!address.isEmpty())
                    ep.address = address;
            }
            if (!port_set) {
                const double port = port_value(app_settings.value(QLatin1String("serverPort")));
                if (std::isfinite(port) && port > 0 && port <= 65535)
                    ep.port = int(port);
            }
        }
    }

    ep.secure = ep.port == 443;
    if (ep.secure) {
        if (ep.address == PROD_API_HOST)
            ep.fallbacks << PROD_FALLBACK_HOST;
        else if (ep.address == DEV_API_HOST)
            ep.fallbacks << DEV_FALLBACK_HOST;
    }
    return ep;
}

QCoro::Task<> GameManager::_configure_and_connect()
{
    QPointer<GameManager> self(this);
    const quint64 serial = _login_serial;
    const auto current = [&] { return self && serial == _login_serial && IsLoggedIn; };

    co_await League->load_from_backend(Profile);
    if (!current())
        co_return;
    co_await fetch_app_settings();
    if (!current())
        co_return;
    const QJsonObject economy = co_await Profile->fetch_economy();
    if (!current())
        co_return;
    Economy = economy;

    const ServerEndpoint ep = resolve_server_endpoint(_http->base_url(), AppSettings);
    qInfo().noquote() << QStringLiteral("GameManager: resolved game server = %1://%2:%3 (fallbacks=[%4])")
                             .arg(ep.secure ? QStringLiteral("wss") : QStringLiteral("ws"), ep.address)
                             .arg(ep.port)
                             .arg(ep.fallbacks.join(QStringLiteral(", ")));
    Network->configure(ep.address, ep.port, ep.secure, ep.fallbacks);
    Network->prepare_auth = [this] { _authenticate_connection(); };
    Network->connect_to_server();
}

QCoro::Task<> GameManager::_authenticate_connection()
{
    QPointer<GameManager> self(this);
    if (Session->is_token_expired()) {
        const bool renewed = co_await _renew_login();
        if (!self || !renewed)
            co_return;
    }
    if (Network->is_connected_state() && IsLoggedIn)
        Network->send_authentication(MyAccountId, MyDisplayName, Session->token, IsGuest());
}

QCoro::Task<QJsonObject> GameManager::_fetch_fresh_token()
{
    if (IsGuest())
        co_return co_await Auth->login_as_guest();
    co_return co_await Auth->refresh();
}

QCoro::Task<bool> GameManager::_renew_login()
{
    QPointer<GameManager> self(this);
    const QString account_id = MyAccountId;
    const quint64 serial = _login_serial;
    const QJsonObject result = co_await _fetch_fresh_token();
    // Signed out, or someone else signed in, while the answer was on its way.
    if (!self || serial != _login_serial || !IsLoggedIn || MyAccountId != account_id)
        co_return false;
    if (result.value(QLatin1String("ok")).toBool())
        co_return true;
    const QJsonObject error = result.value(QLatin1String("error")).toObject();
    if (BackendAuth::session_rejected(error)) {
        _end_expired_login(error);
        co_return false;
    }
    _login_renewed = false;
    Network->retry_connection();
    co_return false;
}

void GameManager::_end_expired_login(const QJsonObject &error)
{
    _login_renewed = false;
    logout();
    const bool banned = error.value(QLatin1String("error")).toString() == u"banned";
    _show_alert(QStringLiteral("ورود به حساب"), banned ? QStringLiteral("این حساب مسدود شده است.")
                                                      : QStringLiteral("زمان ورود شما به پایان رسیده است. لطفاً دوباره وارد شوید."));
    _change_scene_straight(LOGIN_SCENE);
}

void GameManager::logout()
{
    const QString refresh_token = Session->refresh_token;
    if (!refresh_token.isEmpty())
        Auth->revoke(refresh_token); // not awaited

    _dispose_network_services();
    _initialize_network_services();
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
    ++_login_serial;

    _clear_telemetry();
    User->clear_inventory_cache();

    emit identity_changed();
    emit logged_out();
}

void GameManager::set_display_name(const QString &display_name)
{
    MyDisplayName = display_name;
    Session->display_name = display_name;
    Session->save();
    emit identity_changed();
}

void GameManager::set_username(const QString &username)
{
    MyUsername = username;
    Session->username = username;
    Session->save();
    emit identity_changed();
}

void GameManager::set_email(const QString &email, bool verified)
{
    MyEmail = email;
    MyEmailVerified = verified && !email.isEmpty();
    Session->email = MyEmail;
    Session->email_verified = MyEmailVerified;
    Session->save();
    emit identity_changed();
}

QCoro::Task<> GameManager::warm_caches_after_login()
{
    if (!IsLoggedIn)
        co_return;
    QPointer<GameManager> self(this);
    const quint64 serial = _login_serial;
    qInfo().noquote() << QStringLiteral("GameManager: cache prefetch starting (player state, friends, inventory, leaderboard, stats)");
    // Player state, friends, leaderboard and statistics join here as their modules arrive.
    co_await User->refresh_inventory();
    if (!self || serial != _login_serial)
        co_return;
    qInfo().noquote() << QStringLiteral("GameManager: cache prefetch complete");
}

void GameManager::_on_network_state_changed(int old_state, int new_state)
{
    qInfo().noquote() << QStringLiteral("GameManager: network state %1 -> %2").arg(old_state).arg(new_state);
    emit network_state_changed(old_state, new_state);
    if (old_state == NetworkClient::CONNECTING && new_state == NetworkClient::CONNECTED)
        _authenticate_connection();
    if (new_state == NetworkClient::AUTHENTICATED
        && (old_state == NetworkClient::RECONNECTING || old_state == NetworkClient::AUTHENTICATING))
        _show_success_toast(QStringLiteral("اتصال برقرار شد"));
}

void GameManager::_on_authenticated(const QJsonObject &response)
{
    qInfo().noquote() << QStringLiteral("GameManager: network authenticated");
    _login_renewed = false;
    emit network_authenticated(response);
    _push_cosmetics_to_server();
    _maybe_request_dev_quick_start();
}

void GameManager::_on_authentication_failed(const QString &code, const QString &reason)
{
    qWarning().noquote() << QStringLiteral("GameManager: network auth failed: %1 %2").arg(code, reason);
    emit network_auth_failed(reason);
    if (code == NetworkClient::AUTH_TRY_AGAIN) {
        Network->retry_connection();
        return;
    }
    if (_login_renewed) {
        _end_expired_login();
        return;
    }
    _login_renewed = true;
    _answer_refusal();
}

QCoro::Task<> GameManager::_answer_refusal()
{
    QPointer<GameManager> self(this);
    const bool renewed = co_await _renew_login();
    if (!self || !renewed)
        co_return;
    if (Network->is_connected_state())
        Network->send_authentication(MyAccountId, MyDisplayName, Session->token, IsGuest());
}

void GameManager::_on_frame(double delta)
{
    if (!IsLoggedIn)
        return;
    _token_check_acc += delta;
    if (_token_check_acc < SESSION_REFRESH_CHECK_INTERVAL_SEC) {
        FrameTicker::Instance()->wake_in(SESSION_REFRESH_CHECK_INTERVAL_SEC - _token_check_acc);
        return;
    }
    // Subtract, not reset: frame time summed stays real time.
    _token_check_acc = std::fmod(_token_check_acc, SESSION_REFRESH_CHECK_INTERVAL_SEC);
    FrameTicker::Instance()->wake_in(SESSION_REFRESH_CHECK_INTERVAL_SEC - _token_check_acc);
    _check_token();
}

void GameManager::_check_token()
{
    if (!Network->is_authenticated() || Session->expires_at <= 0.0)
        return;
    const double remaining = Session->expires_at - Clock::now_sec();
    const double lead = Session->refresh_token.isEmpty() ? SESSION_REFRESH_LEAD_SEC : SESSION_REFRESH_LEAD_WITH_REFRESH_SEC;
    if (remaining > lead)
        return;
    qInfo().noquote() << QStringLiteral("GameManager: bearer within %1m of expiry, refreshing").arg(remaining / 60.0, 0, 'f', 0);
    _refresh_in_background();
}

QCoro::Task<> GameManager::_refresh_in_background()
{
    QPointer<GameManager> self(this);
    const quint64 serial = _login_serial;
    const QJsonObject result = co_await _fetch_fresh_token();
    // A failure waits for the next check.
    if (!self || serial != _login_serial || !result.value(QLatin1String("ok")).toBool())
        co_return;
    if (Network->is_authenticated())
        Network->refresh_session(MyAccountId, MyDisplayName, Session->token);
}

void GameManager::_initialize_network_services()
{
    // The socket services (lobby, matchmaking, snapshots, chat, ..., the match session)
    // are built here, in their subscription order, once they exist.
}

void GameManager::_dispose_network_services()
{
    // Counterpart of _initialize_network_services().
}

void GameManager::_push_cosmetics_to_server()
{
    // The cosmetic catalog pushes the player's bead skin after every authentication.
}

void GameManager::_maybe_request_dev_quick_start()
{
    // Phase 2: the developer quick-start service asks for a match once per run.
}

void GameManager::_set_chat_sender_name()
{
    // The chat service takes MyDisplayName (or MyUsername) as its sender name.
}

void GameManager::_tag_telemetry()
{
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

void GameManager::set_window(QQuickWindow *window)
{
    _window = window;
}

QQuickWindow *GameManager::window() const
{
    return _window;
}

void GameManager::_show_alert(const QString &title, const QString &message)
{
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->show_alert(title, message);
}

void GameManager::_show_success_toast(const QString &message)
{
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(message, DialogManager::SUCCESS);
}

void GameManager::_change_scene_straight(const QString &scene)
{
    if (!_window || !SceneRouter::change_scene(_window, scene))
        qWarning().noquote() << QStringLiteral("GameManager: cannot change to %1").arg(scene);
}
