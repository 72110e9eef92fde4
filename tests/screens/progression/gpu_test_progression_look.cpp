/*
 * Two picture tests grab the window and judge it by its pixels. initTestCase() signs one player in
 * over the socket, and since there is no init() both tests run in that single session and share
 * its store, so what the first writes is still there for the second. Each test prepares the store
 * first, opens the screen through open_loaded(), steps the clock and then measures. picture_of()
 * cuts an item out of the grab, and gold_share() or a single sampled pixel decides the result.
 */
#include "core/services/achievement_net_service.h"
#include "backend/rewards.h"
#include "core/backend/backend_user.h"
#include "progression_rig.h"
#include "screens/progression/achievement_item.h"
#include "screens/progression/achievements_screen.h"
#include "screens/progression/rewards_screen.h"
#include "support/picture_measure.h"

#include <QTest>

namespace {

// The window's picture of an item's rectangle.
QImage picture_of(QQuickWindow *window, QQuickItem *item)
{
    const QImage whole = window->grabWindow();
    // The grab is in device pixels while item geometry is in logical ones. With a ratio of 2, an
    // item at x 10 and 40 wide is cut from pixel 20, 80 pixels wide.
    const qreal k = whole.width() / qreal(window->width());
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return whole.copy(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toRect());
}

// The share of pixels that are gold (red high, blue low).
double gold_share(const QImage &img)
{
    int gold = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The comparison adds 1 or 0. A pixel of (200, 150, 60) counts; (200, 150, 115) does
            // not, as its blue is over the limit.
            gold += c.red() > 170 && c.green() > 110 && c.blue() < 110 && c.red() > c.blue() + 90;
        }
    // A null image has no pixels, so it is answered before the division by its area.
    return img.isNull() ? 0.0 : double(gold) / (img.width() * img.height());
}

} // namespace

// The progression screens as the GPU draws them: the reached level's gold badge against
// the slate of one not reached, readable titles inside their rows, and the inbox's rows.
class TestProgressionLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    QString sara;

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        sara = progression_rig::add_player(*fx);
        QVERIFY(progression_rig::sign_in_online(*fx));
    }
    void cleanupTestCase() { fx.reset(); }

    void achievements_badges_and_titles()
    {
        fx->store().set_stat(sara, QStringLiteral("games_played"), 1);
        // Only games_played gets a claim here; games_won is left without one and serves as the
        // badge to compare against.
        fx->store().add_claim(sara, QStringLiteral("games_played"), 1, 1000);
        auto *s = progression_rig::open_loaded<AchievementsScreen>(*fx, routes::ACHIEVEMENTS);
        QVERIFY(s);
        auto *ready = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_games_played")));
        auto *waiting = qobject_cast<AchievementItem *>(fx->item(QStringLiteral("Row_games_won")));
        QVERIFY(ready && waiting);
        QVERIFY(fx->until([&] { return ready->claim_visible(); }));
        fx->step(0.5);
        fx->shot(QStringLiteral("gpu_achievements.png"));
        const double reached = gold_share(picture_of(fx->window, fx->item_in(ready, "BadgeIcon")));
        const double not_reached = gold_share(picture_of(fx->window, fx->item_in(waiting, "BadgeIcon")));
        // The two limits leave a wide gap between them, so small differences in rendering do not
        // flip the result. Both shares are printed on failure.
        QVERIFY2(reached > 0.08 && not_reached < 0.02, qPrintable(QStringLiteral("%1 %2").arg(reached).arg(not_reached)));
        // The title is drawn inside its row, readable against it.
        QQuickItem *title = fx->item_in(ready, "TitleLabel");
        const QImage row = picture_of(fx->window, ready);
        const QRectF t = title->mapRectToItem(ready, QRectF(0, 0, title->width(), title->height()));
        const qreal k = row.width() / ready->width();
        // Sampled 2 units in from the title's right edge and 4 below its bottom, which is outside
        // the title's box and so free of its glyphs. Coordinates are the row's own, scaled to the
        // picture by k.
        const QColor background = row.pixelColor(int((t.right() - 2) * k), int((t.bottom() + 4) * k));
        const QRect ink = PictureMeasure::ink_box(row, QRectF(t.x() * k, t.y() * k, t.width() * k, t.height() * k).toRect(), background);
        QVERIFY(!ink.isEmpty());
        // 4.5 is the WCAG AA minimum contrast for normal-sized text.
        QVERIFY(PictureMeasure::contrast(title->property("color").value<QColor>(), background) > 4.5);
    }

    void inbox_rows()
    {
        // The 2 granted here is the one in the row's name, Reward_level_up_2, looked up below.
        QVERIFY(local_service::Rewards::grant_level_up(fx->store(), sara, 2));
        fx->gm->User->invalidate_inventory(); // granted behind the client's back
        auto *s = progression_rig::open_loaded<RewardsScreen>(*fx, routes::REWARDS);
        QVERIFY(s);
        QVERIFY(s->rows()->rowCount() >= 1);
        fx->step(0.5);
        fx->shot(QStringLiteral("gpu_rewards.png"));
        QQuickItem *icon = fx->item_in(fx->item(QStringLiteral("Reward_level_up_2")), "IconTexture");
        QVERIFY(icon);
        // The level shield is crystal blue: more blue than red across its middle.
        const QImage shield = picture_of(fx->window, icon);
        const QColor mid = shield.pixelColor(shield.width() / 2, shield.height() / 3);
        // The margin keeps greys out: (100, 120, 140) fails, as 140 is not above 140, while (90,
        // 120, 150) passes.
        QVERIFY2(mid.blue() > mid.red() + 40, qPrintable(mid.name()));
    }
};

QTEST_MAIN(TestProgressionLook)
#include "gpu_test_progression_look.moc"
