#pragma once

// The classic ludo match's busiest frame, shared by its own figure and the living one's:
// the board between four seat cards drawn at 0.7, the powers' effects, and each second the
// four clocks restarted, two seats frozen again, a freeze and a shield block played and two
// dice thrown (stepped off screen, as the match steps them).

#include "core/clock.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/player_panel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

class LudoClassicBusy
{
public:
    static inline const QByteArray STAGE = R"(import QtQuick
import Torva.Game.Ludo
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    LudoBoard { objectName: "Board"; x: 20; y: 300; width: 680; height: 680 }
    PlayerPanel { objectName: "A"; x: 10; y: 10; scale: 0.7; transformOrigin: Item.TopLeft; showInventory: true }
    PlayerPanel { objectName: "B"; x: 570; y: 10; scale: 0.7; transformOrigin: Item.TopLeft; showInventory: true }
    PlayerPanel { objectName: "C"; x: 10; y: 996; scale: 0.7; transformOrigin: Item.TopLeft; showInventory: true }
    PlayerPanel { objectName: "D"; x: 570; y: 996; scale: 0.7; transformOrigin: Item.TopLeft; showInventory: true }
    LudoPowersFx { }
})";

    // The stage made in `parent`; empty (error() says why) when it does not load.
    LudoClassicBusy(QQmlEngine &engine, QQuickItem *parent)
    {
        QQmlComponent c(&engine);
        c.setData(STAGE, QUrl(QStringLiteral("qrc:/bench/ludo.qml")));
        stage.reset(qobject_cast<QQuickItem *>(c.create()));
        _error = c.errorString();
        if (!stage)
            return;
        stage->setParentItem(parent);
        board = stage->findChild<LudoBoard *>(QStringLiteral("Board"));
        _fx = stage->findChild<PowersFx *>();
        for (int i = 0; i < 4; ++i) {
            _red << board->get_token(3, i);
            _green << board->get_token(4, i);
        }
        _dice.setSize(QSizeF(720, 1280));
        _seats = stage->findChildren<PlayerPanel *>();
    }
    QString error() const { return _error; }

    // One frame's inputs (frame counts from 0).
    void play(int frame)
    {
        if (frame % 90 == 0) {
            for (PlayerPanel *p : _seats) {
                p->set_active(true);
                p->start_turn(30, 300);
            }
            QQuickItem *a = card("A"), *b = card("B"), *c = card("C");
            _fx->freeze_set_held(3, a, _red, false);
            _fx->freeze_set_held(4, b, _green, false);
            _fx->freeze_set_held(3, a, _red, true);
            _fx->freeze_set_held(4, b, _green, true);
            _fx->freeze_apply(2, c, {}, a);
            _fx->shield_block(1, c, QStringLiteral("freeze"), b);
            _dice.throw_values({3, 5});
        }
        _dice.step(1.0 / 60.0);
        Clock::advance(1.0 / 60.0);
    }

    std::unique_ptr<QQuickItem> stage;
    LudoBoard *board = nullptr;

private:
    QQuickItem *card(const char *name) const { return stage->findChild<QQuickItem *>(name); }

    QString _error;
    PowersFx *_fx = nullptr;
    QList<QQuickItem *> _red, _green;
    QList<PlayerPanel *> _seats;
    DiceThrowBase _dice;
};
