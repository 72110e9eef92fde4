#include "benches.h"
#include "bench_living_rig.h"

#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "living/snakes_and_ladders/living_ladder.h"
#include "living/snakes_and_ladders/living_snake.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "shared/ui/ui_parts.h"
#include "support/snl_table.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)

// The snakes-and-ladders living board's busiest frame against a 120 Hz frame (8.3 ms): four
// pieces hopping along the cells, a snake carrying a lump down its body, a ladder's rungs
// dipping, the snakes' idle life and the ambience; each frame's ticker step plus the scene
// graph's sync, beside the same window with the board hidden and beside the classic board's
// same frame (a ridden snake, one striking, a walking bead); then the same frames in the
// whole living and classic match scenes. Needs the GPU path:
// QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench snl_living.

namespace {

QJsonObject span(int from, int to)
{
    return {{"From", from}, {"To", to}};
}

QJsonObject layout()
{
    return {{"Snakes", QJsonArray{span(99, 41), span(90, 51), span(47, 26), span(62, 18), span(89, 53), span(74, 35),
                                  span(95, 75), span(33, 6), span(86, 65), span(58, 39)}},
            {"Ladders", QJsonArray{span(1, 21), span(8, 30), span(36, 44), span(71, 92), span(15, 57), span(28, 76),
                                   span(50, 67), span(80, 100)}}};
}

// The classic board alone: its game controller with the cells and the number chips.
const char *CLASSIC_BOARD = R"(import QtQuick
import Torva.Game.Snakes
Item {
    width: 1280; height: 720
    SnlGameController {
        objectName: "Game"
        anchors.fill: parent
        SnlCellLayer { z: -2; anchors.fill: parent }
        SnlNumberChips { z: -1; anchors.fill: parent }
    }
})";
// The whole classic match scene (seat cards, the thrown dice, the overlays), no service.
const char *CLASSIC_MATCH = "import QtQuick\nimport Torva.Game.Snakes\nSnlMatch { width: 1280; height: 720 }\n";

