/*
 * Keeps the socket authenticated across connects, refusals and expiring tokens. A new connection
 * sends the session token, renewing it first if it has expired; a refusal gets one renewal and one
 * more try, and a second refusal in a row signs the player out. Separately, frame time is summed
 * to check the token at intervals and refresh it before it runs out. The coroutines share
 * _login_serial, which ties an answer to the login that asked for it, and _login_renewed, which
 * marks the one renewal as spent.
 */
#include "singletons/game_manager.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/network_client.h"
#include "shared/ui/navigation/routes.h"

#include <QDebug>
#include <cmath>

// Keeping the socket signed in: authentication on connect, renewal on refusal, the
// periodic bearer check and the background refresh.

QCoro::Task<> GameManager::_authenticate_connection()
{
    // Until this login's league and economy are in; their arrival authenticates.
    if (_login_data_serial != _login_serial)
        co_return;
    // The manager can be destroyed while a coroutine waits, so no member may be touched after a
    // co_await until this pointer has been checked.
    QPointer<GameManager> self(this);
    if (Session->is_token_expired()) {
        const bool renewed = co_await _renew_login();
        if (!self || !renewed)
            co_return;
    }
    // Checked after the wait, because the socket may have dropped or the player signed out during
    // the renewal.
    if (Network->is_connected_state() && IsLoggedIn)
        Network->send_authentication(MyAccountId, MyDisplayName, Session->token, IsGuest());
}

// A guest logs in as a guest again, where other accounts use refresh(). Callers take only "ok" and
// "error" from the answer and read the token itself from Session.
QCoro::Task<QJsonObject> GameManager::_fetch_fresh_token()
{
    if (IsGuest())
        co_return co_await Auth->login_as_guest();
    co_return co_await Auth->refresh();
}

// True means the caller may send the token. On false there is nothing left for it to do: the
// answer was out of date, the login has been ended, or a reconnect has been asked for here.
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
    // The renewal failed without the session being rejected, so the login is kept. Clearing the
    // flag gives the next refusal a renewal of its own.
    _login_renewed = false;
    Network->retry_connection();
    co_return false;
}

// Any error other than "banned", including an empty one, shows the expired-login text.
void GameManager::_end_expired_login(const QJsonObject &error)
{
    _login_renewed = false;
    logout();
    const bool banned = error.value(QLatin1String("error")).toString() == u"banned";
    _show_alert(QStringLiteral("ورود به حساب"), banned ? QStringLiteral("این حساب مسدود شده است.")
                                                      : QStringLiteral("زمان ورود شما به پایان رسیده است. لطفاً دوباره وارد شوید."));
    _change_scene_straight(routes::LOGIN);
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
    // A success ends the run of refusals, so a later one may renew again.
    _login_renewed = false;
    emit network_authenticated(response);
    _push_cosmetics_to_server();
    _maybe_request_dev_quick_start();
}

void GameManager::_on_authentication_failed(const QString &code, const QString &reason)
{
    qWarning().noquote() << QStringLiteral("GameManager: network auth failed: %1 %2").arg(code, reason);
    emit network_auth_failed(reason);
    // This code asks for another attempt and says nothing against the token, so no renewal is
    // spent on it.
    if (code == NetworkClient::AUTH_TRY_AGAIN) {
        Network->retry_connection();
        return;
    }
    if (_login_renewed) {
        _end_expired_login();
        return;
    }
    // Set before the renewal starts, because a failed renewal clears it and setting it afterwards
    // could undo that. The first refusal sets it and resends; a second one finds it set and ends
    // the login.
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
    // Asks for a frame when the rest of the interval is over. With an interval of 60 s, a sum of
    // 130 s leaves 10, so the next wake is 50 s away.
    FrameTicker::Instance()->wake_in(SESSION_REFRESH_CHECK_INTERVAL_SEC - _token_check_acc);
    _check_token();
}

void GameManager::_check_token()
{
    // An expiry of zero or less means none is known, so there is nothing to measure against.
    if (!Network->is_authenticated() || Session->expires_at <= 0.0)
        return;
    const double remaining = Session->expires_at - Clock::now_sec();
    // The lead depends on whether a refresh token is held. A token already past its expiry has a
    // negative remainder and is refreshed as well.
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
    // Passes the new token over the live socket. If the socket has dropped meanwhile nothing is
    // sent, and the next connection reads the token from Session.
    if (Network->is_authenticated())
        Network->refresh_session(MyAccountId, MyDisplayName, Session->token);
}
