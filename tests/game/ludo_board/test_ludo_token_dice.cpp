/*
 * Checks the Ludo pawn and dice items against fixed numbers: where stacked pawns stand, which
 * picture a skin or face picks, and how glow, pop, capture and frost change over stepped time.
 * Most cases build the item from a QML string in a window, call its setters, advance frames by
 * hand and read the item back; the stack and frost cases use a plain LudoToken with no scene. One
 * audio manager with a recording backend serves the whole class, so cases that look at sounds
 * clear its log first. Skins and dice theme are shared statics, put back by the cases that change
 * them.
 */
#include "support/recording_backend.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_token.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/dice_theme_settings.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Advances time in steps of a sixtieth of a second instead of one jump, so an animation is sampled
// as it would be on a 60 Hz screen.
void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

struct RecordedAudio : AudioManager
{
    // Takes ownership of the raw backend pointer through the unique_ptr. The caller may go on
    // reading the backend, but only while this object lives, and must not delete it.
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

const QByteArray TOKEN = "import QtQuick\nimport Torva.Game.Ludo\nLudoToken { token_color: 3; token_index: 1 }";
const QByteArray DICE = "import QtQuick\nimport Torva.Game.Ludo\nLudoDice {}";

} // namespace

class TestLudoTokenDice : public QObject
{
    Q_OBJECT
    AudioBuses buses;
    // Borrowed once audio is built on the next line, which then owns it. The order of these
    // members matters: buses and backend must exist before audio is constructed from them, and
    // audio is destroyed before buses.
    RecordingBackend *backend = new RecordingBackend();
    RecordedAudio audio{backend, &buses};

    int plays() const { return int(backend->plays().size()); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void stack_layout_data();
    void stack_layout();
    void skin_and_parts();
    void selectable_glow_kinds();
    void finished_settles_once();
    void capture_then_reset();
    void frost_clamps();
    void dice_faces_and_layout();
    void dice_effect_rules_data();
    void dice_effect_rules();
    void dice_follow_theme_and_frame();
};

void TestLudoTokenDice::stack_layout_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("scale");
    QTest::newRow("alone") << 0 << 1 << 0.0 << QPointF(0, 0) << 1.0;
    QTest::newRow("count 0 is 1") << 0 << 0 << 0.0 << QPointF(0, 0) << 1.0;
    // A stack stands STACK_DROP low on its cell, turned with the pawns on a turned board.
    QTest::newRow("two, first") << 0 << 2 << 0.0 << QPointF(-9, 5.5) << 0.8;
    // Pawns of a stack sit 18 across and 9 down from each other, centred on a point 10 below the
    // cell's middle. With two, the second is half a step out: 0.5 * (18, 9) + (0, 10) = (9, 14.5).
    // With three, the first is a whole step back: (-18, -9) + (0, 10) = (-18, 1).
    QTest::newRow("two, second") << 1 << 2 << 0.0 << QPointF(9, 14.5) << 0.8;
    QTest::newRow("three, first") << 0 << 3 << 0.0 << QPointF(-18, 1) << 0.8;
    QTest::newRow("three, middle") << 1 << 3 << 0.0 << QPointF(0, 10) << 0.8;
    // The offset (9, 14.5) turned by -90 degrees becomes (14.5, -9), since (x, y) goes to (y, -x).
    // The drop therefore turns along with the spread.
    QTest::newRow("two on a board turned a quarter") << 1 << 2 << -90.0 << QPointF(14.5, -9) << 0.8;
}

void TestLudoTokenDice::stack_layout()
{
    QFETCH(int, slot);
    QFETCH(int, count);
    QFETCH(double, angle);
    QFETCH(QPointF, offset);
    QFETCH(double, scale);
    LudoToken t;
    t.set_upright_compensation(angle);
    t.set_stack(slot, count);
    // A lone pawn's upright part rests at (32, 32), so subtracting that leaves just the stack
    // offset of the row.
    const QPointF d = t.upright_position() - QPointF(32, 32);
    QVERIFY2(QLineF(d, offset).length() < 1e-6, qPrintable(QStringLiteral("%1,%2").arg(d.x()).arg(d.y())));
    QCOMPARE(t.upright_scale(), scale);
    QCOMPARE(t.upright_angle(), angle);
}

