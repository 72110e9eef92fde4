#pragma once

#include <QColor>
#include <QList>
#include <QPointer>

class SnlDice;
class SnlGameController;
class SnlSeatLookup;
class SnlToken;

// Dims everything but the possible targets while the local player picks one for a
// power: the board and its frame (both bind the game's `focus_tint`), the tokens and
// the seat panels that are not targets; the flat die takes no roll tap meanwhile.
class SnlFocusController
{
public:
    static inline const QColor Dim = QColor::fromRgbF(0.42f, 0.42f, 0.46f, 1.0f);

    SnlFocusController(SnlGameController *game, SnlSeatLookup *seats, SnlDice *dice);
    virtual ~SnlFocusController() = default;

    virtual void enter_focus(const QList<SnlToken *> &bright_tokens, const QList<int> &bright_panel_colors);
    virtual void exit_focus();
    bool IsActive() const { return _active; }

protected:
    // Dims every seat card but those of the given colours; lights them all again.
    void dim_cards(const QList<int> &bright_colors);
    void light_cards();

    QPointer<SnlGameController> _game;
    SnlSeatLookup *_seats;
    QPointer<SnlDice> _dice;
    bool _active = false;
};
