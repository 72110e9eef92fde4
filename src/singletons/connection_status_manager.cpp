/*
 * Creates the connection popup inside the window's connection layer and drives it from the network
 * client's state changes. The constructor finds the layer, an engine and the client in turn;
 * without a layer or popup it still follows the client, and without a client the popup has nothing
 * to follow. Each state change passes one handler, which picks what the popup shows. A press on
 * retry goes back to the client, and the states that follow arrive through the same handler.
 */
#include "singletons/connection_status_manager.h"

#include "core/network/network_client.h"
#include "shared/ui/dialogs/connection_status.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_layers.h"
#include "singletons/game_manager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The application object becomes the parent and deletes the watcher at exit. The null engine makes
// the constructor look one up.
ConnectionStatusManager *ConnectionStatusManager::start(QQuickWindow *window)
{
    return new ConnectionStatusManager(window, nullptr, QCoreApplication::instance());
}

ConnectionStatusManager::ConnectionStatusManager(QQuickWindow *window, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
{
    become_instance();

    _layer = UiLayers::find(window, UiLayers::CONNECTION_LAYER);
    if (!_layer)
        qWarning("ConnectionStatusManager: the window has no %s; no popup", qPrintable(UiLayers::CONNECTION_LAYER));
    // An engine passed in wins, then the layer's, then the window's.
    if (!engine && _layer)
        engine = qmlEngine(_layer);
    if (!engine && window)
        engine = qmlEngine(window);
    if (engine && _layer) {
        // The component is tested for readiness on the next line, with no wait for a later load,
        // so it has to be loaded synchronously.
        QQmlComponent scene(engine, SceneRegistry::url(routes::CONNECTION_STATUS), QQmlComponent::PreferSynchronous);
        // beginCreate() holds back completion, so the popup can get its parents before its
        // bindings settle and its completion handlers run.
        QObject *made = scene.isReady() ? scene.beginCreate(qmlContext(_layer) ? qmlContext(_layer) : engine->rootContext()) : nullptr;
        auto *popup = qobject_cast<ConnectionStatus *>(made);
        // The scene's root has another type: creation still has to be completed before the object
        // can be deleted.
        if (made && !popup) {
            scene.completeCreate();
            delete made;
        }
        if (popup) {
            // Keeps the QML garbage collector from deleting an object that this class and the
            // layer manage.
            QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
            // The QObject parent decides the popup's lifetime, the parent item where it is drawn;
            // it needs both.
            popup->setParent(_layer);
            popup->setParentItem(_layer);
            scene.completeCreate();
            _popup = popup;
        } else {
            qWarning().noquote() << QStringLiteral("ConnectionStatusManager: popup not created: %1").arg(scene.errorString());
        }
    }
    if (_popup)
        connect(_popup, &ConnectionStatus::retry_requested, this, &ConnectionStatusManager::_on_retry_requested);

    if (GameManager *gm = GameManager::Instance())
        _client = gm->Network;
    if (_client)
        _state_link = connect(_client, &NetworkClient::state_changed, this, &ConnectionStatusManager::_on_state_changed);
    // The app starts the watcher after its first frame: an attempt already under way shows now.
    if (_client && _client->state() != NetworkClient::DISCONNECTED)
        _on_state_changed(NetworkClient::DISCONNECTED, _client->state());
}

ConnectionStatusManager::~ConnectionStatusManager()
{
    QObject::disconnect(_state_link);
    // The popup may already have gone with its layer, which leaves the pointer null. One that has
    // been moved to another parent is left to that parent.
    if (_popup && _popup->parent() == _layer)
        delete _popup.data();
}

QQuickItem *ConnectionStatusManager::popup() const
{
    return _popup;
}

void ConnectionStatusManager::_on_state_changed(int old_state, int new_state)
{
    // A disconnect counts only after some attempt. DISCONNECTED at first is ignored; CONNECTING
    // then sets the flag, the next DISCONNECTED hides the popup and clears it, and a further one
    // is ignored again.
    if (new_state != NetworkClient::DISCONNECTED)
        _activated = true;
    if (!_activated)
        return;
    qInfo().noquote() << QStringLiteral("ConnectionStatusManager: %1 -> %2").arg(old_state).arg(new_state);
    if (new_state == NetworkClient::DISCONNECTED)
        _activated = false;
    if (!_popup)
        return;
    switch (new_state) {
    case NetworkClient::CONNECTING:
        _popup->ShowConnecting();
        break;
    case NetworkClient::RECONNECTING:
        _popup->ShowReconnecting();
        break;
    case NetworkClient::FAILED:
        _popup->ShowFailed();
        break;
    // The popup goes as soon as the socket is up, without waiting for authentication to finish.
    case NetworkClient::CONNECTED:
    case NetworkClient::AUTHENTICATING:
    case NetworkClient::AUTHENTICATED:
        _popup->HidePopup();
        break;
    case NetworkClient::DISCONNECTED:
        _popup->HidePopup();
        break;
    default:
        break;
    }
}

void ConnectionStatusManager::_on_retry_requested()
{
    if (!_client || !_popup || !_popup->CanRetry())
        return;
    qInfo().noquote() << QStringLiteral("ConnectionStatusManager: user requested retry");
    // The popup changes before the client is called, so a state change raised during that call has
    // the last word on what is shown.
    _popup->SetRetryEnabled(false);
    _popup->ShowReconnecting();
    _client->connect_to_server();
}
