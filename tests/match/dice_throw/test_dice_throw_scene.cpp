#include "match/dice_throw/dice_throw.h"

#include "core/frame_ticker.h"
#include "match/dice_throw/dice_themes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)

namespace {

// The thrown dice's scene in a window of the match's size, at full motion.
struct ThrowScene
{
    QQmlEngine engine;
    QQuickWindow win;
    std::unique_ptr<QObject> obj;
    DiceThrowBase *p = nullptr;

    explicit ThrowScene(int seed)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/DiceThrow/DiceThrow.qml")));
        obj.reset(c.create());
        p = qobject_cast<DiceThrowBase *>(obj.get());
        if (!p) {
            qWarning().noquote() << c.errorString();
            return;
        }
        win.resize(720, 1280);
        p->setParentItem(win.contentItem());
        p->setSize(QSizeF(720, 1280));
        p->setProperty("reduce_motion_override", 0);
        p->seed_rng(seed);
    }
    ~ThrowScene()
    {
        if (p)
            p->setParentItem(nullptr);
    }
};

} // namespace

class TestDiceThrowScene : public QObject
{
    Q_OBJECT

private slots:
    // The developer page throws on its button, in the theme its theme button picks.
    void dev_page_throws_on_a_button()
    {
        // Its warm-up runs the scene's own handlers: none may fail.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Error|error")));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/DiceThrow/DiceDevPage.qml")));
        std::unique_ptr<QObject> obj(c.create());
        QVERIFY2(obj, qPrintable(c.errorString()));
        auto *page = qobject_cast<QQuickItem *>(obj.get());
        QQuickWindow win;
        win.resize(720, 1280);
        page->setParentItem(win.contentItem());
        page->setSize(QSizeF(720, 1280));
        auto *p = page->findChild<DiceThrowBase *>(QStringLiteral("PhysicalDice"));
        QVERIFY(p);
        QVERIFY(!p->warm_queue().isEmpty());
        p->warm({QStringLiteral("gold")});
        QObject *throw_button = nullptr, *theme_button = nullptr;
        for (QObject *o : page->findChildren<QObject *>()) {
            if (!o->inherits("UiButton"))
                continue;
            if (o->property("text").toString() == QLatin1String("Throw"))
                throw_button = o;
            if (o->property("text").toString() == QLatin1String("classic"))
                theme_button = o;
        }
        QVERIFY(throw_button && theme_button);
        QVERIFY(QMetaObject::invokeMethod(theme_button, "pressed"));
        QCOMPARE(p->theme_key(), p->theme_keys().at(1));
        QSignalSpy thrown(p, &DiceThrowBase::thrown);
        QVERIFY(QMetaObject::invokeMethod(throw_button, "pressed"));
        QCOMPARE(thrown.count(), 1);
        QCOMPARE(p->values().size(), 2);
    }

    // The scene's parts follow the player's state: placed, ordered and shown by it.
    void parts_follow_the_player()
    {
        ThrowScene scene(3);
        DiceThrowBase *p = scene.p;
        QVERIFY(p);
        auto *die0 = p->findChild<QQuickItem *>(QStringLiteral("Die0"));
        auto *die1 = p->findChild<QQuickItem *>(QStringLiteral("Die1"));
        auto *shadow0 = p->findChild<QQuickItem *>(QStringLiteral("Shadow0"));
        QVERIFY(die0 && die1 && shadow0 && p->findChild<QQuickItem *>(QStringLiteral("Shadow1")));
        QVERIFY(!die0->isVisible());

        QSignalSpy settled(p, &DiceThrowBase::settled);
        p->throw_values({6, 6});
        QVERIFY(die0->isVisible() && die1->isVisible() && shadow0->isVisible());
        for (int i = 0; i < 600 && settled.isEmpty(); ++i) // on the frame ticker, as in the app
            FrameTicker::Instance()->tick(1.0 / 60.0);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(die0->x() + die0->width() / 2, p->die0()->pos().x());
        QCOMPARE(die0->y() + die0->height() / 2, p->die0()->pos().y());
        QCOMPARE(die0->z(), qreal(p->die0()->order()));
        QCOMPARE(die0->opacity(), 1.0);
        QCOMPARE(p->property("_phase").toInt(), int(DiceThrowBase::REST));
        QCOMPARE(p->property("_values").toList(), (QVariantList{6, 6}));
        p->clear();
        QVERIFY(!die0->isVisible() && !die1->isVisible());
        p->setParentItem(nullptr);
    }

    // Dice at rest take no frames: once they lie still (after the glint of a theme that
    // has one), a frame asked for by someone else draws nothing, and the dice ask for none;
    // the impact and signature particle systems sleep while they have nothing alive.
    void dice_at_rest_take_no_frames_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("classic") << QStringLiteral("classic");
        for (const QString &k : DiceThemes::keys())
            if (const DiceThemeRow row = DiceThemes::find(k); row.fx.glint.a > 0 && row.fx.sig) {
                const QByteArray tag = k.toLatin1();
                QTest::newRow(tag.constData()) << k;
                break;
            }
    }
    void dice_at_rest_take_no_frames()
    {
        QFETCH(QString, theme);
        ThrowScene scene(5);
        DiceThrowBase *p = scene.p;
        QVERIFY(p);
        p->set_theme(theme);
        QCOMPARE(p->theme_key(), theme);
        auto systems = [&] {
            QList<QObject *> out;
            for (QObject *o : p->findChildren<QObject *>())
                if (o->inherits("QQuickParticleSystem"))
                    out << o;
            return out;
        };
        QCOMPARE(systems().size(), 6);
        for (QObject *s : systems())
            QVERIFY(s->property("paused").toBool());

        FrameTicker *ticker = FrameTicker::Instance();
        QSignalSpy settled(p, &DiceThrowBase::settled);
        p->throw_values({2, 5});
        for (int i = 0; i < 600 && settled.isEmpty(); ++i)
            ticker->tick(1.0 / 60.0);
        QCOMPARE(settled.count(), 1);
        // The glint (half a second) and the signature's settling tween end, and then the
        // dice ask for no more frames.
        int frames = 0;
        do
            ticker->tick(1.0 / 60.0);
        while (ticker->frame_wanted() && ++frames < 600);
        QVERIFY(frames < 600);
        QSignalSpy drawn(p, &DiceThrowBase::drawn);
        QSignalSpy die0(p->die0(), &DiceDieView::changed);
        QSignalSpy die1(p->die1(), &DiceDieView::changed);
        for (int i = 0; i < 120; ++i) {
            ticker->tick(1.0 / 60.0);
            QVERIFY(!ticker->frame_wanted());
        }
        QCOMPARE(drawn.count(), 0);
        QCOMPARE(die0.count() + die1.count(), 0);
        QCOMPARE(p->property("_phase").toInt(), int(DiceThrowBase::REST));
        // Drawn differently while at rest (a new die size): drawn again, once.
        p->set_die_px(p->die_px() * 1.25);
        ticker->tick(1.0 / 60.0);
        ticker->tick(1.0 / 60.0);
        QCOMPARE(drawn.count(), 1);
    }
};

QTEST_MAIN(TestDiceThrowScene)
#include "test_dice_throw_scene.moc"
