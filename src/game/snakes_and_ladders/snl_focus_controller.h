#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>

class SnlGameController;
class SnlSeatLookup;

// Dims everything but the possible targets while the local player picks one for a
// power: the board, its frame, the tokens and the seat panels that are not targets;
// the flat die takes no roll tap meanwhile.
class SnlFocusController
{
public:
    static inline const QColor Dim = QColor::fromRgbF(0.42f, 0.42f, 0.46f, 1.0f);

    SnlFocusController(SnlGameController *game, QQuickItem *board_layers, SnlSeatLookup *seats,
                       QQuickItem *board_chrome, QQuickItem *dice);

    void enter_focus(const QList<QQuickItem *> &bright_tokens, const QList<int> &bright_panel_colors);
    void exit_focus();
    bool IsActive() const { return _active; }

private:
    // An item's own colour: the `modulate` its scene offers, else its opacity stands in.
    static void set_tint(QQuickItem *item, const QColor &c);

    QPointer<SnlGameController> _game;
    QPointer<QQuickItem> _board_layers;
    SnlSeatLookup *_seats;
    QPointer<QQuickItem> _chrome;
    QPointer<QQuickItem> _dice;
    bool _active = false;
};
