#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/banter_director.h"
#include "living/piece_gpu.h"
#include "living/piece_preview.h"
#include "living/sheet_check.h"
#include "living_rig.h"
#include "support/screenshot.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QImageReader>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The character pieces as the GPU draws them (the seat shader paints the cloth):
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_living_look keeps a contact sheet of every
// look in every seat, each clip's frames for three looks, the overlays, two banter scenes
// and the preview on both stands.
namespace {

constexpr double FRAME = 1.0 / 60;
const QColor FLOOR(0x3A, 0x30, 0x2A);
const QStringList SEATS{"red", "blue", "yellow", "green"};

void keep(const QImage &img, const QString &name)
{
    Screenshot::keep(img, QStringLiteral("living_look_") + name + QStringLiteral(".png"));
}

// Pixels that differ from the floor.
int drawn(const QImage &img, QRect r)
{
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - FLOOR.red()) + std::abs(c.green() - FLOOR.green()) + std::abs(c.blue() - FLOOR.blue()) > 60;
        }
    return n;
}

// Saturated pixels of a cloak's hue: the seat's paint on the cloth.
int painted(const QImage &img, QRect r, const QColor &cloak)
{
    const float hue = cloak.hsvHueF();
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            float d = std::abs(c.hsvHueF() - hue);
            d = std::min(d, 1.0f - d);
            n += c.hsvSaturationF() > 0.38f && c.valueF() > 0.2f && d < 0.035f;
        }
    return n;
}

// Share of pixels where two pictures of equal size differ clearly.
double difference(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 90;
        }
    return double(n) / (a.width() * a.height());
}

} // namespace

class GpuTestLivingLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QQuickItem *stage = nullptr;
    QList<Actor *> made;

    QImage shot()
    {
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    Actor *actor(const QString &look, const QString &seat, QPointF at, double k = 1.0)
    {
        auto *a = new Actor(stage);
        a->set_seed(quint32(made.size() + 11));
        LivingRig::dress(a, look, seat);
        a->place(at, a->cut_w() / a->size_k() * k);
        made << a;
        return a;
    }
    void clear()
    {
        qDeleteAll(made);
        made.clear();
        TestLoop::step(0.1, FRAME);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(1280, 1280);
        stage = w->make("import QtQuick\nRectangle { width: 1280; height: 1280; color: '#3a302a' }", w->window->contentItem());
        QVERIFY(stage);
    }
    void cleanup() { clear(); }

    void contact_sheet();
    void clip_frames();
    void overlays();
    void banter_scenes();
    void preview_on_both_stands();
    void one_texture_per_look();
};

// Every base look and its tiers in each seat colour: each figure drew, and its cloth took
// its own seat's paint.
void GpuTestLivingLook::contact_sheet()
{
    const int cw = 106, ch = 124;
    QList<QImage> blue_bases;
    for (int half = 0; half < 2; ++half) {
        struct Cell
        {
            QString look, seat;
            QRect r;
        };
        QList<Cell> cells;
        for (int row = 0; row < 10; ++row) {
            const QString base = Looks::ALL.at(half * 10 + row);
            for (int tier = 0; tier < 3; ++tier) {
                if (tier > 0 && base == Looks::DEFAULT)
                    continue;
                const QString look = tier == 0 ? base : base + "_" + Looks::TIERS.at(tier - 1);
                for (int s = 0; s < 4; ++s) {
                    const int col = tier * 4 + s;
                    const QRect r(20 + col * cw, 10 + row * ch, cw, ch);
                    actor(look, SEATS[s], QPointF(r.center().x(), r.bottom() - 10), 1.05);
                    cells << Cell{look, SEATS[s], r};
                }
            }
        }
        TestLoop::step(0.5, FRAME);
        const QImage img = shot();
        keep(img, QStringLiteral("contact_%1").arg(half + 1));
        for (const Cell &c : cells) {
            QVERIFY2(drawn(img, c.r) > 900, qPrintable(c.look + " " + c.seat + ": " + QString::number(drawn(img, c.r))));
            // The cell of this seat holds more of its cloak's hue than the same look's cell in
            // the seat beside it (whose cloth took another paint).
            const QString other = SEATS[(SEATS.indexOf(c.seat) + 1) % 4];
            const QRect beside = c.r.translated((SEATS.indexOf(other) - SEATS.indexOf(c.seat)) * cw, 0);
            const int own = painted(img, c.r, Looks::CLOAKS.value(c.seat));
            const int theirs = painted(img, beside, Looks::CLOAKS.value(c.seat));
            QVERIFY2(own > 80 && own > theirs + 60,
                     qPrintable(QStringLiteral("%1 in %2: %3 against %4").arg(c.look, c.seat).arg(own).arg(theirs)));
            if (c.seat == u"blue" && !c.look.contains('_'))
                blue_bases << img.copy(c.r);
        }
        clear();
    }
    // Twenty figures, each unlike every other.
    QCOMPARE(blue_bases.size(), 20);
    for (int i = 0; i < blue_bases.size(); ++i)
        for (int j = i + 1; j < blue_bases.size(); ++j)
            QVERIFY2(difference(blue_bases[i], blue_bases[j]) > 0.06,
                     qPrintable(Looks::ALL[i] + " and " + Looks::ALL[j] + ": " + QString::number(difference(blue_bases[i], blue_bases[j]))));
}

