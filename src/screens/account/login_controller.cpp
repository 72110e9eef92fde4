/*
 * Signs the user in and leads home. _start() prepares the fields and, when a session can be
 * resumed, hides the panel and tries that first; otherwise the buttons start one flow at a time,
 * guarded by _busy. The password, guest and browser paths meet in hand_on(), a refreshed session
 * goes through hand_on_refreshed(), and both tell the game manager before proceed_to_home(). _busy
 * and _retry_resume decide what the login button says and does. After each await a flow must check
 * that the panel still exists before touching it.
 */
#include "screens/account/login_controller.h"

#include "core/app_paths.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/config_file.h"
#include "core/dev_flags.h"
#include "screens/account/auth_navigation.h"
#include "screens/account/auth_ui.h"
#include "screens/account/login_texts.h"
#include "shared/ui/ui_input.h"
#include "singletons/game_manager.h"

#ifdef TORVA_DEBUG_BUILD
#include "screens/account/debug_accounts.h"
#endif

#include <QDebug>
#include <QPointer>

namespace {

GameManager *gm()
{
    return GameManager::Instance();
}

QJsonObject error_of(const QJsonObject &result)
{
    return result.value(QLatin1String("error")).toObject();
}

bool ok(const QJsonObject &result)
{
    return result.value(QLatin1String("ok")).toBool();
}

} // namespace

LoginController::LoginController(QQuickItem *parent) : AuthPanel(parent) {}

QString LoginController::saved_identifier()
{
    ConfigFile f;
    // Any load error, a missing file included, gives an empty identifier, and _start() then leaves
    // the field as it is.
    if (f.load(AppPaths::data_file(LOGIN_FILE)) != ConfigFile::OK)
        return {};
    const QVariant v = f.get_value(LOGIN_SECTION, LOGIN_KEY);
    return v.isNull() ? QString() : v.toString();
}

bool LoginController::save_identifier(const QString &identifier)
{
    ConfigFile f;
    f.set_value(LOGIN_SECTION, LOGIN_KEY, identifier);
    const ConfigFile::Error err = f.save(AppPaths::data_file(LOGIN_FILE));
    if (err != ConfigFile::OK)
        qWarning().noquote() << QStringLiteral("LoginController: could not save %1 (%2)").arg(LOGIN_FILE).arg(int(err));
    return err == ConfigFile::OK;
}

QString LoginController::login_button_text() const
{
    // Busy wins over retry: while a repeated refresh runs, the button shows LOGGING_IN, not RETRY.
    if (_busy)
        return LoginTexts::LOGGING_IN;
    return _retry_resume ? LoginTexts::RETRY : LoginTexts::LOGIN;
}

bool LoginController::remember_shown() const
{
    GameManager *g = gm();
    // Also false without a game manager or session. ask_remember() builds on this, so a choice the
    // user was not shown is not sent.
    return g && g->Session && g->Session->remember_store.available();
}

void LoginController::set_remember_checked(bool on)
{
    if (_remember == on)
        return;
    _remember = on;
    emit state_changed();
}

QUrl LoginController::debug_panel() const
{
#ifdef TORVA_DEBUG_BUILD
    return QUrl(QStringLiteral("qrc:/qt/qml/Torva/Screens/Account/DebugLoginPanel.qml"));
#else
    return {};
#endif
}

QVariant LoginController::texts() const
{
    return LoginTexts::all();
}

void LoginController::_set_buttons_disabled(bool disabled)
{
    // Changes only the mark behind busy(); the button handlers test _busy for themselves.
    if (_busy == disabled)
        return;
    _busy = disabled;
    emit state_changed();
}

void LoginController::show_panel()
{
    // Opacity is restored as well, since a panel left at opacity 0 would stay unseen even when
    // visible.
    setOpacity(1.0);
    setVisible(true);
}

void LoginController::on_password_edited()
{
    // Typing a password means the user prefers the form to a retry: the login button goes back to
    // LOGIN, and the next press sends the fields instead of a refresh.
    if (!_retry_resume)
        return;
    _retry_resume = false;
    emit state_changed();
}

