/*
 * Draws the Ludo board, dice, power effects and the match view in a window, checks a few pixels
 * for colour and contrast, and hands the pictures to Screenshot for a person to look at. One
 * window, stage and board are built in initTestCase and shared by the later slots. Qt Test runs
 * the slots in declaration order, so the pawns, highlights and board turn left by one slot are
 * still there in the next. The two match slots hide the stage and load a LudoMatch beside it in
 * the same host; the second feeds that match from a scripted table behind a service rig.
 */
#include "core/clock.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_game_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_power_vfx.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/ludo_power_catalog.h"
#include "match/gem_actions_config.h"
#include "match/overlays/win_loss_panel.h"
#include "support/ludo_table.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/service_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_ludo_look keeps the pictures to look at.
namespace {

void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, QStringLiteral("ludo_") + name + QStringLiteral(".png"));
}

void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

// The stage fills the 720 x 1280 window, so scene coordinates can serve as picture coordinates.
// The object names are what item() looks up. CardA has a modulate property bound to a TintEffect,
// so a tint written to it shows in a grab; CardB is plain.
const QByteArray STAGE = R"(import QtQuick
import Torva.Game.Ludo
Rectangle {
    width: 720; height: 1280; color: "#1d1330"
    LudoBoard { objectName: "Board"; x: 20; y: 300; width: 680; height: 680 }
    LudoDice { objectName: "Dice"; x: 300; y: 1060 }
    Rectangle { id: card_a; objectName: "CardA"; x: 20; y: 20; width: 200; height: 260; radius: 16; color: "#3a6fd6"
        property vector4d modulate: Qt.vector4d(1, 1, 1, 1)
        layer.enabled: true
        layer.effect: TintEffect { modulate: card_a.modulate } }
    Rectangle { objectName: "CardB"; x: 500; y: 20; width: 200; height: 260; radius: 16; color: "#e5392f" }
    LudoPowersFx { }
})";

} // namespace

class GpuTestLudoLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QQuickItem *stage = nullptr;
    LudoBoard *board = nullptr;
    PowersFx *fx = nullptr;
    // Searches below the stage, so parts of a LudoMatch, which is made beside the stage, have to
    // be looked up from the match itself.
    QQuickItem *item(const char *n) { return UiParts::find_item(stage, QString::fromLatin1(n)); }
    QImage shot()
    {
        // update() asks for a new frame and the wait lets the event loop run, so the grab shows
        // the properties just changed.
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 1280);
        stage = w->make(STAGE, w->host);
        QVERIFY(stage);
        board = qobject_cast<LudoBoard *>(item("Board"));
        fx = qobject_cast<PowersFx *>(UiParts::find_item(stage, QStringLiteral("PowersFx")));
        TestLoop::pump(1);
    }

    // Dresses the board once, then moves the trophy and the local colour through the four seats.
    // The pawns, pickups and highlights stay as they are, so the four pictures differ by the turn
    // and the goal.
    void board_from_each_colour()
    {
        // Pickups, the trophy, two pawns sharing a cell, a glowing pawn and a frozen one.
        board->render_power_cells({QVariantMap{{"TrackIndex", 5}}, QVariantMap{{"TrackIndex", 30}}});
        auto place = [&](int colour, int index, int track) {
            LudoToken *t = board->get_token(colour, index);
            // snap_to takes the pawn's top left corner, so half of its 64-unit box comes off the
            // cell's centre.
            t->snap_to(board->get_cell_center_local(board->get_cell_by_track_index(track)) - QPointF(32, 32));
            return t;
        };
        place(1, 0, 10)->set_stack(0, 2);
        place(2, 0, 10)->set_stack(1, 2);
        place(3, 1, 20)->set_selectable(true, false, true);
        place(4, 2, 44)->set_frost(1.0);
        // 54 is on Yellow's home path: 52 + 5 * (1 - 1) + 2, its third step.
        place(1, 3, 54)->set_finished(false);
        board->highlight_tracks({22, 23});
        for (int colour : {1, 2, 3, 4}) {
            board->set_goal_marker(colour);
            board->set_local_color(colour);
            frames(0.5);
            const QImage img = shot();
            // A floor on the colour in the picture, so that a grab where nothing was drawn doesn't
            // pass.
            QVERIFY(Screenshot::colourful(img) > 2000);
            keep(img, QStringLiteral("board_colour_%1").arg(colour));
            // The destination mark stands out from the plain cell beside it (3:1).
            for (int track : {22, 23}) {
                LudoCell *cell = board->get_cell_by_track_index(track);
                const QRectF box = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
                // Samples the ring just inside the cell's left edge at half height: for a cell 40
                // wide, 1 + 40 * 0.05 = 3 pixels in. The box is mapped to the scene first because
                // the board is turned. Scene units match image pixels while the device pixel ratio
                // is 1.
                const QColor ring = img.pixelColor(QPoint(int(box.left() + 1 + cell->width() * 0.05), int(box.center().y())));
                // Gives cells 25 and 26, where this slot has put no pawn, pickup or highlight to
                // cover the ground colour.
                LudoCell *plain = board->get_cell_by_track_index(track + 3);
                const QColor ground = img.pixelColor(plain->mapToScene(QPointF(plain->width() / 2, plain->height() / 2)).toPoint());
                QVERIFY2(PictureMeasure::contrast(ring, ground) >= 3.0,
                         qPrintable(QStringLiteral("%1 on %2").arg(ring.name(), ground.name())));
            }
        }
    }

    void flat_dice()
    {
        auto *dice = qobject_cast<LudoDice *>(item("Dice"));
        dice->set_frame_color(1);
        dice->show_values(QVariantList{3, 6});
        frames(0.3);
        // The crop starts 20 pixels left of and above the dice at (300, 1060), which leaves a
        // margin round them.
        keep(shot().copy(280, 1040, 180, 180), QStringLiteral("flat_dice"));
    }

    // Plays the effects one after another on the shared stage. The waits set the moment each
    // picture catches, so a change to an effect's timing may call for a change here: the frost,
    // for one, is taken 1.3 s and then 2.8 s after it starts.
    void frost_shatter_shield_and_double_dice()
    {
        QList<QQuickItem *> tokens;
        for (int i = 0; i < 4; ++i)
            tokens << board->get_token(3, i);
        fx->freeze_apply(3, item("CardB"), tokens, item("CardA"));
        frames(1.3);
        keep(shot(), QStringLiteral("frost_midway"));
        frames(1.5);
        const QImage frozen = shot();
        keep(frozen, QStringLiteral("frost_whole"));
        // Under the frost each pawn keeps its seat's colour: red's pawns stay red (counted
        // over the four, as drifting snowflakes cross one or another).
        int reddish = 0, all = 0;
        for (QQuickItem *t : tokens) {
            // A 12 x 18 patch in the sprite's own coordinates, mapped to the scene so that it
            // stays on the pawn wherever the pawn stands.
            const QRect box = UiParts::find_item(t, QStringLiteral("Sprite"))->mapRectToScene(QRectF(26, 34, 12, 18)).toRect();
            // QRect's right() and bottom() are the last pixels inside, hence <=. A pixel counts as
            // reddish when red beats blue by more than 40: 200 against 150 counts, 200 against 165
            // doesn't.
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x, ++all)
                    reddish += frozen.pixelColor(x, y).red() > frozen.pixelColor(x, y).blue() + 40;
        }
        QVERIFY2(reddish > all * 0.6, qPrintable(QStringLiteral("%1 of %2 reddish").arg(reddish).arg(all)));
        fx->freeze_consume(3);
        frames(0.95);
        keep(shot(), QStringLiteral("shatter"));
        frames(1.5);
        // The shield is armed on CardA first, then blocks from the same card, so the emblem is
        // pictured before the dome.
        fx->shield_set_armed(1, item("CardA"), true);
        frames(0.6);
        keep(shot(), QStringLiteral("shield_emblem"));
        fx->shield_block(1, item("CardA"), QStringLiteral("reverse"), item("CardB"));
        frames(0.75);
        keep(shot(), QStringLiteral("shield_dome"));
        frames(2.0);
        fx->double_dice_begin(item("CardB"), QPointF(360, 640));
        frames(0.8);
        keep(shot(), QStringLiteral("double_dice_flight"));
        frames(1.0);
    }

    // Plays the tints straight on a card through LudoPowerVfx, without the PowersFx item. The
    // crop's 300 rows take in both cards, which end at y = 280.
    void fallback_tints()
    {
        LudoPowerVfx::play_freeze_vfx(item("CardA"));
        frames(0.2);
        keep(shot().copy(0, 0, 720, 300), QStringLiteral("fallback_freeze_tint"));
        frames(0.5);
        LudoPowerVfx::play_speed_boost_vfx(item("CardA"));
        frames(0.15);
        keep(shot().copy(0, 0, 720, 300), QStringLiteral("fallback_speed_tint"));
        frames(0.4);
    }

    // A match with no service provider set and no state pushed, so the picture shows what the view
    // draws on its own.
    void match_at_start()
    {
        auto *m = qobject_cast<LudoMatchController *>(
            w->make("import QtQuick\nimport Torva.Game.Ludo\nLudoMatch {}", w->host));
        QVERIFY(m);
        stage->setVisible(false);
        frames(0.3);
        const QImage img = shot();
        QVERIFY(Screenshot::colourful(img) > 2000);
        keep(img, QStringLiteral("match_start"));
        // Deleted by hand so that this match isn't drawn along with the one the next slot makes.
        delete m;
    }

    // The seated match on a scripted table: the corners (local Yellow bottom left with
    // its dock, clocks running), the hint bar of a Thief waiting for its target, two
    // dice with the board dimmed, and the result.
    void match_seated_mid_game_and_result()
    {
        ServiceRig rig;
        QVERIFY(rig.start());
        rig.player_state->apply_balance(100, 50);
        GemActionsConfig::enabled = true;
        LudoTable table(*rig.peer);
        table.desc.seats[1].tracks = {26, 33, -1, -1};
        table.desc.seats[2].tracks = {40, -1, -1, -1};
        table.desc.seats[3].tracks = {5, 12, -1, -1};
        table.desc.seats[4].tracks = {44, -1, -1, 72};
        // The order counts: the click on the first child of the power row further down has to land
        // on the Thief.
        table.desc.seats[1].powers = {int(LudoPowerType::Thief), int(LudoPowerType::Shield)};
        table.desc.seats[2].powers = {int(LudoPowerType::Freeze), int(LudoPowerType::Swap)};
        // Goes with the 72 in seat 4's tracks, one past the last home path number (52 + 20 = 72).
        table.desc.seats[4].in_home = 1;
        table.desc.beads = 2;
        // The turn began 4 s ago out of 30, so the clock is caught running with about 26 s left.
        table.timing = QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", double(Clock::now_ms() - 4000)},
                                   {"ReserveTimeRemaining", QJsonObject{{ServiceRig::ME, 40}}}};
        table.session_extra = QJsonObject{{"Player1Name", "Sara"}, {"Player2Name", "Nima"}};
        table.start_session();
        QVERIFY(TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }));
        // Set before the match is created. The lambda holds a reference to the local rig, so it
        // has to be cleared before this slot returns.
        LudoMatchController::service_provider = [&] { return rig.ludo.get(); };
        std::unique_ptr<QQuickItem> m(w->make("import QtQuick\nimport Torva.Game.Ludo\nLudoMatch {}", w->host));
        auto *match = qobject_cast<LudoMatchController *>(m.get());
        QVERIFY(match);
        // The game view takes the same service (the game manager's, in the app).
        match->findChild<LudoGameController *>()->set_service(rig.ludo.get());
        stage->setVisible(false);
        QVERIFY(TestLoop::wait_for([&] { return match->has_latest_state(); }));
        frames(1.5);
        keep(shot(), QStringLiteral("match_seated_start"));
        // The roll button says what it does, its label inside it.
        QQuickItem *roll = UiParts::find_item(match, QStringLiteral("ButtonThrowDice"));
        QVERIFY(roll && roll->isVisible());
        QQuickItem *roll_label = UiParts::find_item(roll, QStringLiteral("StylishLabel"));
        QCOMPARE(roll_label->property("text").toString(), QStringLiteral("پرتاب تاس"));
        // Both boxes are mapped to the scene to be compared in one space; a label sticking out on
        // one side fails the check.
        QVERIFY(roll->mapRectToScene(QRectF(0, 0, roll->width(), roll->height()))
                    .contains(roll_label->mapRectToScene(QRectF(0, 0, roll_label->width(), roll_label->height()))));

        // The Thief picked from the prompt's power row: the hint bar, Blue's wells to pick.
        QQuickItem *overlays = UiParts::find_item(match, QStringLiteral("Overlays"));
        QQuickItem *prompt = UiParts::find_item(overlays, QStringLiteral("DiceThrow"));
        w->click(UiParts::find_item(prompt, QStringLiteral("Slots"))->childItems().value(0));
        frames(0.6);
        QVERIFY(match->power_hint_bar()->isVisible());
        keep(shot(), QStringLiteral("match_mid_game_hint"));

        // Two dice rolled, the board dimmed but for the pawn that may move.
        table.desc.needs_roll = 0;
        table.desc.double_dice = true;
        table.desc.dice = 3;
        table.desc.pending = {3, 5};
        // The offered move takes seat 1's pawn from 26 to 29, which is the 3 of the two pending
        // dice. The edits to desc reach the match with push_state().
        LudoRecords::offer(table.desc, LudoRecords::move(2, 1, 0, 26, 29));
        table.push_state();
        frames(2.5);
        keep(shot(), QStringLiteral("match_mid_game_dice"));

        // The local turn comes back, a roll offered...
        table.desc.needs_roll = 1;
        table.desc.turn = 1;
        // desc keeps its values from one push to the next, so the dice of the last state are
        // cleared by hand.
        table.desc.dice = 0;
        table.desc.double_dice = false;
        table.desc.pending.clear();
        table.push_state();
        frames(1.0);
        // Checked here so that the button being hidden at the end is a real change and not how it
        // already was.
        QVERIFY(roll->isVisible());
        // ...when the match is won by Blue (the rig has no signed-in account to win; the
        // game manager's path keeps the win).
        rig.peer->push(MessageType::GAME_CONCLUSION,
                       QJsonObject{{"GameId", "g1"}, {"WinnerId", "p2"}, {"Reason", "NaturalWin"}, {"PlayerRewards", QJsonObject{}}});
        QVERIFY(TestLoop::wait_for([&] { return match->match_concluded(); }));
        frames(3.0);
        keep(shot(), QStringLiteral("match_result"));
        // The roll offered when the win came is taken back.
        QVERIFY(!roll->isVisible());
        // The match goes first, while the service it was given still exists; then the provider and
        // the flag, both static, are put back, and the rig stops last.
        m.reset();
        LudoMatchController::service_provider = nullptr;
        GemActionsConfig::enabled = false;
        rig.stop();
    }
};

QTEST_MAIN(GpuTestLudoLook)
#include "gpu_test_ludo_look.moc"