// Each clip's frames for three looks, every frame drawn and each unlike the next.
void GpuTestLivingLook::clip_frames()
{
    const QStringList clips = SheetCheck::PLAYED_CLIPS;
    for (const QString &look : {QStringLiteral("knight"), QStringLiteral("witch_premium"), QStringLiteral("ninja_vip")}) {
        const QJsonObject meta = LivingRig::packaged_meta(look).value("clips").toObject();
        struct Cell
        {
            Actor *a;
            double at;
            QRect r;
            QString clip;
            int frame;
        };
        QList<Cell> cells;
        // Two blocks of rows, the clips' frames across.
        const int cw = 104, ch = 156;
        for (int row = 0; row < clips.size(); ++row) {
            const QJsonObject c = meta.value(clips[row]).toObject();
            const int n = c.value("n").toInt();
            const double secs = c.value("secs").toDouble();
            for (int f = 0; f < n; ++f) {
                const QRect r(16 + (row / 8) * 632 + f * cw, 8 + (row % 8) * ch, cw, ch);
                Actor *a = actor(look, row % 2 ? "red" : "green", QPointF(r.center().x(), r.bottom() - 14), 1.3);
                a->set_ring_visible(false);
                cells << Cell{a, (f + 0.5) * secs / n, r, clips[row], f};
            }
        }
        // Start the clips so that, when the picture is taken, each stands at its frame.
        std::sort(cells.begin(), cells.end(), [](const Cell &x, const Cell &y) { return x.at > y.at; });
        double lead = cells.first().at;
        for (const Cell &c : cells) {
            TestLoop::step(lead - c.at, 1e-3 + (lead - c.at));
            lead = c.at;
            c.a->act(c.clip, std::nullopt, 60);
        }
        TestLoop::step(lead, lead + 1e-6);
        const QImage img = shot();
        keep(img, QStringLiteral("clips_") + look);
        QMap<QString, QImage> previous;
        for (const Cell &c : cells)
            QVERIFY2(c.a->clip() == c.clip && c.a->frame_index() == meta.value(c.clip).toObject().value("start").toInt() + c.frame,
                     qPrintable(QStringLiteral("%1 %2 %3: %4 %5").arg(look, c.clip).arg(c.frame).arg(c.a->clip()).arg(c.a->frame_index())));
        std::sort(cells.begin(), cells.end(), [](const Cell &x, const Cell &y) { return x.r.x() + x.r.y() * 10000 < y.r.x() + y.r.y() * 10000; });
        for (const Cell &c : cells) {
            QVERIFY2(drawn(img, c.r) > 800, qPrintable(look + " " + c.clip));
            const QImage part = img.copy(c.r);
            // The rest poses breathe (a small change); every other clip moves clearly.
            const bool rest = c.clip == u"idle" || c.clip == u"sit" || c.clip == u"doze";
            if (c.frame > 0)
                QVERIFY2(difference(previous[c.clip], part) > (rest ? 0.0001 : 0.004),
                         qPrintable(look + " " + c.clip + QString::number(c.frame) + ": " + QString::number(difference(previous[c.clip], part))));
            previous[c.clip] = part;
        }
        clear();
    }
}

