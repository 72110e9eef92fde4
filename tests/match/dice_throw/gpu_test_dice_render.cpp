/*
 * Draws the dice scene in a real window and judges the grabbed pixels: that the shaders load, that
 * dice show in every theme, that pips stand out, that a spent die darkens and that the gold halo
 * comes and goes. All tests share one scene, built once in initTestCase, so they set the motion
 * override themselves and most clear the table before throwing. Animation is advanced by hand
 * through the frame ticker, while drawing and the effects need real time in the event loop.
 * Pictures are handed to the screenshot helper along the way.
 */
#include "core/frame_ticker.h"
#include "match/dice_throw/dice_themes.h"
#include "match/dice_throw/dice_throw.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Pulls in the statically linked QML plugin, which the engine needs to load the dice module. The
// macro has to stand at file scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)

namespace {

const QColor BACKGROUND(0x2a, 0x5a, 0x3c);

// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_dice_render keeps the pictures to look at.
void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, name + QStringLiteral(".png"));
}

// Counts the pixels whose channel differences from the given colour add up to more than 30.
// Against (42, 90, 60), a pixel of (52, 100, 70) sums to 30 and is not counted, while (53, 100,
// 70) sums to 31 and is. The area is clipped to the image, so one wholly outside gives 0.
int differing(const QImage &img, const QRect &area, const QColor &from)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - from.red()) + qAbs(c.green() - from.green()) + qAbs(c.blue() - from.blue()) > 30)
                ++n;
        }
    return n;
}

} // namespace

// Members are destroyed in reverse order, so root goes before the window it is shown in and the
// engine that made it. p is only a typed view of root and owns nothing.
class GpuTestDiceRender : public QObject
{
    Q_OBJECT

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    DiceThrowBase *p = nullptr;