void LoginController::_start()
{
    if (_password) {
        AuthUi::use_eye_glyph(_password);
        AuthUi::enable_select_all_on_double_click(_password);
        connect(_password, &UIInput::text_changed, this, &LoginController::on_password_edited);
    } else {
        qWarning("LoginController: the scene has no PasswordField");
    }
    if (_username) {
        AuthUi::enable_select_all_on_double_click(_username);
        // Filled in before any resume, so the form is ready if the silent attempt fails and the
        // panel appears.
        const QString saved = saved_identifier();
        if (!saved.isEmpty())
            _username->set_text(saved);
    } else {
        qWarning("LoginController: the scene has no UsernameField");
    }

    GameManager *g = gm();
    if (!g || !g->Session)
        return;

#ifdef TORVA_DEBUG_BUILD
    // A matching test account takes the place of the normal resume, hence the early return. The
    // identifier must match exactly, case included; an unknown one is logged and the normal start
    // goes on.
    if (DevFlags::auto_login() && !DevFlags::user().isEmpty()) {
        for (const DebugUser &user : debug_users()) {
            if (user.identifier == DevFlags::user()) {
                debug_auto_login(user);
                return;
            }
        }
        qWarning().noquote() << LoginTexts::LOG_UNKNOWN_DEBUG_USER.arg(DevFlags::user());
    }
#endif

    if (g->Session->can_resume()) {
        // Hidden first, so a successful resume goes home without the form flashing up. The silent
        // flow runs on after _start() returns and shows the panel itself if it fails.
        setVisible(false);
        if (g->Session->is_guest)
            silent_guest();
        else
            silent_refresh();
    }
}

// --- buttons ------------------------------------------------------------------------

void LoginController::login_pressed()
{
    if (_busy)
        return;
    // The flow raises _busy itself. The second callback is the recovery that clears it, as a mark
    // left set would block the other sign-in buttons too.
    start_flow([this] { return login_flow(); }, [this] { _set_buttons_disabled(false); });
}

void LoginController::guest_pressed()
{
    if (_busy)
        return;
    start_flow([this] { return guest_flow(); }, [this] { _set_buttons_disabled(false); });
}

void LoginController::google_pressed()
{
    social_pressed(QStringLiteral("google"));
}

void LoginController::telegram_pressed()
{
    social_pressed(QStringLiteral("telegram"));
}

void LoginController::social_pressed(const QString &provider)
{
    // A press is also dropped while social() reports a browser sign-in.
    if (_busy || social())
        return;
    start_flow([this, provider] { return social_flow(provider); }, [this] { _set_buttons_disabled(false); });
}

void LoginController::register_pressed()
{
    if (!_busy)
        emit navigate_requested(QStringLiteral("register"));
}

void LoginController::forgot_pressed()
{
    if (!_busy)
        emit navigate_requested(QStringLiteral("forgot"));
}

void LoginController::close_pressed()
{
    // Not held back by _busy, so closing works while a sign-in is running.
    AuthPanel::quit();
}

// --- flows --------------------------------------------------------------------------

QCoro::Task<> LoginController::silent_refresh()
{
    QPointer<LoginController> self(this);
    // Reached from _start() with the panel hidden and from login_flow() as the retry, where the
    // panel is visible and the mark holds off further presses.
    _set_buttons_disabled(true);
    const QJsonObject result = co_await gm()->Auth->refresh();
    if (!self || !in_tree())
        co_return;
    if (ok(result)) {
        co_await hand_on_refreshed();
        co_return;
    }
    // A rejected session is useless, so it is dropped and the form takes over. Any other error,
    // such as a lost connection, keeps the saved session and turns the login button into a retry.
    if (BackendAuth::session_rejected(error_of(result))) {
        gm()->logout();
        _retry_resume = false;
    } else {
        _retry_resume = true;
    }
    // Set directly so that the busy and retry changes reach the scene in one signal.
    _busy = false;
    emit state_changed();
    show_panel();
    // Focus goes to the likely next action: the button for a retry, else the password. Without a
    // login button the password gets it in both cases.
    if (_retry_resume && _login_button)
        _login_button->forceActiveFocus();
    else if (_password)
        _password->focus_edit();
}

