#include "living/board_cells.h"
#include "living/board_marks.h"
#include "living/living_overlays.h"
#include "living/player_panel_plaque.h"
#include "living_host.h"
#include "recording_board.h"
#include "shared/ui/ui_parts.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living stage, its notices and the plaque cards as the GPU draws them (the plate's
// shader, the additive sprites, the cell layer's geometry, the portrait shader):
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_living_stage keeps each picture.
namespace {

constexpr double FRAME = 1.0 / 60;

void keep(const QImage &img, const QString &name)
{
    Screenshot::keep(img, QStringLiteral("living_stage_") + name + QStringLiteral(".png"));
}

double mean_luminance(const QImage &img, const QRect &r)
{
    double sum = 0;
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); y += 2)
        for (int x = in.left(); x <= in.right(); x += 2) {
            sum += PictureMeasure::luminance(img.pixelColor(x, y));
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels much brighter than the plate around them: additive light (gems, stars, flies).
int bright(const QImage &img, const QRect &r, int floor = 200)
{
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) > floor;
        }
    return n;
}

const char *NOTICES = R"(
import QtQuick
import Torva.Living
import Torva.Match.Overlays
import Test.Living
LivingHost {
    width: 720; height: 1280
    overlays: layer
    bar: hint
    Rectangle { anchors.fill: parent; color: "#2b4a3a" }
    LivingOverlays { id: layer }
    LudoPowerHintBar { id: hint; visible: false; y: 1100 }
}
)";

// Four cards, one at each corner, each hanging from the edge beside it, scaled as a living
// screen shows them.
const char *PLAQUES = R"(
import QtQuick
import Torva.Living
Item {
    width: 720; height: 1280
    Rectangle { anchors.fill: parent; color: "#5a6a50" }
    PlayerPanelPlaque { objectName: "TL"; x: 24; y: 160; scale: 0.6; transformOrigin: Item.TopLeft; hangSide: 1; chatSide: 3; chatWidest: 420; panelColor: 0 }
    PlayerPanelPlaque { objectName: "TR"; x: 576; y: 160; scale: 0.6; transformOrigin: Item.TopLeft; hangSide: 2; chatSide: 2; chatWidest: 420; panelColor: 2 }
    PlayerPanelPlaque { objectName: "BL"; x: 24; y: 760; scale: 0.6; transformOrigin: Item.TopLeft; hangSide: 0; chatSide: 3; chatWidest: 420; panelColor: 1 }
    PlayerPanelPlaque { objectName: "BR"; x: 576; y: 760; scale: 0.6; transformOrigin: Item.TopLeft; hangSide: 0; chatSide: 2; chatWidest: 420; panelColor: 3 }
}
)";

} // namespace

class GpuTestLivingStage : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<LivingRig::Pack> pack;

    QImage shot()
    {
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    void step(double s) { TestLoop::step(s, FRAME); }

    RecordingBoard *board(int height = 1280)
    {
        RecordingBoard *b = RecordingRig::open(w, pack, 720, height);
        if (b)
            b->follow(RecordingBoard::state(1, QStringLiteral("red"), true));
        step(0.2);
        return b;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        qmlRegisterType<LivingHost>("Test.Living", 1, 0, "LivingHost");
    }
    void init() { w = std::make_unique<WindowFixture>(720, 1280); }
    void cleanup()
    {
        w.reset();
        pack.reset();
    }

    void stage_with_props_and_effects();
    void letterbox();
    void target_mode_with_dusk();
    void notices();
    void plaques_at_each_side();
};

