#include "match/overlays/match_overlays.h"
#include "match/overlays/player_panel.h"
#include "match/powers/local_power_dock.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/screenshot.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

// The toasts of a match (the match's own column and the app's) against its seat cards:
// each match scene on a phone held upright and on a wide window, with a match toast and
// the app's "connected" toast up at once. No toast may lie over a seat card (its name,
// clock and power row) or the local power dock.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_match_toasts keeps the pictures.
class GpuTestMatchToasts : public QObject
{
    Q_OBJECT

    static QRectF in_window(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void toasts_keep_off_the_seats_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        const QList<QPair<const char *, QByteArray>> scenes = {
            {"backgammon", "import QtQuick\nimport Torva.Game.Backgammon\nBackgammonMatch {}"},
            {"ludo", "import QtQuick\nimport Torva.Game.Ludo\nLudoMatch {}"},
            {"snakes", "import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}"}};
        for (const auto &[name, qml] : scenes) {
            QTest::addRow("%s_360x800", name) << qml << 360 << 800;
            QTest::addRow("%s_1280x720", name) << qml << 1280 << 720;
        }
    }

    void toasts_keep_off_the_seats()
    {
        QFETCH(QByteArray, scene);
        QFETCH(int, width);
        QFETCH(int, height);
        WindowFixture w(width, height);
        DialogManager *dm = DialogManager::start(w.window);
        QVERIFY(dm);
        std::unique_ptr<QQuickItem> match(w.make(scene, w.host));
        QVERIFY(match);
        UiTree::fill_parent(match.get(), w.host);
        TestLoop::step(0.5, 1.0 / 60);
        auto *overlays = qobject_cast<MatchOverlays *>(UiParts::find_item(match.get(), QStringLiteral("Overlays")));
        QVERIFY(overlays);
        overlays->toast(QStringLiteral("پاورهای آماده داری — یادت نره ازشون استفاده کنی"));
        dm->toast(QStringLiteral("اتصال برقرار شد"), DialogManager::SUCCESS);
        TestLoop::step(0.6, 1.0 / 60);
        w.settle();

        QList<QQuickItem *> toasts = overlays->toasts();
        ToastStack *stack = dm->toast_stack();
        QVERIFY(stack);
        toasts += stack->toasts();
        QCOMPARE(toasts.size(), 2);
        QList<QQuickItem *> seats;
        for (PlayerPanel *p : match->findChildren<PlayerPanel *>())
            if (p->isVisible())
                seats << p;
        for (LocalPowerDock *d : match->findChildren<LocalPowerDock *>())
            if (UiTree::visible_on_screen(d))
                seats << d;
        QVERIFY(seats.size() >= 2);
        const QImage shot = w.window->grabWindow();
        Screenshot::keep(shot, QStringLiteral("match_toasts_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
        for (QQuickItem *t : toasts) {
            const QRectF tr = in_window(t);
            QVERIFY(!tr.isEmpty());
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(width, height)).contains(tr));
            for (QQuickItem *s : seats)
                QVERIFY2(!tr.intersects(in_window(s)),
                         qPrintable(QStringLiteral("%1 over %2").arg(t->objectName(), s->objectName())));
        }
        match.reset();
        DialogManager::stop();
    }
};

QTEST_MAIN(GpuTestMatchToasts)
#include "gpu_test_match_toasts.moc"