QCoro::Task<> LoginController::silent_guest()
{
    QPointer<LoginController> self(this);
    const QJsonObject result = co_await gm()->Auth->login_as_guest();
    if (!self || !in_tree())
        co_return;
    if (ok(result)) {
        co_await hand_on(result.value(QLatin1String("login")).toObject(), true, true);
        co_return;
    }
    // As in silent_refresh(), only a rejection drops the saved session; there is no retry mode
    // here, and the error goes to the visible form.
    if (BackendAuth::session_rejected(error_of(result)))
        gm()->logout();
    show_panel();
    _on_login_failed(error_of(result), false);
}

QCoro::Task<> LoginController::login_flow()
{
    // Tested again because the flow is public and can be started without login_pressed().
    if (_busy)
        co_return;
    set_form_error(QString());
    // In retry mode the button repeats the refresh and the fields are not checked, so an empty
    // password is no obstacle.
    if (_retry_resume) {
        co_await silent_refresh();
        co_return;
    }
    if (!AuthUi::validate_identifier_credentials(_username, _password))
        co_return;
    // The identifier is trimmed; the password goes exactly as typed.
    co_await sign_in_with(_username->text().trimmed(), _password->text(), true);
}

QCoro::Task<> LoginController::guest_flow()
{
    if (_busy)
        co_return;
    set_form_error(QString());
    _set_buttons_disabled(true);
    QPointer<LoginController> self(this);
    const QJsonObject result = co_await gm()->Auth->login_as_guest();
    if (!self || !in_tree())
        co_return;
    if (!ok(result)) {
        _on_login_failed(error_of(result), false);
        co_return;
    }
    // _busy stays set on success; proceed_to_home() clears it only if home is not reached.
    co_await hand_on(result.value(QLatin1String("login")).toObject(), true, false);
}

// The provider is taken by value: a coroutine copies its value parameters into its frame, while a
// reference could dangle after the first suspension.
QCoro::Task<> LoginController::social_flow(QString provider)
{
    if (social())
        co_return;
    set_form_error(QString());
    _set_buttons_disabled(true);
    QPointer<LoginController> self(this);
    const QJsonObject result = co_await run_social(provider);
    if (!self || result.isEmpty())
        co_return;
    _set_buttons_disabled(false);
    if (ok(result)) {
        co_await hand_on(result.value(QLatin1String("login")).toObject(), false, false);
        co_return;
    }
    // A cancelled sign-in is the user's own choice and leaves no message.
    if (!result.value(QLatin1String("cancelled")).toBool())
        set_form_error(AuthUi::error_to_persian(error_of(result)));
}

QCoro::Task<> LoginController::hand_on_refreshed()
{
    // The saved sign-in holds the new token already.
    qInfo().noquote() << LoginTexts::LOG_AUTHENTICATED_REFRESH.arg(gm()->Session->account_id);
    // No login object came with the refresh, so an empty one is passed and the guest mark is read
    // from the session.
    gm()->on_logged_in(QJsonObject(), gm()->Session->is_guest);
    co_await proceed_to_home(true);
}

QCoro::Task<> LoginController::sign_in_with(QString identifier, QString password, bool remember_identifier)
{
    _set_buttons_disabled(true);
    QPointer<LoginController> self(this);
    // ask_remember() is read here, when the request is made, so ticking the box later does not
    // change this sign-in.
    const QJsonObject result = co_await gm()->Auth->login(identifier, password, ask_remember());
    if (!self || !in_tree())
        co_return;
    if (!ok(result)) {
        _on_login_failed(error_of(result), true);
        co_return;
    }
    // Reached only after the backend accepted the sign-in, so a mistyped identifier does not
    // replace the last good one. A failed save is only logged and the sign-in goes on.
    if (remember_identifier)
        save_identifier(identifier);
    co_await hand_on(result.value(QLatin1String("login")).toObject(), false, false);
}

