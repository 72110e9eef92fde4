#include "game/ludo/ludo_dice_controller.h"

#include "core/services/ludo_game_service.h"
#include "game/ludo/ludo_seat_manager.h"
#include "match/gem_actions_config.h"
#include "shared/ui/ui_parts.h"

#include <QMetaMethod>

const char *LudoDiceController::player_state_key(int color)
{
    switch (color) {
    case 1: return "YellowPlayer";
    case 2: return "BluePlayer";
    case 3: return "RedPlayer";
    case 4: return "GreenPlayer";
    default: return nullptr;
    }
}

LudoDiceController::LudoDiceController(QQuickItem *button, LudoSeatManager *seats, LudoGameService *service,
                                       QQuickItem *gem_button, QObject *parent)
    : QObject(parent), _button(button), _seats(seats), _service(service), _gem_button(gem_button)
{
}

namespace {
// The click of a kit or Controls button, connected to a slot of ours.
QMetaObject::Connection connect_press(QObject *button, QObject *receiver, const char *slot)
{
    const QMetaObject *mo = button->metaObject();
    for (const char *sig : {"clicked()", "pressed()"}) {
        const int i = mo->indexOfSignal(sig);
        if (i < 0)
            continue;
        const QMetaMethod s = mo->method(i);
        const QMetaMethod r = receiver->metaObject()->method(receiver->metaObject()->indexOfSlot(slot));
        return QObject::connect(button, s, receiver, r);
    }
    return {};
}
} // namespace

void LudoDiceController::attach()
{
    if (!_button)
        return;
    if (!_roll_conn)
        _roll_conn = connect_press(_button, this, "on_roll_pressed()");
    _button->setVisible(false);
    if (_gem_button) {
        if (!_gem_connected) {
            _gem_conn = connect_press(_gem_button, this, "on_rethrow_pressed()");
            _gem_connected = bool(_gem_conn);
        }
        _gem_button->setVisible(false);
    }
}

void LudoDiceController::detach()
{
    if (_roll_conn)
        disconnect(_roll_conn);
    if (_gem_conn)
        disconnect(_gem_conn);
    _roll_conn = {};
    _gem_conn = {};
    _gem_connected = false;
}

int LudoDiceController::_gem_rethrows_used(const QJsonObject &board_state, int color)
{
    const char *key = player_state_key(color);
    if (!key)
        return 0;
    const QJsonValue rec = board_state.value(QLatin1String(key));
    if (!rec.isObject())
        return 0;
    const QJsonValue v = rec.toObject().value(QStringLiteral("GemRethrowsUsed"));
    return v.isDouble() ? int(v.toDouble()) : 0;
}

void LudoDiceController::update_from_state(const QJsonObject &state)
{
    if (!_button)
        return;
    const QJsonObject bs = state.value(QStringLiteral("BoardState")).toObject();
    const int c = _seats ? _seats->MyColor : PLAYER_COLOR_NONE;
    const QJsonValue tc = bs.value(QStringLiteral("CurrentTurnColor"));
    const bool my_turn = c != PLAYER_COLOR_NONE && tc.isDouble() && int(tc.toDouble()) == c;
    const bool needs_roll = bs.value(QStringLiteral("NeedsRoll")).toBool(false);
    _button->setVisible(my_turn && needs_roll);
    if (!_badge)
        _badge = UiParts::find_item(_button, QStringLiteral("DoubleDiceBadge"));
    if (_badge)
        _badge->setVisible(bs.value(QStringLiteral("DoubleDiceActive")).toBool(false) && my_turn);
    if (!_gem_button)
        return;
    const int left = GemActionsConfig::rethrow_limit - _gem_rethrows_used(bs, c);
    const bool show = GemActionsConfig::enabled && my_turn && !needs_roll
                      && !bs.value(QStringLiteral("TurnDiceConsumed")).toBool(false) && left > 0
                      && GemActionsConfig::my_gems() >= GemActionsConfig::rethrow_price;
    _gem_button->setVisible(show);
    UiParts::set_button_enabled(_gem_button, true);
    const QString label = QStringLiteral("%1 (%2)").arg(GemActionsConfig::fa(GemActionsConfig::rethrow_price),
                                                         GemActionsConfig::fa(std::max(0, left)));
    // The kit's button names its text labelText; a plain one, text.
    const bool kit = _gem_button->metaObject()->indexOfProperty("labelText") >= 0;
    // A button handed in: its label is written by the property its kind has.
    _gem_button->setProperty(kit ? "labelText" : "text", label);
}

void LudoDiceController::on_roll_pressed()
{
    if (!_service || !_seats || _seats->MyColor == PLAYER_COLOR_NONE)
        return;
    _service->send_dice_roll(_seats->MyColor);
}

void LudoDiceController::on_rethrow_pressed()
{
    if (!_service || !_gem_button)
        return;
    if (!UiParts::button_enabled(_gem_button))
        return;
    UiParts::set_button_enabled(_gem_button, false);
    _service->send_rethrow_dice();
}
