/*
 * Times how long the game controller takes to absorb a new state. A QML component creates the
 * controller inside a window that is never shown, so no drawing is measured. Two states, a and b,
 * are built up front and differ only in turn, dice and last move, which leaves just apply_state
 * inside the timed lambda.
 */
#include "benches.h"

#include "game/snakes_and_ladders/snl_game_controller.h"
#include "support/snl_table.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// Applying a four-player state, as a ratio to one 16.7 ms frame: two states taken in
// turn, so each one is a change (a move, a new turn, new dice).
void bench_snakes()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 720);
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Torva.Game.Snakes\nSnlGameController { width: 720; height: 720 }\n", QUrl());
    auto *game = qobject_cast<SnlGameController *>(c.create());
    if (!game) {
        std::printf("snakes: %s\n", qPrintable(c.errorString()));
        return;
    }
    game->setParentItem(window.contentItem());
    QJsonObject a = SnlTable::make_state({"p1", "p2", "AI_3", "AI_4"}, {0, 1, 2, 3}, 0);
    QJsonObject bs = a.value("BoardState").toObject();
    QJsonArray players = bs.value("Players").toArray();
    for (int i = 0; i < players.size(); ++i) {
        QJsonObject e = players[i].toObject();
        // Spreads the four players over squares 10, 17, 24 and 31.
        e.insert("Position", 10 + 7 * i);
        e.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", 1 + i}}, QJsonObject{{"PowerType", 6}}});
        players[i] = e;
    }
    bs.insert("Players", players);
    a.insert("BoardState", bs);
    QJsonObject b = a;
    QJsonObject bs2 = bs;
    bs2.insert("CurrentTurnIndex", 1);
    bs2.insert("PendingDiceValues", QJsonArray{4});
    bs2.insert("NeedsRoll", false);
    bs2.insert("LastMove", QJsonObject{{"PlayerId", "p1"}, {"FromPosition", 6}, {"LandedPosition", 10}, {"FinalPosition", 10}});
    b.insert("BoardState", bs2);
    int n = 0;
    // n starts at 0, so the first call applies b, the next a, and so on.
    const double ns = bench_ns(2000, [&] { game->apply_state((n++ % 2) ? a : b); });
    bench_print(QStringLiteral("snakes apply_state, 4 players (ratio to a frame)"), ns, 16.7e6);
    // The visual parent set above doesn't own the item, so it's deleted here, while the window and
    // engine still exist.
    delete game;
}
