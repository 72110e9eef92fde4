#include "core/services/ludo_game_service.h"
#include "living/ludo/ludo_living.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/match_overlays.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/ludo_table.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/service_rig.h"
#include "support/test_loop.h"

#include "ludo_match_living_rig.h"

#include <QTest>

// The living ludo match scene as the GPU draws it, against a scripted table on loopback:
// the start with four plaque cards round the board, Thief's targeting (the board under its
// dusk, the card to steal from lit, the others dimmed) and the result over the board.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_ludo_match_living_look keeps each picture.
namespace {

constexpr double FRAME = 1.0 / 60;

QRect box_of(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
}

double mean_luminance(const QImage &img, const QRect &area)
{
    double sum = 0;
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); y += 3)
        for (int x = r.left(); x <= r.right(); x += 3, ++n)
            sum += PictureMeasure::luminance(img.pixelColor(x, y));
    return n ? sum / n : 0;
}

} // namespace

class GpuTestLudoMatchLivingLook : public QObject
{
    Q_OBJECT
    ServiceRig rig;
    std::unique_ptr<LudoTable> table;
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<QQuickItem> holder;
    LudoLivingMatchController *m = nullptr;

    QImage grab()
    {
        w->settle();
        return w->window->grabWindow();
    }
    PlayerPanel *card(const char *name) { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        QVERIFY(rig.start());
        table = std::make_unique<LudoTable>(*rig.peer);
        table->desc.seats[1].tracks = {5, -1, -1, -1};
        table->desc.seats[1].powers = {int(LudoPowerType::Thief)};
        table->desc.seats[2].tracks = {20, -1, -1, -1};
        table->desc.seats[2].powers = {int(LudoPowerType::Shield), int(LudoPowerType::Freeze)};
        table->desc.seats[3].tracks = {30, -1, -1, -1};
        table->start_session();
        QVERIFY(TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }));
        w = std::make_unique<WindowFixture>(720, 1280);
        QVERIFY(DialogManager::start(w->window));
        LudoMatchController::service_provider = [this] { return rig.ludo.get(); };
        m = LudoMatchLivingRig::open(*w, holder);
        QVERIFY(m);
        QVERIFY(TestLoop::wait_for([&] { return m->has_latest_state() && m->seated(); }));
        QVERIFY(TestLoop::step_until([&] { return m->board()->is_settled(); }, 10.0, FRAME));
        // The opening notices have gone.
        TestLoop::step(8.0, FRAME);
    }
    void cleanupTestCase()
    {
        holder.reset();
        DialogManager::stop();
        LudoMatchController::service_provider = nullptr;
        rig.stop();
    }

    // Four plaque cards hang at the corners over the board, each drawn where it stands.
    void start_with_four_cards()
    {
        const QImage with = grab();
        Screenshot::keep(with, "ludo_match_living_start.png");
        const char *names[] = {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"};
        for (const char *n : names)
            card(n)->setVisible(false);
        TestLoop::step(0.1, FRAME);
        const QImage without = grab();
        for (const char *n : names)
            card(n)->setVisible(true);
        for (const char *n : names) {
            const QRect r = box_of(card(n)).intersected(with.rect());
            QVERIFY2(with.rect().contains(box_of(card(n))), n);
            const int changed = PictureMeasure::changed(with, without, r);
            QVERIFY2(changed > r.width() * r.height() / 8, qPrintable(QString("%1: %2 of %3").arg(n).arg(changed).arg(r.width() * r.height())));
        }
        // The board fills the middle: its plate is drawn between the cards.
        const QRect middle(200, 500, 320, 280);
        QVERIFY(Screenshot::colourful(with.copy(middle)) > 0);
    }

    // Thief: the board darkens, Blue's card (the one holding a power to steal) is lit and
    // targetable, the other opponents' cards dimmed.
    void thief_targeting()
    {
        auto *game = holder->findChild<LudoLivingGameController *>();
        // Thief from the prompt's power row: the prompt gives way to the targeting.
        game->_on_prompt_power_slot_clicked(0);
        QCOMPARE(game->pending_power(), int(LudoPowerType::Thief));
        TestLoop::step(1.0, FRAME);
        const QImage img = grab();
        Screenshot::keep(img, "ludo_match_living_thief.png");
        LudoLiving *board = m->board();
        QCOMPARE(board->target_kind(), LivingBoard::FOE);
        PlayerPanel *blue = m->panel_for(2), *red = m->panel_for(3);
        QVERIFY(blue->targetable() && !blue->dimmed());
        QVERIFY(red->dimmed());
        // The same scene with the power cancelled (and the prompt away): the plate is brighter
        // there, the dimmed card untinted, the lit card's gold frame gone.
        game->_on_hint_cancel_pressed();
        TestLoop::step(0.5, FRAME);
        m->dismiss_dice_prompt();
        TestLoop::step(1.0, FRAME);
        const QImage plain = grab();
        QVERIFY(!red->dimmed() && !blue->targetable());
        const QRect plate = board->board_rect().toRect().intersected(QRect(60, 560, 600, 300));
        QVERIFY2(mean_luminance(img, plate) < 0.8 * mean_luminance(plain, plate),
                 qPrintable(QString("%1 vs %2").arg(mean_luminance(img, plate)).arg(mean_luminance(plain, plate))));
        // The dimmed card is drawn under its grey tint.
        const QRect red_box = box_of(red).intersected(img.rect());
        QVERIFY(PictureMeasure::changed(img, plain, red_box, 30) > red_box.width() * red_box.height() / 4);
        const QColor gold(225, 163, 52);
        QVERIFY2(PictureMeasure::count_near(img, box_of(blue), gold, 90) > PictureMeasure::count_near(plain, box_of(blue), gold, 90) + 40,
                 qPrintable(QString("%1 vs %2").arg(PictureMeasure::count_near(img, box_of(blue), gold, 90)).arg(PictureMeasure::count_near(plain, box_of(blue), gold, 90))));
    }

    // The result over the board: the panel's title inside its card.
    void result()
    {
        rig.peer->push(MessageType::GAME_CONCLUSION,
                       QJsonObject{{"GameId", "g1"}, {"WinnerId", ServiceRig::ME}, {"Reason", "NaturalWin"},
                                   {"PlayerRewards", QJsonObject{{ServiceRig::ME, QJsonObject{{"XPEarned", 40}, {"CoinsEarned", 120}}}}}});
        QVERIFY(TestLoop::wait_for([&] { return m->match_concluded(); }));
        auto *result = m->findChild<WinLossPanel *>(QStringLiteral("WinLoss"));
        QVERIFY(result);
        QVERIFY(TestLoop::step_until([&] { return result->isVisible() && result->buttons_enabled(); }, 15.0, FRAME));
        TestLoop::step(0.5, FRAME);
        const QImage shot = grab();
        Screenshot::keep(shot, "ludo_match_living_result.png");
        QQuickItem *result_card = UiParts::find_item(result, QStringLiteral("Card"));
        QQuickItem *title = UiParts::find_item(result, QStringLiteral("Title"));
        QVERIFY(result_card && title);
        const QRect card_box = box_of(result_card), title_box = box_of(title);
        const QRect ink = PictureMeasure::ink_box(shot, title_box, shot.pixelColor(card_box.left() + 12, title_box.center().y()));
        QVERIFY(!ink.isEmpty());
        QVERIFY(card_box.contains(ink));
    }
};

QTEST_MAIN(GpuTestLudoMatchLivingLook)
#include "gpu_test_ludo_match_living_look.moc"
