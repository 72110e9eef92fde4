// The way into the classic ludo match and out of it, after a real sign-in: the game
// manager keeps the four-seat session start, the waiting room (played here by the test)
// changes to the game's scene, which shows the wait card, asks for the state once, seats
// Yellow bottom left on a board turned a quarter, runs the clock from the turn's start,
// and after the result Continue leaves the game and goes home.

#include "../../singletons/gm_signed_in_home.h"
#include "core/services/ludo_game_service.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_match_controller.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_tree.h"
#include "support/ludo_table.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>

class TestLudoMatchSignIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void from_match_found_to_home();
};

void TestLudoMatchSignIn::from_match_found_to_home()
{
    GmFixture f;
    QVERIFY(f.start());
    WindowFixture w(720, 1280);
    QVERIFY(sign_in_at_home(f, w));
    const QString me = f.gm->MyAccountId;

    LudoTable table(*f.server);
    table.desc.seats[1].id = me;
    table.desc.beads = 2;
    table.desc.entry = 1;
    table.desc.pity = 3;
    const qint64 turn_start = Clock::now_ms() - 6000;
    table.timing = QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", double(turn_start)},
                               {"ReserveTimeRemaining", QJsonObject{{me, 45}}}};
    table.session_extra = QJsonObject{{"Player1Id", me},
                                      {"Player1Name", "Sara"},
                                      {"Player2Name", "Nima"},
                                      {"Player1AvatarConfig", "look-sara"},
                                      {"Player2AvatarConfig", "look-nima"},
                                      {"Player1Level", 5},
                                      {"Player2Level", 7}};
    const int before = int(f.server->frames().size());
    f.server->push(MessageType::MATCH_FOUND, QJsonObject{{"GameId", "g1"}, {"GameType", "Ludo"}});
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return f.gm->Ludo->is_in_game() && !f.gm->PendingSessionStart.isEmpty(); }));
    QCOMPARE(f.gm->Ludo->current_game_id, QStringLiteral("g1"));

    // The waiting room takes the kept start and opens its game's scene.
    const QJsonObject start = f.gm->take_pending_session_start();
    QCOMPARE(start.value("GameType").toString(), QStringLiteral("Ludo"));
    QCOMPARE(start.value("Player1Id").toString(), me);
    QVERIFY(SceneRouter::change_scene(w.window.data(), GameManager::path_for(start.value("GameType").toString())));
    auto *m = qobject_cast<LudoMatchController *>(UiTree::current_screen(w.window));
    QVERIFY(m);
    // The wait card is up until the state arrives.
    QQuickItem *wait = m->findChild<QQuickItem *>(QStringLiteral("Wait"));
    QVERIFY(wait);
    QVERIFY(wait->isVisible());
    QVERIFY(TestLoop::wait_for([&] { return m->has_latest_state(); }));
    QVERIFY(TestLoop::step_until([&] { return !wait->isVisible(); }, 3.0, 1.0 / 60));
    const auto requests = f.server->frames_of(MessageType::GET_GAME_STATE);
    QCOMPARE(int(requests.size()), 1);
    QCOMPARE(requests.front().env.data, (QJsonObject{{"GameId", "g1"}, {"PlayerId", me}}));

    // Yellow bottom left, the board a quarter turn, the cards clockwise from it.
    QCOMPARE(m->my_color(), 1);
    auto *board = qobject_cast<LudoBoard *>(UiParts::find_path(UiParts::find_item(m, "Inner"), "Board"));
    QVERIFY(board);
    QCOMPARE(board->rotation(), 90.0);
    auto card = [&](const char *name) { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); };
    PlayerPanel *mine = card("PanelBottomLeft");
    QCOMPARE(m->local_panel(), mine);
    QCOMPARE(mine->player_id(), me);
    QCOMPARE(card("PanelTopLeft")->player_id(), QStringLiteral("AI_g"));
    QCOMPARE(card("PanelTopRight")->player_id(), QStringLiteral("AI_r"));
    QCOMPARE(card("PanelBottomRight")->player_id(), QStringLiteral("p2"));
    QCOMPARE(card("PanelBottomRight")->player_name(), QStringLiteral("Nima"));
    // The clock runs from the turn's start, the reserve is the local entry.
    QVERIFY(mine->turn_running());
    QVERIFY2(mine->turn_remaining() > 22 && mine->turn_remaining() <= 24.5, qPrintable(QString::number(mine->turn_remaining())));
    QCOMPARE(mine->reserve_remaining(), 45.0);
    QCOMPARE(m->_rules_live(), (QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}}));

    // The result, then Continue: the game is left and home is shown.
    f.server->push(MessageType::GAME_CONCLUSION,
                   QJsonObject{{"GameId", "g1"}, {"WinnerId", me}, {"Reason", "NaturalWin"},
                               {"PlayerRewards", QJsonObject{{me, QJsonObject{{"XPEarned", 40}, {"CoinsEarned", 120}}}}}});
    QVERIFY(TestLoop::wait_for([&] { return m->match_concluded(); }));
    auto *result = m->findChild<WinLossPanel *>(QStringLiteral("WinLoss"));
    QVERIFY(result);
    QVERIFY(TestLoop::step_until([&] { return result->isVisible() && result->buttons_enabled(); }, 10.0, 1.0 / 60));
    QCOMPARE(result->outcome(), QStringLiteral("win"));
    // The rewards count up to the local entry of PlayerRewards.
    QVERIFY(TestLoop::step_until([&] { return result->coin_text() == u"120" && result->xp_text() == u"40"; }, 5.0, 1.0 / 60));
    // TORVA_SCREENSHOT_DIR=<dir> keeps the result (software drawing): the title's ink
    // stands inside the card.
    w.settle();
    const QImage shot = w.window->grabWindow();
    Screenshot::keep(shot, QStringLiteral("ludo_match_result_win.png"));
    QQuickItem *result_card = UiParts::find_item(result, QStringLiteral("Card"));
    QQuickItem *title = UiParts::find_item(result, QStringLiteral("Title"));
    QVERIFY(result_card && title);
    const QRect card_box = result_card->mapRectToScene(QRectF(0, 0, result_card->width(), result_card->height())).toRect();
    const QRect title_box = title->mapRectToScene(QRectF(0, 0, title->width(), title->height())).toRect();
    const QRect ink = PictureMeasure::ink_box(shot, title_box, shot.pixelColor(card_box.left() + 12, title_box.center().y()));
    QVERIFY(!ink.isEmpty());
    QVERIFY(card_box.contains(ink));
    QPointer<LudoMatchController> scene(m);
    w.click(UiParts::find_item(result, "ContinueBtn"));
    QVERIFY(TestLoop::step_until([&] {
        QQuickItem *s = UiTree::current_screen(w.window);
        return s && s->objectName() == QStringLiteral("HomeScreen");
    }, 5.0, 1.0 / 60));
    QVERIFY(!f.gm->Ludo->is_in_game());
    QVERIFY(TestLoop::step_until([&] { return scene.isNull(); }, 2.0, 1.0 / 60));

    // Of the game's messages, the client sent the state request only.
    QStringList game_frames;
    const auto &frames = f.server->frames();
    for (size_t i = size_t(before); i < frames.size(); ++i) {
        const int type = frames[i].env.type;
        if (frames[i].env.data.value("GameId").toString() == u"g1")
            game_frames << QString::number(type);
    }
    QCOMPARE(game_frames, QStringList{QString::number(MessageType::GET_GAME_STATE)});
    DialogManager::stop();
    f.stop();
}

QTEST_MAIN(TestLudoMatchSignIn)
#include "test_ludo_match_sign_in.moc"
