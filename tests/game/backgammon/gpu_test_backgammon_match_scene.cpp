// The classic match scene after a real sign-in: the game manager's match session carries
// the scripted table's records to the scene, which seats the players on the real seat
// cards, starts the clock of the player to act, throws the roll on the thrown dice sized
// to the board in the local player's theme, and shows the result on the real overlays.

#include "../../singletons/gm_fixture.h"
#include "backgammon_scene_fixture.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_themes.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/rules_popup.h"
#include "support/backgammon_table.h"
#include "support/log_capture.h"
#include "support/match_records.h"
#include "support/match_server.h"
#include "support/picture_measure.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace bg_test;
using namespace Backgammon;

namespace {

const QString BOT = QStringLiteral("AI_bot");
const QString GAME = QStringLiteral("bg-scene");

} // namespace

class GpuTestBackgammonMatchScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void match_on_the_real_scene();
};

void GpuTestBackgammonMatchScene::match_on_the_real_scene()
{
    GmFixture f;
    QVERIFY(f.start());
    f.sign_in();
    QVERIFY(f.until_authenticated());
    const QString me = f.gm->MyAccountId;
    QVERIFY(!me.isEmpty());
    MatchToast::sink = [](const QString &, int) {};
    MatchServer server(*f.server);
    BackgammonTable table(*f.server, GAME, me, BOT);
    server.backgammon_table = [&](const GameServerPeer::Frame &fr) { return table.answer(fr); };
    BackgammonTable::Position p;
    for (int i : {0, 0, 11, 11, 11, 11, 11, 16, 16, 16, 18, 18, 18, 18, 18})
        ++p.points[i];
    for (int i : {23, 23, 12, 12, 12, 12, 12, 7, 7, 7, 5, 5, 5, 5, 5})
        --p.points[i];
    table.set_position(p, me);
    table.rolls = {{3, 5}};

    // A theme of the player's own, not the default one.
    QString chosen;
    for (const QString &k : DiceThemes::keys())
        if (k != DiceThemes::DEFAULT_KEY && chosen.isEmpty())
            chosen = k;
    QVERIFY(!chosen.isEmpty());
    DiceThemes::set_local_choice([chosen] { return chosen; });

    // The game starts before the scene opens, as after the waiting room's Continue: the
    // scene replays the session's start and record.
    f.server->push(MessageType::GAME_SESSION_START, table.session_start(QStringLiteral("سارا"), QStringLiteral("ربات")));
    QVERIFY(TestLoop::step_until([&] { return !f.gm->Match->current().isEmpty() && f.gm->Backgammon->is_in_game(); }, 10.0));

    LogCapture log;
    Scene s(BackgammonMatchController::SCENE_URL, QSizeF(720, 1280));
    s.root->setY(0);
    s.settle();
    auto *c = qobject_cast<BackgammonMatchController *>(s.root.data());
    QVERIFY(c);
    QVERIFY(log.texts(QtInfoMsg).join('\n').contains(QStringLiteral("isInGame=true hasCurrent=true hasLastStart=true overlaysFound=true")));
    auto *left = qobject_cast<PlayerPanel *>(UiParts::find_item(s.root, QStringLiteral("LeftPanel")));
    auto *right = qobject_cast<PlayerPanel *>(UiParts::find_item(s.root, QStringLiteral("RightPanel")));
    QVERIFY(left && right);
    QCOMPARE(c->_resolve_local_panel(), right);
    QCOMPARE(c->_emote_panels(), (QList<PlayerPanel *>{left, right}));

    // Seats: the local White player on the right, the bot in Black on the left.
    QCOMPARE(right->player_id(), me);
    QCOMPARE(right->player_name(), QStringLiteral("سارا"));
    QCOMPARE(right->panel_color(), int(PlayerPanel::White));
    QCOMPARE(left->player_id(), BOT);
    QCOMPARE(left->panel_color(), int(PlayerPanel::Black));
    // The local player's clock runs from the record's turn start; the waiting card is gone.
    QVERIFY(right->turn_running());
    QVERIFY(right->turn_remaining() > 20 && right->turn_remaining() <= 30);
    QVERIFY(!left->turn_running());
    QQuickItem *wait = s.root->findChild<QQuickItem *>(QStringLiteral("Wait"));
    QVERIFY(wait);
    QVERIFY(TestLoop::step_until([&] { return !wait->isVisible(); }, 5.0, TaskRunner::FRAME));

    // The thrown dice are sized from the board's points, and a roll lands clear.
    auto *dice = qobject_cast<DiceThrowBase *>(UiParts::find_item(s.root, QStringLiteral("PhysicalDice")));
    auto *dir = qobject_cast<BgDiceDirector *>(UiParts::find_item(s.root, QStringLiteral("DiceDirector")));
    QVERIFY(dice && dir);
    QSignalSpy planned(dir, &BgDiceDirector::planned);
    QSignalSpy landed(dir, &BgDiceDirector::landed);
    const QImage before_roll = s.w.window->grabWindow();
    s.w.click(c->inner()->board()->dice()->roll_button());
    QVERIFY(dice->is_anticipating());
    QVERIFY(TestLoop::step_until([&] { return !planned.isEmpty(); }, 10.0, TaskRunner::FRAME));
    const double point = c->inner()->board()->column_for(0)->global_rect().width();
    QVERIFY(point > 0);
    QCOMPARE(dice->die_px(), std::clamp(point * BackgammonMatchController::DIE_PER_POINT,
                                        BackgammonMatchController::DIE_PX_MIN, BackgammonMatchController::DIE_PX_MAX));
    const QVariantMap info = planned.first().first().toMap();
    QCOMPARE(info["values"].toList(), (QVariantList{3, 5}));
    QVERIFY2(info["gate"].toString() != QLatin1String("none"), qPrintable(info["gate"].toString()));
    // The director throws in the theme the base names for the local player.
    QCOMPARE(dice->theme_key(), chosen);
    QVERIFY(TestLoop::step_until([&] { return !landed.isEmpty(); }, 10.0, TaskRunner::FRAME));
    s.keep(QStringLiteral("bg_scene_rolled"));
    // Both dice drawn where they came to rest: a quarter of each one's box differs from
    // the board before the roll.
    const QImage rolled = s.w.window->grabWindow();
    const QVariantList rests = info["rest_rects"].toList();
    QCOMPARE(rests.size(), 2);
    for (const QVariant &r : rests) {
        const QRect area = r.toRectF().toAlignedRect();
        QVERIFY2(PictureMeasure::changed(before_roll, rolled, area) > area.width() * area.height() / 4,
                 "a die is not drawn where it came to rest");
    }

    // The rules button opens the backgammon rules over the board, on the overlays.
    s.w.click(c->inner()->part_item(QStringLiteral("ButtonRules")));
    auto *rules = s.root->findChild<RulesPopup *>(RulesPopup::POPUP_NAME);
    QVERIFY(rules);
    QCOMPARE(rules->current_game_key(), RulesPopup::GAME_BACKGAMMON);
    QCOMPARE(rules->parentItem(), static_cast<QQuickItem *>(c));
    rules->close();

    // The conclusion ends the clocks and shows the result on the overlays.
    MatchRecords::Seats seats;
    seats.p1 = me;
    seats.p2 = BOT;
    f.server->push(MessageType::GAME_CONCLUSION, MatchRecords::conclusion(GAME, me, seats, "opponent_resigned"));
    QVERIFY(TestLoop::step_until([&] { return c->match_concluded(); }, 10.0, TaskRunner::FRAME));
    QVERIFY(c->inner()->concluded());
    QQuickItem *result = s.root->findChild<QQuickItem *>(QStringLiteral("WinLoss"));
    QVERIFY(result);
    QVERIFY(TestLoop::step_until([&] { return result->isVisible(); }, 10.0, TaskRunner::FRAME));
    // A late record starts no clock and lights no seat.
    QJsonObject late = table.state();
    QJsonObject bs = late.value("BoardState").toObject();
    bs.insert("CurrentTurn", BOT);
    late.insert("BoardState", bs);
    c->_on_state_changed(late);
    QVERIFY(!left->turn_running());
    // The picture once the reveal is over: the card whole, its title inside it.
    QVERIFY(TestLoop::step_until([&] { return !result->property("revealing").toBool() && result->property("buttons_enabled").toBool(); },
                                 10.0, TaskRunner::FRAME));
    TestLoop::step(0.5, TaskRunner::FRAME);
    s.w.settle();
    QQuickItem *card = UiParts::find_item(result, QStringLiteral("Card"));
    QQuickItem *title = UiParts::find_item(result, QStringLiteral("Title"));
    QVERIFY(card && title && !title->property("text").toString().isEmpty());
    QCOMPARE(result->property("card_alpha").toDouble(), 1.0);
    const QRectF card_box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    QVERIFY(card_box.contains(title->mapRectToScene(QRectF(0, 0, title->width(), title->height()))));
    s.keep(QStringLiteral("bg_scene_result"));

    DiceThemes::set_local_choice({});
    MatchToast::sink = nullptr;
}

QTEST_MAIN(GpuTestBackgammonMatchScene)
#include "gpu_test_backgammon_match_scene.moc"
