/*
 * Runs the ludo power effects on a small stage and checks what they leave behind as time is
 * stepped. init builds a new window and stage for each test and finds the effects node in it; a
 * test then calls an effect with a seat key, a card and the pawns, steps the frames and reads
 * sprites, pawn values and log lines. Steps add up within a test, so a change to one wait shifts
 * the moment of the checks after it. The last tests use the aura and the simple card and pawn
 * animations without the effects node.
 */
#include "core/frame_ticker.h"
#include "game/ludo/aura_fx.h"
#include "game/ludo/ludo_power_vfx.h"
#include "game/ludo/ludo_powers_fx.h"
#include "game/ludo/ludo_token.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/player_panel.h"
#include "support/log_capture.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

// A seat card skin with a shield emblem of its own, 150 by 40 into the card.
class PlaqueCard : public PlayerPanel
{
    Q_OBJECT
public:
    // The point is mapped to the scene on each call, so it follows the card: at (500, 900) it
    // gives (650, 940).
    std::optional<QPointF> shield_point() const override { return mapToScene(QPointF(150, 40)); }
};

namespace {

// Steps time in slices of a sixtieth of a second, so frames(0.5) is about 30 steps.
void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

// Counts log lines that contain the text, not occurrences: a line that holds it twice still adds
// one.
int seen(const LogCapture &log, const QString &text)
{
    int n = 0;
    for (const auto &l : log.lines())
        n += l.text.contains(text);
    return n;
}

// A match-like stage: the effects node over four seat cards and a row of pawns.
const QByteArray STAGE = R"(import QtQuick
import Torva.Game.Ludo
import Test.Ludo
Item {
    width: 720; height: 1280
    Rectangle { objectName: "CardA"; x: 20; y: 900; width: 200; height: 360; property vector4d modulate: Qt.vector4d(1, 1, 1, 1) }
    Rectangle { objectName: "CardB"; x: 500; y: 40; width: 100; height: 180; property color modulate: Qt.rgba(0.5, 0.5, 0.5, 0.8) }
    PlaqueCard { objectName: "Plaque"; x: 500; y: 900; width: 200; height: 360 }
    LudoToken { objectName: "T0"; token_color: 3; x: 300; y: 600 }
    LudoToken { objectName: "T1"; token_color: 3; token_index: 1; x: 380; y: 600 }
    LudoPowersFx { }
})";

} // namespace

class TestLudoPowersFx : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // fx belongs to the tree under stage, so neither pointer may be used after cleanup. init sets
    // both again.
    QQuickItem *stage = nullptr;
    PowersFx *fx = nullptr;
    // Searches by object name on each call and gives null when there is no such item, so a
    // misspelt name shows up as a missing card, which the effects accept.
    QQuickItem *item(const char *name) { return UiParts::find_item(stage, QString::fromLatin1(name)); }
    QList<QQuickItem *> tokens() { return {item("T0"), item("T1")}; }
    // Only 0 and 1 are valid here, as the stage holds two pawns.
    LudoToken *token(int i) { return qobject_cast<LudoToken *>(tokens()[i]); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // The type must be registered before the first init, because STAGE imports Test.Ludo and
        // would not load without it.
        qmlRegisterType<PlaqueCard>("Test.Ludo", 1, 0, "PlaqueCard");
    }
    void init()
    {
        w = std::make_unique<WindowFixture>();
        stage = w->make(STAGE, w->host);
        QVERIFY(stage);
        fx = qobject_cast<PowersFx *>(UiParts::find_item(stage, QStringLiteral("PowersFx")));
        QVERIFY(fx);
        w->settle();
    }
    void cleanup()
    {
        // The stage goes first, while the window that hosts it still exists; after the reset this
        // raw pointer could no longer be relied on.
        delete stage;
        w.reset();
    }

    void layers_and_building_blocks();
    void freeze_without_attacker_creeps_at_once();
    void freeze_with_attacker_waits_for_the_bolt();
    void freeze_cleared_mid_bolt_leaves_nothing();
    void held_freeze_is_whole_and_silent();
    void consume_shatters_once();
    void shield_arms_and_breathes();
    void shield_disarmed_during_block_is_dropped();
    void block_without_attacker_starts_above_the_dome();
    void plaque_shield_point();
    void double_dice_flies_to_land();
    void odd_seats_and_freed_cards();
    void aura_keeps_its_entry_look();
    void fallback_tints_return();
    void thief_fly();
};

