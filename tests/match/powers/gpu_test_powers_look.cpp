/*
 * Draws the powers page in a real window and checks by pixels that its states look different. One
 * test walks the page in a fixed order: slots, roulette, buy popup, help for two games, pickup
 * picker, particles. Stepped time moves the animations, while short real waits let the window
 * render before it is grabbed. Each popup is closed before the next opens, so that a picture shows
 * one state. The checks count changed samples instead of comparing with stored images.
 */
#include "powers_fixture.h"

#include "match/powers/buy_power_popup.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_pickup_picker.h"
#include "match/powers/power_slot.h"
#include "dev/powers_dev_page.h"
#include "support/screenshot.h"

#include <QImage>
#include <QTest>

// QML plugins linked statically have to be named like this, or the engine does not find their
// modules at run time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)

namespace {

// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_powers_look keeps one picture per state.
void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, QStringLiteral("powers_") + name + QStringLiteral(".png"));
}

QImage frame(WindowFixture &w)
{
    // update() only asks for a redraw; the wait runs the event loop so that it can happen before
    // the grab. RGB32 drops alpha, so later comparisons see colour alone.
    w.window->update();
    QTest::qWait(30);
    return w.window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// Counts samples that differ, taking every second pixel both ways, so about a quarter of the area.
int differing(const QImage &a, const QImage &b, QRect area)
{
    int n = 0;
    // Reading a pixel outside the image is invalid, and a grown rectangle can reach past the edge.
    // Only a's size is used, so b must be at least as large.
    area = area.intersected(a.rect());
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The sum is taken before the comparison, so each sample adds 0 or 1. Differences of
            // 10, 10 and 5 make 25 and count; 8, 8 and 8 make 24 and do not.
            n += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 24;
        }
    return n;
}

// The item's rectangle in window pixels (the layers scale the canvas to the window).
QRect rect_of(QQuickItem *item, int grow = 0)
{
    // Growing moves the origin out by grow and adds twice that to the size, so the item stays
    // centred. toAlignedRect() rounds outwards and loses no edge pixel.
    return item->mapRectToScene(QRectF(-grow, -grow, item->width() + 2 * grow, item->height() + 2 * grow)).toAlignedRect();
}

} // namespace

class GpuTestPowersLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void every_state_draws();
};

void GpuTestPowersLook::every_state_draws()
{
    PowersRig rig;
    auto *page = qobject_cast<PowersDevPage *>(
        rig.fx.create_url(QUrl(QStringLiteral("qrc:/qt/qml/Torva/Dev/PowersDevPage.qml"))));
    QVERIFY(page);
    seconds(0.3);
    const QImage page_shot = frame(rig.fx);
    keep(page_shot, QStringLiteral("slots_and_docks"));

    // Each look draws differently from the empty slot beside it.
    auto *empty = qobject_cast<PowerSlot *>(page->part(QStringLiteral("SlotEmpty")));
    QVERIFY(empty);
    const QRect empty_rect = rect_of(empty);
    for (const char *name : {"SlotFilled", "SlotSelected", "SlotAuto", "SlotUsable", "SlotTarget"}) {
        auto *slot = qobject_cast<PowerSlot *>(page->part(QString::fromLatin1(name)));
        QVERIFY(slot);
        const QRect r = rect_of(slot);
        int diff = 0;
        for (int y = 0; y < r.height(); y += 2)
            for (int x = 0; x < r.width(); x += 2) {
                // Compares two places in one picture, the same offset inside this slot and inside
                // the empty one, which differing() cannot do. The size comes from this slot, so
                // the two are taken to be equally large.
                const QRgb p = page_shot.pixel(r.x() + x, r.y() + y), q = page_shot.pixel(empty_rect.x() + x, empty_rect.y() + y);
                diff += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 24;
            }
        // Passes the slot's name as the message, so a failure tells which look was too close to
        // the empty one.
        QVERIFY2(diff > 40, name);
    }
    // The badge is drawn below the passive slot's icon.
    QVERIFY(page->part_item(QStringLiteral("SlotAuto")));

    page->start_roulette();
    seconds(0.5);
    keep(frame(rig.fx), QStringLiteral("mid_roulette"));
    seconds(2.0);

    // QPointer turns null if the popup is deleted, so the pointer never dangles after close().
    QPointer<BuyPowerPopup> buy = page->open_buy();
    QVERIFY(buy);
    const QImage bought = frame(rig.fx);
    keep(bought, QStringLiteral("buy_popup"));
    // A 432 by 936 window at pixel ratio 1 gives 216 * 468 = 101088 samples, so 1000 is about 1%.
    QVERIFY(differing(page_shot, bought, bought.rect()) > 1000);
    buy->close();
    // Lets the closing take effect before the next popup opens over the same page.
    TestLoop::pump(1);

    for (int game = 0; game < 2; ++game) {
        QPointer<PowerHelpPopup> help = page->open_help(game);
        QVERIFY(help);
        const QImage shot = frame(rig.fx);
        keep(shot, game ? QStringLiteral("help_snl") : QStringLiteral("help_ludo"));
        QVERIFY(differing(page_shot, shot, shot.rect()) > 1000);
        help->close();
        TestLoop::pump(1);
    }

    QPointer<PowerPickupPicker> picker = page->open_picker();
    QVERIFY(picker);
    keep(frame(rig.fx), QStringLiteral("pickup_picker"));
    picker->close();
    TestLoop::pump(1);

    // Particles: bursts and the trail change the page where they play.
    const QImage before = frame(rig.fx);
    page->play_fx();
    page->start_trail();
    // Each round moves stepped time by one frame and then waits in real time, so that both the
    // animation and the rendering get on.
    for (int i = 0; i < 12; ++i) {
        seconds(TaskRunner::FRAME);
        QTest::qWait(16);
    }
    const QImage bursting = frame(rig.fx);
    keep(bursting, QStringLiteral("bursts_and_trail"));
    QQuickItem *fx0 = page->part_item(QStringLiteral("Fx0"));
    QVERIFY(fx0);
    // Looks 50 units beyond the item on all sides, since particles leave its bounds. They are
    // small and sparse, hence the low limit of 10.
    QVERIFY(differing(before, bursting, rect_of(fx0, 50)) > 10);
}

QTEST_MAIN(GpuTestPowersLook)
#include "gpu_test_powers_look.moc"
