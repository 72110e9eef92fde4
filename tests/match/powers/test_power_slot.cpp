/*
 * Tests a single power slot, the row of slots and the local player's dock, from their styles and
 * animations to the clicks they let through. Each test builds its own PowersRig, creates the item
 * from a QML snippet and moves simulated time forward in steps, so animation values can be read at
 * chosen moments. The gain animation is a coroutine whose shared done flag tells when it has
 * ended, while the rig's audio backend counts the sounds it asked for. The row and dock tests then
 * check that slot indexes, gating and visibility hold above the slot level.
 */
#include "powers_fixture.h"

#include "match/ludo_power_catalog.h"
#include "match/powers/local_power_dock.h"
#include "match/powers/power_inventory.h"
#include "match/powers/power_slot.h"
#include "shared/ui/tween.h"

#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)

namespace {

QImage icon(int type) { return LudoPowerCatalog::icon_for(type); }

// A slot without a style gives an empty name, so the comparison fails with readable text instead
// of dereferencing null.
QString style_of(const PowerSlot *slot) { return slot->normal_style() ? slot->normal_style()->name() : QString(); }

} // namespace

class TestPowerSlot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void style_follows_look_and_state_data();
    void style_follows_look_and_state();
    void badge_made_on_first_need();
    void usable_pulse_starts_once();
    void target_pulse_scales_icon_and_resets();
    void roulette_plays_ticks_then_pops();
    void roulette_with_empty_pool_sets_final_at_once();
    void roulette_ends_when_slot_freed();
    void row_renders_and_gates_clicks();
    void dock_visibility_data();
    void dock_visibility();
    void dock_active_tint_pop_and_clicks();
};

// Look 0 uses the square button styles and look 1 the slot_ styles. Within a look, selection is
// decided before emptiness, as the row that is selected but empty shows.
void TestPowerSlot::style_follows_look_and_state_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("style");
    QTest::newRow("square empty") << 0 << false << false << "b_btn_square_disabled";
    QTest::newRow("square filled") << 0 << true << false << "b_btn_square";
    QTest::newRow("square selected") << 0 << true << true << "b_btn_square_pressed";
    QTest::newRow("square selected empty") << 0 << false << true << "b_btn_square_pressed";
    QTest::newRow("kit empty") << 1 << false << false << "slot_empty";
    QTest::newRow("kit filled") << 1 << true << false << "slot_filled";
    QTest::newRow("kit selected") << 1 << true << true << "slot_selected";
}

void TestPowerSlot::style_follows_look_and_state()
{
    QFETCH(int, look);
    QFETCH(bool, filled);
    QFETCH(bool, selected);
    QFETCH(QString, style);
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot { look: %1 }").arg(look));
    QVERIFY(slot);
    // Setting an icon is what makes a slot count as filled; selecting it does not, so IsEmpty
    // follows this flag alone.
    if (filled)
        slot->set_icon(icon(1), Qt::white);
    slot->set_selected(selected);
    QCOMPARE(style_of(slot), style);
    QCOMPARE(slot->IsEmpty(), !filled);
    // A disabled slot keeps its look.
    slot->set_disabled(true);
    QCOMPARE(slot->current_style(), slot->normal_style());
    // The comparison above would also pass with two null styles, so a style must really be
    // present.
    QVERIFY(slot->current_style());
    QVERIFY(slot->_icon());
}

void TestPowerSlot::badge_made_on_first_need()
{
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot {}"));
    QVERIFY(!slot->_passive_badge());
    // Turning off something never turned on must not create the badge: it is built by the first
    // true.
    slot->set_passive(false);
    QVERIFY(!slot->_passive_badge());
    slot->set_passive(true);
    auto *badge = slot->_passive_badge();
    QVERIFY(badge);
    QCOMPARE(badge->property("text").toString(), QStringLiteral("AUTO"));
    QCOMPARE(badge->property("font").value<QFont>().family(), QStringLiteral("Lilita One"));
    QVERIFY(badge->isVisible());
    // The stacking order is set on the label's parent, which must lie at 2 or above.
    QVERIFY(badge->parentItem()->z() >= 2);
    slot->set_passive(false);
    // The badge is hidden and kept, so the pointer taken earlier is still valid here.
    QVERIFY(!badge->isVisible());
}

