#include "game/snakes_and_ladders/snl_focus_controller.h"

#include "game/snakes_and_ladders/snl_game_controller.h"

SnlFocusController::SnlFocusController(SnlGameController *game, QQuickItem *board_layers, SnlSeatLookup *seats,
                                       QQuickItem *board_chrome, QQuickItem *dice)
    : _game(game), _board_layers(board_layers), _seats(seats), _chrome(board_chrome), _dice(dice)
{
}

void SnlFocusController::set_tint(QQuickItem *item, const QColor &c)
{
    if (!item)
        return;
    if (!SnlCall::set(item, "modulate", c))
        Q_UNUSED(SnlCall::set(item, "self_modulate", c));
}

void SnlFocusController::enter_focus(const QList<QQuickItem *> &bright_tokens, const QList<int> &bright_panel_colors)
{
    _active = true;
    set_tint(_board_layers, Dim);
    // The chrome dims itself only; its children keep their own colour.
    if (_chrome && !SnlCall::set(_chrome, "self_modulate", Dim))
        SnlCall::set(_chrome, "modulate", Dim);
    if (_game)
        for (QQuickItem *token : _game->all_tokens())
            SnlCall::call(token, "set_dimmed", {!bright_tokens.contains(token)});
    if (_seats) {
        const auto seats = _seats->seat_by_color();
        for (auto it = seats.begin(); it != seats.end(); ++it)
            SnlCall::call(it.value(), "set_dimmed", {!bright_panel_colors.contains(it.key())});
    }
    if (_dice)
        SnlCall::call(_dice, "set_clickable", {false, QVariant()});
}

void SnlFocusController::exit_focus()
{
    if (!_active)
        return;
    _active = false;
    set_tint(_board_layers, Qt::white);
    if (_chrome && !SnlCall::set(_chrome, "self_modulate", QColor(Qt::white)))
        SnlCall::set(_chrome, "modulate", QColor(Qt::white));
    if (_game)
        for (QQuickItem *token : _game->all_tokens())
            SnlCall::call(token, "set_dimmed", {false});
    if (_seats) {
        const auto seats = _seats->seat_by_color();
        for (auto it = seats.begin(); it != seats.end(); ++it)
            SnlCall::call(it.value(), "set_dimmed", {false});
    }
    if (_game)
        _game->refresh_dice_clickable();
}
