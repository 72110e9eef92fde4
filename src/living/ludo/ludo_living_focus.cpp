/*
 * Turns the choices of a ludo turn into lit pieces on the living board and dimmed or bright seat
 * cards. Both entry points end in enter_targets, which builds the list of offered pieces, hands it
 * to the board with a mode and then sets the cards. exit_focus undoes both and acts only after an
 * entry. The match controller supplies the board and the cards, and the game controller supplies
 * the pending power.
 */
#include "living/ludo/ludo_living_focus.h"

#include "game/ludo/ludo_game_state.h"
#include "living/ludo/ludo_living.h"
#include "living/ludo/ludo_living_game_controller.h"
#include "living/ludo/ludo_living_match_controller.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/player_panel.h"

const QList<TargetEntry> &LudoLivingFocus::NONE_ON_BOARD()
{
    // The empty seat is what makes this entry match no piece. The list is static, so the returned
    // reference stays valid after the call.
    static const QList<TargetEntry> none{TargetEntry{QString(), 0, false}};
    return none;
}

LudoLivingFocus::LudoLivingFocus(LudoLivingMatchController *match, LudoLivingGameController *game)
    : LudoFocusController(nullptr, match, nullptr), _living(match), _game(game)
{
}

QString LudoLivingFocus::mode_of(const QList<TargetEntry> &list, const QString &local_seat)
{
    if (list.isEmpty())
        return LivingBoard::FOE;
    // One foreign seat decides it: a swap list with two blue pieces and the player's own yellow
    // one is FOE, while yellow alone is OWN.
    for (const TargetEntry &e : list)
        if (e.seat != local_seat)
            return LivingBoard::FOE;
    return LivingBoard::OWN;
}

void LudoLivingFocus::enter_focus(const QList<LudoToken *> &, const QList<int> &bright_panels, const QList<LudoCell *> &)
{
    enter_targets({}, bright_panels);
}

void LudoLivingFocus::enter_targets(const QList<TargetEntry> &bright_tokens, const QList<int> &bright_panels)
{
    _active = true;
    QList<TargetEntry> list = bright_tokens;
    // Freeze aims at a card: every token of each lit opponent stands for it, wherever it stands.
    if (list.isEmpty() && _game && _game->pending_power() == int(LudoPowerType::Freeze)) {
        for (int colour : bright_panels) {
            const QString seat = LudoLivingMatchController::SEAT().value(colour);
            if (seat.isEmpty())
                continue;
            for (int i = 0; i < LudoGameState::TOKENS_PER_PLAYER; ++i)
                list.append(TargetEntry{seat, i, false});
        }
    }
    LudoLiving *board = _living ? _living->board() : nullptr;
    if (board) {
        const QString mode = mode_of(list, board->local_seat());
        board->offer_targets(list.isEmpty() ? NONE_ON_BOARD() : list, mode);
    }
    if (_living) {
        for (int colour : ALL_COLORS)
            if (PlayerPanel *panel = _living->panel_for(colour))
                panel->set_dimmed(!bright_panels.contains(colour));
    }
}

void LudoLivingFocus::exit_focus()
{
    // Leaving without having entered must not touch the board's targets or the cards.
    if (!_active)
        return;
    _active = false;
    if (LudoLiving *board = _living ? _living->board() : nullptr)
        board->clear_targets();
    if (_living) {
        for (int colour : ALL_COLORS)
            if (PlayerPanel *panel = _living->panel_for(colour))
                panel->set_dimmed(false);
    }
}
