#include "benches.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_fonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {
constexpr double FRAME_NS = 16.7e6;

void print_share(const char *name, double ns, double baseline)
{
    std::printf("%-48s %12.1f us   %.4f of a 16.7 ms frame (baseline %.4f)\n", name, ns / 1000.0, ns / FRAME_NS,
                baseline / FRAME_NS);
}

// The match's corners: four seat cards drawn at 0.7 around the board.
const QByteArray STAGE = R"(import QtQuick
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
} // namespace

// The busiest frame of a ludo match (four clocks running, two frozen seats, a shield
// block, debris, dice in flight) and a board resize, each beside the same frame of an
// idle board.
void bench_ludo_match()
{
    UiFonts::load();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 1280);
    QQmlComponent c(&engine);
    c.setData(STAGE, QUrl(QStringLiteral("qrc:/bench/ludo.qml")));
    auto *stage = qobject_cast<QQuickItem *>(c.create());
    if (!stage) {
        std::printf("bench_ludo_match: %s\n", qPrintable(c.errorString()));
        return;
    }
    stage->setParentItem(window.contentItem());
    window.show();
    auto *board = stage->findChild<LudoBoard *>(QStringLiteral("Board"));
    auto *fx = stage->findChild<PowersFx *>();
    FrameTicker *ticker = FrameTicker::Instance();
    auto frame = [&] {
        ticker->tick(1.0 / 60.0);
        window.grabWindow();
    };
    const double idle = bench_ns(60, frame);

    QList<QQuickItem *> red, green;
    for (int i = 0; i < 4; ++i) {
        red << board->get_token(3, i);
        green << board->get_token(4, i);
    }
    DiceThrowBase dice;
    dice.setSize(QSizeF(720, 1280));
    QList<PlayerPanel *> seats = stage->findChildren<PlayerPanel *>();
    int n = 0;
    const double busy = bench_ns(60, [&] {
        if (n++ % 90 == 0) {
            for (PlayerPanel *p : seats) {
                p->set_active(true);
                p->start_turn(30, 300);
            }
            fx->freeze_set_held(3, stage->findChild<QQuickItem *>("A"), red, false);
            fx->freeze_set_held(4, stage->findChild<QQuickItem *>("B"), green, false);
            fx->freeze_set_held(3, stage->findChild<QQuickItem *>("A"), red, true);
            fx->freeze_set_held(4, stage->findChild<QQuickItem *>("B"), green, true);
            fx->freeze_apply(2, stage->findChild<QQuickItem *>("C"), {}, stage->findChild<QQuickItem *>("A"));
            fx->shield_block(1, stage->findChild<QQuickItem *>("C"), QStringLiteral("freeze"), stage->findChild<QQuickItem *>("B"));
            dice.throw_values({3, 5});
        }
        dice.step(1.0 / 60.0);
        Clock::advance(1.0 / 60.0);
        frame();
    });
    print_share("ludo busiest frame (clocks, frost, block, debris, dice)", busy, idle);
    double w = 680;
    const double resize = bench_ns(60, [&] {
        w = w == 680 ? 500 : 680;
        board->setSize(QSizeF(w, w));
        frame();
    });
    print_share("ludo board resize and frame", resize, idle);
    delete stage;
}
