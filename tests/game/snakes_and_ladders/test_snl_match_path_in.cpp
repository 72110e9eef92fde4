#include "singletons/gm_fixture.h"

#include "core/services/matchmaking_net_service.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/match_server.h"
#include "support/snl_table.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The way into a snakes match as the app takes it: a real sign-in through the game
// manager, matchmaking's MATCH_FOUND and the session start on its socket, then the scene
// the game manager names for the game, which asks for the state once and seats the
// players from the answer.
class TestSnlMatchPathIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void sign_in_to_the_seated_match();
};

void TestSnlMatchPathIn::sign_in_to_the_seated_match()
{
    GmFixture f;
    QVERIFY(f.start());
    MatchServer server(*f.server);
    server.auto_match = false;
    SnlTable table(*f.server);
    WindowFixture ui;
    DialogManager::start(ui.window.data());
    f.gm->set_window(ui.window.data());
    f.sign_in();
    QVERIFY(f.until_authenticated(20.0));
    GameManager *gm = f.gm.get();
    const QString me = gm->MyAccountId;
    QVERIFY(!me.isEmpty());

    // Matchmaking finds a match; the server starts the game on the socket.
    QSignalSpy found(gm->Matchmaking, &MatchmakingNetService::match_found);
    QCOMPARE(gm->Matchmaking->start_matchmaking("SnakesAndLadders").value("ok").toBool(), true);
    QVERIFY(TestLoop::wait_for([&] { return !f.server->frames_of(MessageType::START_MATCHMAKING).empty(); }));
    table.game_id = QStringLiteral("snl-path-1");
    f.server->push(MessageType::MATCH_FOUND, QJsonObject{{"GameId", table.game_id}, {"GameType", "SnakesAndLadders"}});
    QVERIFY(TestLoop::wait_for([&] { return found.count() == 1; }));
    table.state = SnlTable::make_state({me, QStringLiteral("AI_bot")}, {0, 1}, 0);
    table.session_extra = QJsonObject{{"GameType", "SnakesAndLadders"}, {"Player1Name", "Sara"}, {"Player2Name", "ربات"}};
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return gm->Snl->current_game_id == table.game_id; }));

    // The game manager's scene for the game is the real snakes match.
    const size_t before = f.server->frames().size();
    const QString scene = GameManager::path_for(QStringLiteral("SnakesAndLadders"));
    QCOMPARE(scene, routes::SNL_MATCH);
    QVERIFY(SceneRouter::change_scene(ui.window.data(), scene));
    SnlMatchController *m = nullptr;
    QVERIFY(TestLoop::step_until([&] {
        m = qobject_cast<SnlMatchController *>(UiTree::current_screen(ui.window));
        return m && !m->latest_state().isEmpty();
    }, 10.0));
    QCOMPARE(m->objectName(), QStringLiteral("SnlMatch"));
    // One state request for the game, and nothing else from the scene.
    QStringList sent;
    for (size_t i = before; i < f.server->frames().size(); ++i)
        if (f.server->frames()[i].env.type != MessageType::HEARTBEAT)
            sent << QString::number(f.server->frames()[i].env.type);
    QCOMPARE(sent, QStringList{QString::number(MessageType::GET_GAME_STATE)});
    QCOMPARE(f.server->frames_of(MessageType::GET_GAME_STATE).back().env.data,
             (QJsonObject{{"GameId", table.game_id}, {"PlayerId", me}}));
    // Seated from the answer: the local player bottom left, the bot clockwise after it.
    auto *mine = qobject_cast<PlayerPanel *>(UiParts::find_item(m, "PanelBottomLeft"));
    auto *bot = qobject_cast<PlayerPanel *>(UiParts::find_item(m, "PanelTopLeft"));
    QCOMPARE(mine->player_id(), me);
    QCOMPARE(bot->player_id(), QStringLiteral("AI_bot"));
    QVERIFY(mine->turn_running());
    f.gm->set_window(nullptr);
    f.stop();
}

QTEST_MAIN(TestSnlMatchPathIn)
#include "test_snl_match_path_in.moc"