void TestPowerSlot::usable_pulse_starts_once()
{
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot {}"));
    // The ring is made on demand as well, so a false on a fresh slot leaves it null.
    slot->set_targetable(false);
    QVERIFY(!slot->_target_ring());
    slot->set_usable(true);
    QVERIFY(slot->_usable_glow());
    QVERIFY(slot->_usable_glow()->isVisible());
    // The spy is attached after the first change, so it sees just the repeated one, which must not
    // emit.
    QSignalSpy changed(slot, &PowerSlot::usable_changed);
    slot->set_usable(true);
    QCOMPARE(changed.count(), 0);
    // One pulse: 0.4 up to 0.95 over 0.6 s and back, without end.
    seconds(0.6);
    QVERIFY2(slot->usable_glow_alpha() > 0.9, qPrintable(QString::number(slot->usable_glow_alpha())));
    // At 1.2 s the glow is back near 0.4, and at 1.8 s it is high again, which proves that the
    // pulse loops instead of stopping after one round.
    seconds(0.6);
    QVERIFY(slot->usable_glow_alpha() < 0.45);
    seconds(0.6);
    QVERIFY(slot->usable_glow_alpha() > 0.9);
    slot->set_usable(false);
    QVERIFY(!slot->usable_pulse_running());
    QVERIFY(!slot->_usable_glow()->isVisible());
}

void TestPowerSlot::target_pulse_scales_icon_and_resets()
{
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot { width: 64; height: 64 }"));
    slot->set_targetable(true);
    QQuickItem *ring = slot->_target_ring();
    QVERIFY(ring);
    // Geometry is read below, so the layout has to be finished first.
    rig.fx.settle();
    // The ring reaches 4 px beyond each edge.
    const QRectF r = UiTree::rect_in(ring, slot);
    // 64 plus 4 on both sides is 72, starting at -4.
    QCOMPARE(r, QRectF(-4, -4, 72, 72));
    // Half a second brings the pulse to its peak, where icon scale and ring alpha are both at
    // their highest.
    seconds(0.5);
    QVERIFY(qAbs(slot->icon_scale() - PowerSlot::TARGET_ICON_PULSE_SCALE) < 0.01);
    QVERIFY(slot->target_ring_alpha() > 0.95);
    slot->set_targetable(false);
    QCOMPARE(slot->icon_scale(), 1.0);
    QVERIFY(!ring->isVisible());
    // The scale is read again later because an animation still running would have moved it away
    // from 1.0 after the reset.
    seconds(0.3);
    QCOMPARE(slot->icon_scale(), 1.0);
}

void TestPowerSlot::roulette_plays_ticks_then_pops()
{
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot {}"));
    const QList<QImage> pool = LudoPowerCatalog::all_icons();
    QCOMPARE(pool.size(), 8);
    const QImage final_icon = icon(3);
    // Starting returns a shared flag that turns true when the coroutine ends; the animation itself
    // advances only as the frames are stepped.
    auto done = TaskRunner::start(slot->play_gain_animation_async(pool, final_icon, Qt::white));
    frames(2);
    // Mid-roulette the slot is drawn filled, still empty underneath.
    QVERIFY(slot->IsEmpty());
    QCOMPARE(style_of(slot), QStringLiteral("b_btn_square"));
    double t = 0;
    // The cap of 5 simulated seconds makes an animation that never ends fail the check below
    // instead of hanging the test.
    while (!*done && t < 5.0) {
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        t += TaskRunner::FRAME;
    }
    QVERIFY(*done);
    QVERIFY2(t > 2.1 && t < 2.5, qPrintable(QString::number(t)));
    // A full run plays 17 ticks and then one gain sound. A change in the timing of the roulette
    // steps is likely to show up here or in the time window above.
    QCOMPARE(rig.plays_containing(QStringLiteral("power_roulette_tick")), 17);
    QCOMPARE(rig.plays_containing(QStringLiteral("power_get")), 1);
    QVERIFY(!slot->IsEmpty());
    // The cache key shows that the slot holds the very icon passed in, not one left over from the
    // pool.
    QCOMPARE(slot->texture().cacheKey(), final_icon.cacheKey());
    QCOMPARE(slot->icon_scale(), 1.0);
}

