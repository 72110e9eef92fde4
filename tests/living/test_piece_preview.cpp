/*
 * Puts a PiecePreview in a test window and checks its look, seat, stand, scale, moods and idle
 * gestures through the Actor it holds. One window serves the whole run, while each test and each
 * data row starts with a new preview on the same seed. Time is stepped by hand in frames of 1/60
 * s: TestLoop::step lets it pass unrecorded, and watch() lets it pass while noting the clips that
 * start. An empty list from watch() is how the tests show that a piece kept still.
 */
#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/piece_preview.h"
#include "living_rig.h"
#include "shared/ui/ui_motion.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The piece preview in its scene: which look and stand it shows, how it fits, and its
// moods and idle gestures (none under reduced motion).
namespace {

constexpr double FRAME = 1.0 / 60;

// Gestures and cheers seen over `seconds`.
QStringList watch(Actor *a, double seconds)
{
    // Notes a clip on the frame where it changes, so the clip already running at the start is left
    // out and a clip that repeats with nothing between counts once. For example idle, cheer,
    // cheer, idle, cheer gives two entries.
    QStringList seen;
    QString last = a->clip();
    for (double t = 0; t < seconds; t += FRAME) {
        FrameTicker::Instance()->tick(FRAME);
        if (a->clip() != last && (a->acting() || a->clip() == u"cheer"))
            seen << a->clip();
        last = a->clip();
    }
    return seen;
}

} // namespace

class TestPiecePreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QPointer<PiecePreview> p;

    PiecePreview *make(const QString &size = "width: 300; height: 400")
    {
        // The true shows the item at once; won_before_dressed_cheers_when_dressed passes false to
        // get a preview that is not ready yet.
        auto *item = w->create("PiecePreview { " + size + " }", true, "import Torva.Living");
        return qobject_cast<PiecePreview *>(item);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 720);
    }
    void init()
    {
        // reduced_motion_stands_still ends with reduced motion on, so the setting has to be put
        // back before the next test.
        UIMotion::set_reduced_motion(false);
        p = make();
        QVERIFY(p);
        p->set_seed(3);
        QVERIFY(p->is_ready());
    }
    void cleanup()
    {
        // The QPointer turns null when its preview is deleted, so this holds whether a test kept
        // the preview from init(), replaced it or lost it.
        delete p.data();
        AssetResolver::reset();
        TestLoop::step(0.2, FRAME);
    }

    // Qt Test calls the _data slot first and then runs the test once per row, with init() and
    // cleanup() around each row.
    void shows_the_look_data();
    void shows_the_look();
    void dresses_once_and_seat_waits();
    void stands_for_gem_and_pearl_only();
    void fits_its_rectangle_data();
    void fits_its_rectangle();
    void won_before_dressed_cheers_when_dressed();
    void lost_sits_and_idles_gesture();
    void reduced_motion_stands_still();
    void not_lively_only_cheers_when_won();
    void broken_looks_leave_a_still_piece();
};

void TestPiecePreview::shows_the_look_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("look");
    QTest::newRow("empty") << "" << "astronaut";
    QTest::newRow("unparsable") << "not|a|config|at all" << "astronaut";
    QTest::newRow("unknown character") << "male_knight|neutral|normal" << "astronaut";
    // The look is the first field without its gender, plus the third field unless that is
    // "normal": male_viking and vip give viking_vip. The middle field leaves no trace in the look.
    QTest::newRow("viking vip") << "male_viking|angry|vip" << "viking_vip";
    QTest::newRow("astronaut premium") << "female_astronaut|neutral|premium" << "astronaut_premium";
    QTest::newRow("ten thousand characters") << QString(10000, QLatin1Char('|')) << "astronaut";
    // The third field is dropped together with an unknown character: the result is plain
    // astronaut, not astronaut_vip.
    QTest::newRow("a path") << "../../../etc|neutral|vip" << "astronaut";
}

void TestPiecePreview::shows_the_look()
{
    QFETCH(QString, config);
    QFETCH(QString, look);
    p->show_avatar(config);
    QCOMPARE(p->look(), look);
    Actor *a = p->piece();
    QVERIFY(a && a->isVisible());
    QVERIFY(a->is_sheet());
    QCOMPARE(a->seat(), QStringLiteral("blue"));
    QCOMPARE(a->seat_material()->team(), Looks::CLOAKS.value("blue"));
    QCOMPARE(a->seat_material()->mask_tex(), Looks::dir(look) + "sheet_mask.png");
}

