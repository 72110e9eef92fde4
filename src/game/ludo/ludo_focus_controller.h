#pragma once

#include <QColor>
#include <QList>
#include <QPointer>

class LudoBoard;
class LudoCell;
class LudoDice;
class LudoMatchController;
class LudoToken;
class QQuickItem;

// Dims everything on the classic board that is not part of the open choice and stops it
// taking taps; only the given tokens, cells and seat panels stay bright. Owned by the
// game controller; it holds no nodes of its own. A subclass may replace both operations
// (and be built with no board or dice).
class LudoFocusController
{
public:
    static inline const QColor DIM = QColor::fromRgbF(0.42f, 0.42f, 0.46f, 1.0f);
    static const QList<int> ALL_COLORS;

    LudoFocusController(LudoBoard *board, LudoMatchController *match, LudoDice *dice_visual);
    virtual ~LudoFocusController() = default;

    bool is_active() const { return _active; }
    virtual void enter_focus(const QList<LudoToken *> &bright_tokens = {}, const QList<int> &bright_panels = {},
                             const QList<LudoCell *> &bright_cells = {});
    virtual void exit_focus();

protected:
    // The dim of the board's picture and pickups and of the roll button.
    void tint(const QColor &c);

    QPointer<LudoBoard> _board;
    QPointer<LudoMatchController> _match;
    QPointer<LudoDice> _dice_visual;
    bool _active = false;
};
