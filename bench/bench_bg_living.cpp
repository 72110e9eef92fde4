#include "benches.h"
#include "bench_living_rig.h"

#include "core/frame_ticker.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/bg_dice_planner.h"
#include "living/backgammon/backgammon_game_living_controller.h"
#include "living/backgammon/bg_dice_director_living.h"
#include "living/backgammon/bg_living.h"
#include "match/dice_throw/dice_throw.h"
#include "bg_dice_corpus.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)

// The living backgammon board's busiest frame against a 120 Hz frame (8.3 ms): a hit (the
// hitter's hop, the victim knocked to the bar, the dust, the lantern, the ripples), two
// piles closing up, the thrown dice in flight over the table and the ambience; each frame's
// ticker step plus the scene graph's sync, beside the same window with the board away and
// beside the classic board animating the same hit. Then the throw planner's search on the
// living board's zones against its 220 ms deadline. Needs the GPU path:
// QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench bg_living.

namespace {

using bg_fixture::state;

QJsonObject move(int from, int to, int die)
{
    return {{"MoveType", 1}, {"FromPosition", from}, {"ToPosition", to}, {"DiceValue", die}};
}

// Light to move with a blot of dark's in reach: before and after the hit.
QJsonObject before_hit()
{
    QMap<int, QPair<int, int>> p = bg_fixture::starting();
    p.insert(3, {1, 2});
    p[5] = {4, 2};
    QJsonObject s = state("P1", {3, 1}, p);
    s.insert("AvailableMovesByColumn", QJsonObject{{"0", QJsonArray{move(0, 3, 3)}}});
    return s;
}

QJsonObject after_hit()
{
    QMap<int, QPair<int, int>> p = bg_fixture::starting();
    p[0] = {1, 1};
    p.insert(3, {1, 1});
    p[5] = {4, 2};
    return state("P1", {1}, p, 1, 0, 0, 0, 1);
}

// The classic board animating the same hit, as its own work per frame.
double classic_frame(QQuickWindow &window, QQmlEngine &engine, int frames)
{
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonBoard.qml")));
    auto *board = qobject_cast<BackgammonBoard *>(c.beginCreate(engine.rootContext()));
    if (!board)
        return -1;
    board->setParentItem(window.contentItem());
    board->setSize(QSizeF(1012, 720));
    c.completeCreate();
    const QJsonObject a = before_hit(), b = after_hit();
    board->render(a, false);
    BenchFrames bench(window);
    const double ns = bench.run(frames, [&](int frame) {
        if (frame % 50 == 0)
            board->render(frame % 100 == 0 ? b : a, true);
    });
    delete board;
    return ns;
}

} // namespace

void bench_bg_living()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    if (!bench_show(window, 1280, 720, "bg_living"))
        return;
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
import Torva.Living.Backgammon
BgLivingBoard { width: 1280; height: 720 }
)", QUrl(QStringLiteral("file:///bench/BgLiving.qml")));
    auto *board = qobject_cast<BgLiving *>(c.create());
    if (!board) {
        std::printf("bg_living: %s\n", qPrintable(c.errorString()));
        return;
    }
    board->setParentItem(window.contentItem());
    board->set_near(BgLiving::LIGHT);
    DiceThrowBase dice(window.contentItem());
    dice.setSize(QSizeF(1280, 720));
    dice.set_die_px(board->dice_px(2));
    const QRectF land = board->dice_rect(2, BgLiving::LIGHT);
    const QJsonObject a = before_hit(), b = after_hit();
    board->follow(a, true);
    for (int i = 0; i < 60; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    // Every 50 frames the hit again (or its undo), the dice thrown again every 70.
    auto play = [&](int frame) {
        if (frame % 50 == 0)
            board->follow(frame % 100 == 0 ? b : a);
        if (frame % 70 == 0)
            dice.throw_values({3, 1}, {}, land);
    };
    BenchFrames frames(window);
    const int n = 600;
    frames.run(120, play);
    board->setVisible(false);
    board->setParentItem(nullptr);
    dice.setVisible(false);
    const double bare = frames.run(n);
    board->setParentItem(window.contentItem());
    board->setVisible(true);
    dice.setVisible(true);
    frames.run(60, play);
    const double shown = frames.run(n, play);
    board->setVisible(false);
    board->setParentItem(nullptr);
    dice.setVisible(false);
    const double classic = classic_frame(window, engine, n);
    bench_print(QStringLiteral("bg living away: step + sync (baseline)"), bare, 8.3e6);
    bench_print(QStringLiteral("bg living: a hit, piles closing, dice in flight"), shown, 8.3e6);
    bench_print(QStringLiteral("bg classic: the same hit animated"), classic, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the baseline, %.2f x the classic\n",
                "bg living: the busiest frame's own work", "", shown / 8.3e6, shown / std::max(bare, 1.0),
                shown / std::max(classic, 1.0));

    // The planner on the living zones: the director's jobs on the board shown again.
    board->setParentItem(window.contentItem());
    board->setVisible(true);
    dice.setVisible(true);
    FrameTicker::Instance()->tick(1.0 / 60);
    window.grabWindow();
    BgDiceDirectorLiving dir(window.contentItem());
    dir.local_id = QStringLiteral("P1");
    dir.setup(&dice, board, nullptr);
    std::vector<double> pick_ms;
    int none = 0;
    for (const bg_corpus::Case &c : bg_corpus::corpus(200)) {
        dir.on_state(BackgammonGameLivingController::whole(state(c.turn, {})));
        dir.on_state(BackgammonGameLivingController::whole(c.state));
        if (!dir.has_pending_job())
            continue;
        const BgDiceDirector::PlacementJob job = dir.pending_job();
        dir.join_all();
        for (int seed = 1; seed <= 3; ++seed) {
            double ms = 0;
            none += bg_corpus::timed_pick(job.planner, seed, &ms).has_plan ? 0 : 1;
            pick_ms.push_back(ms);
        }
    }
    const double budget = BgDiceDirector::PLAN_DEADLINE_MSEC;
    std::printf("bg living planner: %d searches on the living zones\n", int(pick_ms.size()));
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline (goal <= 0.25)\n", "pick p50", bg_corpus::pct(pick_ms, 0.5),
                bg_corpus::pct(pick_ms, 0.5) / budget, budget);
    std::printf("%-48s %10.3f ms   %.4f of the %.0f ms deadline (goal <= 0.25)\n", "pick p95", bg_corpus::pct(pick_ms, 0.95),
                bg_corpus::pct(pick_ms, 0.95) / budget, budget);
    std::printf("%-48s %10.4f\n", "rate: no plan", double(none) / std::max<double>(pick_ms.size(), 1));
    dir.stop();
    dir.join_all();
    delete board;
}