void TestLudoTokenDice::skin_and_parts()
{
    WindowFixture w;
    // Match skins are static and outlive a token, so they are emptied before the first look at the
    // default picture and again once the skin checks are done.
    CosmeticCatalog::clear_match_bead_skins();
    auto *t = qobject_cast<LudoToken *>(w.make(TOKEN, w.host));
    QVERIFY(t);
    QCOMPARE(t->hop_duration(), 0.18);
    QCOMPARE(t->sprite_source().toString(), QStringLiteral("qrc:/scenes/game/ludo/kit/pawn_red.png"));
    for (const char *part : {"Upright", "Sprite", "SelectionRing", "SelectableGlow", "FinishedBadge", "IceCrust"})
        QVERIFY2(UiParts::find_item(t, QString::fromLatin1(part)), part);
    // A skin the catalog does not know (a path, even) falls back to the kit pawn.
    CosmeticCatalog::set_match_bead_skin(QStringLiteral("red"), QStringLiteral("../x"));
    // Setting a skin in the catalog does not reach a live token by itself here: the picture is
    // read again by refresh_skin.
    t->refresh_skin();
    QCOMPARE(t->sprite_source().toString(), QStringLiteral("qrc:/scenes/game/ludo/kit/pawn_red.png"));
    CosmeticCatalog::set_match_bead_skin(QStringLiteral("red"), QStringLiteral("gem"));
    t->refresh_skin();
    QCOMPARE(t->sprite_source().toString(), QStringLiteral("qrc:/scenes/game/ludo/kit/skins/gem/pawn_red.png"));
    CosmeticCatalog::clear_match_bead_skins();
    t->set_highlighted(true);
    QVERIFY(t->ring_visible());
    t->set_dimmed(true);
    QCOMPARE(t->modulate(), LudoToken::DIM_TINT);
    QVERIFY(!t->pawn_global_rect().isEmpty());
    delete t;
}

void TestLudoTokenDice::selectable_glow_kinds()
{
    WindowFixture w;
    auto *t = qobject_cast<LudoToken *>(w.make(TOKEN, w.host));
    struct Row
    {
        // half is the time from the weakest to the strongest glow, so a full pulse takes twice
        // that. For the plain ring it climbs from 0.35 to 0.85 in 0.7 s and is back at 0.35 after
        // 1.4 s.
        bool enter, winning;
        QString style;
        double half, low, high;
    } rows[] = {{false, false, LudoToken::RING_SELECTABLE, 0.7, 0.35, 0.85},
                {true, false, LudoToken::RING_ENTER, 0.45, 0.5, 1.0},
                {true, true, LudoToken::RING_WINNING, 0.32, 0.55, 1.0}};
    for (const Row &r : rows) {
        t->set_selectable(true, r.enter, r.winning);
        QVERIFY(t->glow_visible());
        QCOMPARE(t->glow_style(), r.style);
        QCOMPARE(t->glow_alpha(), r.low);
        // Half a pulse reaches the high end and the next half returns to the low end. The 0.03
        // margin covers the frames not landing exactly on the turning point.
        frames(r.half);
        QVERIFY2(std::abs(t->glow_alpha() - r.high) < 0.03, qPrintable(r.style));
        frames(r.half);
        QVERIFY(std::abs(t->glow_alpha() - r.low) < 0.03);
        // The same call again changes nothing (the pulse keeps its phase).
        frames(r.half / 2);
        // Taken a quarter of the way through the pulse, away from both ends, so a pulse restarted
        // by the repeated call would show up as a jump back to low.
        const double mid = t->glow_alpha();
        t->set_selectable(true, r.enter, r.winning);
        QCOMPARE(t->glow_alpha(), mid);
        t->set_selectable(false);
        QVERIFY(!t->glow_visible());
        QVERIFY(!t->glow_pulsing());
    }
    delete t;
}

