#pragma once

#include "game/ludo/ludo_focus_controller.h"
#include "living/living_board.h"

#include <QList>
#include <QPointer>

class LudoLivingGameController;
class LudoLivingMatchController;

// The focus of the living ludo match: instead of dimming a flat board it puts the living
// board into target mode (the offered pieces lit, the rest under the dusk) and dims every
// seat card that is not part of the choice. The roll button keeps its colour.
class LudoLivingFocus : public LudoFocusController
{
public:
    // A target that names no piece: the board darkens and lights nothing.
    static const QList<TargetEntry> &NONE_ON_BOARD();

    LudoLivingFocus(LudoLivingMatchController *match, LudoLivingGameController *game);

    // The classic entry: no flat tokens here, so only the lit cards count (Thief, Freeze).
    void enter_focus(const QList<LudoToken *> &bright_tokens = {}, const QList<int> &bright_panels = {},
                     const QList<LudoCell *> &bright_cells = {}) override;
    // The living entry: these pieces offered on the board, these colours' cards lit.
    void enter_targets(const QList<TargetEntry> &bright_tokens, const QList<int> &bright_panels = {});
    void exit_focus() override;

    // The mode of an offer: "foe" when it names another seat than the board's own or is empty.
    static QString mode_of(const QList<TargetEntry> &list, const QString &local_seat);

private:
    QPointer<LudoLivingMatchController> _living;
    QPointer<LudoLivingGameController> _game;
};
