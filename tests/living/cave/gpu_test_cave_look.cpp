#include "cave_rig.h"
#include "living/actor.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/b_hangout_bubble.h"
#include "support/screenshot.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The cave as the GPU draws it (its layers, the flame and the pieces are shaders), at a
// phone's upright 360 x 800 and at 1280 x 720: home, login, mid-dive, the cast in three
// skits and the bats out. TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_cave_look keeps them.
using CaveRig::FRAME;

namespace {

struct Tone
{
    double r = 0, g = 0, b = 0;
    double luma() const { return 0.3 * r + 0.59 * g + 0.11 * b; }
};

// The mean colour of a rectangle of the picture (0..255).
Tone mean(const QImage &img, QRect r)
{
    r = r.intersected(img.rect());
    Tone t;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            const QColor c = img.pixelColor(x, y);
            t.r += c.red();
            t.g += c.green();
            t.b += c.blue();
            ++n;
        }
    if (n) {
        t.r /= n;
        t.g /= n;
        t.b /= n;
    }
    return t;
}

int count(const QImage &img, QRect r, const std::function<bool(const QColor &)> &pick)
{
    r = r.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pick(img.pixelColor(x, y));
    return n;
}

} // namespace

class GpuTestCaveLook : public QObject
{
    Q_OBJECT

    QString tag(const QSize &s) const { return QStringLiteral("_%1x%2").arg(s.width()).arg(s.height()); }

    // A point of the plate in window pixels.
    static QPoint window_of(BBackground *cave, QPointF plate)
    {
        return cave->node("World")->mapToScene(plate).toPoint();
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void looks_data();
    void looks();
};

void GpuTestCaveLook::looks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("upright phone") << QSize(360, 800);
    QTest::newRow("landscape") << QSize(1280, 720);
}