void TestLudoTokenDice::finished_settles_once()
{
    WindowFixture w;
    auto *t = qobject_cast<LudoToken *>(w.make(TOKEN, w.host));
    t->set_selectable(true);
    t->set_finished(true);
    QVERIFY(!t->glow_visible());
    QVERIFY(t->badge_visible());
    // The pop peaks at 1.18 after 0.14 s and has settled at 1.0 by the time 0.44 s have passed.
    frames(0.14);
    QVERIFY(std::abs(t->scale() - 1.18) < 0.02);
    frames(0.3);
    QCOMPARE(t->scale(), 1.0);
    t->set_finished(true);
    // If the second set_finished(true) replayed the pop, 0.07 s would fall in the middle of its
    // rise and the scale would be above 1.
    frames(0.07);
    QCOMPARE(t->scale(), 1.0);
    t->set_finished(false);
    QVERIFY(!t->badge_visible());
    delete t;
}

void TestLudoTokenDice::capture_then_reset()
{
    WindowFixture w;
    auto *t = qobject_cast<LudoToken *>(w.make(TOKEN, w.host));
    backend->log.clear();
    // The coroutine runs on while the test steps frames; run points to a flag that turns true when
    // it has finished. Here that is checked after 0.55 s in total.
    auto run = TaskRunner::start(t->play_capture_spin_fade_async());
    frames(0.25);
    QVERIFY(t->scale() < 0.8 && t->opacity() < 0.8 && t->rotation() > 90);
    frames(0.3);
    QVERIFY(*run);
    QCOMPARE(t->scale(), 0.0);
    QCOMPARE(t->opacity(), 0.0);
    bool capture_sound = false;
    for (const auto &r : backend->plays())
        capture_sound = capture_sound || r.path.contains(u"capture");
    QVERIFY(capture_sound);
    // The capture leaves the token at scale 0 and opacity 0, so it stays unseen until
    // reset_visuals brings back scale, opacity and rotation.
    t->reset_visuals();
    QCOMPARE(t->scale(), 1.0);
    QCOMPARE(t->opacity(), 1.0);
    QCOMPARE(t->rotation(), 0.0);
    delete t;
}

void TestLudoTokenDice::frost_clamps()
{
    LudoToken t;
    t.set_frost(1.5);
    QCOMPARE(t.frost_amount(), 1.0);
    QVERIFY(t.frost_material());
    QVERIFY(t.crust_visible());
    QCOMPARE(t.crust_alpha(), LudoToken::CRUST_PEAK);
    // The bright tint is set on purpose before the frost goes to 0, to see that clearing the frost
    // also returns the tint to plain white.
    t.set_crust_tint(QVector4D(1.8f, 1.9f, 2.0f, 1));
    t.set_frost(0);
    QVERIFY(!t.crust_visible());
    QCOMPARE(t.crust_tint(), QVector4D(1, 1, 1, 1));
    t.set_frost(-2);
    QCOMPARE(t.frost_amount(), 0.0);
}

void TestLudoTokenDice::dice_faces_and_layout()
{
    WindowFixture w;
    auto *d = qobject_cast<LudoDice *>(w.make(DICE, w.host));
    QVERIFY(d);
    TestLoop::pump(1);
    // On entry: face 1, no effect.
    QCOMPARE(d->last_values(), QList<int>{1});
    QCOMPARE(d->roll_effects_played(), 0);
    QVERIFY(d->first_face().toString().endsWith(u"_1.png"));
    // Out-of-range values are pulled to the nearest face, 9 to 6 and 0 to 1. A third value gets no
    // die: the list is laid out as two dice.
    d->show_values(QVariantList{9, 0, 4});
    QVERIFY(d->first_face().toString().endsWith(u"_6.png"));
    QVERIFY(d->second_face().toString().endsWith(u"_1.png"));
    QVERIFY(d->second_visible());
    QCOMPARE(d->first_rect(), LudoDice::TWO_FIRST);
    d->show_values(QVariantList{});
    QVERIFY(!d->first_visible());
    QVERIFY(!d->second_visible());
    d->show_face(3);
    QCOMPARE(d->first_rect(), LudoDice::ONE_DIE);
    QVERIFY(!d->second_visible());
    delete d;
}

