/*
 * Builds the backend modules and the game-server client in order of dependence, and takes them
 * apart so that no callback reaches a half-destroyed manager. Sign-in details live both in the
 * manager's fields and in the session; the setters write both, save the session and then announce
 * the change. The guest flag is the exception, as it lives in the session alone. Alerts, toasts
 * and scene changes go through helpers that cope with a missing dialog manager or window.
 */
#include "singletons/game_manager.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_http.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_user.h"
#include "core/backend/league_service.h"
#include "core/endpoints.h"
#include "core/frame_ticker.h"
#include "core/network/network_client.h"
#include "core/navigation/scene_router.h"
#include "shared/ui/dialogs/dialog_manager.h"

#include <QDebug>
#include <QQuickWindow>

// Start-up and tear-down, the identity fields and the window the manager changes.

namespace {

// Set by the constructor and cleared by the destructor, so Instance() is null before start-up and
// after tear-down.
GameManager *g_instance = nullptr;

} // namespace

GameManager *GameManager::Instance()
{
    return g_instance;
}

GameManager::GameManager(QObject *parent) : QObject(parent)
{
    g_instance = this;

    // The session comes first, already loaded, because the transport and several modules below are
    // handed it. Passing this as parent makes Qt delete the modules with the manager.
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
    Network->configure(Endpoints::LOCAL_SERVER_ADDRESS, Endpoints::LOCAL_SERVER_PORT);
    connect(Network, &NetworkClient::state_changed, this, &GameManager::_on_network_state_changed);
    connect(Network, &NetworkClient::authenticated, this, &GameManager::_on_authenticated);
    connect(Network, &NetworkClient::authentication_failed, this, &GameManager::_on_authentication_failed);

    _initialize_network_services();

    // Registered last, so that the first frame finds everything above in place. The id is kept for
    // the destructor to unregister.
    _ticker_id = FrameTicker::Instance()->add(this, [this](double delta) { _on_frame(delta); });
}

GameManager::~GameManager()
{
    // Frames stop first, since _on_frame() works on the services taken down next.
    FrameTicker::Instance()->remove(_ticker_id);
    _dispose_network_services();
    if (Network) {
        // The client is a child and outlives this body, so its hook and signals are cut before the
        // disconnect. Otherwise the state change could call back into a manager being destroyed.
        Network->prepare_auth = nullptr;
        QObject::disconnect(Network, nullptr, this, nullptr);
        Network->disconnect_from_server();
    }
    // A manager built later may have taken the pointer over, and then it must stay.
    if (g_instance == this)
        g_instance = nullptr;
}

bool GameManager::IsGuest() const
{
    return Session ? Session->is_guest : false;
}

void GameManager::set_is_guest(bool guest)
{
    // Setting the same value again emits nothing, so bindings are not re-evaluated for no reason.
    if (!Session || Session->is_guest == guest)
        return;
    Session->is_guest = guest;
    emit identity_changed();
}

void GameManager::set_display_name(const QString &display_name)
{
    MyDisplayName = display_name;
    Session->display_name = display_name;
    // Saved before the signal, so listeners that read the session find the new name there.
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
    // An empty address never counts as verified: set_email("", true) stores false.
    MyEmailVerified = verified && !email.isEmpty();
    Session->email = MyEmail;
    Session->email_verified = MyEmailVerified;
    Session->save();
    emit identity_changed();
}

void GameManager::set_window(QQuickWindow *window)
{
    // Held through a QPointer and not owned: window() returns null once the window is destroyed.
    _window = window;
}

QQuickWindow *GameManager::window() const
{
    return _window;
}

void GameManager::_show_alert(const QString &title, const QString &message)
{
    // Without a dialog manager the message is dropped silently.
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
    // A missing window and a refused change end in the same warning; the caller gets no result.
    if (!_window || !SceneRouter::change_scene(_window, scene))
        qWarning().noquote() << QStringLiteral("GameManager: cannot change to %1").arg(scene);
}
