/*
 * Switches the table between its normal look and the one for picking a target. enter_focus() dims
 * what is not a target and blocks the die; exit_focus() lights everything and lets the game decide
 * whether the die may be tapped again. The game and the die may vanish meanwhile, but the seat
 * lookup is a plain pointer and must outlive this object.
 */
#include "game/snakes_and_ladders/snl_focus_controller.h"

#include "game/snakes_and_ladders/snl_game_controller.h"

SnlFocusController::SnlFocusController(SnlGameController *game, SnlSeatLookup *seats, SnlDice *dice)
    : _game(game), _seats(seats), _dice(dice)
{
}

void SnlFocusController::enter_focus(const QList<SnlToken *> &bright_tokens, const QList<int> &bright_panel_colors)
{
    _active = true;
    if (_game) {
        _game->set_focus_tint(Dim);
        // Sets bright tokens as well as dim ones, so entering again with other targets needs no
        // exit in between.
        for (SnlToken *token : _game->all_tokens())
            token->set_dimmed(!bright_tokens.contains(token));
    }
    dim_cards(bright_panel_colors);
    if (_dice)
        _dice->set_clickable(false);
}

void SnlFocusController::exit_focus()
{
    if (!_active)
        return;
    _active = false;
    if (_game) {
        _game->set_focus_tint(Qt::white);
        for (SnlToken *token : _game->all_tokens())
            token->set_dimmed(false);
    }
    light_cards();
    if (_game)
        _game->refresh_dice_clickable();
}

void SnlFocusController::dim_cards(const QList<int> &bright_colors)
{
    if (!_seats)
        return;
    const auto seats = _seats->seat_by_color();
    for (auto it = seats.begin(); it != seats.end(); ++it)
        if (it.value())
            it.value()->set_dimmed(!bright_colors.contains(it.key()));
}

void SnlFocusController::light_cards()
{
    if (!_seats)
        return;
    const auto seats = _seats->seat_by_color();
    for (auto it = seats.begin(); it != seats.end(); ++it)
        if (it.value())
            it.value()->set_dimmed(false);
}