void TestLudoTokenDice::dice_effect_rules_data()
{
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantList>("after");
    QTest::addColumn<bool>("suppress");
    QTest::addColumn<int>("variant"); // -1: no effect
    QTest::newRow("six after six") << QVariantList{6} << QVariantList{6} << false << -1;
    QTest::newRow("three after six") << QVariantList{6} << QVariantList{3} << false << 0;
    QTest::newRow("six is lucky") << QVariantList{3} << QVariantList{6} << false << 1;
    // Two dice take the lucky variant even when neither shows a six and the die before them did,
    // which for a single die would give variant 0.
    QTest::newRow("two dice are lucky") << QVariantList{6} << QVariantList{2, 5} << false << 1;
    QTest::newRow("suppressed") << QVariantList{6} << QVariantList{3} << true << -1;
    QTest::newRow("nothing") << QVariantList{6} << QVariantList{} << false << -1;
}

void TestLudoTokenDice::dice_effect_rules()
{
    QFETCH(QVariantList, before);
    QFETCH(QVariantList, after);
    QFETCH(bool, suppress);
    QFETCH(int, variant);
    WindowFixture w;
    auto *d = qobject_cast<LudoDice *>(w.make(DICE, w.host));
    TestLoop::pump(1);
    // The starting face is shown with effects suppressed, and the counter is read after it, so the
    // check below sees only what the second call adds.
    d->show_values(before, true);
    const int effects = d->roll_effects_played();
    backend->log.clear();
    d->show_values(after, suppress);
    QCOMPARE(d->roll_effects_played(), effects + (variant >= 0 ? 1 : 0));
    if (variant >= 0) {
        QCOMPARE(d->last_effect_variant(), variant);
        // One frame is enough to see the pop above 1.1; the effect item must be found while it
        // still runs.
        frames(1.0 / 60);
        QVERIFY(d->first_pop() > 1.1);
        QQuickItem *fx = UiParts::find_item(d, QStringLiteral("RollFx"));
        QVERIFY(fx);
        QCOMPARE(fx->property("variant").toInt(), variant);
        QCOMPARE(fx->position(), QPointF(60, 60));
        QVERIFY(!backend->plays().isEmpty());
        // After 0.85 s the effect is over. The pump lets the event loop run before the item is
        // looked up, so that its removal has taken place.
        frames(0.85);
        TestLoop::pump(1);
        QVERIFY(!UiParts::find_item(d, QStringLiteral("RollFx")));
        QCOMPARE(d->first_pop(), 1.0);
    }
    delete d;
}

void TestLudoTokenDice::dice_follow_theme_and_frame()
{
    WindowFixture w;
    auto *d = qobject_cast<LudoDice *>(w.make(DICE, w.host));
    TestLoop::pump(1);
    d->show_values(QVariantList{2, 5}, true);
    const QUrl red = d->first_face();
    const int effects = d->roll_effects_played();
    DiceThemeSettings::set_theme(DiceTheme::GOLD);
    QVERIFY(d->first_face() != red);
    // Faces are listed from zero, so index 1 is the picture for the value 2 that was shown first.
    // The theme change swaps the picture without counting as a roll.
    QCOMPARE(d->first_face(), LudoDice::faces_for(DiceTheme::GOLD)[1]);
    QCOMPARE(d->roll_effects_played(), effects);
    DiceThemeSettings::reset_for_test();
    QCOMPARE(d->frame_border(), QColor(Qt::white));
    d->set_frame_color(3);
    QCOMPARE(d->frame_border(), QColor(0xEE, 0x2D, 0x49));
    // A colour index with no seat colour falls back to the white frame instead of keeping the
    // previous one.
    d->set_frame_color(9);
    QCOMPARE(d->frame_border(), QColor(Qt::white));
    delete d;
    // A freed dice no longer hears theme changes.
    DiceThemeSettings::set_theme(DiceTheme::GREEN);
    // Nothing is compared here: the case passes when the theme can change and be put back with the
    // dice gone.
    DiceThemeSettings::reset_for_test();
}

QTEST_MAIN(TestLudoTokenDice)
#include "test_ludo_token_dice.moc"