void TestPiecePreview::dresses_once_and_seat_waits()
{
    p->show_avatar("male_viking|neutral|normal");
    p->show_avatar("male_viking|neutral|normal");
    QCOMPARE(p->dressings(), 1);
    // A new seat alone does not dress the piece again. It waits for the next change of look or
    // skin, so the piece stays blue through the repeated call and turns red with "gem".
    p->set_seat("red");
    p->show_avatar("male_viking|neutral|normal");
    QCOMPARE(p->dressings(), 1);
    QCOMPARE(p->piece()->seat(), QStringLiteral("blue"));
    p->show_avatar("male_viking|neutral|normal", "gem");
    QCOMPARE(p->dressings(), 2);
    QCOMPARE(p->piece()->seat(), QStringLiteral("red"));
    QCOMPARE(p->piece()->seat_colour(), Looks::SEATS.value("red"));
}

void TestPiecePreview::stands_for_gem_and_pearl_only()
{
    p->show_avatar("", "gem");
    QVERIFY(p->piece()->has_stand());
    QCOMPARE(p->piece()->stand_kind(), 0);
    TestLoop::step(0.1, FRAME);
    QVERIFY(p->piece()->shows(Actor::O_STAND));
    p->show_avatar("", "pearl");
    QCOMPARE(p->piece()->stand_kind(), 1);
    // An unknown skin, a known one in the wrong case and an empty one all end as the empty skin,
    // which also takes away the pearl stand set just before.
    for (const QString &skin : {QStringLiteral("classic"), QStringLiteral("Gem"), QString()}) {
        p->show_avatar("", skin);
        QCOMPARE(p->skin(), QString());
        QVERIFY(!p->piece()->has_stand());
    }
    TestLoop::step(0.1, FRAME);
    QVERIFY(!p->piece()->shows(Actor::O_STAND));
}

void TestPiecePreview::fits_its_rectangle_data()
{
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("H");
    QTest::newRow("wide") << 700.0 << 300.0;
    QTest::newRow("narrow") << 90.0 << 400.0;
    QTest::newRow("square") << 250.0 << 250.0;
}

void TestPiecePreview::fits_its_rectangle()
{
    QFETCH(double, W);
    QFETCH(double, H);
    p->show_avatar("female_astronaut|neutral|normal");
    p->setSize(QSizeF(W, H));
    const QJsonObject m = p->sheet_meta();
    const double c = m.value("cell_w_at_cut").toDouble(), h = m.value("h").toDouble(), wd = m.value("w").toDouble();
    // The smaller of the height and width limits wins, with 0.3 of a cell kept free below the
    // feet. For a sheet with w 200, h 300 and c 100 in a 250 square, the height gives 250 / 330 =
    // 0.758 and the width 230 / 200 = 1.15, so k is 0.758 and the feet stand at y = 250 - 22.7 =
    // 227.3.
    const double k = std::min(H / (h + 0.3 * c), 0.92 * W / wd);
    Actor *a = p->piece();
    QVERIFY2(qAbs(a->scale_k() - k) < 1e-9, qPrintable(QString::number(a->scale_k())));
    QCOMPARE(a->position(), QPointF(W / 2, H - 0.3 * c * k));
    // The figure fills at most 92 % of the width and the height above its shadow.
    QVERIFY(wd * k <= 0.92 * W + 1e-6);
    QVERIFY((h + 0.3 * c) * k <= H + 1e-6);
    // One of the two limits must be met exactly; without this check a figure drawn far too small
    // would pass the two above.
    QVERIFY(qAbs(wd * k - 0.92 * W) < 1e-6 || qAbs((h + 0.3 * c) * k - H) < 1e-6);
}

void TestPiecePreview::won_before_dressed_cheers_when_dressed()
{
    // The preview from init() is ready already, so it is replaced by one that gets its mood and
    // look before it is shown.
    delete p.data();
    auto *item = w->create("PiecePreview { width: 300; height: 400 }", false, "import Torva.Living");
    p = qobject_cast<PiecePreview *>(item);
    p->set_seed(5);
    p->set_mood("won");
    p->show_avatar("male_viking|neutral|normal");
    QVERIFY(!p->is_ready());
    QVERIFY(!p->piece() || !p->piece()->busy());
    w->show(p);
    QTRY_VERIFY(p->is_ready());
    QVERIFY(p->piece()->busy());
    QCOMPARE(p->piece()->clip(), QStringLiteral("cheer"));
    QVERIFY(p->working());
    // Three cheers, then another pair every 3.5 to 7 s.
    const QStringList seen = watch(p->piece(), 12.0);
    QVERIFY2(seen.count("cheer") >= 2 && seen.count("cheer") <= 4, qPrintable(seen.join(',')));
}