void TestLudoPowersFx::layers_and_building_blocks()
{
    QVERIFY(UiParts::find_item(fx, QStringLiteral("Fx")));
    QVERIFY(fx->under_layer());
    QVERIFY(!fx->is_active());
    QVERIFY(!fx->frame_hooked());
    QCOMPARE(PowersFx::attack_color("freeze"), PowersFx::ICE);
    QCOMPARE(PowersFx::attack_color("reverse"), PowersFx::VIOLET);
    QCOMPARE(PowersFx::attack_color("swap"), QVector4D(0.5f, 1.0f, 0.88f, 1));
    QCOMPARE(PowersFx::attack_color(""), PowersFx::GOLD);
    const QRectF a = fx->card_rect(item("CardA"));
    QCOMPARE(a, QRectF(20, 900, 200, 360));
    // A missing card is a design-size card in the middle.
    QCOMPARE(fx->card_rect(nullptr), QRectF(260, 460, 200, 360));
    // CardB is 100 by 180, half of the 200 by 360 design size, so its scale factor is 0.5.
    QCOMPARE(PowersFx::k_of(fx->card_rect(item("CardB"))), 0.5);
    // The launch point leaves the card grown by 8 px towards the target.
    QCOMPARE(fx->launch_point(item("CardA"), QPointF(120, 0)), QPointF(120, 892));
    // A target at the card's centre gives no direction to leave in, so the centre itself comes
    // back.
    QCOMPARE(fx->launch_point(item("CardA"), a.center()), a.center());
    // For a plain card of design size the emblem sits 180 right and 16 down from the card's
    // corner: 20 + 180 and 900 + 16.
    QCOMPARE(fx->emblem_position(item("CardA")), QPointF(200, 916));
}

void TestLudoPowersFx::freeze_without_attacker_creeps_at_once()
{
    LogCapture log;
    // The victim's own card is passed as the attacker. That counts as having no attacker, so no
    // bolt is waited for and the frost starts to grow.
    fx->freeze_apply(3, item("CardA"), tokens(), item("CardA"));
    QVERIFY(seen(log, "[ludo-powers] freeze_apply seat=3") > 0);
    QVERIFY(fx->is_frozen(3));
    QVERIFY(fx->frame_hooked());
    QQuickItem *frost = fx->frost_sprite_of(3);
    QVERIFY(frost);
    // Placement over the card.
    QCOMPARE(frost->position(), QPointF(20 - 12.8, 900 - 18.2));
    // The frost is larger than the card and spills over its edges; these numbers are for scale 1
    // and shrink with the card.
    QCOMPARE(frost->size(), QSizeF(225.4, 389.4));
    frames(0.65);
    // Growth is checked halfway and at the end: past 0.4 after 0.65 s, and exactly 1 after 1.65 s,
    // with the pawns frosted too.
    QVERIFY(frost->property("progress").toDouble() > 0.4);
    frames(1.0);
    QCOMPARE(frost->property("progress").toDouble(), 1.0);
    QCOMPARE(token(0)->frost_amount(), 1.0);
    QCOMPARE(token(1)->frost_amount(), 1.0);
    QCOMPARE(token(1)->crust_tint(), QVector4D(1, 1, 1, 1));
    // A second freeze of a frozen seat is ignored.
    fx->freeze_apply(3, item("CardA"), tokens());
    QCOMPARE(fx->frost_sprite_of(3), frost);
}

void TestLudoPowersFx::freeze_with_attacker_waits_for_the_bolt()
{
    // With another card as the attacker the frost sprite exists at once, but its progress stays at
    // 0 until the bolt has landed.
    fx->freeze_apply(3, item("CardA"), tokens(), item("CardB"));
    QQuickItem *frost = fx->frost_sprite_of(3);
    frames(0.5);
    QCOMPARE(frost->property("progress").toDouble(), 0.0);
    QCOMPARE(token(0)->frost_amount(), 0.0);
    frames(2.5);
    QCOMPARE(frost->property("progress").toDouble(), 1.0);
    QCOMPARE(token(0)->frost_amount(), 1.0);
}