// The overlays the actor makes on need: ring and arrow when offered, prize star and cup,
// the picked tick, frost with its ice, the shield, a crown, a bubble, a white flash.
void GpuTestLivingLook::overlays()
{
    QList<Actor *> row;
    for (int i = 0; i < 8; ++i)
        row << actor("viking", SEATS[i % 4], QPointF(90 + i * 150, 300), 1.4);
    row[0]->set_selectable(true);
    row[1]->set_selectable(true);
    row[1]->set_prize(true);
    row[2]->set_aim(2);
    row[3]->set_frozen(true);
    row[4]->set_shielded(true);
    row[5]->set_crowned(true);
    row[6]->emote(Actor::HEART, 3.0);
    row[7]->set_aim(1, QColor(255, 80, 80));
    TestLoop::step(0.6, FRAME);
    row[7]->set_flash_level(1.0);
    const QImage img = shot();
    keep(img, QStringLiteral("overlays"));
    const QImage plain = img.copy(QRect(0, 0, 1, 1));
    Q_UNUSED(plain);
    // Above the heads: the arrow, the cup, the tick, the crown, the bubble.
    auto above = [&](Actor *a) {
        const QRectF h = a->hit_rect();
        return QRect(int(h.left()), int(h.top() - h.height() * 0.6), int(h.width()), int(h.height() * 0.6));
    };
    for (int i : {0, 1, 2, 5, 6})
        QVERIFY2(drawn(img, above(row[i])) > 150, qPrintable(QString::number(i)));
    // The frozen one is icy (blue-white), the shielded one has its bubble's rim round it.
    const QRect body3 = row[3]->hit_rect().toRect();
    int icy = 0;
    for (int y = body3.top(); y < body3.bottom(); ++y)
        for (int x = body3.left(); x < body3.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            icy += c.blue() > 200 && c.blue() > c.red() + 20;
        }
    QVERIFY2(icy > 300, qPrintable(QString::number(icy)));
    QVERIFY(drawn(img, row[4]->hit_rect().toRect().adjusted(-30, -20, 30, 0)) > drawn(img, row[0]->hit_rect().toRect().adjusted(-30, -20, 30, 0)));
}

// Two banter scenes a moment after they began: gestures toward each other and bubbles.
void GpuTestLivingLook::banter_scenes()
{
    QList<Actor *> people;
    people << actor("pirate", "red", QPointF(320, 500), 2.0) << actor("knight", "blue", QPointF(520, 500), 2.0)
           << actor("witch", "yellow", QPointF(820, 500), 2.0) << actor("samurai", "green", QPointF(1020, 500), 2.0);
    BanterDirector director;
    director.set_people(&people);
    director.set_picking(false);
    director.set_reach(10);
    auto seed_for = [](int pick) {
        for (quint32 s = 1;; ++s)
            if (int(QRandomGenerator(s).bounded(6u)) == pick)
                return s;
    };
    director.set_seed(seed_for(BanterDirector::FINGER));
    director.scene(people[0], people[1]);
    director.set_seed(seed_for(BanterDirector::LAUGH));
    director.scene(people[2], people[3]);
    TestLoop::step(1.1, FRAME);
    const QImage img = shot();
    keep(img, QStringLiteral("banter"));
    QCOMPARE(people[0]->face(), 1.0);
    QCOMPARE(people[1]->face(), -1.0);
    QCOMPARE(people[1]->clip(), QStringLiteral("fist"));
    QVERIFY(people[1]->has_bubble());
    QCOMPARE(people[2]->clip(), QStringLiteral("laugh"));
    QVERIFY(people[3]->has_bubble());
    // The bubbles stand beside the heads: white-ish pixels there.
    for (Actor *a : {people[1], people[3]}) {
        const QPointF at = a->position() + a->bubble_at() * a->scale_k() + QPointF(0, -30 * a->scale_k());
        int white = 0;
        for (int y = int(at.y()) - 30; y < int(at.y()) + 30; ++y)
            for (int x = int(at.x()) - 30; x < int(at.x()) + 30; ++x) {
                const QColor c = img.pixelColor(x, y);
                white += c.red() > 220 && c.green() > 220 && c.blue() > 200;
            }
        QVERIFY2(white > 200, qPrintable(QString::number(white)));
    }
}

