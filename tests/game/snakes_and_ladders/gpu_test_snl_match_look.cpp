#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/board_event_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "snl_match_rig.h"
#include "support/game_server_peer.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The classic snakes match on the GPU path, against the scripted table on loopback: at
// its start, in the middle of a ladder climb and at the result.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_snl_match_look keeps the pictures.
namespace {
using namespace SnlSeats;

void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, QStringLiteral("snl_match_") + name + QStringLiteral(".png"));
}

} // namespace

class GpuTestSnlMatchLook : public QObject, SnlMatchRig
{
    Q_OBJECT

    QImage shot()
    {
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }

private slots:
    void initTestCase()
    {
        isolate_environment();
        start_rig(ME);
        if (!QTest::currentTestFailed())
            table->stamp_turns = true;
    }
    void cleanupTestCase() { stop_rig(); }

    void start_mid_game_and_result();
};

void GpuTestSnlMatchLook::start_mid_game_and_result()
{
    // Four seats in turn order yellow, blue (local), red, green; the local turn; a power
    // cell; the local player holds two powers and red a shield.
    QJsonObject s = SnlTable::make_state({QStringLiteral("nima"), ME, QStringLiteral("AI_red"), QStringLiteral("AI_green")},
                                         {1, 0, 2, 3}, 1);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", SnlTable::classic_board());
    bs.insert("PowerCells", QJsonArray{QJsonObject{{"Cell", 92}}, QJsonObject{{"Cell", 23}}});
    QJsonArray players = bs.value("Players").toArray();
    const int pos[4] = {42, 18, 5, 18};
    for (int i = 0; i < 4; ++i) {
        QJsonObject e = players[i].toObject();
        e.insert("Position", pos[i]);
        if (i == 1)
            e.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", 2}}, QJsonObject{{"PowerType", 4}}});
        e.insert("HasShield", i == 2);
        players[i] = e;
    }
    bs.insert("Players", players);
    s.insert("BoardState", bs);
    const QString names[4] = {QStringLiteral("سارا"), QStringLiteral("نیما"), QStringLiteral("ربات قرمز"), QStringLiteral("ربات سبز")};
    for (int k = 1; k <= 4; ++k) {
        QJsonObject p = s.value(QStringLiteral("Player%1").arg(k)).toObject();
        p.insert("DisplayName", names[k - 1]);
        s.insert(QStringLiteral("Player%1").arg(k), p);
    }
    s.insert("Timing", QJsonObject{{"TurnDurationMs", 20000}, {"TurnStartTime", double(Clock::now_ms() - 6000)}});
    table->state = s;
    table->session_extra = QJsonObject{{"Player1Name", "سارا"}, {"Player2Name", "نیما"}};
    table->start_session();
    QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); }));
    m = qobject_cast<SnlMatchController *>(w->make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w->host));
    QVERIFY(m);
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    TestLoop::step(2.0, 1.0 / 60);
    const QImage start = shot();
    QVERIFY(Screenshot::colourful(start) > 3000);
    keep(start, QStringLiteral("start"));
    // The local power dock stands beside the local card, on the screen and off the board.
    QQuickItem *dock = m->findChild<QQuickItem *>(QStringLiteral("LocalPowerDock"));
    QVERIFY(dock && dock->isVisible());
    const QRectF dock_at = dock->mapRectToScene(QRectF(0, 0, dock->width(), dock->height()));
    const QRectF game_at = m->game()->mapRectToScene(QRectF(0, 0, m->game()->width(), m->game()->height()));
    QVERIFY2(QRectF(QPointF(0, 0), w->window->size()).contains(dock_at) && !dock_at.intersects(game_at),
             qPrintable(QStringLiteral("dock at %1,%2").arg(dock_at.x()).arg(dock_at.y())));


    // Mid-game: the turn passes to red, who throws 4 and shoots up the ladder from 9 (the
    // dice already rattle at green's card, whose turn it is next).
    bs = table->board_state();
    bs.insert("CurrentTurnIndex", 2);
    table->set_board_state(bs);
    table->push_update();
    TestLoop::step(1.0, 1.0 / 60);

    // Where red's die comes to rest: on the board, clear of its frame.
    auto *dice = qobject_cast<DiceThrowBase *>(UiParts::find_item(m, QStringLiteral("PhysicalDice")));
    QVERIFY(dice);
    QRectF rest;
    QImage rest_shot;
    const QMetaObject::Connection at_rest = connect(dice, &DiceThrowBase::settled, this, [&] {
        QQuickItem *die = UiParts::find_item(dice, QStringLiteral("Die0"));
        rest = die->mapRectToScene(QRectF(0, 0, die->width(), die->height()));
        rest_shot = shot();
    });
    table->play_opponent_turn(4);
    QQuickItem *cells = UiParts::find_item(m->game(), "Cells");
    QVERIFY(TestLoop::step_until([&] { return !cells->findChildren<BoardEventFx *>().isEmpty(); }, 8.0, 1.0 / 60));
    TestLoop::step(0.25, 1.0 / 60);
    keep(shot(), QStringLiteral("mid_game"));
    QVERIFY(TestLoop::step_until([&] { return m->game()->pending_move_count() == 0; }, 5.0, 1.0 / 60));
    disconnect(at_rest);
    QVERIFY(!rest.isEmpty());
    keep(rest_shot, QStringLiteral("die_at_rest"));
    const QRectF board = m->game()->mapRectToScene(QRectF(0, 0, m->game()->width(), m->game()->height()));
    QVERIFY2(board.contains(rest), qPrintable(QStringLiteral("die at %1,%2 %3x%4").arg(rest.x()).arg(rest.y()).arg(rest.width()).arg(rest.height())));
    // The die drawn where it rests: a quarter of its box differs from the board at the start.
    const QRect die_box = rest.toAlignedRect();
    QVERIFY2(PictureMeasure::changed(start, rest_shot, die_box) > die_box.width() * die_box.height() / 4,
             "the die at rest is not drawn");

    // The result: the game is over, then its conclusion.
    bs = table->board_state();
    bs.insert("IsGameOver", true);
    bs.insert("NeedsRoll", false);
    table->set_board_state(bs);
    table->push_update();
    peer->push(MessageType::GAME_CONCLUSION, QJsonObject{{"GameId", table->game_id}, {"WinnerId", ME},
                                                         {"Reason", "NaturalWin"}, {"PlayerRewards", QJsonArray{}}});
    QVERIFY(TestLoop::step_until([&] { return m->match_concluded(); }, 6.0, 1.0 / 60));
    TestLoop::step(2.5, 1.0 / 60);
    const QImage result = shot();
    QVERIFY(Screenshot::colourful(result) > 1000);
    keep(result, QStringLiteral("result"));
}

QTEST_MAIN(GpuTestSnlMatchLook)
#include "gpu_test_snl_match_look.moc"