void TestLudoPowersFx::freeze_cleared_mid_bolt_leaves_nothing()
{
    // The count is taken before the freeze, so the later comparison shows that bolt and frost are
    // both gone whatever the layer holds by itself.
    const int before = int(fx->fx_layer()->childItems().size());
    fx->freeze_apply(3, item("CardA"), tokens(), item("CardB"));
    // At 0.4 s the bolt is still on its way: the frost has not begun even at 0.5 s in the test
    // above.
    frames(0.4);
    fx->freeze_set_held(3, item("CardA"), tokens(), false);
    QVERIFY(!fx->is_frozen(3));
    // Long enough for the bolt's landing to have passed, which must not bring back the frost of a
    // seat already cleared.
    frames(3.0);
    // Deferred deletes are carried out by the event loop, so it has to turn once before the
    // children are counted.
    TestLoop::pump(1);
    QCOMPARE(token(0)->frost_amount(), 0.0);
    QCOMPARE(int(fx->fx_layer()->childItems().size()), before);
    QCOMPARE(fx->under_layer()->childItems().size(), 0);
    QVERIFY(!fx->is_active());
    QVERIFY(!fx->frame_hooked());
}

void TestLudoPowersFx::held_freeze_is_whole_and_silent()
{
    LogCapture log;
    // Held on without a freeze_apply, as for a state that is already frozen: the frost is complete
    // without a single frame, and no apply line is logged.
    fx->freeze_set_held(2, item("CardA"), tokens(), true);
    QVERIFY(seen(log, "freeze_apply") == 0);
    QCOMPARE(fx->frost_sprite_of(2)->property("progress").toDouble(), 1.0);
    QCOMPARE(token(0)->frost_amount(), 1.0);
    // On again follows the card given.
    fx->freeze_set_held(2, item("CardB"), tokens(), true);
    frames(0.05);
    // CardB has scale 0.5, so the frost is half of 225.4 by 389.4. The few frames before this let
    // the sprite take up the new card.
    QCOMPARE(fx->frost_sprite_of(2)->size(), QSizeF(112.7, 194.7));
}

void TestLudoPowersFx::consume_shatters_once()
{
    LogCapture log;
    fx->freeze_set_held(1, item("CardA"), tokens(), true);
    fx->freeze_consume(1);
    // The second call comes while the first shatter is running and is dropped, so one line is
    // logged.
    fx->freeze_consume(1);
    QCOMPARE(seen(log, "[ludo-powers] freeze_consume seat=1"), 1);
    QVERIFY(fx->is_consuming(1));
    // Held off while consuming keeps the record: the shatter finishes it.
    fx->freeze_set_held(1, item("CardA"), tokens(), false);
    QVERIFY(fx->is_frozen(1));
    frames(0.6);
    // The shatter runs in stages, in time since the consume: cracks by 0.6 s, debris in the air at
    // 0.95 s, record and pawn frost gone by 1.95 s, and the last debris and the frame hook gone by
    // 3.45 s.
    QVERIFY(fx->frost_sprite_of(1)->property("crack").toDouble() > 0.3);
    frames(0.35);
    QVERIFY(fx->debris_count() >= 18);
    frames(1.0);
    QVERIFY(!fx->is_frozen(1));
    QCOMPARE(token(0)->frost_amount(), 0.0);
    frames(1.5);
    QCOMPARE(fx->debris_count(), 0);
    QVERIFY(!fx->frame_hooked());
    fx->freeze_consume(4); // not frozen: ignored
    QVERIFY(!fx->is_frozen(4));
}

void TestLudoPowersFx::shield_arms_and_breathes()
{
    fx->shield_set_armed(2, item("CardA"), true);
    QVERIFY(fx->is_shield_armed(2));
    QQuickItem *emblem = fx->emblem_of(2);
    QVERIFY(emblem);
    QCOMPARE(emblem->position(), QPointF(200, 916));
    frames(0.5);
    // By half a second the emblem has fully faded in, so from here a change in its look comes from
    // the breathing alone.
    QVERIFY(std::abs(emblem->opacity() - 1.0) < 1e-6);
    // The scale is sampled twice, 0.4 s apart, and must differ; the emblem would otherwise be
    // standing still.
    const double s1 = emblem->scale();
    frames(0.4);
    QVERIFY(emblem->scale() != s1);
    fx->shield_set_armed(2, item("CardA"), false);
    QVERIFY(!fx->is_shield_armed(2));
    // Disarming fades the emblem out, so it is gone after a short wait and not at once.
    frames(0.4);
    QVERIFY(!fx->emblem_of(2));
    QVERIFY(!fx->is_active());
}