    void run(double sec)
    {
        // The small margin keeps rounding in the summed steps from adding a frame: run(0.1) gives
        // 6 ticks and run(0.4) gives 24.
        for (double t = 0; t < sec - 1e-9; t += 1.0 / 60)
            FrameTicker::Instance()->tick(1.0 / 60);
    }
    QImage frame()
    {
        // Asks for a repaint and lets the event loop work for 30 ms before grabbing, so the
        // picture shows the state after the last tick.
        window.update();
        QTest::qWait(30);
        return window.grabWindow().convertToFormat(QImage::Format_RGB32);
    }
    QRect die_rect(int i) const
    {
        // Any index other than 0 means the second die. With a quad of 150 and a span of 1.5, h is
        // 50 and the square is 100 pixels wide, centred on the die; toAlignedRect then rounds
        // outwards to whole pixels. The die's rotation plays no part.
        const DiceDieView *v = i ? p->die1() : p->die0();
        const double h = v->quad() / p->span() * 0.5; // half an edge at this height
        return QRectF(v->pos().x() - h, v->pos().y() - h, 2 * h, 2 * h).toAlignedRect();
    }

private slots:
    void initTestCase()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/DiceThrow/DiceThrow.qml")));
        root.reset(c.create());
        // If loading fails, the test stops here with the engine's errors, before p is used; Qt
        // Test then skips the other tests.
        QVERIFY2(root, qPrintable(c.errorString()));
        p = qobject_cast<DiceThrowBase *>(root.get());
        window.setColor(BACKGROUND);
        window.resize(720, 900);
        // This sets the visual parent only; root still owns the object.
        p->setParentItem(window.contentItem());
        p->setSize(QSizeF(720, 900));
        // A fixed seed makes the random part of the throws repeatable.
        p->seed_rng(4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void shaders_compile()
    {
        p->setProperty("reduce_motion_override", 1);
        p->throw_values({1, 2});
        run(0.4);
        // A frame is drawn before the checks, so the items have been through rendering when their
        // status is read.
        frame();
        for (const char *name : {"Die0", "Die1", "Shadow0", "Shadow1"}) {
            auto *item = p->findChild<QQuickItem *>(name);
            QVERIFY(item);
            QVERIFY2(item->property("status").toInt() != 2, qPrintable(item->property("log").toString()));
        }
    }

    void contact_sheet_at_rest()
    {
        p->setProperty("reduce_motion_override", 1);
        const QStringList keys = DiceThemes::keys();
        QImage sheet(6 * 96, keys.size() * 96, QImage::Format_RGB32);
        sheet.fill(BACKGROUND);
        QPainter paint(&sheet);
        for (int row = 0; row < keys.size(); ++row) {
            // The pairs are (1, 2), (3, 4) and (5, 6), so three throws show all six faces of a
            // theme.
            for (int pair = 0; pair < 3; ++pair) {
                p->clear();
                p->throw_values({2 * pair + 1, 2 * pair + 2}, keys[row], QRectF(160, 300, 400, 300));
                run(0.4);
                const QImage shot = frame();
                for (int d = 0; d < 2; ++d) {
                    const QRect r = die_rect(d);
                    // Over half of the die's square must differ from the table, so a stray shadow
                    // or edge is not enough to pass.
                    QVERIFY2(differing(shot, r, BACKGROUND) > r.width() * r.height() / 2,
                             qPrintable(keys[row] + " die not drawn"));
                    // Cuts 96 by 96 pixels around the die's centre without scaling. The column is
                    // the face value less one: pair 1 with d 1 shows a four at x = 288.
                    const QRect cell = QRect(r.center() - QPoint(48, 48), QSize(96, 96));
                    paint.drawImage(QPoint((2 * pair + d) * 96, row * 96), shot.copy(cell));
                }
            }
        }
        // The painter must finish with the sheet before it is saved.
        paint.end();
        keep(sheet, QStringLiteral("dice_contact_sheet"));
    }

    // As drawn by the die shader, at rest: the single pip of a one stands out from the face
    // around it by 3:1 at least on every theme.
    void pips_keep_their_contrast_when_drawn_data()
    {
        // Qt Test runs the test below once for each row, so a failure names its theme.
        QTest::addColumn<QString>("key");
        for (const QString &k : DiceThemes::keys())
            QTest::newRow(qPrintable(k)) << k;
    }
    void pips_keep_their_contrast_when_drawn()
    {
        QFETCH(QString, key);
        p->setProperty("reduce_motion_override", 1);
        p->clear();
        p->throw_values({1, 1}, key, QRectF(160, 300, 400, 300));
        run(0.6);
        const QImage shot = frame();
        double worst = 21;
        for (int d = 0; d < 2; ++d) {
            const QRect r = die_rect(d);
            const QPointF c = QRectF(r).center();
            const double edge = r.width();
            double sr = 0, sg = 0, sb = 0;
            int n = 0;
            QList<QColor> around;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    // Distances are fractions of the die's width, so the test holds at any drawn
                    // size. On a die 100 pixels wide, the pip is sampled within 6 pixels of the
                    // centre and the face between 18 and 22. Pixels in between count for neither,
                    // which keeps the pip's soft edge out.
                    const double dist = std::hypot(x - c.x(), y - c.y()) / edge;
                    const QColor px = shot.pixelColor(x, y);
                    if (dist <= 0.06) {
                        sr += px.redF(); sg += px.greenF(); sb += px.blueF();
                        ++n;
                    } else if (dist >= 0.18 && dist <= 0.22) {
                        around << px;
                    }
                }
            QVERIFY(n > 0 && !around.isEmpty());
            // The pip is averaged but the face is compared pixel by pixel, so one ring pixel too
            // close in colour decides the result.
            const QColor pip = QColor::fromRgbF(sr / n, sg / n, sb / n);
            for (const QColor &a : around)
                worst = std::min(worst, PictureMeasure::contrast(pip, a));
        }
        // Kept before the check, so a theme that fails leaves its picture too.
        keep(shot.copy(die_rect(0).adjusted(-8, -8, 8, 8)), QStringLiteral("dice_pip_") + key);
        qInfo("%s: drawn pip against face, lowest %.2f:1", qPrintable(key), worst);
        QVERIFY2(worst >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(key).arg(worst, 0, 'f', 2)));
    }

    void moving_and_other_shows()
    {
        p->setProperty("reduce_motion_override", 0);
        p->clear();
        p->begin_anticipation(QStringLiteral("bottom"), 2, {}, QStringLiteral("classic"));
        run(0.3);
        keep(frame(), QStringLiteral("dice_rattle"));
        // The die is still moving, so a single differing pixel in its square is enough.
        QVERIFY(differing(frame(), die_rect(0), BACKGROUND) > 0);
        p->throw_values({5, 3});
        run(0.35);
        keep(frame(), QStringLiteral("dice_flight_blur"));
        p->clear();
        p->throw_values({4, 6}, QStringLiteral("firoozeh"));
        run(0.6);
        keep(frame(), QStringLiteral("dice_firoozeh_impact"));
        run(3.0);
        QTest::qWait(800); // the effects run on real time: let them finish
        p->set_die_spent(1, true);
        const QImage spent = frame();
        keep(spent, QStringLiteral("dice_spent"));
        // The spent die is darker than the other.
        auto mean = [&](const QRect &r) {
            // Takes every second pixel in both directions. The divisor is at least 1, so an empty
            // rectangle gives 0 and not a division by zero.
            double sum = 0;
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); y += 2)
                for (int x = r.left(); x <= r.right(); x += 2) {
                    sum += qGray(spent.pixel(x, y));
                    ++n;
                }
            return sum / std::max(n, 1);
        };
        // The squares are drawn in by 8 pixels on each side to keep table and edges out of the
        // means.
        QVERIFY(mean(die_rect(1).adjusted(8, 8, -8, -8)) < mean(die_rect(0).adjusted(8, 8, -8, -8)));
        p->setProperty("reduce_motion_override", 1);
        p->throw_values({6, 6}, QStringLiteral("gold"));
        run(0.1);
        keep(frame(), QStringLiteral("dice_reduced_fading_in"));
        p->clear();
    }

    // Gold's signature: at rest a gold halo spreads around each die and fades.
    void gold_halo_at_rest()
    {
        p->setProperty("reduce_motion_override", 0);
        p->clear();
        // The spy must exist before the throw, or an early signal would be missed.
        QSignalSpy settled(p, &DiceThrowBase::settled);
        p->throw_values({2, 5}, QStringLiteral("gold"));
        // Stops at the first settled signal, with a limit of 8 simulated seconds. The times that
        // follow are therefore counted from rest: the halo must show after 0.15 s and be gone
        // after a further 1.0 s.
        for (double t = 0; t < 8 && settled.isEmpty(); t += 1.0 / 60)
            FrameTicker::Instance()->tick(1.0 / 60);
        QCOMPARE(settled.count(), 1);
        run(0.15);
        QVERIFY(p->sig0()->halo_shown());
        const QImage shot = frame();
        keep(shot, QStringLiteral("dice_gold_halo"));
        QList<QQuickItem *> halos;
        for (QQuickItem *item : p->findChildren<QQuickItem *>(QStringLiteral("Halo")))
            halos << item;
        QCOMPARE(halos.size(), 2);
        for (QQuickItem *halo : halos)
            QVERIFY2(halo->property("status").toInt() != 2, qPrintable(halo->property("log").toString()));
        // Around die 0, beyond its own square, the halo lights the table in gold.
        const QRect die = die_rect(0);
        // Three die widths by two die heights: a 100 pixel die gives an area of 300 by 200.
        const QRect around = die.adjusted(-die.width(), -die.height() / 2, die.width(), die.height() / 2);
        int gold = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                if (die.contains(x, y) || !shot.rect().contains(x, y))
                    continue;
                // The table's red is 42, so a pixel needs red above 82 and also more than 40 above
                // its blue. (120, 100, 50) counts, the bare table does not. The die's own square
                // was left out above, since a gold die would count as well.
                const QColor c = shot.pixelColor(x, y);
                gold += c.red() > BACKGROUND.red() + 40 && c.red() > c.blue() + 40;
            }
        QVERIFY2(gold > 50, qPrintable(QString::number(gold)));
        run(1.0);
        QVERIFY(!p->sig0()->halo_shown());
        p->clear();
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(GpuTestDiceRender)
#include "gpu_test_dice_render.moc"
