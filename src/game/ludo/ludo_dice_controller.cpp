/*
 * Shows or hides the roll button, its badge and the gem rethrow button from the latest match
 * state, and turns presses into requests to the game service. attach() wires the presses and hides
 * the buttons, update_from_state() then decides what is offered, and detach() undoes the wiring. A
 * press changes no match state here: the buttons follow when the next state arrives.
 */
#include "game/ludo/ludo_dice_controller.h"

#include "core/json_read.h"
#include "core/services/ludo_game_service.h"
#include "game/ludo/ludo_seat_manager.h"
#include "match/gem_actions_config.h"
#include "match/seat_fields.h"
#include "shared/ui/stylish_button.h"
#include "shared/ui/ui_parts.h"

// Gives null for a number outside 1 to 4, so a caller must test the result before building a
// string from it.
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

LudoDiceController::LudoDiceController(UiButton *button, LudoSeatManager *seats, LudoGameService *service,
                                       UiButton *gem_button, QObject *parent)
    : QObject(parent), _button(button), _seats(seats), _service(service), _gem_button(gem_button)
{
}

void LudoDiceController::attach()
{
    if (!_button)
        return;
    // The stored connection makes a second attach() harmless; a duplicate connection would send
    // two rolls for one press.
    if (!_roll_conn)
        _roll_conn = connect(_button, &UiButton::pressed, this, &LudoDiceController::on_roll_pressed);
    // Nothing is offered until a state has been read.
    _button->setVisible(false);
    if (_gem_button) {
        if (!_gem_conn)
            _gem_conn = connect(_gem_button, &UiButton::pressed, this, &LudoDiceController::on_rethrow_pressed);
        _gem_button->setVisible(false);
    }
}

void LudoDiceController::detach()
{
    if (_roll_conn)
        disconnect(_roll_conn);
    if (_gem_conn)
        disconnect(_gem_conn);
    // Emptied so that a later attach() connects again.
    _roll_conn = {};
    _gem_conn = {};
}

int LudoDiceController::_gem_rethrows_used(const QJsonObject &board_state, int color)
{
    const char *key = player_state_key(color);
    // A seat absent from the state reads as an empty object; an unknown colour counts as 0 used.
    return key ? SeatFields::gem_rethrows_used(board_state.value(QLatin1String(key)).toObject()) : 0;
}

void LudoDiceController::hide_all()
{
    if (_button)
        _button->setVisible(false);
    if (_badge)
        _badge->setVisible(false);
    if (_gem_button)
        _gem_button->setVisible(false);
}

void LudoDiceController::update_from_state(const QJsonObject &state)
{
    if (!_button)
        return;
    const QJsonObject bs = state.value(QStringLiteral("BoardState")).toObject();
    const int c = _seats ? _seats->MyColor : PLAYER_COLOR_NONE;
    // Without the NONE test, a client with no seat would match a state whose turn colour is 0.
    const bool my_turn = c != PLAYER_COLOR_NONE && JsonRead::whole(bs, QStringLiteral("CurrentTurnColor")) == c;
    const bool needs_roll = JsonRead::flag(bs.value(QStringLiteral("NeedsRoll")));
    _button->setVisible(my_turn && needs_roll);
    // Looked up when first needed and then kept. The pointer is guarded, so a destroyed badge
    // becomes null and is searched for again.
    if (!_badge)
        _badge = UiParts::find_item(_button, QStringLiteral("DoubleDiceBadge"));
    if (_badge)
        _badge->setVisible(JsonRead::flag(bs.value(QStringLiteral("DoubleDiceActive"))) && my_turn);
    if (!_gem_button)
        return;
    // Counted wide: a used count at int's ends must not wrap.
    const qint64 left = qint64(GemActionsConfig::rethrow_limit) - _gem_rethrows_used(bs, c);
    // A rethrow is offered only after the roll, while the dice are not yet consumed, and with both
    // a use and enough gems left. With a limit of 3 and 1 used, left would be 2.
    const bool show = GemActionsConfig::enabled && my_turn && !needs_roll
                      && !JsonRead::flag(bs.value(QStringLiteral("TurnDiceConsumed"))) && left > 0
                      && GemActionsConfig::my_gems() >= GemActionsConfig::rethrow_price;
    _gem_button->setVisible(show);
    // Lifts the lock that on_rethrow_pressed() sets, so the button can be pressed again once a
    // state has arrived.
    _gem_button->set_disabled(false);
    // The label is written even while the button is hidden, so a count below zero is shown as 0.
    const QString label = QStringLiteral("%1 (%2)").arg(GemActionsConfig::fa(GemActionsConfig::rethrow_price),
                                                         GemActionsConfig::fa(std::max<qint64>(0, left)));
    // The kit's stylish button shows labelText; a plain button, its text.
    if (auto *stylish = qobject_cast<StylishButton *>(_gem_button.data()))
        stylish->set_LabelText(label);
    else
        _gem_button->set_text(label);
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
    // The kit's disabled flag and Qt's enabled flag are separate, so either one blocks the
    // request.
    if (_gem_button->disabled() || !_gem_button->isEnabled())
        return;
    // Locked before sending, so a quick second press does not request another rethrow before the
    // next state.
    _gem_button->set_disabled(true);
    _service->send_rethrow_dice();
}