// The plate through its shader, the actors on their stands, gems, a pressed and a flashing
// cell, marks, the ambience, stars and a swirl: each where it belongs.
void GpuTestLivingStage::stage_with_props_and_effects()
{
    RecordingBoard *b = board();
    QVERIFY(b && b->is_ready());
    const QImage bare = shot();
    // The plate fills the window: its painted gradient top and bottom, not the clear colour.
    QVERIFY(Screenshot::colourful(bare) > 1000);
    const QColor top = bare.pixelColor(360, 100), low = bare.pixelColor(360, 1200);
    QVERIFY2(PictureMeasure::distance(top, QColor(0x2B, 0x4A, 0x3A)) < 90, qPrintable(top.name()));
    QVERIFY2(PictureMeasure::distance(low, QColor(0x5A, 0x44, 0x2C)) < 90, qPrintable(low.name()));

    const QList<QRectF> cells = RecordingBoard::cell_rects();
    b->_set_powers({1, 6}, [&](int c) { return StageCell{cells[c].center(), 76}; });
    b->cell_layer()->press(3, QColor(0xFF, 0xD0, 0x60), 3.0);
    b->cell_layer()->flash(4, QColor(0x60, 0xE0, 0xFF), 0.0, 3.0, 1.0);
    const QRectF m = cells[5];
    b->marks_layer()->set_quads({{{m.topLeft(), m.topRight(), m.bottomRight(), m.bottomLeft()}, QColor(0x50, 0xFF, 0x90)}});
    step(0.1);
    b->_stars(QPointF(200, 300), 120, QColor::fromRgbF(1.0f, 0.86f, 0.45f));
    b->_swirl(QPointF(520, 300), 120);
    b->_glint(QPointF(360, 640), 120);
    b->_funnel(b->piece_node(QStringLiteral("yellow"), 0), 2.0);
    TaskRunner::start(b->_show_power(QStringLiteral("freeze"), QPointF(), {b->piece_node(QStringLiteral("green"), 0)}));
    step(0.15);
    const QImage img = shot();
    keep(img, QStringLiteral("props_effects"));

    const QTransform view = b->_view();
    auto screen = [&](const QRectF &r) { return view.mapRect(r).toAlignedRect(); };
    // The gems glow above their cells; an empty cell beside them does not.
    QVERIFY2(bright(img, screen(cells[1].adjusted(0, -110, 0, 0))) > 40, "gem on cell 1");
    QVERIFY2(bright(img, screen(cells[6].adjusted(0, -110, 0, 0))) > 40, "gem on cell 6");
    // The flashing cell is lighter than it was; the marked cell is tinted green.
    QVERIFY(mean_luminance(img, screen(cells[4])) > mean_luminance(bare, screen(cells[4])) + 0.03);
    const QRect mark = screen(m).adjusted(10, 10, -10, -10);
    QVERIFY(mean_luminance(img, mark) > mean_luminance(bare, mark));
    // Stars and swirl light the air where they were made.
    QVERIFY2(bright(img, screen(QRectF(100, 200, 200, 200)), 180) > 20, "stars");
    int swirl = 0;
    const QRect air = screen(QRectF(400, 60, 240, 300));
    for (int y = air.top(); y < air.bottom(); y += 2)
        for (int x = air.left(); x < air.right(); x += 2)
            swirl += PictureMeasure::distance(img.pixelColor(x, y), bare.pixelColor(x, y)) > 60;
    QVERIFY2(swirl > 10, "swirl");
    // The funnel whirls round the yellow piece; the freeze's stars and shock light the green.
    for (const QString &seat : {QStringLiteral("yellow"), QStringLiteral("green")}) {
        const QPointF foot = b->piece_node(seat, 0)->position();
        const QRect r = screen(QRectF(foot - QPointF(70, 200), QSizeF(140, 230)));
        int changed = 0;
        for (int y = r.top(); y < r.bottom(); y += 2)
            for (int x = r.left(); x < r.right(); x += 2)
                changed += PictureMeasure::distance(img.pixelColor(x, y), bare.pixelColor(x, y)) > 80;
        QVERIFY2(changed > 60, qPrintable(seat + QStringLiteral(": %1").arg(changed)));
    }
    // Each seat's actor drew on the plate.
    for (const QString &seat : b->seats) {
        Actor *a = b->piece_node(seat, 0);
        QVERIFY(a);
        const QRect r = screen(QRectF(a->position() - QPointF(50, 130), QSizeF(100, 130)));
        // Against the plate alone (the same gradient painted without pieces).
        int differs = 0;
        for (int y = r.top(); y < r.bottom(); y += 3)
            for (int x = r.left(); x < r.right(); x += 3) {
                const double f = double(view.inverted().map(QPointF(x, y)).y()) / RecordingBoard::H;
                const QColor plate = QColor::fromRgbF(float(0x2B + (0x5A - 0x2B) * f) / 255, float(0x4A + (0x44 - 0x4A) * f) / 255,
                                                      float(0x3A + (0x2C - 0x3A) * f) / 255);
                differs += PictureMeasure::distance(img.pixelColor(x, y), plate) > 90;
            }
        QVERIFY2(differs > 40, qPrintable(seat + QStringLiteral(": %1").arg(differs)));
    }
    // The ambience: a moment later the fireflies still light their homes.
    step(1.0);
    const QImage later = shot();
    keep(later, QStringLiteral("ambience"));
    int flies = 0;
    for (const QRectF &home : b->fire_homes)
        flies += bright(later, screen(home), 170);
    QVERIFY2(flies > 10, qPrintable(QString::number(flies)));
}