void TestLudoPowersFx::shield_disarmed_during_block_is_dropped()
{
    LogCapture log;
    fx->shield_set_armed(1, item("CardA"), true);
    fx->shield_block(1, item("CardA"), "reverse", item("CardB"));
    QVERIFY(seen(log, "[ludo-powers] shield_block seat=1 attack=reverse") > 0);
    QVERIFY(fx->is_blocking(1));
    // A block on a seat that is already blocking is ignored, so the log count stays at one.
    fx->shield_block(1, item("CardA"), "freeze");
    QCOMPARE(seen(log, "shield_block"), 1);
    // Off, on and off again while the block runs: the last call decides, but takes effect only
    // when the block ends. Until then the emblem stays.
    fx->shield_set_armed(1, item("CardA"), false);
    fx->shield_set_armed(1, item("CardA"), true);
    fx->shield_set_armed(1, item("CardA"), false);
    QVERIFY(fx->emblem_of(1));
    frames(3.0);
    QVERIFY(!fx->emblem_of(1));
    QVERIFY(!fx->is_blocking(1));
    frames(2.0);
    QVERIFY(!fx->is_active());
}

void TestLudoPowersFx::block_without_attacker_starts_above_the_dome()
{
    fx->shield_block(3, item("CardA"), "freeze");
    QQuickItem *dome = UiParts::find_item(fx, QStringLiteral("ShieldDome_3"));
    QVERIFY(dome);
    // The card's centre is (120, 1080), and the dome stands 30 above it.
    QCOMPARE(dome->position(), QPointF(120, 1050));
    frames(3.0);
    QVERIFY(!fx->is_blocking(3));
    QVERIFY(!fx->emblem_of(3)); // it was never armed
}

void TestLudoPowersFx::plaque_shield_point()
{
    QQuickItem *plaque = item("Plaque");
    fx->shield_set_armed(4, plaque, true);
    frames(0.1);
    QCOMPARE(fx->emblem_of(4)->position(), QPointF(650, 940));
    // The card moves up by 100 and the emblem follows from 940 to 840, since its place is worked
    // out again as frames run.
    plaque->setY(800);
    frames(0.05);
    QCOMPARE(fx->emblem_of(4)->position(), QPointF(650, 840));
}

void TestLudoPowersFx::double_dice_flies_to_land()
{
    LogCapture log;
    fx->double_dice_begin(item("CardA"), QPointF(360, 300));
    QVERIFY(seen(log, "[ludo-powers] double_dice_begin") > 0);
    QQuickItem *icon = UiParts::find_item(fx, QStringLiteral("DoubleDiceFly"));
    QVERIFY(icon);
    // The icon starts at the centre of the card: 20 + 100 and 900 + 180.
    QCOMPARE(icon->position(), QPointF(120, 1080));
    frames(0.85);
    QVERIFY(icon->y() < 1080);
    frames(0.3);
    // After 1.15 s the icon is within a pixel of the landing point; half a second later it has
    // been removed.
    QVERIFY(QLineF(icon->position(), QPointF(360, 300)).length() < 1);
    frames(0.5);
    TestLoop::pump(1);
    QVERIFY(!UiParts::find_item(fx, QStringLiteral("DoubleDiceFly")));
}

void TestLudoPowersFx::odd_seats_and_freed_cards()
{
    // A seat key outside the colours is just another key; a card freed under a record is
    // drawn as a design-size card in the middle, and nothing is left once it clears.
    auto *card = w->make("import QtQuick\nItem { x: 40; y: 40; width: 200; height: 360 }", stage);
    fx->shield_set_armed(7, card, true);
    fx->freeze_set_held(7, card, {}, true);
    frames(0.2);
    delete card;
    frames(0.2);
    QCOMPARE(fx->emblem_of(7)->position(), fx->emblem_position(nullptr));
    fx->shield_block(7, nullptr, "thief");
    frames(2.5);
    // Clearing goes by the seat key, so it has to work with no card and no pawns given.
    fx->shield_set_armed(7, nullptr, false);
    fx->freeze_set_held(7, nullptr, {}, false);
    frames(0.5);
    TestLoop::pump(1);
    QVERIFY(!fx->is_active());
    QCOMPARE(fx->under_layer()->childItems().size(), 0);
}

