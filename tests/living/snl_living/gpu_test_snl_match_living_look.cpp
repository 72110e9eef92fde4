#include "core/network/message_type.h"
#include "core/services/snl_game_service.h"
#include "living/snakes_and_ladders/snl_game_living_controller.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "match/controller/match_controller_base.h"
#include "match/match_scenes.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "../../game/snakes_and_ladders/snl_match_rig.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)

// The living snakes-and-ladders match on the GPU path, against the scripted table on
// loopback, in the scene the match table picks: at its start, in the middle with one seat
// card focused (the others dimmed, the board darkened) and at the result.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_snl_match_living_look keeps the pictures.
namespace {
using namespace SnlRoad;
constexpr double FRAME = 1.0 / 60;
const char *CARDS[4] = {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"};

void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, QStringLiteral("snl_match_living_") + name + QStringLiteral(".png"));
}

// Mean luminance of a region (every second pixel).
double mean_luminance(const QImage &img, const QRect &r)
{
    const QRect in = r.intersected(img.rect());
    double sum = 0;
    int n = 0;
    for (int y = in.top(); y <= in.bottom(); y += 2)
        for (int x = in.left(); x <= in.right(); x += 2) {
            sum += PictureMeasure::luminance(img.pixelColor(x, y));
            ++n;
        }
    return n ? sum / n : 0;
}
} // namespace

class GpuTestSnlMatchLivingLook : public QObject, SnlMatchRig
{
    Q_OBJECT

