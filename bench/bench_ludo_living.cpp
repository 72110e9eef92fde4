#include "benches.h"
#include "bench_living_rig.h"
#include "bench_ludo_classic.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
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
    LudoClassicBusy busy(engine, window.contentItem());
    if (!busy.stage)
        return -1;
    BenchFrames bench(window);
    const auto play = [&](int frame) { busy.play(frame); };
    bench.run(60, play);
    return bench.run(frames, play);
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
    const auto [bare, shown] = bench_away_and_shown(frames, window, stage, n, play);
    stage->setVisible(false);
    stage->setParentItem(nullptr);
    const double classic = classic_frame(window, engine, n);
    bench_print_living("ludo living", QStringLiteral("4 hopping, frost, capture, dice, 4 plaques"),
                       QStringLiteral("ludo classic: 4 cards, frost, block, dice"), bare, shown, classic);
    delete stage;
}
