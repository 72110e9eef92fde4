#include "living/actor.h"
#include "living/piece_preview.h"
#include "match/dice_throw/dice_throw.h"
#include "screens/cosmetics/avatar_build_controller.h"
#include "screens/cosmetics/cosmetics_avatar_tab.h"
#include "screens/shop/avatar_showroom_controller.h"
#include "screens/cosmetics/cosmetics_steps.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "support/screenshot.h"

#include <QTest>

// The cosmetics screen as the GPU draws it, in the app's window against the local service:
// each kind with its equipped, available and locked cells and its preview, the avatar kind,
// a purchase confirm, the avatar editor's three views and the showroom's three tiers. TORVA_SCREENSHOT_DIR=<dir> keeps the pictures.
namespace {

QRect scene_rect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

bool inside(QQuickItem *part, QQuickItem *cell)
{
    return part && part->isVisible() && scene_rect(cell).adjusted(-1, -1, 1, 1).contains(scene_rect(part));
}

} // namespace

class TestCosmeticsLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<CosmeticsSteps> s;

    QImage grab(double seconds = 0.6)
    {
        fx->step(seconds);
        // The cells' fade-in is a scene animation, on the wall clock.
        QTest::qWait(900);
        fx->frames(1);
        return fx->window->grabWindow();
    }
    void keep(const QImage &img, const QString &name) { Screenshot::keep(img, QStringLiteral("cosmetics_") + name + QStringLiteral(".png")); }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<CosmeticsSteps>(*fx);
        s->sign_in({5000, 500, 0, 0});
        s->open_cosmetics();
        QVERIFY(fx->until_at_rest(30.0));
    }
    void cleanupTestCase()
    {
        s.reset();
        fx.reset();
    }

    // Every kind: its cells drawn in colour, the names and price pills inside them, the
    // equipped, an available and a locked one side by side where the kind has them.
    void each_kind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locked");
        QTest::newRow("dice") << "dice" << "green";
        QTest::newRow("bead") << "bead" << "gem";
        QTest::newRow("power") << "power" << "";
        QTest::newRow("arena") << "arena" << "ice";
        QTest::newRow("avatar") << "avatar" << "";
    }
    void each_kind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locked);
        s->show_kind(kind);
        const QImage img = grab(1.2);
        keep(img, kind);
        int checked = 0;
        for (QQuickItem *c : s->cells()) {
            const QRect r = scene_rect(c);
            if (!img.rect().contains(r))
                continue;
            QVERIFY2(inside(s->part(c, "NameLabel"), c), qPrintable(kind));
            if (c->property("available").toBool())
                QVERIFY2(Screenshot::colourful(img.copy(r)) > 10, qPrintable(kind));
            if (s->shown(c, "PricePill"))
                QVERIFY(inside(s->part(c, "PriceLabel"), c));
            ++checked;
        }
        QVERIFY2(checked > 2, qPrintable(kind));
        if (!locked.isEmpty())
            QVERIFY(s->shown(s->cell(locked), kind == u"arena" ? "LockShade" : "LockBadge"));
        // The preview area draws the item in focus.
        QQuickItem *preview = s->part(s->screen(), "PreviewArea");
        QVERIFY(Screenshot::colourful(img.copy(scene_rect(preview))) > 20);
    }

    // A pack theme's confirm dialog over the screen, the item affordable.
    void a_purchase_confirm()
    {
        s->show_kind("dice");
        s->tap("green");
        QVERIFY(fx->until([&] { return s->screen()->confirm_dialog() && s->screen()->confirm_dialog()->is_ready(); }));
        const QImage img = grab(0.5);
        keep(img, "confirm");
        QVERIFY(s->screen()->confirm_dialog()->affordable());
        QVERIFY(inside(s->part(s->screen()->confirm_dialog(), "BuyButton"), s->screen()->confirm_dialog()));
        fx->click(s->part(s->screen()->confirm_dialog(), "CancelButton"));
        QVERIFY(fx->until([&] { return !s->screen()->confirm_dialog(); }));
    }

    // The editor's three views of one look, each drawn inside its frame, and its tiles.
    void the_editor()
    {
        AvatarBuildController::return_scene = routes::COSMETICS;
        fx->open(routes::AVATAR_BUILD);
        auto *editor = fx->screen_as<AvatarBuildController>();
        QVERIFY(editor);
        editor->choose_character("male_viking");
        editor->choose_expression("angry");
        const QImage img = grab(0.5);
        keep(img, "editor");
        for (const char *view : {"PreviewCircle", "PreviewSquare", "PreviewFull"}) {
            QQuickItem *v = s->part(editor, view);
            QVERIFY2(v && v->isVisible(), view);
            QVERIFY2(Screenshot::colourful(img.copy(scene_rect(v))) > 20, view);
        }
        for (const char *tile : {"NormalTile", "VipTile", "PremiumTile"})
            QVERIFY2(inside(s->part(s->part(editor, tile), "TileBadge"), s->part(editor, tile)), tile);
    }

    // The showroom's three tier cards, each with its portrait, status and action inside.
    void the_showroom()
    {
        AvatarShowroomController::next_character = "male_viking";
        fx->open(routes::AVATAR_SHOWROOM);
        auto *room = fx->screen_as<AvatarShowroomController>();
        QVERIFY(room);
        const QImage img = grab(0.5);
        keep(img, "showroom");
        for (const char *tier : {"Tier_normal", "Tier_vip", "Tier_premium"}) {
            QQuickItem *card = s->part(room, tier);
            QVERIFY2(card && card->isVisible(), tier);
            QVERIFY2(img.rect().contains(scene_rect(card)), tier);
            QVERIFY2(inside(s->part(card, "Status"), card), tier);
            QVERIFY2(inside(s->part(card, "Action"), card), tier);
            QVERIFY2(Screenshot::colourful(img.copy(scene_rect(s->part(card, "Portrait")))) > 20, tier);
        }
    }
};

QTEST_MAIN(TestCosmeticsLook)
#include "gpu_test_cosmetics_look.moc"
