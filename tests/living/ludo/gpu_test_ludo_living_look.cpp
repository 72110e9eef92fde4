#include "living/ludo/ludo_living.h"
#include "ludo_living_rig.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_LudoPlugin)

// The living ludo board as the GPU draws it (plate shader, pieces' seat shader, cells):
// the board from each seat, a capture mid-way, frozen and shielded pieces, Thief's targets,
// a win. TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_ludo_living_look keeps each picture.
namespace {

constexpr double FRAME = 1.0 / 60;

QJsonObject state(int turn, const QMap<QString, QList<int>> &tracks, bool needs_roll = true,
                  const QMap<QString, QJsonObject> &players = {}, int need = 4)
{
    return LudoLivingRig::state(turn, tracks, needs_roll, {}, {}, {}, players, need);
}

} // namespace

class GpuTestLudoLivingLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QPointer<LudoLiving> board;

    void open(const QString &seat)
    {
        QVERIFY(LudoLivingRig::open(w, board, seat));
        board->set_calm(false);
    }
    void step(double s) { TestLoop::step(s, FRAME); }
    bool settle(double max = 30) { return LivingRig::settle(board, max, FRAME); }
    QImage grab()
    {
        w->settle();
        return w->window->grabWindow();
    }
    static QPointF point(const QJsonValue &v) { return {v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble()}; }
    QColor at(const QImage &img, QPointF stage) { return img.pixelColor(board->screen_point(stage).toPoint()); }
    // A piece's drawing differs from the plate under it: the picture around its foot.
    int ink_round(const QImage &img, Actor *a, const QImage &plate)
    {
        const QRect r = board->screen_box({a->hit_rect().topLeft(), a->hit_rect().bottomRight()}).toRect().intersected(img.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                n += PictureMeasure::distance(img.pixelColor(x, y), plate.pixelColor(x, y)) > 60;
        return n;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup()
    {
        delete board.data();
        w.reset();
    }

    void each_seat_data()
    {
        QTest::addColumn<QString>("seat");
        for (const QString &s : LudoLiving::SEATS)
            QTest::newRow(qPrintable(s)) << s;
    }
    // The local seat's colour at the near left of the plate, its pieces drawn on the board.
    void each_seat()
    {
        QFETCH(QString, seat);
        open(seat);
        board->follow(state(LudoLiving::SERVER_SEATS.key(seat), {{seat, {-1, 4, 72, 55}}}));
        QVERIFY(settle());
        step(0.5);
        const QImage img = grab();
        Screenshot::keep(img, "ludo_living_seat_" + seat + ".png");
        const QRectF field = board->screen_box(LudoLiving::FIELD());
        QVERIFY(img.rect().contains(field.toRect().adjusted(0, 0, -1, -1)));
        // The near-left yard's rim is painted in the local colour.
        const QColor rim = at(img, QPointF(650, 1262));
        const QColor want = LivingBoard::SEAT_COLORS().value(seat);
        QVERIFY2(PictureMeasure::distance(rim, want) < 200, qPrintable(rim.name() + " vs " + want.name()));
        // Pieces are drawn: the picture at the token on step 4 is not the bare cell.
        Actor *a = board->piece_node(seat, 1);
        QVERIFY(a->isVisible());
        const QPointF foot = a->position() - QPointF(0, 0.6 * a->cell_w());
        QVERIFY(PictureMeasure::distance(at(img, foot), QColor(0xFB, 0xF6, 0xE8)) > 40);
    }

    void capture_midway()
    {
        open("red");
        board->follow(state(3, {{"red", {3, -1, -1, -1}}, {"blue", {-1, 7, -1, -1}}}, false));
        QVERIFY(settle());
        board->follow(state(2, {{"red", {7, -1, -1, -1}}}, true));
        // Stop while the struck token is in the air.
        Actor *victim = board->piece_node("blue", 1);
        QVERIFY(TestLoop::step_until([&] { return victim->flying(); }, 5, FRAME));
        step(0.15);
        Screenshot::keep(grab(), "ludo_living_capture.png");
        QVERIFY(victim->flying());
        QVERIFY(settle());
    }

    void frozen_and_shielded()
    {
        open("yellow");
        board->follow(state(1, {{"red", {5, 20, -1, -1}}, {"green", {-1, 30, -1, -1}}}, true,
                            {{"red", QJsonObject{{"IsFrozen", true}}}, {"green", QJsonObject{{"HasShield", true}}}}));
        QVERIFY(settle());
        step(1.0);
        const QImage img = grab();
        Screenshot::keep(img, "ludo_living_frozen_shielded.png");
        QVERIFY(board->piece_node("red", 0)->frozen());
        QVERIFY(board->piece_node("green", 1)->shielded());
        QVERIFY(!board->piece_node("green", 0)->shielded()); // in the yard
    }

    void thief_targets()
    {
        open("yellow");
        board->follow(state(1, {{"red", {5, 20, -1, -1}}, {"blue", {8, -1, -1, -1}}}, true));
        QVERIFY(settle());
        board->offer_targets({{"red", 0}, {"red", 1}, {"blue", 0}}, LivingBoard::FOE);
        step(1.0);
        const QImage img = grab();
        Screenshot::keep(img, "ludo_living_targets.png");
        QCOMPARE(board->piece_node("red", 0)->aim(), 1);
        QCOMPARE(board->piece_node("yellow", 0)->aim(), 0);
    }

    void result()
    {
        open("green");
        // The centre before anyone is home.
        board->follow(state(4, {}, true, {}, 4), true);
        QVERIFY(settle());
        step(0.3);
        const QImage bare = grab();
        board->follow(state(4, {{"green", {72, 72, 72, 60}}}, false, {}, 4));
        QVERIFY(settle());
        board->follow(state(4, {{"green", {72, 72, 72, 72}}}, true, {}, 4));
        QVERIFY(TestLoop::step_until([&] { return board->party_left() > 0; }, 10, FRAME));
        step(0.6);
        const QImage img = grab();
        Screenshot::keep(img, "ludo_living_win.png");
        for (int i = 0; i < 4; ++i)
            QVERIFY(board->piece_node("green", i)->crowned());
        QVERIFY(settle());
        // The crowned pieces stand in green's home triangle: between the centre and the
        // side of the centre square that green's lane comes in by, apart from each other.
        const QJsonObject b = board->board_data();
        const QPointF centre = point(b.value("centre").toObject().value("p"));
        const QJsonArray q = b.value("lanes").toObject().value("green").toArray().last().toObject().value("q").toArray();
        QList<QPointF> edge;
        for (const QJsonValue &v : q)
            edge << point(v);
        std::sort(edge.begin(), edge.end(), [&](QPointF u, QPointF v) { return QLineF(u, centre).length() < QLineF(v, centre).length(); });
        // The lane's last cell borders the middle third of that side.
        const QPointF e0 = edge[0], e1 = edge[1];
        const QPolygonF triangle{e0 + (e0 - e1) * 1.02, e1 + (e1 - e0) * 1.02, centre};
        QList<QPointF> feet;
        for (int i = 0; i < 4; ++i) {
            Actor *a = board->piece_node("green", i);
            QVERIFY2(triangle.containsPoint(a->position(), Qt::OddEvenFill),
                     qPrintable(QString("piece %1 at %2,%3").arg(i).arg(a->position().x()).arg(a->position().y())));
            for (QPointF f : feet)
                QVERIFY(QLineF(f, a->position()).length() > 25);
            feet << a->position();
        }
        // And drawn there: around each piece the picture differs from the bare centre.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(ink_round(img, board->piece_node("green", i), bare) > 20, qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(GpuTestLudoLivingLook)
#include "gpu_test_ludo_living_look.moc"