// The preview on the gem and the pearl stand, in two seats: the stand's band takes the
// seat's colour.
void GpuTestLivingLook::preview_on_both_stands()
{
    QList<PiecePreview *> previews;
    const QStringList skins{"gem", "pearl", "gem", "pearl"};
    for (int i = 0; i < 4; ++i) {
        auto *item = w->make(QStringLiteral("import Torva.Living\nPiecePreview { x: %1; y: 100; width: 290; height: 380 }")
                                 .arg(20 + i * 310)
                                 .toUtf8(),
                             stage);
        auto *p = qobject_cast<PiecePreview *>(item);
        QVERIFY(p);
        p->set_seat(SEATS[i]);
        p->set_lively(false);
        p->show_avatar(i < 2 ? "male_viking|neutral|premium" : "female_astronaut|neutral|vip", skins[i]);
        previews << p;
    }
    TestLoop::step(0.5, FRAME);
    const QImage img = shot();
    keep(img, QStringLiteral("preview_stands"));
    for (int i = 0; i < 4; ++i) {
        PiecePreview *p = previews[i];
        QVERIFY(p->piece()->shows(Actor::O_STAND));
        const QPointF foot = p->mapToScene(p->piece()->position());
        // Below the foot: the stand, its band in the seat's colour.
        const QRect band(int(foot.x()) - 60, int(foot.y()), 120, 50);
        QVERIFY2(drawn(img, band) > 2000, qPrintable(QString::number(drawn(img, band))));
        QVERIFY2(painted(img, band, Looks::SEATS.value(SEATS[i])) > 150,
                 qPrintable(SEATS[i] + ": " + QString::number(painted(img, band, Looks::SEATS.value(SEATS[i])))));
    }
    qDeleteAll(previews);
}

// Four seats of one look share the sheet's and the mask's textures.
void GpuTestLivingLook::one_texture_per_look()
{
    actor("sorceress", "red", QPointF(100, 200));
    TestLoop::step(0.1, FRAME);
    shot();
    const qint64 one = PieceGpu::SheetTextures::bytes(w->window);
    const int textures = PieceGpu::SheetTextures::count(w->window);
    QCOMPARE(textures, 2);
    for (int i = 1; i < 4; ++i)
        actor("sorceress", SEATS[i], QPointF(100 + i * 150, 200));
    TestLoop::step(0.1, FRAME);
    shot();
    QCOMPARE(PieceGpu::SheetTextures::count(w->window), 2);
    QCOMPARE(PieceGpu::SheetTextures::bytes(w->window), one);
    // The packed mask adds a twenty-fourth of the sheet.
    const QSize sheet = QImageReader(AssetResolver::resolve(Looks::dir("sorceress") + "sheet.png")).size();
    const qint64 sheet_bytes = qint64(sheet.width()) * sheet.height() * 4 * 4 / 3;
    QVERIFY2(one < sheet_bytes * 1.06, qPrintable(QStringLiteral("%1 / %2").arg(one).arg(sheet_bytes)));
    clear();
    shot();
    QCOMPARE(PieceGpu::SheetTextures::count(w->window), 0);
}

QTEST_MAIN(GpuTestLivingLook)
#include "gpu_test_living_look.moc"