// A screen taller than the view: the plate mirrored above and below under the dark bands.
void GpuTestLivingStage::letterbox()
{
    RecordingBoard *b = board(1600);
    QVERIFY(b);
    b->setHeight(1600);
    step(0.1);
    QVERIFY(b->ends_shown());
    const QImage img = shot();
    keep(img, QStringLiteral("letterbox"));
    const QTransform view = b->_view();
    const int plate_top = qRound(view.map(QPointF(0, 0)).y());
    QCOMPARE(plate_top, 160);
    // Far from the plate the bands are all but black; at its edge the mirrored plate shows.
    QVERIFY2(mean_luminance(img, QRect(0, 0, 720, 60)) < 0.01, qPrintable(QString::number(mean_luminance(img, QRect(0, 0, 720, 60)))));
    QVERIFY2(mean_luminance(img, QRect(0, 1540, 720, 60)) < 0.01, "bottom band");
    const double edge = mean_luminance(img, QRect(0, plate_top - 20, 720, 10));
    const double inside = mean_luminance(img, QRect(0, plate_top + 200, 720, 10));
    QVERIFY2(edge > 0.2 * inside && edge < inside, qPrintable(QStringLiteral("%1 against %2").arg(edge).arg(inside)));
}

// Target mode: the dusk darkens the plate round the lit target, the other actor is dimmed.
void GpuTestLivingStage::target_mode_with_dusk()
{
    RecordingBoard *b = board();
    QVERIFY(b);
    const QImage before = shot();
    b->offer_targets({{QStringLiteral("blue"), 0}}, LivingBoard::FOE);
    step(0.4);
    QCOMPARE(b->dusk(), 1.0);
    const QImage img = shot();
    keep(img, QStringLiteral("target_dusk"));
    const QTransform view = b->_view();
    const QRect corner = view.mapRect(QRectF(20, 20, 200, 120)).toAlignedRect();
    QVERIFY2(mean_luminance(img, corner) < 0.6 * mean_luminance(before, corner),
             qPrintable(QStringLiteral("%1 against %2").arg(mean_luminance(img, corner)).arg(mean_luminance(before, corner))));
    // The lit foe keeps more of its light than a dimmed actor does.
    auto actor_box = [&](const QString &seat) {
        Actor *a = b->piece_node(seat, 0);
        return view.mapRect(QRectF(a->position() - QPointF(40, 120), QSizeF(80, 110))).toAlignedRect();
    };
    const double lit = mean_luminance(img, actor_box("blue")) / std::max(1e-6, mean_luminance(before, actor_box("blue")));
    const double dim = mean_luminance(img, actor_box("green")) / std::max(1e-6, mean_luminance(before, actor_box("green")));
    QVERIFY2(lit > dim + 0.1, qPrintable(QStringLiteral("lit %1, dimmed %2").arg(lit).arg(dim)));
    b->clear_targets();
    step(0.4);
    QCOMPARE(b->dusk(), 0.0);
    keep(shot(), QStringLiteral("target_off"));
}

// One notice of each type, and the power banner in the line's place.
void GpuTestLivingStage::notices()
{
    auto *host = qobject_cast<LivingHost *>(w->make(NOTICES, w->window->contentItem()));
    QVERIFY(host);
    auto *o = host->findChild<LivingOverlays *>();
    QVERIFY(o && o->is_ready());
    step(FRAME);
    const QStringList texts{QStringLiteral("نوبت شماست"), QStringLiteral("قدرت فعال شد"), QStringLiteral("زمان رو به پایان است"),
                            QStringLiteral("اتصال قطع شد")};
    for (int type = 0; type < texts.size(); ++type) {
        QQuickItem *line = o->toast(texts[type], type);
        QVERIFY(line);
        step(0.4);
        QCOMPARE(o->current_line(), line);
        QCOMPARE(line->opacity(), 1.0);
        const QImage img = shot();
        keep(img, QStringLiteral("notice_%1").arg(type));
        const QRect r = line->mapRectToScene(QRectF(0, 0, line->width(), line->height())).toAlignedRect();
        QVERIFY(r.width() > 100 && r.intersects(img.rect()));
        // The line's text stands out from its panel.
        const QRect ink = PictureMeasure::ink_box(img, r.adjusted(8, 8, -8, -8), img.pixelColor(r.left() + 4, r.center().y()), 120);
        QVERIFY2(!ink.isEmpty(), qPrintable(texts[type]));
        // Ends before the next.
        TestLoop::step_until([&] { return o->current_line() != line; }, 5, FRAME);
    }
    o->show_power_banner(QStringLiteral("سپر"), QVariant(), QColor(0x6A, 0xD0, 0xFF));
    step(0.2);
    keep(shot(), QStringLiteral("notice_banner"));
}