void TestPiecePreview::lost_sits_and_idles_gesture()
{
    p->show_avatar("male_viking|neutral|normal");
    const QStringList seen = watch(p->piece(), 20.0);
    QVERIFY2(seen.size() >= 3, qPrintable(seen.join(',')));
    for (const QString &g : seen)
        QVERIFY(PiecePreview::GESTURES.contains(g));
    p->set_mood("lost");
    // A gesture may still be playing when the mood changes, so the clip is checked only after two
    // seconds, when the piece has sat down.
    TestLoop::step(2.0, FRAME);
    QCOMPARE(p->piece()->base(), QStringLiteral("sit"));
    QCOMPARE(p->piece()->clip(), QStringLiteral("sit"));
    QVERIFY(!p->working());
    QVERIFY(watch(p->piece(), 15.0).isEmpty());
    // Any other mood idles without gestures.
    p->set_mood("draw");
    QCOMPARE(p->piece()->base(), QStringLiteral("idle"));
    QVERIFY(watch(p->piece(), 15.0).isEmpty());
}

void TestPiecePreview::reduced_motion_stands_still()
{
    UIMotion::set_reduced_motion(true);
    p->show_avatar("male_viking|neutral|normal");
    QVERIFY(!p->working());
    p->set_mood("won");
    // Reduced motion drops the cheer of a win, while the change of pose for a loss further down
    // still happens.
    QVERIFY(!p->piece()->busy());
    QCOMPARE(p->piece()->clip(), QStringLiteral("idle"));
    QVERIFY(watch(p->piece(), 20.0).isEmpty());
    p->set_mood("lost");
    TestLoop::step(1.0, FRAME);
    QCOMPARE(p->piece()->clip(), QStringLiteral("sit"));
    p->set_mood("");
    QVERIFY(watch(p->piece(), 20.0).isEmpty());
    // Switched on while the preview runs: it stops at its next gesture.
    UIMotion::set_reduced_motion(false);
    // The mood is already empty here; setting it again is what makes the preview look at the
    // motion setting anew and start working.
    p->set_mood("");
    QVERIFY(p->working());
    UIMotion::set_reduced_motion(true);
    QVERIFY(watch(p->piece(), 20.0).isEmpty());
    QVERIFY(!p->working());
}

void TestPiecePreview::not_lively_only_cheers_when_won()
{
    p->set_lively(false);
    p->show_avatar("male_viking|neutral|normal");
    QVERIFY(!p->working());
    QVERIFY(watch(p->piece(), 20.0).isEmpty());
    p->set_mood("won");
    TestLoop::step(3.0, FRAME); // the first three cheers
    // With gaps of 3.5 to 7 s, 14.5 s holds at least two pairs (7 and 14) and at most five (0,
    // 3.5, 7, 10.5 and 14). A pair played without a break is one entry in the list.
    const QStringList seen = watch(p->piece(), 14.5);
    // A pair of cheers every 3.5 to 7 s.
    QVERIFY2(seen.count("cheer") >= 2 && seen.count("cheer") <= 5, qPrintable(seen.join(',')));
}

void TestPiecePreview::broken_looks_leave_a_still_piece()
{
    LivingRig::Pack pack;
    // One sheet is not JSON at all and the other is valid JSON but an array, so neither the look
    // asked for nor the one it falls back to can be used.
    pack.put(Looks::dir("astronaut") + "sheet.json", "{ nope");
    pack.put(Looks::dir("explorer") + "sheet.json", "[]");
    LogCapture log;
    p->show_avatar("female_astronaut|neutral|normal");
    // The look still names what was chosen, although no sheet could be loaded for it.
    QCOMPARE(p->look(), QStringLiteral("astronaut"));
    QVERIFY(!p->piece()->is_sheet());
    QVERIFY(p->sheet_meta().isEmpty());
    QVERIFY(!p->working());
    TestLoop::step(1.0, FRAME);
    w->settle();
    QVERIFY(log.texts(QtWarningMsg).join('\n').contains(Looks::dir("astronaut")));
    // Only the default is broken now: the pieces fall back to it.
    pack.put(Looks::dir("explorer") + "sheet.json", QJsonDocument(LivingRig::packaged_meta("explorer")).toJson());
    // The "gem" skin is there to force a new dressing: the same config with the same skin would
    // keep the still piece.
    p->show_avatar("female_astronaut|neutral|normal", "gem");
    QVERIFY(p->piece()->is_sheet());
    QCOMPARE(p->piece()->seat_material()->mask_tex(), Looks::dir("explorer") + "sheet_mask.png");
}

QTEST_MAIN(TestPiecePreview)
#include "test_piece_preview.moc"