// The classic frame with a ridden snake, one striking and a walking bead (own work), in
// the scene given.
double classic_frame(QQuickWindow &window, QQmlEngine &engine, int frames, const char *scene)
{
    QQmlComponent c(&engine);
    c.setData(scene, QUrl());
    auto *root = qobject_cast<QQuickItem *>(c.create());
    if (!root)
        return -1;
    root->setParentItem(window.contentItem());
    auto *game = qobject_cast<SnlGameController *>(UiParts::find_item(root, QStringLiteral("Game")));
    QJsonObject s = SnlTable::make_state({"p1", "p2", "p3", "p4"}, {0, 1, 2, 3}, 0);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", layout());
    s.insert("BoardState", bs);
    game->apply_state(s);
    for (int i = 0; i < 60; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    const QList<SnlKitSnake *> snakes = game->snake_nodes();
    const QList<SnlToken *> tokens = game->all_tokens();
    if (snakes.size() < 6 || tokens.isEmpty()) {
        delete root;
        return -1;
    }
    BenchFrames bench(window);
    const double ns = bench.run(frames, [&](int frame) {
        snakes[2]->ride((frame % 60) / 60.0);
        if (frame % 30 == 0)
            snakes[5]->strike();
        for (int i = 0; i < tokens.size(); ++i)
            if (SnlToken *t = tokens[i]) {
                const double f = ((frame + 40 * i) % 600) / 6.0;
                const int cell = 1 + int(f);
                const QPointF a = SnlBoardLayout::CellCenter(cell), b = SnlBoardLayout::CellCenter(std::min(cell + 1, 100));
                t->place_at(a + (b - a) * (f - int(f)));
            }
    });
    delete root;
    return ns;
}

// Four pieces walking back and forth along rows of cells, the snake from 90 carrying a
// lump, the ladder from 15 dipping rung after rung; -1 when the board is not built.
struct LivingPlay
{
    QPointer<LivingSnake> snake;
    QPointer<LivingLadder> ladder;
    bool start(SnlLiving *board)
    {
        snake = board->snake_at(90);
        ladder = board->ladder_at(15);
        if (!snake || !ladder)
            return false;
        for (int i = 0; i < 4; ++i) {
            Actor *a = board->actor_of(SnlLiving::SEATS[i]);
            const StageCell from = board->spot(SnlLiving::SEATS[i], 21 + 10 * i),
                            next = board->spot(SnlLiving::SEATS[i], 22 + 10 * i);
            a->place(from.p, from.s);
            bench_walk(a, from.p, 6, next.p.x() - from.p.x(), from.s);
        }
        return true;
    }
    void operator()(int frame) const
    {
        if (snake->ride() < 0)
            snake->carry(QColor(0xE0, 0x40, 0x40));
        if (frame % 8 == 0)
            ladder->step((frame / 8) % ladder->rungs());
    }
};

// The busiest frame in the whole living match scene (the board under its controllers, the
// plaque cards, the thrown dice, the living overlays) with no service.
double living_match_frame(QQuickWindow &window, QQmlEngine &engine, int frames)
{
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Torva.Living.Snakes\nSnlMatchLiving { width: 1280; height: 720 }\n", QUrl());
    auto *root = qobject_cast<SnlMatchLivingController *>(c.create());
    if (!root)
        return -1;
    root->setParentItem(window.contentItem());
    QJsonObject s = SnlTable::make_state({"p1", "p2", "p3", "p4"}, {0, 1, 2, 3}, 0);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", layout());
    QJsonArray players = bs.value("Players").toArray();
    for (int i = 0; i < 4; ++i) {
        QJsonObject e = players[i].toObject();
        e.insert("Position", 10 + i);
        players[i] = e;
    }
    bs.insert("Players", players);
    s.insert("BoardState", bs);
    root->game()->apply_state(s);
    for (int i = 0; i < 60; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    LivingPlay play;
    if (!play.start(root->board())) {
        delete root;
        return -1;
    }
    BenchFrames bench(window);
    bench.run(60, play);
    const double ns = bench.run(frames, play);
    delete root;
    return ns;
}

} // namespace

void bench_snl_living()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    if (!bench_show(window, 1280, 720, "snl_living"))
        return;
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
import Torva.Living.Snakes
SnlLivingBoard { width: 1280; height: 720 }
)", QUrl(QStringLiteral("file:///bench/SnlLiving.qml")));
    auto *board = qobject_cast<SnlLiving *>(c.create());
    if (!board) {
        std::printf("snl_living: %s\n", qPrintable(c.errorString()));
        return;
    }
    board->setParentItem(window.contentItem());
    QJsonArray players;
    for (int i = 0; i < 4; ++i)
        players.append(QJsonObject{{"PlayerId", QStringLiteral("p%1").arg(i)}, {"Position", 10 + i}});
    board->follow({{"BoardState", QJsonObject{{"Board", layout()}, {"Players", players}}}}, true);
    for (int i = 0; i < 60; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    LivingPlay play;
    if (!play.start(board)) {
        std::printf("snl_living: layout not built\n");
        delete board;
        return;
    }
    BenchFrames frames(window);
    const int n = 600;
    const auto [bare, shown] = bench_away_and_shown(frames, window, board, n, play);
    board->setVisible(false);
    board->setParentItem(nullptr);
    const double classic = classic_frame(window, engine, n, CLASSIC_BOARD);
    delete board;
    bench_print_living("snl living", QStringLiteral("4 hopping, a carry, a ladder dipping"),
                       QStringLiteral("snl classic: 4 beads, a ride, a strike"), bare, shown, classic);
    // The same frame in the whole match scenes, beside the same baseline.
    const double living_match = living_match_frame(window, engine, n);
    const double classic_match = classic_frame(window, engine, n, CLASSIC_MATCH);
    bench_print_living("snl living match", QStringLiteral("the same frame in the scene"),
                       QStringLiteral("snl classic match: the same frame in the scene"), bare, living_match,
                       classic_match);
}