void GpuTestCaveLook::looks()
{
    QFETCH(QSize, size);
    CaveRig::set_reduced(false);
    WindowFixture w(size.width(), size.height());
    const QString t = tag(size);
    BBackground *cave = CaveRig::make(w);
    QVERIFY(cave);
    cave->set_gravity_source([] { return QVector3D(); });
    BHangout *h = cave->hangout();
    QVERIFY(CaveRig::cast_ready(h));
    h->set_seed(7);
    TestLoop::step(1.0, FRAME);

    // Home: warm light round the fire falling off into blue dark.
    const QImage home = w.window->grabWindow();
    Screenshot::keep(home, "cave_home" + t + ".png");
    const QPoint fire = window_of(cave, BHangout::FIRE);
    const int k = std::max(8, size.width() / 40);
    // The ground lit beside the fire (the flame itself burns white).
    const Tone at_fire = mean(home, QRect(window_of(cave, BHangout::FIRE + QPointF(150, 40)), QSize(k, k)));
    const Tone corner = mean(home, QRect(0, 0, size.width() / 6, size.height() / 8));
    QVERIFY2(at_fire.r > at_fire.b + 30, qPrintable(QStringLiteral("fire %1 %2 %3").arg(at_fire.r).arg(at_fire.g).arg(at_fire.b)));
    QVERIFY2(corner.b >= corner.r - 4 && corner.luma() < at_fire.luma() / 2,
             qPrintable(QStringLiteral("corner %1 %2 %3").arg(corner.r).arg(corner.g).arg(corner.b)));
    // The cast stands round the fire, each figure drawn.
    for (const BHangout::Member &m : h->members()) {
        const QRectF hit = m.a->parentItem()->mapRectToScene(m.a->hit_rect());
        if (!QRectF(0, 0, size.width(), size.height()).contains(hit.center()))
            continue;
        const Tone body = mean(home, hit.toRect());
        QVERIFY(std::abs(body.luma() - mean(home, hit.toRect().translated(0, -int(hit.height()))).luma()) > 2);
    }

    // Three skits, each with its words up.
    for (const QString &skit : {QStringLiteral("chat"), QStringLiteral("duel"), QStringLiteral("hello")}) {
        h->settle();
        TestLoop::step(0.3, FRAME);
        h->play_skit(skit);
        TestLoop::step(skit == QLatin1String("duel") ? 5.2 : 0.6, FRAME);
        const QImage shot = w.window->grabWindow();
        Screenshot::keep(shot, "cave_skit_" + skit + t + ".png");
        const QList<BHangoutBubble *> bubbles = h->bubbles();
        QVERIFY2(!bubbles.isEmpty(), qPrintable(skit));
        for (BHangoutBubble *b : bubbles) {
            QQuickItem *card = b->findChild<QQuickItem *>(QStringLiteral("Card"));
            QVERIFY(card);
            const QRect r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toRect().adjusted(3, 3, -3, -3);
            if (!QRect(QPoint(0, 0), size).contains(r.center()))
                continue;
            // A card brighter than the cave, with dark writing inside it.
            const Tone card_tone = mean(shot, r);
            const int ink = count(shot, r, [](const QColor &c) { return c.lightness() < 70; });
            QVERIFY2(card_tone.luma() > 80, qPrintable(skit + QStringLiteral(" %1").arg(card_tone.luma())));
            QVERIFY2(ink > 10 && ink < r.width() * r.height() / 2, qPrintable(skit + QStringLiteral(" ink %1").arg(ink)));
        }
        if (skit == QLatin1String("duel"))
            QVERIFY(!h->dice().isEmpty());
    }
    h->settle();

    // The bats out on both sides.
    auto *left = cave->findChild<BBgBats *>(QStringLiteral("BatsLeft"));
    auto *right = cave->findChild<BBgBats *>(QStringLiteral("BatsRight"));
    // Large enough to make out in a small picture.
    // Seeded, so their paths cross the lit wall in every run.
    quint32 seed = 3;
    for (BBgBats *b : {left, right}) {
        b->setProperty("wingspan_px", QPointF(26, 32));
        b->set_seed(seed++);
    }
    left->fly(true);
    right->fly(true);
    QVERIFY(left->is_flying() && right->is_flying());
    TestLoop::step(1.0, FRAME);
    const QImage bats = w.window->grabWindow();
    Screenshot::keep(bats, "cave_bats" + t + ".png");
    int seen = 0;
    for (BBgBats *flock : {left, right})
        for (const QPointF &p : flock->bat_points()) {
            const QPoint at = flock->mapToScene(p).toPoint();
            if (!QRect(QPoint(2, 2), size - QSize(4, 4)).contains(at))
                continue;
            const Tone near_bat = mean(bats, QRect(at - QPoint(2, 2), QSize(5, 5)));
            const Tone without = mean(home, QRect(at - QPoint(2, 2), QSize(5, 5)));
            seen += near_bat.luma() < without.luma() - 4 || std::abs(near_bat.b - without.b) > 8;
        }
    QVERIFY2(seen >= 2, qPrintable(QString::number(seen)));
    TestLoop::step(3.0, FRAME);

    // Mid-dive: the view closes in on the fire, the near rocks fading.
    cave->set_dive_progress(0.5);
    TestLoop::step(FRAME, FRAME);
    const QImage dive = w.window->grabWindow();
    Screenshot::keep(dive, "cave_dive" + t + ".png");
    QVERIFY(cave->node("World")->scale() > cave->node("Far")->scale());
    const QPoint fire_dived = window_of(cave, BHangout::FIRE);
    QVERIFY(std::abs(fire_dived.y() - fire.y()) < size.height() / 5);
    cave->set_dive_progress(0.0);

    // Login: dim and calm, no cast, and the middle (behind the form) darkest.
    cave->set_mode(QStringLiteral("login"));
    TestLoop::step(0.5, FRAME);
    const QImage login = w.window->grabWindow();
    Screenshot::keep(login, "cave_login" + t + ".png");
    const Tone whole_home = mean(home, home.rect()), whole_login = mean(login, login.rect());
    QVERIFY2(whole_login.luma() < whole_home.luma() * 0.6,
             qPrintable(QStringLiteral("%1 against %2").arg(whole_login.luma()).arg(whole_home.luma())));
    // The dim takes more of the middle than of the edges.
    const QRect middle(size.width() * 2 / 5, size.height() * 2 / 5, size.width() / 5, size.height() / 5);
    const QRect edge(0, size.height() * 2 / 5, size.width() / 12, size.height() / 5);
    const double kept_middle = mean(login, middle).luma() / std::max(1.0, mean(home, middle).luma());
    const double kept_edge = mean(login, edge).luma() / std::max(1.0, mean(home, edge).luma());
    QVERIFY2(kept_middle < kept_edge, qPrintable(QStringLiteral("%1 against %2").arg(kept_middle).arg(kept_edge)));
    QVERIFY(h->members().isEmpty());
    delete cave;
}

QTEST_MAIN(GpuTestCaveLook)
#include "gpu_test_cave_look.moc"
