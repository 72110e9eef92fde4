/*
 * Runs AvatarDisplay items in a QML window and checks which image they pick, how they crop it and
 * what is drawn. make() builds an item from a line of QML properties; the tests then drive it
 * through its C++ setters and read back path, image, crop and mask. The catalog and the image
 * cache are static state, so init() resets both before it makes a new window for the next test,
 * and cleanup() drops that window.
 */
#include "shared/catalog/avatar_catalog.h"
#include "shared/catalog/avatar_display.h"
#include "shared/ui/ui_test_env.h"
#include "support/log_capture.h"

#include <QQmlEngineExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>

// In a static build a QML module's plugin is linked in only when it is named like this; without it
// the import in make() would find no types.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_CatalogPlugin)

class TestAvatarDisplay : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> win;

    // Gives null when creation fails or the root is another type, so callers check the result
    // first. With show false the item stays not ready until win->show() is called on it.
    AvatarDisplay *make(const QString &props, bool show = true)
    {
        auto *item = win->create(QStringLiteral("AvatarDisplay { %1 }").arg(props), show, QStringLiteral("import Torva.Catalog"));
        return qobject_cast<AvatarDisplay *>(item);
    }

private slots:
    void initTestCase() { UiTest::init(); }
    void init()
    {
        AvatarCatalog::reset_for_test();
        AvatarDisplay::clear_image_cache();
        win = std::make_unique<WindowFixture>();
    }
    void cleanup() { win.reset(); }

    // The two-part string is logged once, at creation. The later "smile" look has three parts, so
    // it parses, and it is the catalog check that sends it to the default.
    void invalid_look_shows_the_default()
    {
        LogCapture log;
        AvatarDisplay *a = make(QStringLiteral("width: 120; height: 120; config: \"male_viking|angry\""));
        QVERIFY(a);
        QVERIFY(a->is_ready());
        QCOMPARE(a->image_path(), QString("assets/ui/avatar/gemini/female_astronaut/female_astronaut_neutral_normal.png"));
        QVERIFY(!a->image().isNull());
        QCOMPARE(a->crop_rect(), QRect(QPoint(0, 0), a->image().size()));
        // A look of the right shape whose parts the catalog lacks: the default too.
        a->set_config("male_viking|smile|vip");
        QCOMPARE(a->image_path(), QString("assets/ui/avatar/gemini/female_astronaut/female_astronaut_neutral_normal.png"));
        a->set_config("male_viking|angry|vip");
        QCOMPARE(a->image_path(), QString("assets/ui/avatar/gemini/male_viking/male_viking_angry_vip.png"));
        QCOMPARE(log.count("AvatarConfiguration: invalid config string 'male_viking|angry'"), 1);
    }

    // The radius is half the shorter side: 100 by 60 gives 30, 40 by 90 gives 20, and 1 by 1 is
    // held at 1. As a rectangle the mask part gets 0.
    void parts_bind_to_the_root()
    {
        AvatarDisplay *a = make(QStringLiteral("width: 100; height: 60; shape: AvatarDisplayBase.Circle"));
        QVERIFY(a);
        QCOMPARE(a->mask_radius(), 30);
        QObject *mask = a->findChild<QObject *>("MaskShape");
        QObject *composite = a->findChild<QObject *>("Composite");
        QVERIFY(mask && composite);
        QCOMPARE(mask->property("radius").toDouble(), 30.0);
        QCOMPARE(composite->property("radius").toDouble(), 30.0);
        a->setSize(QSizeF(40, 90));
        QCOMPARE(a->mask_radius(), 20);
        a->set_shape(AvatarDisplay::Rectangle);
        QCOMPARE(mask->property("radius").toDouble(), 0.0);
        a->set_shape(AvatarDisplay::Circle);
        a->setSize(QSizeF(1, 1));
        QCOMPARE(a->mask_radius(), 1);
    }

    // An edge of 200 picks the 256-pixel image, half the 512 canvas, so the face at 126, 70, 260,
    // 260 becomes 63, 35, 130, 130.
    void head_crop_and_stretch()
    {
        AvatarDisplay *a = make(QStringLiteral("width: 200; height: 200"));
        QVERIFY(a);
        a->set_avatar("male_viking|angry|vip", false);
        QCOMPARE(a->region(), int(AvatarDisplay::Head));
        QCOMPARE(a->image().width(), 256); // pick_size(200)
        QCOMPARE(a->crop_rect(), QRect(63, 35, 130, 130));
        QVERIFY(a->cover());
        QObject *composite = a->findChild<QObject *>("Composite");
        QCOMPARE(composite->property("sourceRect").toRect(), QRect(63, 35, 130, 130));
        QCOMPARE(composite->property("cover").toBool(), true);
        a->set_avatar("male_viking|angry|vip", true);
        QVERIFY(!a->cover());
        a->set_fill(true);
        QVERIFY(a->cover());
    }

    // A zoom of 0 is raised to 0.01. At 300 by 100 the longer side decides: 300 needs the 512
    // image, where 100 would not.
    void zoom_floor_and_size_zero()
    {
        AvatarDisplay *a = make(QStringLiteral("width: 0; height: 0; zoom: 0"));
        QVERIFY(a);
        QCOMPARE(a->zoom(), 0.01);
        QCOMPARE(a->image().width(), 256); // an edge of 256
        a->setSize(QSizeF(300, 100));
        QCOMPARE(a->image().width(), 512);
    }

    // Nothing is loaded until the item is shown. Zoom 2 then halves the 128-pixel image to 64,
    // centred at (128 - 64) / 2 = 32.
    void settings_before_ready_are_only_stored()
    {
        AvatarDisplay *a = make(QStringLiteral("width: 64; height: 64"), false);
        QVERIFY(a);
        QVERIFY(!a->is_ready());
        a->set_config("male_viking|angry|vip");
        a->set_zoom(2.0);
        QVERIFY(a->image_path().isEmpty());
        win->show(a);
        QVERIFY(a->is_ready());
        QCOMPARE(a->image_path(), QString("assets/ui/avatar/gemini/male_viking/male_viking_angry_vip.png"));
        QCOMPARE(a->crop_rect(), QRect(32, 32, 64, 64)); // 128-pixel image, full body at zoom 2
    }

    void missing_image_clears_with_a_warning()
    {
        // The manifest lists a character that has no image, so the look passes the catalog check
        // and the load itself is what fails.
        QTemporaryDir dir;
        QFile f(dir.filePath("m.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"characters": ["ghost"], "expressions": ["neutral"], "tiers": ["normal"]})");
        f.close();
        AvatarCatalog::reset_for_test(f.fileName());
        LogCapture log;
        AvatarDisplay *a = make(QStringLiteral("width: 64; height: 64; config: \"ghost|neutral|normal\""));
        QVERIFY(a);
        QVERIFY(a->image().isNull());
        QCOMPARE(log.count("AvatarDisplay: missing composite 'assets/ui/avatar/gemini/ghost/ghost_neutral_normal.png'"), 1);
    }

    // Drawn through the circle: the corners keep the window's background.
    void circle_mask_draws()
    {
        auto *back = win->create(QStringLiteral("Rectangle { width: 200; height: 200; color: \"#000000\"; "
                                                "AvatarDisplay { objectName: \"Avatar\"; anchors.fill: parent; "
                                                "shape: AvatarDisplayBase.Circle; region: AvatarDisplayBase.Head; zoom: 2 } }"),
                                 true, QStringLiteral("import Torva.Catalog"));
        QVERIFY(back);
        auto *a = back->findChild<AvatarDisplay *>("Avatar");
        QVERIFY(a && a->is_ready());
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = win->window->grabWindow(), !shot.isNull()), 2000);
        const double dpr = shot.devicePixelRatio();
        // Item coordinates are logical, while the grabbed image is in device pixels, hence the
        // factor dpr. The lambda holds shot by reference, so it reads the latest grab.
        const auto at = [&](double x, double y) {
            const QPointF p = back->mapToScene(QPointF(x, y)) * dpr;
            return shot.pixelColor(int(p.x()), int(p.y()));
        };
        QCOMPARE(at(3, 3), QColor(Qt::black));
        QCOMPARE(at(196, 196), QColor(Qt::black));
        QCOMPARE(at(3, 196), QColor(Qt::black));
        QVERIFY(at(100, 100) != QColor(Qt::black));
        // As a rectangle the corners show the face (zoomed in, the crop lies inside it).
        a->set_shape(AvatarDisplay::Rectangle);
        // The redraw comes later than the setter, so the window is grabbed again on each try until
        // the corner changes.
        QTRY_VERIFY_WITH_TIMEOUT((shot = win->window->grabWindow(), at(196, 196) != QColor(Qt::black)), 2000);
    }
};

QTEST_MAIN(TestAvatarDisplay)
#include "test_avatar_display.moc"
