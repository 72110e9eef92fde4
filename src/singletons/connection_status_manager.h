#pragma once

#include "core/app_service.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class ConnectionStatus;
class NetworkClient;
class QQmlEngine;
#include <QQuickItem>
class QQuickWindow;

// Shows the connection-status popup for the game-server client's state and turns its
// retry button into a new connection attempt. Starts after the game manager, whose
// client it watches.
class ConnectionStatusManager : public QObject, public AppService<ConnectionStatusManager>
{
    Q_OBJECT
public:

    // Puts the popup on the window's connection layer and starts watching the game manager's client.
    explicit ConnectionStatusManager(QQuickWindow *window, QQmlEngine *engine = nullptr, QObject *parent = nullptr);
    ~ConnectionStatusManager() override;

    // The application's watcher on its window (after the game manager has started).
    static ConnectionStatusManager *start(QQuickWindow *window);

    QQuickItem *popup() const;
    QQuickItem *layer() const { return _layer; }
    bool activated() const { return _activated; }

private slots:
    void _on_retry_requested();

private:
    void _on_state_changed(int old_state, int new_state);

    QPointer<QQuickItem> _layer;
    QPointer<ConnectionStatus> _popup;
    QPointer<NetworkClient> _client;
    QMetaObject::Connection _state_link;
    bool _activated = false;
};