// Four cards, each at its side, each with a chat bubble: bubbles beside their cards, inside
// the screen, the lit card's lamp brighter than the unlit ones.
void GpuTestLivingStage::plaques_at_each_side()
{
    QQuickItem *scene = w->make(PLAQUES, w->window->contentItem());
    QVERIFY(scene);
    step(FRAME);
    const QStringList names{"TL", "TR", "BL", "BR"};
    const QStringList people{QStringLiteral("Ali"), QStringLiteral("سارا"), QStringLiteral("Bartholomew Maximilian"),
                             QStringLiteral("محمدرضا شجریان‌نژاد")};
    QList<PlayerPanelPlaque *> cards;
    for (int i = 0; i < names.size(); ++i) {
        auto *c = scene->findChild<PlayerPanelPlaque *>(names[i]);
        QVERIFY(c && c->is_ready());
        c->set_player(QStringLiteral("p%1").arg(i), people[i]);
        cards << c;
    }
    cards[0]->set_active(true);
    cards[1]->show_chat_bubble(QStringLiteral("سلام! بازی خوبی بود، دفعه‌ی بعد من می‌برم"), 10);
    cards[0]->show_chat_bubble(QStringLiteral("gg"), 10);
    cards[2]->show_chat_bubble(QStringLiteral("That last roll was unbelievable, how did you get a six again and again? "
                                                "I was sure the snake would take you all the way down to the first row"), 10);
    cards[3]->show_chat_bubble(QStringLiteral("باشه"), 10);
    step(0.6);
    const QImage img = shot();
    keep(img, QStringLiteral("plaques"));
    QCOMPARE(cards[0]->hang_sign(), 1.0);
    QCOMPARE(cards[1]->hang_sign(), -1.0);
    QCOMPARE(cards[2]->hang_sign(), 1.0);  // auto, chat on the right
    QCOMPARE(cards[3]->hang_sign(), -1.0); // auto, chat on the left
    for (PlayerPanelPlaque *c : cards) {
        const QRect card = c->mapRectToScene(QRectF(0, 0, c->width(), c->height())).toAlignedRect();
        const QRect wood = PictureMeasure::ink_box(img, card, QColor(0x5A, 0x6A, 0x50), 80);
        QVERIFY2(wood.width() > card.width() / 2 && wood.height() > card.height() / 2, qPrintable(c->objectName()));
        QVERIFY(c->bubble_shown());
        auto *panel = UiParts::find_unique_as<QQuickItem>(c, QStringLiteral("ChatBubble"));
        QVERIFY(panel && panel->isVisible());
        const QRect bubble = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())).toAlignedRect();
        QVERIFY2(img.rect().contains(bubble.adjusted(0, 0, -1, -1)), qPrintable(c->objectName()));
        QVERIFY(!bubble.intersects(card.adjusted(4, 4, -4, -4)) || c->ChatSide == PlayerPanel::Top);
        // The bubble's panel shows against the background, and its text stays inside it.
        QVERIFY2(PictureMeasure::distance(img.pixelColor(bubble.center()), QColor(0x5A, 0x6A, 0x50)) > 100, qPrintable(c->objectName()));
        auto *label = UiParts::find_unique_as<QQuickItem>(c, QStringLiteral("ChatLabel"));
        const QRectF text = label->mapRectToScene(QRectF(0, 0, label->width(), label->property("contentHeight").toDouble()));
        QVERIFY2(QRectF(bubble).adjusted(-1, -1, 1, 1).contains(text), qPrintable(c->objectName()));
    }
    // The long message widened its bubble; the short ones kept theirs.
    QVERIFY(cards[2]->chat_wider() > 0);
    QCOMPARE(cards[0]->chat_wider(), 0.0);
    QCOMPARE(cards[3]->chat_wider(), 0.0);
    // The lit card's wood is brighter than an unlit card's.
    auto wood = [&](PlayerPanelPlaque *c) {
        return mean_luminance(img, c->mapRectToScene(QRectF(20, c->height() - 120, 160, 60)).toAlignedRect());
    };
    QVERIFY2(wood(cards[0]) > wood(cards[2]), qPrintable(QStringLiteral("%1 against %2").arg(wood(cards[0])).arg(wood(cards[2]))));
}

QTEST_MAIN(GpuTestLivingStage)
#include "gpu_test_living_stage.moc"
