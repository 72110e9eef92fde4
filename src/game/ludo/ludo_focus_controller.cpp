/*
 * Puts a spotlight on chosen tokens, panels and cells by dimming the rest of the board, and takes
 * it away again. enter_focus() sets both the look and the accepted mouse buttons of cells and
 * tokens, so what is dark also ignores taps. exit_focus() puts everything back to fixed defaults,
 * not to remembered values. The board and the match are each tested first, so either may be
 * absent.
 */
#include "game/ludo/ludo_focus_controller.h"

#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_game_state.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_token.h"

const QList<int> LudoFocusController::ALL_COLORS = LudoGameState::ALL_COLORS;

LudoFocusController::LudoFocusController(LudoBoard *board, LudoMatchController *match, LudoDice *dice_visual)
    : _board(board)
    , _match(match)
    , _dice_visual(dice_visual)
{
}

void LudoFocusController::tint(const QColor &c)
{
    if (_board)
        _board->set_focus_tint(c);
    if (_match)
        _match->set_dice_button_tint(c);
}

// Sets each item to bright or dim outright, so calling it again during a focus moves the spotlight
// without an exit first. Empty lists dim everything.
void LudoFocusController::enter_focus(const QList<LudoToken *> &bright_tokens, const QList<int> &bright_panels,
                                      const QList<LudoCell *> &bright_cells)
{
    _active = true;
    tint(DIM);
    if (_board) {
        for (LudoCell *c : _board->all_cells()) {
            const bool bright = bright_cells.contains(c);
            c->set_dimmed(!bright);
            // A dimmed cell lets taps through to what lies under it.
            c->setAcceptedMouseButtons(bright ? Qt::LeftButton : Qt::NoButton);
        }
        for (LudoToken *t : _board->all_tokens()) {
            const bool bright = bright_tokens.contains(t);
            t->set_dimmed(!bright);
            t->setAcceptedMouseButtons(bright ? Qt::LeftButton : Qt::NoButton);
        }
    }
    if (_match) {
        for (int color : ALL_COLORS) {
            // A colour may have no panel, so null is skipped.
            if (PlayerPanel *panel = _match->panel_for(color))
                panel->set_dimmed(!bright_panels.contains(color));
        }
    }
}

void LudoFocusController::exit_focus()
{
    // Without an active focus this does nothing, so it does not overwrite button settings made
    // elsewhere.
    if (!_active)
        return;
    _active = false;
    tint(Qt::white);
    if (_board) {
        for (LudoCell *c : _board->all_cells()) {
            c->set_dimmed(false);
            // Left button is set whatever the cell accepted before the focus began.
            c->setAcceptedMouseButtons(Qt::LeftButton);
        }
        for (LudoToken *t : _board->all_tokens()) {
            t->set_dimmed(false);
            t->setAcceptedMouseButtons(Qt::LeftButton);
        }
    }
    if (_match) {
        for (int color : ALL_COLORS) {
            if (PlayerPanel *panel = _match->panel_for(color))
                panel->set_dimmed(false);
        }
    }
}
