#include "benches.h"
#include "bench_living_rig.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_powers_fx.h"
#include "living/ludo/ludo_living.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_parts.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_Living_LudoPlugin)

// The living ludo match's busiest frame against a 120 Hz frame (8.3 ms): four pieces
// hopping, a frozen seat under its frost, a capture played from the queue every second,
// dice in flight and four plaque cards with their clocks running; each frame's ticker step
// plus the scene graph's sync, beside the same window with nothing shown and beside the
// classic ludo board's same frame (four seat cards, frost, a shield block, dice in
// flight). Needs the GPU path: QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench ludo_living.

namespace {

QJsonObject state(const QMap<QString, QList<int>> &tracks, const QString &frozen)
{
    QJsonObject b{{"CurrentTurnColor", 1}, {"NeedsRoll", true}, {"PendingDiceValues", QJsonArray()}};
    for (const QString &seat : LudoLiving::SEATS) {
        QJsonArray tokens;
        const QList<int> t = tracks.value(seat, {-1, -1, -1, -1});
        for (int i = 0; i < t.size(); ++i)
            tokens.append(QJsonObject{{"TokenIndex", i}, {"TrackIndex", t[i]}});
        b.insert(LudoLiving::SERVER_KEY.value(seat),
                 QJsonObject{{"PlayerId", "p_" + seat}, {"Tokens", tokens}, {"IsFrozen", seat == frozen}});
    }
    return {{"BoardState", b}, {"AvailableMovesByToken", QJsonObject()}, {"BeadsToWin", 4}};
}

// The classic board's busiest frame (own work), as bench_ludo_match drives it.
double classic_frame(QQuickWindow &window, QQmlEngine &engine, int frames)
{
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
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
})", QUrl(QStringLiteral("qrc:/bench/ludo_classic.qml")));
    auto *stage = qobject_cast<QQuickItem *>(c.create());
    if (!stage)
        return -1;
    stage->setParentItem(window.contentItem());
    auto *board = stage->findChild<LudoBoard *>(QStringLiteral("Board"));
    auto *fx = stage->findChild<PowersFx *>();
    QList<QQuickItem *> red;
    for (int i = 0; i < 4; ++i)
        red << board->get_token(3, i);
    DiceThrowBase dice;
    dice.setSize(QSizeF(720, 1280));
    const QList<PlayerPanel *> seats = stage->findChildren<PlayerPanel *>();
    auto *a = stage->findChild<QQuickItem *>("A");
    auto *b = stage->findChild<QQuickItem *>("B");
    auto *cc = stage->findChild<QQuickItem *>("C");
    BenchFrames bench(window);
    auto play = [&](int frame) {
        if (frame % 60 == 0) {
            for (PlayerPanel *p : seats) {
                p->set_active(true);
                p->start_turn(30, 300);
            }
            fx->freeze_set_held(3, a, red, false);
            fx->freeze_set_held(3, a, red, true);
            fx->shield_block(1, cc, QStringLiteral("freeze"), b);
            dice.throw_values({3, 5});
        }
        dice.step(1.0 / 60.0);
        Clock::advance(1.0 / 60.0);
    };
    bench.run(60, play);
    const double ns = bench.run(frames, play);
    delete stage;
    return ns;
}

} // namespace

void bench_ludo_living()
{
    UiFonts::load();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    if (!bench_show(window, 720, 1280, "ludo_living"))
        return;
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
import Torva.Living
import Torva.Living.Ludo
Item {
    width: 720; height: 1280
    LudoLiving { objectName: "Board"; anchors.fill: parent; local_seat: "yellow" }
    component Seat: PlayerPanelPlaque { scale: 0.6; transformOrigin: Item.TopLeft; showInventory: true }
    Seat { x: 16; y: 96; hangSide: 1; panelColor: 0 }
    Seat { x: 584; y: 96; hangSide: 2; panelColor: 2 }
    Seat { x: 16; y: 1048; hangSide: 1; panelColor: 1 }
    Seat { x: 584; y: 1048; hangSide: 2; panelColor: 3 }
}
)", QUrl(QStringLiteral("file:///bench/LudoLiving.qml")));
    auto *stage = qobject_cast<QQuickItem *>(c.create());
    auto *board = stage ? stage->findChild<LudoLiving *>(QStringLiteral("Board")) : nullptr;
    if (!board) {
        std::printf("ludo_living: %s\n", qPrintable(c.errorString()));
        delete stage;
        return;
    }
    stage->setParentItem(window.contentItem());
    // Red frozen; yellow's second piece captures red's on 13 and goes back, every second.
    const QJsonObject before = state({{"yellow", {-1, 10, -1, -1}}, {"red", {-1, 13, -1, -1}}, {"green", {-1, 40, -1, -1}}}, "red");
    const QJsonObject after = state({{"yellow", {-1, 13, -1, -1}}, {"red", {-1, -1, -1, -1}}, {"green", {-1, 40, -1, -1}}}, "red");
    board->follow(before, true);
    for (int i = 0; i < 60; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    // Four pieces (each seat's first) hopping back and forth along the lower rows.
    for (int i = 0; i < 4; ++i) {
        Actor *a = board->piece_node(LudoLiving::SEATS[i], 0);
        const LudoSpot from = board->_spot(LudoLiving::SEATS[i], 0, 30 + i), next = board->_spot(LudoLiving::SEATS[i], 0, 31 + i);
        a->place(from.p, from.s);
        bench_walk(a, from.p, 4, next.p.x() - from.p.x(), from.s);
    }
    const QList<PlayerPanel *> seats = stage->findChildren<PlayerPanel *>();
    DiceThrowBase dice;
    dice.setSize(QSizeF(720, 1280));
    auto play = [&](int frame) {
        if (frame % 60 == 0) {
            board->follow(frame / 60 % 2 ? before : after);
            for (PlayerPanel *p : seats) {
                p->set_active(true);
                p->start_turn(30, 300);
            }
            dice.throw_values({3, 5});
        }
        dice.step(1.0 / 60.0);
        Clock::advance(1.0 / 60.0);
    };
    BenchFrames frames(window);
    const int n = 600;
    frames.run(120, play);
    stage->setVisible(false);
    stage->setParentItem(nullptr);
    const double bare = frames.run(n);
    stage->setParentItem(window.contentItem());
    stage->setVisible(true);
    frames.run(60, play);
    const double shown = frames.run(n, play);
    stage->setVisible(false);
    stage->setParentItem(nullptr);
    const double classic = classic_frame(window, engine, n);
    bench_print(QStringLiteral("ludo living away: step + sync (baseline)"), bare, 8.3e6);
    bench_print(QStringLiteral("ludo living: 4 hopping, frost, capture, dice, 4 plaques"), shown, 8.3e6);
    bench_print(QStringLiteral("ludo classic: 4 cards, frost, block, dice"), classic, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the baseline, %.2f x the classic\n",
                "ludo living: the busiest frame's own work", "", shown / 8.3e6, shown / std::max(bare, 1.0),
                shown / std::max(classic, 1.0));
    delete stage;
}
