/*
 * Works the floating report button with simulated mouse events and checks where it rests, what
 * counts as a tap, how it is held inside the window and what its report carries. The button is a
 * single shared instance: initTestCase() replaces it with one on the fixture's window, and fab()
 * and button() look it up anew at each use. Positions are kept in the pixels of the button's own
 * layer, while mouse events need window pixels, so drag() converts between them. init() returns to
 * the home screen but does not move the button back.
 */
#include "screens/report/bug_report_fab.h"
#include "screens/report/bug_report_fab_controller.h"
#include "screens/report/report_dialog_controller.h"
#include "shared/ui/ui_layers.h"
#include "support/screen_fixture.h"

#include <QSignalSpy>
#include <QTest>

// The testers' report button over the app's window: a tap against a drag by the summed
// travel, the clamp, the seeds, and its own screenshot without it.
class TestBugReportFab : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;

    BugReportFab *fab() const { return BugReportFab::Instance(); }
    BugReportFabController *button() const { return fab() ? fab()->button() : nullptr; }
    // Scene coordinates are what the mouse events take. The point is worked out afresh for each
    // drag, since the one before may have moved the button.
    QPoint centre() const
    {
        QQuickItem *b = fx->item_in(button(), QStringLiteral("FabButton"));
        return b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint();
    }
    // The window's pixels per pixel of the button's layer.
    double scale() const { return button()->mapToScene(QPointF(100, 0)).x() - button()->mapToScene(QPointF(0, 0)).x(); }
    // A press, motion steps (in the layer's pixels) and a release.
    void drag(const QList<QPointF> &steps)
    {
        // Lets the layout come to rest first, so that the press lands on the button.
        fx->settle();
        QPoint at = centre();
        QTest::mousePress(fx->window, Qt::LeftButton, {}, at);
        QPointF exact = at;
        for (const QPointF &step : steps) {
            // scale() gives the window width of 100 layer pixels, hence the division. If it
            // returned 50, a step of 7 would be 3.5 window pixels. The sum is kept in fractions
            // and rounded for the event alone, so rounding errors do not build up over the steps.
            exact += step * scale() / 100.0;
            QTest::mouseMove(fx->window, exact.toPoint());
            // A frame between the moves lets them arrive one by one; 5 there and 5 back must not
            // merge into no movement.
            fx->frames(1);
        }
        QTest::mouseRelease(fx->window, Qt::LeftButton, {}, exact.toPoint());
        fx->frames(1);
    }
    static int pink_pixels(const QImage &image, const QRectF &rect)
    {
        int n = 0;
        // Cut to the picture, because a rectangle reaching past it would ask for pixels that do
        // not exist. QRect's bottom() and right() are inclusive, hence the <= in the loops.
        const QRect r = rect.toRect().intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 190 && c.green() < 110 && c.blue() > 100 && c.blue() < 180;
            }
        return n;
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        // The fixture keeps the button away from the other tests; this one starts it.
        delete BugReportFab::Instance();
        qunsetenv("TORVA_NO_FAB");
        QVERIFY(BugReportFab::start(fx->window));
        QVERIFY(button());
        fx->frames(2);
    }
    void init()
    {
        fx->reset();
        fx->open(routes::HOME);
    }
    void cleanupTestCase()
    {
        // The button goes before the fixture, which owns the window it was started on.
        delete BugReportFab::Instance();
        fx.reset();
    }

    // Centred on the height, 260 in from the right edge, above the veil.
    void its_place()
    {
        const double w = button()->width();
        const double h = button()->height();
        // fab_y() is the top edge, so half the button's size is taken off the middle of the layer.
        QCOMPARE(button()->fab_y(), h / 2 - BugReportFabController::FAB_SIZE / 2);
        QVERIFY(button()->fab_x() <= w - BugReportFabController::FAB_SIZE - BugReportFabController::EDGE_MARGIN + 0.5);
        QVERIFY(fab()->layer()->z() > UiLayers::find(fx->window, UiLayers::NAVIGATION_LAYER)->z());
        fx->shot("fab_home.png");
    }

    // The limit lies between 7 and 9 px. In the last row the button ends where it began, but the
    // travel adds up to 5 + 5 = 10 px, which makes it a drag.
    void tap_or_drag_data()
    {
        QTest::addColumn<QList<QPointF>>("steps");
        QTest::addColumn<bool>("tap");
        QTest::newRow("7 px is a tap") << QList<QPointF>{{7, 0}} << true;
        QTest::newRow("9 px is a drag") << QList<QPointF>{{9, 0}} << false;
        QTest::newRow("5 there and 5 back is a drag") << QList<QPointF>{{5, 0}, {-5, 0}} << false;
    }
    void tap_or_drag()
    {
        QFETCH(QList<QPointF>, steps);
        QFETCH(bool, tap);
        QSignalSpy taps(button(), &BugReportFabController::report_pressed);
        drag(steps);
        QCOMPARE(taps.count(), tap ? 1 : 0);
        // The dialog may open some frames after the tap, so it is waited for.
        if (tap)
            QVERIFY(fx->until([&] { return qobject_cast<ReportDialogController *>(fx->top_dialog()); }));
        // Closes the dialog so that the next row starts with the button uncovered, and the step
        // below leaves time for it to go.
        if (auto *d = qobject_cast<ReportDialogController *>(fx->top_dialog()))
            d->close();
        fx->step(0.3);
    }

    // Past an edge the button stops at it; a smaller window puts it back inside.
    void the_clamp()
    {
        drag({{-2000, 0}, {0, -3000}});
        QCOMPARE(button()->fab_x(), 0.0);
        QCOMPARE(button()->fab_y(), 0.0);
        // Starts from the top left corner, where the first drag left the button, and goes far past
        // the opposite one.
        drag({{4000, 6000}});
        QCOMPARE(button()->fab_x(), button()->width() - BugReportFabController::FAB_SIZE);
        QCOMPARE(button()->fab_y(), button()->height() - BugReportFabController::FAB_SIZE);
        const QSize before = fx->window->size();
        // The button sits at the bottom edge, so halving the height leaves its old place outside
        // the window and it has to move up.
        fx->resize(before.width(), before.height() / 2);
        QVERIFY(button()->fab_y() <= button()->height() - BugReportFabController::FAB_SIZE);
        fx->resize(before.width(), before.height());
    }

    // The seed says where the player is.
    void the_seed()
    {
        QCOMPARE(BugReportFab::current_seed().value("Area").toString(), QStringLiteral("Menu"));
        fx->gm->CurrentMatchGameType = QStringLiteral("ludo");
        const QVariantMap seed = BugReportFab::current_seed();
        // Cleared before the checks, because a failing QCOMPARE returns at once and would leave
        // the later tests in a match.
        fx->gm->CurrentMatchGameType.clear();
        QCOMPARE(seed.value("InMatch").toBool(), true);
        QCOMPARE(seed.value("GameType").toString(), QStringLiteral("ludo"));
    }

    // The window shows the button; the report's picture of the same window does not.
    void its_screenshot_leaves_it_out()
    {
        fx->settle();
        const QImage shown = fx->window->grabWindow();
        QQuickItem *b = fx->item_in(button(), QStringLiteral("FabButton"));
        const QRectF in_window = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
        // Proves that the colour test does find the button; without this, the count of 0 further
        // down would mean nothing.
        QVERIFY(pink_pixels(shown, in_window) > 100);
        QSignalSpy opened(fab(), &BugReportFab::report_opened);
        fab()->report_flow();
        QVERIFY(fx->until([&] { return opened.count() == 1; }));
        auto *d = qobject_cast<ReportDialogController *>(fx->top_dialog());
        QVERIFY(d);
        QVERIFY(d->has_screenshot());
        const QImage picture = d->preview()->image();
        // The report's picture may have another width than the window. For a window 1000 wide and
        // a picture 500 wide, k is 0.5 and a button at x 800 is looked for at 400.
        const double k = double(picture.width()) / shown.width();
        const QRectF in_picture(in_window.topLeft() * k, in_window.size() * k);
        QCOMPARE(pink_pixels(picture, in_picture), 0);
        // The layer must be visible again once the picture has been taken.
        QVERIFY(fab()->layer()->isVisible());
        fx->shot("report_from_fab.png");
        d->close();
    }
};

QTEST_MAIN(TestBugReportFab)
#include "test_bug_report_fab.moc"
