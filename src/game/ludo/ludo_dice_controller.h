#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class LudoGameService;
class LudoSeatManager;

// The local roll's two buttons: the roll button with its double-dice badge, and the gem
// rethrow button. Both reflect the latest state alone.
class LudoDiceController : public QObject
{
    Q_OBJECT
public:
    static constexpr int PLAYER_COLOR_NONE = 0;
    static const char *player_state_key(int color);

    LudoDiceController(QQuickItem *button, LudoSeatManager *seats, LudoGameService *service,
                       QQuickItem *gem_button = nullptr, QObject *parent = nullptr);

    QQuickItem *button() const { return _button; }
    QQuickItem *gem_button() const { return _gem_button; }
    void attach();
    void detach();
    void update_from_state(const QJsonObject &state);
    static int _gem_rethrows_used(const QJsonObject &board_state, int color);

public slots:
    void on_roll_pressed();
    void on_rethrow_pressed();

private:
    QPointer<QQuickItem> _button;
    LudoSeatManager *_seats;
    QPointer<LudoGameService> _service;
    QPointer<QQuickItem> _gem_button;
    QPointer<QQuickItem> _badge;
    QMetaObject::Connection _roll_conn;
    QMetaObject::Connection _gem_conn;
    bool _gem_connected = false;
};
