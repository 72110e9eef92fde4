/*
 * Drives one BackgammonDice item in a scene of 360 by 260 and reads back its slots, scale,
 * buttons, marks and sound events. Every test builds its own Scene, so no state passes from one
 * test to the next. Calls on the item change its values at once, while settle or frames lets the
 * scene catch up before a click or a check of what is visible.
 */
#include "backgammon_scene_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace bg_test;

class TestBackgammonDice : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, ahead of the other slots, so the environment is ready before
    // the first Scene is built.
    void initTestCase() { TestLoop::init_test_env(); }

    void faces_and_fresh_roll_sound();
    void physical_dice_hide_faces();
    void modes_show_their_buttons();
    void use_marks();
};

void TestBackgammonDice::faces_and_fresh_roll_sound()
{
    Scene s(DICE, QSizeF(360, 260));
    auto *d = qobject_cast<BackgammonDice *>(s.root.data());
    QVERIFY(d);
    // Five values go in and four come out: there are four slots, and the surplus is dropped.
    d->show_dice({6, 6, 6, 6, 6}, false);
    QCOMPARE(d->slot_values(), (QVariantList{6, 6, 6, 6}));
    QCOMPARE(s.events(QStringLiteral("dice_roll")), 1);
    auto *die0 = UiParts::find_path(UiParts::find_item(d, QStringLiteral("DiceSlots")), QStringLiteral("Die0"));
    QVERIFY(die0);
    // The pop starts inside the call, so its first scale is read before a frame runs.
    QCOMPARE(die0->scale(), BackgammonDice::POP_FROM);
    frames(30);
    QCOMPARE(die0->scale(), 1.0);
    s.keep(QStringLiteral("dice_doubles"));
    // Fewer dice after a move pop again, without the sound of a fresh roll.
    d->set_faces({6, 6, 6});
    QCOMPARE(die0->scale(), BackgammonDice::POP_FROM);
    QCOMPARE(d->slot_values(), (QVariantList{6, 6, 6, 0}));
    QCOMPARE(s.events(QStringLiteral("dice_roll")), 1);
    // After an empty list the next faces are a fresh roll again; values enter as 1..6.
    d->set_faces({});
    d->set_faces({0, 9});
    QCOMPARE(s.events(QStringLiteral("dice_roll")), 2);
    // 0 is raised to 1 and 9 lowered to 6. A 0 in slot_values therefore means an empty slot, not a
    // face.
    QCOMPARE(d->slot_values(), (QVariantList{1, 6, 0, 0}));
    frames(30);
    // With false the faces change without a pop, so the scale stays at the 1.0 reached before.
    d->set_faces({3, 5}, false);
    QCOMPARE(die0->scale(), 1.0);
}

void TestBackgammonDice::physical_dice_hide_faces()
{
    Scene s(DICE, QSizeF(360, 260));
    auto *d = qobject_cast<BackgammonDice *>(s.root.data());
    // Set before the faces arrive: they are then stored in last_faces, but nothing is shown,
    // popped or sounded. Undo still follows the second argument of show_dice.
    d->set_physical(true);
    d->show_dice({3, 5}, true);
    QVERIFY(!d->faces_visible());
    QCOMPARE(d->last_faces(), (QList<int>{3, 5}));
    QCOMPARE(s.events(QStringLiteral("dice_roll")), 0);
    auto *die0 = UiParts::find_path(UiParts::find_item(d, QStringLiteral("DiceSlots")), QStringLiteral("Die0"));
    QCOMPARE(die0->scale(), 1.0);
    QVERIFY(d->undo_visible());
}

void TestBackgammonDice::modes_show_their_buttons()
{
    Scene s(DICE, QSizeF(360, 260));
    auto *d = qobject_cast<BackgammonDice *>(s.root.data());
    QSignalSpy rolls(d, &BackgammonDice::roll_pressed);
    QSignalSpy undos(d, &BackgammonDice::undo_pressed);
    d->show_roll();
    s.settle();
    QVERIFY(d->roll_button()->isVisible());
    QVERIFY(!d->undo_button()->isVisible());
    s.keep(QStringLiteral("dice_roll_button"));
    s.w.click(d->roll_button());
    QCOMPARE(rolls.count(), 1);
    d->show_dice({3, 5}, true);
    d->set_gem_rethrow_shown(true);
    d->set_gem_rethrow_info(QStringLiteral("۵"), QStringLiteral("۲"));
    s.settle();
    QVERIFY(!d->roll_button()->isVisible());
    QVERIFY(d->undo_button()->isVisible());
    QVERIFY(d->gem_rethrow_button()->isVisible());
    s.keep(QStringLiteral("dice_faces_undo_rethrow"));
    s.w.click(d->undo_button());
    QCOMPARE(undos.count(), 1);
    d->set_hidden();
    s.settle();
    QVERIFY(!d->isVisible());
}

void TestBackgammonDice::use_marks()
{
    Scene s(DICE, QSizeF(360, 260));
    auto *d = qobject_cast<BackgammonDice *>(s.root.data());
    d->set_physical(true);
    d->show_dice({4, 4, 4}, false);
    const QPointF at = d->mapToScene(QPointF(100, 50));
    // Two counts but one rectangle: the second group has no place and stays invisible.
    d->show_marks({QRectF(at, QSizeF(60, 60))}, {2, 1});
    const QVariantList groups = d->mark_groups();
    QVERIFY(groups.at(0).toMap().value(QStringLiteral("visible")).toBool());
    QVERIFY(!groups.at(1).toMap().value(QStringLiteral("visible")).toBool());
    // The rectangle is given in scene coordinates and y comes back in the item's own: top 50,
    // height 60 and a gap of 8 make 118.
    QCOMPARE(groups.at(0).toMap().value(QStringLiteral("y")).toDouble(), 50.0 + 60 + 8);
    d->show_marks({QRectF(at, QSizeF(60, 60)), QRectF(at + QPointF(100, 0), QSizeF(60, 60))}, {2, 1});
    s.settle();
    QQuickItem *second = UiParts::find_item(d, QStringLiteral("Marks1"));
    QVERIFY(second && second->isVisible());
    QCOMPARE(d->mark_groups().at(1).toMap().value(QStringLiteral("lit")).toInt(), 1);
    s.keep(QStringLiteral("dice_marks"));
    d->hide_marks();
    s.settle();
    QVERIFY(!second->isVisible());
}

QTEST_MAIN(TestBackgammonDice)
#include "test_backgammon_dice.moc"
