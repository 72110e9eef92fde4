#pragma once

#include "shared/ui/ui_button.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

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

    // The roll button holds its double-dice badge as the part "DoubleDiceBadge".
    LudoDiceController(UiButton *button, LudoSeatManager *seats, LudoGameService *service,
                       UiButton *gem_button = nullptr, QObject *parent = nullptr);

    UiButton *button() const { return _button; }
    UiButton *gem_button() const { return _gem_button; }
    void attach();
    void detach();
    void update_from_state(const QJsonObject &state);
    // Hides both buttons and the badge: a concluded match offers no roll.
    void hide_all();
    static int _gem_rethrows_used(const QJsonObject &board_state, int color);

    void on_roll_pressed();
    void on_rethrow_pressed();

private:
    QPointer<UiButton> _button;
    LudoSeatManager *_seats;
    QPointer<LudoGameService> _service;
    QPointer<UiButton> _gem_button;
    QPointer<QQuickItem> _badge;
    QMetaObject::Connection _roll_conn;
    QMetaObject::Connection _gem_conn;
};