    SnlMatchLivingController *lm() const { return qobject_cast<SnlMatchLivingController *>(m); }
    QImage shot()
    {
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    QRect card_rect(const char *name) const
    {
        auto *card = qobject_cast<QQuickItem *>(UiParts::find_item(m, name));
        return card ? card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toAlignedRect() : QRect();
    }

private slots:
    void initTestCase()
    {
        isolate_environment();
        start_rig(ME);
    }
    void cleanupTestCase() { stop_rig(); }

    void start_focus_and_result();
};

void GpuTestSnlMatchLivingLook::start_focus_and_result()
{
    table->state = opening_state();
    table->session_extra = session_extra();
    table->start_session();
    QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); }));
    MatchControllerBase::install();
    match_scenes::install();
    QQmlComponent c(w->engine.get(), SceneRegistry::url(GameManager::path_for(QStringLiteral("SnakesAndLadders"))));
    m = qobject_cast<SnlMatchController *>(c.create());
    QVERIFY2(lm(), qPrintable(c.errorString()));
    m->setParentItem(w->host);
    UiTree::fill_parent(m, w->host);
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    SnlLiving *board = lm()->board();
    QVERIFY(TestLoop::step_until([&] { return board->is_settled(); }, 3.0, FRAME));
    TestLoop::step(1.5, FRAME);

    // The start: the painted board in colour inside its rectangle, a card at each corner,
    // each inside the window and clear of the others.
    const QImage start = shot();
    keep(start, QStringLiteral("start"));
    const QRect plate = board->board_rect().toAlignedRect().intersected(start.rect());
    QVERIFY2(plate.width() > 400 && plate.height() > 300, qPrintable(QStringLiteral("%1x%2").arg(plate.width()).arg(plate.height())));
    QVERIFY(Screenshot::colourful(start.copy(plate)) > 2000);
    for (int i = 0; i < 4; ++i) {
        const QRect r = card_rect(CARDS[i]);
        QVERIFY2(start.rect().contains(r), CARDS[i]);
        for (int j = i + 1; j < 4; ++j)
            QVERIFY2(!r.intersects(card_rect(CARDS[j])), CARDS[j]);
        // The card is drawn: its wood and portrait stand out from the dark wall beside it.
        const QRect wall = r.translated(r.center().x() < start.width() / 2 ? r.width() + 20 : -(r.width() + 20), 0);
        QVERIFY2(mean_luminance(start, r) > 1.5 * mean_luminance(start, wall),
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(CARDS[i]).arg(mean_luminance(start, r)).arg(mean_luminance(start, wall))));
    }

    // Mid-match: the focus of a slot aim on red (colour 2, top right): its card stays
    // lit, the other three dim, the board darkens.
    auto *focus = static_cast<SnlGameLivingController::CardFocus *>(lm()->living_game()->get_focus());
    QVERIFY(focus);
    // Measured against the same screen without the dice prompt's scrim.
    m->dismiss_dice_prompt();
    TestLoop::step(1.0, FRAME);
    const QImage calm = shot();
    focus->enter_focus({}, {2});
    TestLoop::step(1.0, FRAME);
    const QImage focused = shot();
    keep(focused, QStringLiteral("focus"));
    // A dimmed card is veiled grey over most of its box; the lit one is as it was.
    for (const char *name : CARDS) {
        const QRect r = card_rect(name);
        const double share = double(PictureMeasure::changed(calm, focused, r, 12)) / (r.width() * r.height());
        if (QByteArray(name) == "PanelTopRight")
            QVERIFY2(share < 0.1, qPrintable(QStringLiteral("%1 changed %2").arg(name).arg(share)));
        else
            QVERIFY2(share > 0.4, qPrintable(QStringLiteral("%1 changed %2").arg(name).arg(share)));
    }
    // The board darkens: nothing on it can be tapped.
    QVERIFY(mean_luminance(focused, plate) < 0.85 * mean_luminance(calm, plate));
    focus->exit_focus();
    lm()->living_game()->clear_power_targeting();
    TestLoop::step(0.6, FRAME);

    // A wide screen (2.06): the cards hang on the side spots, the board between them.
    w->window->resize(1280, 620);
    m->dismiss_dice_prompt();
    TestLoop::step(1.0, FRAME);
    QVERIFY(lm()->wide());
    const QImage wide = shot();
    keep(wide, QStringLiteral("wide"));
    // Each card inside the window and clear of the others, the board's track between the
    // left and the right cards.
    const QRectF track = board->board_rect();
    for (int i = 0; i < 4; ++i) {
        const QRect r = card_rect(CARDS[i]);
        QVERIFY2(wide.rect().contains(r), CARDS[i]);
        for (int j = i + 1; j < 4; ++j)
            QVERIFY2(!r.intersects(card_rect(CARDS[j])), CARDS[j]);
    }
    QVERIFY(card_rect("PanelTopLeft").right() < track.center().x());
    QVERIFY(card_rect("PanelTopRight").left() > track.center().x());
    w->window->resize(720, 1280);
    TestLoop::step(1.0, FRAME);

    // The result: the game over, its conclusion, the result panel over the board.
    QJsonObject bs = table->board_state();
    bs.insert("IsGameOver", true);
    bs.insert("NeedsRoll", false);
    table->set_board_state(bs);
    table->push_update();
    const QImage before_result = shot();
    peer->push(MessageType::GAME_CONCLUSION, QJsonObject{{"GameId", table->game_id}, {"WinnerId", ME},
                                                         {"Reason", "NaturalWin"}, {"PlayerRewards", QJsonArray{}}});
    QQuickItem *panel = UiParts::find_item(qobject_cast<QQuickItem *>(UiParts::find_unique(m, QStringLiteral("Overlays"))), "WinLoss");
    QVERIFY(panel);
    QVERIFY(TestLoop::step_until([&] { return panel->isVisible(); }, 8.0, FRAME));
    TestLoop::step(2.5, FRAME);
    const QImage result = shot();
    keep(result, QStringLiteral("result"));
    QVERIFY(Screenshot::colourful(result) > 1000);
    // The panel covers the middle of the screen: most of it changed.
    const QRect middle(result.width() / 4, result.height() * 2 / 5, result.width() / 2, result.height() / 5);
    QVERIFY2(PictureMeasure::changed(before_result, result, middle) > middle.width() * middle.height() / 3,
             "the result panel is not drawn over the board");
}

QTEST_MAIN(GpuTestSnlMatchLivingLook)
#include "gpu_test_snl_match_living_look.moc"
