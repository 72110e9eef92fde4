#include "bg_living_states.h"
#include "living/backgammon/backgammon_game_living_controller.h"
#include "living/backgammon/backgammon_match_living_controller.h"
#include "living/backgammon/bg_dice_director_living.h"
#include "living/arenas.h"
#include "living/backgammon/bg_living.h"
#include "match/dice_throw/dice_throw.h"
#include "support/screenshot.h"
#include "../living_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_BackgammonPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_OverlaysPlugin)

// The living backgammon match as the GPU draws it, with the built art, at a phone's
// portrait and a landscape screen: the opening position, a hit in flight, a full bar,
// bearing off and the thrown dice landed on the table; the plate under the lantern
// flaring and dipping.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_bg_living_look keeps each picture.

using namespace bg_states;

namespace {

constexpr double FRAME = 1.0 / 60;

// How far two pictures differ inside a window rectangle (mean channel difference).
double differ(const QImage &a, const QImage &b, QRectF rf)
{
    const QRect r = rf.toAlignedRect().intersected(a.rect()).intersected(b.rect());
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / (3 * n) : 0;
}

double luma(const QImage &img, QPointF p)
{
    const QColor c = img.pixelColor(p.toPoint());
    return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue();
}

double mean_luma(const QImage &img, const QRectF &rf)
{
    const QRect r = rf.toAlignedRect().intersected(img.rect());
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4) {
            sum += luma(img, QPointF(x, y));
            ++n;
        }
    return n ? sum / n : 0;
}

} // namespace

class GpuTestBgLivingLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QPointer<BackgammonMatchLivingController> c;
    QPointer<BgLiving> board;
    QString tag;

    void open(QSize size)
    {
        w = std::make_unique<WindowFixture>(size.width(), size.height());
        QQuickItem *root = w->create_url(BackgammonMatchLivingController::SCENE_URL);
        QVERIFY(root);
        // The app's canvas: 720 wide, scaled to the window.
        root->setSize(w->host->size());
        c = qobject_cast<BackgammonMatchLivingController *>(root);
        QVERIFY(c);
        board = c->board();
        QVERIFY(board);
        board->set_near(BgLiving::LIGHT);
        tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        w->settle();
    }
    bool settle(double max = 10) { return LivingRig::settle(board, max, FRAME); }
    QImage shot(const QString &name)
    {
        const QImage img = w->window->grabWindow();
        Screenshot::keep(w->window, QStringLiteral("bg_living_%1_%2.png").arg(name, tag));
        return img;
    }
    // A picture after a fresh render (what changed is drawn, no time passes).
    QImage lit_shot(const QString &name)
    {
        w->window->update();
        QTest::qWait(30);
        return shot(name);
    }
    // Every checker's top face lies inside the table's field.
    void checkers_inside()
    {
        QPolygonF field;
        for (const QPointF &p : QList<QPointF>{board->spot(0, 0), board->spot(2080, 0), board->spot(2080, 1040), board->spot(0, 1040)})
            field << p;
        for (int k = 0; k < BgSteps::SLOTS; ++k)
            for (const auto &ch : board->pile(k))
                QVERIFY2(field.boundingRect().adjusted(-4, -4, 4, 4).contains(board->screen_of(ch->center())), qPrintable(QString::number(k)));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup()
    {
        delete c.data();
        w.reset();
    }

    void look_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("portrait") << QSize(360, 800);
        QTest::newRow("landscape") << QSize(1280, 720);
    }
    void look()
    {
        QFETCH(QSize, size);
        open(size);
        // An almost empty table first: what the piles are seen against.
        board->follow(state(pos({{26, 14}, {27, 14}, {13, 1}, {10, -1}}), DARK_ID), true);
        QVERIFY(settle());
        const QImage empty = shot("empty");
        const QRectF field = board->board_rect();
        // The table is painted: its middle is lit, the screen's edge is not.
        QVERIFY2(mean_luma(empty, field) > 50, qPrintable(QString::number(mean_luma(empty, field))));

        // The opening position: every pile stands out of the empty table.
        board->follow(state(BgSteps::start(), LIGHT_ID), true);
        QVERIFY(settle());
        TestLoop::step(0.3, FRAME);
        const QImage opening = shot("opening");
        checkers_inside();
        for (int k : {0, 5, 7, 11, 12, 16, 18, 23})
            QVERIFY2(differ(opening, empty, board->pile_rect(k, std::abs(BgSteps::start()[k]))) > 12, qPrintable(QString::number(k)));
        // Light and dark checkers read apart.
        auto face = [&](LivingChecker *ch) {
            const QRectF r = ch->hit_rect();
            return mean_luma(opening, QRectF(board->screen_of(r.topLeft()), board->screen_of(r.bottomRight())).adjusted(2, 2, -2, -2));
        };
        const double light = face(board->pile(0).first()), dark = face(board->pile(5).first());
        QVERIFY2(light > dark + 40, qPrintable(QString("%1 %2").arg(light).arg(dark)));

        // A hit in flight: the victim on its way to the bar.
        board->follow(state(pos({{0, 2}, {3, -1}, {23, -2}, {11, -3}}), LIGHT_ID, {3, 1}, offer({move(0, 3, 3, true)})), true);
        QVERIFY(settle());
        const QPointer<LivingChecker> victim = board->pile(3).last();
        board->follow(state(pos({{0, 1}, {3, 1}, {23, -2}, {11, -3}, {25, 1}}), LIGHT_ID, {1}));
        QVERIFY(TestLoop::step_until([&] { return board->pile(25).contains(victim) && victim->z > 40; }, 3, FRAME));
        const QImage hit = shot("hit_in_flight");
        QVERIFY(board->lamp() > 1.5);
        QVERIFY(differ(hit, empty, QRectF(board->screen_of(victim->center()) - QPointF(6, 6), QSizeF(12, 12))) > 12);
        QVERIFY(settle());

        // A full bar: three light and two dark checkers on it.
        board->follow(state(pos({{24, 3}, {25, 2}, {0, 2}, {23, -2}, {12, -5}, {11, 5}}), LIGHT_ID), true);
        QVERIFY(settle());
        const QImage bar = shot("full_bar");
        checkers_inside();
        QVERIFY(differ(bar, empty, board->pile_rect(-30, 3)) > 12);
        QVERIFY(differ(bar, empty, board->pile_rect(-31, 2)) > 12);

        // Bearing off: the fifteenth light checker stands up in its tray.
        board->follow(state(pos({{22, 1}, {26, 14}, {0, -15}}), LIGHT_ID, {2}, offer({move(22, 30, 2)})), true);
        QVERIFY(settle());
        board->follow(state(pos({{26, 15}, {0, -15}}), LIGHT_ID));
        TestLoop::step(0.3, FRAME);
        shot("bearing_off");
        QVERIFY(settle(12));
        const QImage off = shot("borne_off");
        QVERIFY(differ(off, empty, board->pile_rect(30, 15)) > 8);

        // The thrown dice landed on the table, inside the field.
        board->follow(state(BgSteps::start(), LIGHT_ID), true);
        QVERIFY(settle());
        const QImage before_dice = w->window->grabWindow();
        auto *dir = qobject_cast<BgDiceDirectorLiving *>(c->director());
        QVERIFY(dir);
        dir->local_id = LIGHT_ID;
        dir->on_state(BackgammonGameLivingController::whole(state(BgSteps::start(), LIGHT_ID, {6, 5})));
        DiceThrowBase *dice = c->physical_dice();
        QVERIFY(TestLoop::step_until([&] {
            while (dir->job_running())
                QTest::qSleep(1);
            return dir->is_resting() && !dice->is_busy();
        }, 5, FRAME));
        TestLoop::step(0.2, FRAME);
        const QImage landed = shot("dice_landed");
        const QList<QRectF> rects = dice->dice_rects();
        QCOMPARE(rects.size(), 2);
        for (const QRectF &r : rects) {
            QVERIFY(field.contains(r.center()));
            QVERIFY(differ(landed, before_dice, r) > 12);
        }
    }

    // The plate's lantern follows the lantern's level: a flare brightens the lantern's warm
    // glass, a dip darkens it, and at rest the plate is the same picture as with its
    // lantern and wind left alone.
    void lantern_lights_plate()
    {
        // Portrait: the lantern hangs in view above the table.
        open(QSize(400, 880));
        QVERIFY(settle());
        TestLoop::step(0.3, FRAME);
        PlatePaint *paint = board->plate();
        QCOMPARE(paint->lamp(), 1.0);
        QCOMPARE(paint->wind(), 1.0);
        // No time moves from here on: every picture is the same frame but for the lantern.
        const QImage rest = lit_shot("lantern_rest");
        const QPointF lantern = board->moth()->position();
        const QRectF glass(board->screen_of(lantern + QPointF(-34, -54)), board->screen_of(lantern + QPointF(34, 44)));
        QVERIFY2(glass.width() > 10 && QRectF(rest.rect()).contains(glass), qPrintable(QString("%1 %2").arg(glass.width()).arg(glass.top())));
        paint->set_lamp(4.5);
        const QImage flare = lit_shot("lantern_flare");
        paint->set_lamp(-2.0);
        const QImage dip = lit_shot("lantern_dip");
        paint->set_lamp(1.0);
        paint->set_wind(1.0);
        const QImage back = lit_shot("lantern_back");
        const double at_rest = mean_luma(rest, glass), up = mean_luma(flare, glass), down = mean_luma(dip, glass);
        const QString seen = QString("%1 %2 %3").arg(down).arg(at_rest).arg(up);
        QVERIFY2(up > at_rest + 15, qPrintable(seen));
        QVERIFY2(down < at_rest - 15, qPrintable(seen));
        // The green felt, no warm light, stays as it was.
        const QRectF felt(board->spot(700, 520) - QPointF(2, 2), QSizeF(4, 4));
        QVERIFY2(differ(flare, rest, felt) < 2 && differ(dip, rest, felt) < 2, qPrintable(QString::number(differ(flare, rest, felt))));
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), rest.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(GpuTestBgLivingLook)
#include "gpu_test_bg_living_look.moc"
