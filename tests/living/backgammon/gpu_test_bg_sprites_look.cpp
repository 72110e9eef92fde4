#include "core/asset_resolver.h"
#include "living/backgammon/living_checker.h"
#include "living/backgammon/living_die.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"
#include "sprite_rig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QTest>

#include <cmath>

// The table plate with checkers of both colours on points, the bar and a tray, a selected
// checker with its halo, a ghost and a die, as the GPU draws them (the halo's shader and the
// sprite batches need the real pipeline), placed from the built board.json the way the board
// places them. TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_bg_sprites_look keeps the pictures.

using namespace SpriteRig;

namespace {

const QColor LIGHT_FACE(0xF2, 0xDD, 0xB0);
const QColor DARK_FACE(0x8E, 0x48, 0x26);

// The board's placement of a checker at board point (x, y), from board.json's map.
struct Table
{
    QJsonObject b;
    double H[3][3] = {};

    Table()
    {
        QFile f(AssetResolver::resolve(DIR + QStringLiteral("board.json")));
        if (f.open(QIODevice::ReadOnly))
            b = QJsonDocument::fromJson(f.readAll()).object();
        const QJsonArray rows = b.value("H").toArray();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                H[r][c] = rows.at(r).toArray().at(c).toDouble();
    }
    QPointF bp(double x, double y) const
    {
        const double w = H[2][0] * x + H[2][1] * y + H[2][2];
        return {(H[0][0] * x + H[0][1] * y + H[0][2]) / w, (H[1][0] * x + H[1][1] * y + H[1][2]) / w};
    }
    CheckerSlot slot_at(double x, double y, double up = 0, double stand = 0, double dk = 1) const
    {
        const QPointF ex = (bp(x + 4, y) - bp(x - 4, y)) / 8, ey = (bp(x, y + 4) - bp(x, y - 4)) / 8;
        CheckerSlot s;
        s.p = bp(x, y);
        s.d = b.value("D").toDouble() * ex.x() * dk;
        s.el = std::asin(std::clamp(0.75 * ey.y() / ex.x(), 0.3, 0.97)) * 180 / M_PI;
        s.sh = 0.8 * ey.x() / ex.x();
        s.up = up;
        s.stand = stand;
        return s;
    }
    // Checker i of a pile of n on point g.
    CheckerSlot point(int g, int i, int n) const
    {
        const QJsonObject pt = b.value("points").toArray().at(g).toObject();
        const QJsonArray y = b.value("y").toArray();
        const double spacing = std::min(74.0, 308.0 / std::max(1, n - 1));
        const bool top = pt.value("top").toBool();
        return slot_at(pt.value("x").toDouble(), top ? y.at(0).toDouble() + 62 + i * spacing : y.at(1).toDouble() - 62 - i * spacing);
    }
    CheckerSlot tray(const QString &well, int i) const
    {
        const QJsonArray w = b.value("wells").toObject().value(well).toArray();
        const double x0 = w.at(0).toDouble(), y0 = w.at(1).toDouble(), x1 = w.at(2).toDouble(), y1 = w.at(3).toDouble();
        return slot_at((x0 + x1) / 2 - 1, y0 + 22 + i * (y1 - y0 - 40) / 14, -6, 1, 0.86);
    }
    CheckerSlot bar_top(int i, int n) const
    {
        const QJsonArray bar = b.value("bar").toArray();
        return slot_at((bar.at(0).toDouble() + bar.at(1).toDouble()) / 2, 306 + i * std::min(74.0, 170.0 / std::max(1, n - 1)), 10);
    }
    QPolygonF field() const { return QPolygonF{bp(0, 0), bp(2080, 0), bp(2080, 1040), bp(0, 1040)}; }
};

int distance(const QColor &a, const QColor &b) { return PictureMeasure::distance(a, b); }

} // namespace

class GpuTestBgSpritesLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QQuickItem *stage = nullptr;
    QQuickItem *actors = nullptr;
    Table table;
    double k = 0.5;
    QPointF offset{60, 90};

    QImage shot()
    {
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    QPoint screen(QPointF plate) const
    {
        const QPointF p = (offset + plate * k) * w->window->devicePixelRatio();
        return p.toPoint();
    }
    LivingChecker *checker(const QString &kind, const CheckerSlot &s)
    {
        auto *c = new LivingChecker(actors);
        c->setup(kind, DIR + QStringLiteral("pieces/checker_") + kind + QStringLiteral(".png"), DOT);
        c->put(s);
        return c;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        QVERIFY(table.b.contains("points"));
        w = std::make_unique<WindowFixture>(1400, 900);
        // The window's own canvas: the stage at half the plate's size.
        stage = new QQuickItem(w->window->contentItem());
        stage->setTransformOrigin(QQuickItem::TopLeft);
        stage->setScale(k);
        stage->setPosition(offset);
        auto *plate = new StageSprite(stage);
        plate->set_source(DIR + QStringLiteral("plate.png"));
        plate->setPosition(QPointF(1280, 720));
        actors = new QQuickItem(stage);
    }
    void cleanup()
    {
        delete stage;
        stage = nullptr;
        w.reset();
    }

    // Piles of both colours on points, a light checker on the bar, dark ones standing in the
    // near tray, a selected checker with its halo, a ghost where it would go, and a die.
    void checkers_on_the_table()
    {
        TestLoop::step(0.1, FRAME);
        const QImage bare = shot();
        QList<LivingChecker *> light, dark;
        for (int i = 0; i < 2; ++i)
            light << checker("light", table.point(0, i, 2));
        for (int i = 0; i < 5; ++i)
            dark << checker("dark", table.point(12, i, 5));
        for (int i = 0; i < 3; ++i)
            dark << checker("dark", table.point(7, i, 3));
        for (int i = 0; i < 5; ++i)
            light << checker("light", table.point(18, i, 5));
        light << checker("light", table.bar_top(0, 1));
        for (int i = 0; i < 4; ++i)
            dark << checker("dark", table.tray("dark", i));
        LivingChecker *picked = light[6];
        picked->selected = true;
        LivingChecker *ghost = checker("light", table.point(21, 0, 1));
        ghost->ghost(QColor::fromRgbF(0.35f, 1.0f, 0.92f));
        auto *die = new LivingDie(actors);
        die->setup(DIR + QStringLiteral("pieces/dice.png"), DOT);
        die->setPosition(table.slot_at(1460, 528).p);
        die->size = 0.6 * table.slot_at(1460, 528).d;
        die->set_value(6);
        auto *die2 = new LivingDie(actors);
        die2->setup(DIR + QStringLiteral("pieces/dice.png"), DOT);
        die2->setPosition(table.slot_at(1608, 528).p);
        die2->size = die->size;
        die2->set_yaw(1);
        die2->set_value(3);
        die2->spent = true;
        TestLoop::step(1.0, FRAME);
        const QImage img = shot();
        Screenshot::keep(img, "bg_sprites_table.png");

        // Every checker lies inside the field, and its face shows its colour where the plate
        // showed something else.
        const QPolygonF field = table.field();
        // The face turned to the eye lies half the disc's thickness above its mid-plane.
        auto face_centre = [&](LivingChecker *c) {
            const LivingChecker::Pose &o = c->pose();
            return c->center() + o.ay * (-LivingChecker::THICK * LivingChecker::R_PX * std::cos(o.angle * M_PI / 180) / 2);
        };
        // Half way out on the face, clear of the inlay and the rings; and on the inlay.
        auto face_of = [&](LivingChecker *c) { return screen(face_centre(c) - QPointF(0.45 * c->slot.d / 2, 0)); };
        auto inlay_of = [&](LivingChecker *c) { return screen(face_centre(c) + QPointF(0.13 * c->slot.d / 2, 0)); };
        for (LivingChecker *c : light + dark) {
            QVERIFY(field.containsPoint(c->slot.p, Qt::OddEvenFill));
            if (c->slot.stand > 0.5)
                continue;
            const QPoint at = face_of(c);
            const QColor want = c->kind == u"light" ? LIGHT_FACE : DARK_FACE;
            QVERIFY2(distance(img.pixelColor(at), want) < 150,
                     qPrintable(QStringLiteral("%1 at %2,%3: %4").arg(c->kind).arg(at.x()).arg(at.y()).arg(img.pixelColor(at).name())));
            // Drawn over the plate: its face or its inlay differs from what the plate shows.
            const QPoint in = inlay_of(c);
            QVERIFY2(std::max(distance(img.pixelColor(in), bare.pixelColor(in)), distance(img.pixelColor(at), bare.pixelColor(at))) > 60,
                     qPrintable(img.pixelColor(in).name() + QStringLiteral(" over ") + bare.pixelColor(in).name()));
        }
        // The top of a pile hides the felt: the dark pile on 12 is dark from its first
        // checker to its last.
        for (LivingChecker *c : dark.mid(0, 5))
            QVERIFY(PictureMeasure::luminance(img.pixelColor(face_of(c))) < 0.25);
        // A standing checker in the tray shows its rim over the tray's felt.
        const QPoint standing = screen(dark.last()->center());
        QVERIFY(distance(img.pixelColor(standing), bare.pixelColor(standing)) > 60);

        // The halo: a bright pale rim just outside the selected disc's edge.
        const double r = picked->slot.d / 2;
        const QPointF rim_left = picked->center() - QPointF(r * 1.06, 0);
        const QColor halo = img.pixelColor(screen(rim_left));
        const QColor before = bare.pixelColor(screen(rim_left));
        QVERIFY2(PictureMeasure::luminance(halo) > PictureMeasure::luminance(before) + 0.3 && halo.red() > halo.blue(),
                 qPrintable(halo.name() + QStringLiteral(" over ") + before.name()));
        // The ghost: the point it stands on shows through, turned toward its cyan tint.
        const QColor g = img.pixelColor(screen(ghost->center())), below = bare.pixelColor(screen(ghost->center()));
        QVERIFY2(g.green() > below.green() + 40 && g.red() < below.red(), qPrintable(g.name() + QStringLiteral(" over ") + below.name()));
        QVERIFY(distance(g, below) < 250);
        // The die: a light face over the felt, its spent neighbour dimmer.
        const QColor face = img.pixelColor(screen(die->center()));
        const QColor felt = bare.pixelColor(screen(die->center()));
        QVERIFY(PictureMeasure::luminance(face) > PictureMeasure::luminance(felt) + 0.3);
        const QColor spent = img.pixelColor(screen(die2->center()));
        QVERIFY(PictureMeasure::luminance(spent) < PictureMeasure::luminance(face));
    }

    // A hop caught in the air: the checker over the pile it leaves, its shadow left on the
    // table, then the knocked victim flying to the bar over its hitter.
    void a_hit_in_flight()
    {
        LivingChecker *hitter = checker("dark", table.point(5, 0, 1));
        LivingChecker *victim = checker("light", table.point(3, 0, 1));
        TestLoop::step(0.1, FRAME);
        const QImage bare = shot();
        auto hop = TaskRunner::start(hitter->hop_to(table.point(3, 0, 1), 190, 0.4, true));
        TestLoop::step(0.2, FRAME);
        const QImage mid = shot();
        Screenshot::keep(mid, "bg_sprites_hop.png");
        QVERIFY(hitter->z > 150);
        const QColor up = mid.pixelColor(screen(hitter->center()));
        QVERIFY2(distance(up, DARK_FACE) < 150, qPrintable(up.name()));
        // Its shadow stays on the table, well below the disc, darkening what lies there.
        const QPoint shade = screen(hitter->slot.p + hitter->pose().shadow_at);
        QVERIFY(hitter->center().y() < hitter->slot.p.y() - 150);
        QVERIFY2(PictureMeasure::luminance(mid.pixelColor(shade)) < 0.8 * PictureMeasure::luminance(bare.pixelColor(shade)),
                 qPrintable(mid.pixelColor(shade).name() + QStringLiteral(" over ") + bare.pixelColor(shade).name()));
        QVERIFY(TestLoop::step_until([&] { return hop->has_value(); }, 2, FRAME));
        auto knocked = TaskRunner::start(victim->knocked_to(table.bar_top(0, 1), 230, 0.62, hitter));
        QVERIFY(TestLoop::step_until([&] { return victim->layer() == victim->air; }, 2, FRAME));
        TestLoop::step(0.1, FRAME);
        const QImage flying = shot();
        Screenshot::keep(flying, "bg_sprites_knock.png");
        const QColor v = flying.pixelColor(screen(victim->center()));
        QVERIFY2(distance(v, LIGHT_FACE) < 200, qPrintable(v.name()));
        QVERIFY(TestLoop::step_until([&] { return knocked->has_value(); }, 2, FRAME));
        QVERIFY(**knocked);
    }

    // The tea's steam: wisps in a column over the glass that leave the sprite's top and sides
    // clear; a gust bends the column aside and thins it.
    void steam_rises_and_bends()
    {
        const QString noise = AssetResolver::resolve_url(QStringLiteral("scenes/match/arena/noise.png")).toString();
        const QByteArray qml = QStringLiteral(R"(import QtQuick
Item {
    width: 400; height: 300
    Rectangle { anchors.fill: parent; color: "#2a1c14" }
    Image { id: noise; source: "%1"; visible: false }
    component Steam: ShaderEffect {
        width: 120; height: 190
        property variant noise_tex: noise
        property real time: 1.3
        property real gust: 0
        fragmentShader: "qrc:/qt/qml/Torva/Living/Backgammon/shaders/steam.frag.qsb"
    }
    Steam { x: 40; y: 40 }
    Steam { x: 240; y: 40; gust: 1 }
}
)")
                                 .arg(noise)
                                 .toUtf8();
        QQuickItem *scene = w->make(qml, w->window->contentItem());
        QVERIFY(scene);
        TestLoop::step(0.1, FRAME);
        const QImage img = shot();
        Screenshot::keep(img.copy(0, 0, 400, 300), "bg_steam.png");
        const QColor back(0x2a, 0x1c, 0x14);
        // Lit pixels of each sprite: how many, and their mean offset from the sprite's middle
        // in the upper half.
        auto measure = [&](int x0, int &lit, double &lean) {
            lit = 0;
            double sum = 0;
            int upper = 0;
            for (int y = 40; y < 230; ++y)
                for (int x = x0; x < x0 + 120; ++x)
                    if (distance(img.pixelColor(x, y), back) > 24) {
                        ++lit;
                        if (y < 135) {
                            sum += x - (x0 + 60);
                            ++upper;
                        }
                    }
            lean = upper ? sum / upper : 0;
        };
        int calm_lit = 0, gust_lit = 0;
        double calm_lean = 0, gust_lean = 0;
        measure(40, calm_lit, calm_lean);
        measure(240, gust_lit, gust_lean);
        QVERIFY2(calm_lit > 300, qPrintable(QString::number(calm_lit)));
        QVERIFY2(gust_lean > calm_lean + 8, qPrintable(QStringLiteral("%1 vs %2").arg(gust_lean).arg(calm_lean)));
        QVERIFY(gust_lit < calm_lit);
        // The sprite's edges stay clear: the steam fades before its bounds.
        for (int x = 40; x < 160; x += 4)
            QVERIFY(distance(img.pixelColor(x, 41), back) <= 24);
        for (int y = 40; y < 230; y += 4)
            QVERIFY(distance(img.pixelColor(41, y), back) <= 24 && distance(img.pixelColor(158, y), back) <= 24);
        delete scene;
    }
};

QTEST_MAIN(GpuTestBgSpritesLook)
#include "gpu_test_bg_sprites_look.moc"