void TestPowerSlot::roulette_with_empty_pool_sets_final_at_once()
{
    PowersRig rig;
    auto *slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot {}"));
    auto done = TaskRunner::start(slot->play_gain_animation_async({}, icon(2), Qt::red));
    // No frame is stepped before this check: with nothing to spin through, the coroutine must
    // finish inside the start call, and without a sound.
    QVERIFY(*done);
    QVERIFY(!slot->IsEmpty());
    QCOMPARE(slot->tint(), QColor(Qt::red));
    QCOMPARE(rig.backend->plays().size(), 0);
}

void TestPowerSlot::roulette_ends_when_slot_freed()
{
    PowersRig rig;
    QPointer<PowerSlot> slot = rig.make<PowerSlot>(QStringLiteral("PowerSlot {}"));
    auto done = TaskRunner::start(slot->play_gain_animation_async(LudoPowerCatalog::all_icons(), icon(1), Qt::white));
    seconds(0.5);
    const int ticks = rig.plays_containing(QStringLiteral("power_roulette_tick"));
    // Fewer than 12 of the 17 ticks proves that the roulette is still spinning when the slot is
    // deleted.
    QVERIFY(ticks > 0 && ticks < 12);
    delete slot.data();
    // The coroutine outlives its slot for a moment and has to notice the loss, finish, and play
    // neither another tick nor the gain sound.
    TestLoop::step_until([&] { return *done; }, 1.0, TaskRunner::FRAME);
    QVERIFY(*done);
    QCOMPARE(rig.plays_containing(QStringLiteral("power_roulette_tick")), ticks);
    QCOMPARE(rig.plays_containing(QStringLiteral("power_get")), 0);
}