QCoro::Task<> LoginController::hand_on(QJsonObject login, bool is_guest, bool silent)
{
    qInfo().noquote() << LoginTexts::LOG_AUTHENTICATED.arg(login.value(QLatin1String("accountId")).toString());
    // The game manager must know the login before the change of screen, since home opens for the
    // account it holds.
    gm()->on_logged_in(login, is_guest);
    co_await proceed_to_home(silent);
}

QCoro::Task<> LoginController::proceed_to_home(bool silent)
{
    QPointer<LoginController> self(this);
    const bool arrived = co_await AuthNavigation::to_home(this, silent);
    // After arriving there is nothing left to do here. Otherwise the panel may still be hidden and
    // locked from a silent start, so both are undone and the button gets the focus for another
    // try.
    if (arrived || !self || !in_tree())
        co_return;
    _set_buttons_disabled(false);
    show_panel();
    if (_login_button)
        _login_button->forceActiveFocus();
}

void LoginController::_on_login_failed(const QJsonObject &error, bool credentials)
{
    if (!in_tree())
        return;
    // A sign-in can fail while the panel is hidden, as after debug_auto_login(); without this its
    // message would go unseen.
    if (!isVisible())
        show_panel();
    show_failure_motion();
    const QString message = AuthUi::error_to_persian(error);
    // Only a wrong identifier or password from a credential sign-in is shown at the password
    // field. Guest failures, other errors and a missing field use the form's message.
    if (credentials && AuthUi::is_credential_error(error) && _password) {
        _password->set_error(message);
        _set_buttons_disabled(false);
        _password->focus_edit();
        return;
    }
    set_form_error(message);
    _set_buttons_disabled(false);
}

// --- test accounts (debug builds) ---------------------------------------------------

#ifdef TORVA_DEBUG_BUILD
QList<LoginController::DebugUser> LoginController::debug_users()
{
    return {{QStringLiteral(TORVA_DEBUG_USER_1), QStringLiteral(TORVA_DEBUG_PASSWORD_1)},
            {QStringLiteral(TORVA_DEBUG_USER_2), QStringLiteral(TORVA_DEBUG_PASSWORD_2)}};
}

void LoginController::debug_login_pressed(int index)
{
    const QList<DebugUser> users = debug_users();
    // With two accounts the valid indexes are 0 and 1; -1 or 2 is ignored.
    if (_busy || index < 0 || index >= users.size())
        return;
    const DebugUser user = users.at(index);
    start_flow([this, user] { return on_debug_login(user.identifier, user.password); },
               [this] { _set_buttons_disabled(false); });
}

QCoro::Task<> LoginController::on_debug_login(QString username, QString password)
{
    if (_username)
        _username->set_text(username);
    if (_password)
        _password->set_text(password);
    // A test account's sign-in leaves login.cfg alone.
    co_await sign_in_with(username, password, false);
}

QCoro::Task<> LoginController::debug_auto_login(DebugUser user)
{
    QPointer<LoginController> self(this);
    setVisible(false);
    BackendSession *session = gm()->Session;
    // A saved session is reused only if it belongs to this account and is no guest. Case is
    // ignored here, so a session for "Tester" serves the account "tester".
    if (session->is_logged_in() && !session->is_guest
        && session->username.compare(user.identifier, Qt::CaseInsensitive) == 0) {
        const QJsonObject result = co_await gm()->Auth->refresh();
        if (!self || !in_tree())
            co_return;
        if (ok(result)) {
            co_await hand_on_refreshed();
            co_return;
        }
        // The refresh failed for whatever reason: the old session is dropped and the password
        // sign-in below starts afresh.
        gm()->logout();
    } else if (session->is_logged_in()) {
        gm()->logout();
    }
    co_await on_debug_login(user.identifier, user.password);
}
#endif
