#pragma once

#include "core/app_service.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

class BackendFriends;
#include "screens/lobby/invite_dialog.h"

// Shows a friend's invite wherever the player is: the popup on its own layer
// ("InviteOverlay", over the dialogs), one invite at a time (another is declined at
// once); accepting joins the friend's lobby and opens the waiting room.
class InviteNotificationController : public QObject, public AppService<InviteNotificationController>
{
    Q_OBJECT
public:
    static inline const QString OVERLAY_NAME = QStringLiteral("InviteOverlay");

    // The service of this window; a second start for the same window returns it.
    static InviteNotificationController *start(QQuickWindow *window);
    ~InviteNotificationController() override;

    QQuickItem *overlay() const { return _overlay; }
    InviteDialog *popup() const { return _popup; }
    QJsonObject current_invite() const { return _invite; }
    bool subscribed() const { return _subscribed; }

private:
    explicit InviteNotificationController(QQuickWindow *window);
    void try_subscribe();
    void on_invite(const QJsonObject &invite);
    void accept();
    void decline(const QString &reason);
    void close_popup();
    bool match_running() const;
    void resign_running_match();

    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _overlay;
    QPointer<InviteDialog> _popup;
    QPointer<BackendFriends> _friends;
    QJsonObject _invite;
    bool _subscribed = false;
    QMetaObject::Connection _connection;
};