void TestPowerSlot::row_renders_and_gates_clicks()
{
    PowersRig rig;
    auto *row = rig.make<PowerInventory>(QStringLiteral("PowerInventory {}"));
    QVERIFY(row);
    // One icon for three slots and no colours: slots without an icon become empty, and a missing
    // colour means white.
    row->render(QList<QImage>{icon(1)}, QList<QColor>{});
    QVERIFY(!row->get_slot(0)->IsEmpty());
    QCOMPARE(row->get_slot(0)->tint(), QColor(Qt::white));
    QVERIFY(row->get_slot(1)->IsEmpty());
    QVERIFY(row->get_slot(2)->IsEmpty());
    // An index outside 0 to 2 gives null, so callers must check the result.
    QVERIFY(!row->get_slot(3));
    QVERIFY(!row->get_slot(-1));
    QCOMPARE(row->get_slot(2)->SlotIndex(), 2);

    QSignalSpy clicks(row, &PowerInventory::slot_clicked);
    const QString before = style_of(row->get_slot(0));
    rig.fx.click(row->get_slot(0));
    QCOMPARE(clicks.count(), 0);
    // With the row not interactive a click must neither emit nor leave a changed style behind.
    QCOMPARE(row->get_slot(0)->current_style()->name(), before);
    row->set_interactive(true);
    // Slot 2 is empty, yet its click is reported; the row does not filter by content, so that is
    // left to the listener.
    rig.fx.click(row->get_slot(2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);

    row->set_slot_targetable(1, true);
    row->set_slot_selected(0, true);
    // Index 7 has no slot and must be ignored without harm.
    row->set_slot_selected(7, true);
    row->clear_all_targetable();
    row->clear_all_selected();
    QVERIFY(!row->get_slot(1)->Targetable());
    QVERIFY(!row->get_slot(0)->Selected());
}

// The dock shows when it holds an icon, or when buying is asked for and a buy button exists. That
// is why asking for it without a button leaves the dock hidden.
void TestPowerSlot::dock_visibility_data()
{
    QTest::addColumn<bool>("with_button");
    QTest::addColumn<bool>("with_icon");
    QTest::addColumn<bool>("buy_visible");
    QTest::addColumn<bool>("visible");
    QTest::newRow("nothing") << true << false << false << false;
    QTest::newRow("icon") << true << true << false << true;
    QTest::newRow("buy only") << true << false << true << true;
    QTest::newRow("both") << true << true << true << true;
    QTest::newRow("no button, buy asked") << false << false << true << false;
    QTest::newRow("no button, icon") << false << true << false << true;
}

void TestPowerSlot::dock_visibility()
{
    QFETCH(bool, with_button);
    QFETCH(bool, with_icon);
    QFETCH(bool, buy_visible);
    QFETCH(bool, visible);
    PowersRig rig;
    // The second form is a bare base with three slots and no BuyButton. The slots carry the names
    // Slot0 to Slot2 so that the dock can find them.
    const QString body = with_button ? QStringLiteral("LocalPowerDock {}")
                                     : QStringLiteral("LocalPowerDockBase {\n Row {\n"
                                                      " PowerSlot { objectName: \"Slot0\" }\n"
                                                      " PowerSlot { objectName: \"Slot1\" }\n"
                                                      " PowerSlot { objectName: \"Slot2\" } } }");
    auto *dock = rig.make<LocalPowerDock>(body);
    QVERIFY(dock);
    // A null image stands for an empty slot, so the list keeps its length of three and the icon
    // lands in slot 1.
    dock->render(QList<QImage>{QImage(), with_icon ? icon(4) : QImage(), QImage()}, {});
    dock->set_buy_visible(buy_visible);
    QCOMPARE(dock->isVisible(), visible);
    // Emptied again, the rule follows.
    dock->render(QList<QImage>{QImage(), QImage(), QImage()}, {});
    // With the icons gone just the buy rule is left: the row "both" stays visible, while "icon"
    // hides.
    QCOMPARE(dock->isVisible(), with_button && buy_visible);
}

void TestPowerSlot::dock_active_tint_pop_and_clicks()
{
    PowersRig rig;
    auto *dock = rig.make<LocalPowerDock>(QStringLiteral("LocalPowerDock {}"));
    dock->render(QList<QImage>{icon(1), icon(3), QImage()}, {});
    QCOMPARE(dock->panel_tint(), LocalPowerDock::IDLE_TINT);
    QSignalSpy clicks(dock, &LocalPowerDock::slot_clicked);
    QSignalSpy buys(dock, &LocalPowerDock::buy_clicked);
    // An inactive dock swallows the click even though slot 0 holds a power.
    rig.fx.click(dock->get_slot(0));
    QCOMPARE(clicks.count(), 0);

    dock->set_active(true);
    QVERIFY(dock->IsActive());
    QCOMPARE(dock->panel_tint(), QColor(Qt::white));
    // Activation plays a short pop: above 1.04 after 0.1 s and exactly 1.0 by 0.3 s. Waiting for
    // its end also means the next click meets a dock at its normal size.
    seconds(0.1);
    QVERIFY(dock->scale() > 1.04);
    seconds(0.2);
    QCOMPARE(dock->scale(), 1.0);
    rig.fx.click(dock->get_slot(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);

    // The accent colour must not replace the white tint while the dock is active.
    dock->set_accent_color(Qt::green);
    QCOMPARE(dock->panel_tint(), QColor(Qt::white));
    dock->set_buy_visible(true);
    auto *buy = dock->part_item(QStringLiteral("BuyButton"));
    QVERIFY(buy && buy->isVisible());
    rig.fx.click(buy);
    QCOMPARE(buys.count(), 1);
    // The button stays in place when disabled, so the click still lands on it but the count
    // remains 1.
    dock->set_buy_enabled(false);
    rig.fx.click(buy);
    QCOMPARE(buys.count(), 1);

    dock->set_slot_usable(0, true);
    dock->set_slot_passive(1, true);
    // An index beyond the slots is ignored, as in the row.
    dock->set_slot_usable(5, true);
    QVERIFY(dock->get_slot(0)->Usable());
    QVERIFY(dock->get_slot(1)->passive());
    dock->set_active(false);
    QCOMPARE(dock->panel_tint(), LocalPowerDock::IDLE_TINT);
    // The usable mark set above doesn't change the style: a filled slot in the dock keeps
    // slot_filled.
    QCOMPARE(dock->get_slot(0)->current_style()->name(), QStringLiteral("slot_filled"));
}

QTEST_MAIN(TestPowerSlot)
#include "test_power_slot.moc"