void TestLudoPowersFx::aura_keeps_its_entry_look()
{
    auto *aura = qobject_cast<AuraFx *>(w->make("import Torva.Game.Ludo\nAuraFx { variant: AuraFxBase.ShieldAura; aura_radius: 22 }", w->host));
    QVERIFY(aura);
    QCOMPARE(aura->applied_variant(), int(AuraFx::ShieldAura));
    QCOMPARE(aura->tint(), QColor::fromRgbF(0.25, 0.8, 1.0, 0.7));
    QCOMPARE(aura->emission_radius(), 22.0);
    QVERIFY(aura->texture().toString().endsWith(u"circle_02.png"));
    // Variant and radius are taken when the aura is created. Later changes are accepted but do not
    // alter the look, so the applied values stay as they were.
    aura->set_variant(AuraFx::Flame);
    aura->set_aura_radius(40);
    QCOMPARE(aura->applied_variant(), int(AuraFx::ShieldAura));
    QCOMPARE(aura->emission_radius(), 22.0);
    QVERIFY(!aura->emitting());
    aura->StartAura();
    QVERIFY(aura->emitting());
    aura->StopAura();
    QVERIFY(!aura->emitting());
    delete aura;
    struct Row
    {
        int variant;
        QPointF gravity;
        double lo, hi;
        bool spin;
    } rows[] = {{0, {0, 0}, 5, 25, false}, {1, {0, -60}, 20, 55, false}, {3, {0, -30}, 15, 40, true}};
    for (const Row &r : rows) {
        auto *a = qobject_cast<AuraFx *>(w->make(QStringLiteral("import Torva.Game.Ludo\nAuraFx { variant: %1 }").arg(r.variant).toUtf8(), w->host));
        QCOMPARE(a->gravity(), r.gravity);
        QCOMPARE(a->speed_min(), r.lo);
        QCOMPARE(a->speed_max(), r.hi);
        QCOMPARE(a->own_spin(), r.spin);
        // The rows give no aura_radius, so this is the default radius.
        QCOMPARE(a->emission_radius(), 32.0);
        delete a;
    }
}

void TestLudoPowersFx::fallback_tints_return()
{
    QQuickItem *b = item("CardB");
    LudoPowerVfx::play_shield_pulse(b);
    frames(0.2);
    // CardB starts from a grey modulate of 0.5 and alpha 0.8, so the test can tell a return to the
    // card's own tint from a return to white.
    QCOMPARE(b->scale(), 1.05);
    const QColor mid = b->property("modulate").value<QColor>();
    QVERIFY(mid.redF() > 0.55);
    QVERIFY(std::abs(mid.alphaF() - 0.8) < 0.01); // the alpha stays
    frames(0.25);
    QCOMPARE(b->scale(), 1.0);
    const QColor back = b->property("modulate").value<QColor>();
    QVERIFY(std::abs(back.redF() - 0.5) < 0.01);
    QVERIFY(std::abs(back.alphaF() - 0.8) < 0.01);
    // A swap with its attacker's card missing flashes the victim's card alone.
    QQuickItem *a = item("CardA");
    LudoPowerVfx::play_swap_vfx(nullptr, a);
    frames(0.2);
    // CardA keeps its modulate as a vector, which can hold the flash's values above 1.
    QVERIFY((LudoPowerVfx::modulate_of(a) - QVector4D(0.6f, 1.3f, 1.2f, 1)).length() < 0.01);
    frames(0.35);
    QVERIFY((LudoPowerVfx::modulate_of(a) - QVector4D(1, 1, 1, 1)).length() < 0.01);
    LudoToken *t = token(0);
    LudoPowerVfx::play_tornado_spin(t);
    frames(0.3);
    QVERIFY(t->rotation() > 100);
    frames(0.35);
    // The turn ends at exactly 0, not at a full circle, so repeated spins do not add up.
    QCOMPARE(t->rotation(), 0.0);
    LudoPowerVfx::play_tornado_spin(nullptr);
}

void TestLudoPowersFx::thief_fly()
{
    // Without an icon path or a parent no item is made and null is returned.
    QVERIFY(!LudoPowerVfx::play_thief_fly(stage, QString(), {}, {}));
    QVERIFY(!LudoPowerVfx::play_thief_fly(nullptr, "x.png", {}, {}));
    QQuickItem *fly = LudoPowerVfx::play_thief_fly(stage, LudoPowerCatalog::icon_path_of(int(LudoPowerType::Thief)),
                                                   QPointF(100, 100), QPointF(400, 700));
    QVERIFY(fly);
    QCOMPARE(fly->objectName(), QStringLiteral("ThiefFly"));
    // The item's corner lies 24 left of and above the start point, which puts the start inside the
    // icon.
    QCOMPARE(fly->position(), QPointF(76, 76));
    frames(0.55);
    TestLoop::pump(1);
    QVERIFY(!UiParts::find_item(stage, QStringLiteral("ThiefFly")));
}

QTEST_MAIN(TestLudoPowersFx)
#include "test_ludo_powers_fx.moc"
