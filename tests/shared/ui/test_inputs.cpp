/*
 * Drives the input widgets the way a player would, in a real window with mouse clicks and key
 * presses, and then checks both their state and the look of their named parts. A rule tested for
 * most of them is that a change made from code stays silent, while a player's action emits a
 * signal. Animations are advanced by TestLoop::step(), so positions part of the way can be
 * checked. The helpers click in an item's own coordinates, read the current field style and list
 * tabs by where they stand on screen. Each test starts without the saved preferences file.
 */
#include "core/local_prefs.h"
#include "shared/ui/box_panel.h"
#include "shared/ui/design.h"
#include "shared/ui/list_spawner.h"
#include "shared/ui/slider_toggle.h"
#include "shared/ui/stake_chip.h"
#include "shared/ui/styled_slider.h"
#include "shared/ui/tab_item.h"
#include "shared/ui/tabbed_list_panel.h"
#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_input.h"
#include "shared/ui/ui_motion.h"
#include "ui_test_env.h"

#include <QFile>
#include <QSignalSpy>
#include <QStyleHints>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <optional>

// Keeps the statically linked module in the executable, so that the scenes below can use its
// types.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)

using UiTest::part;

namespace {

// Clicks at a point in the item's own units, or at its centre when none is given. mapToScene()
// applies the scale and offset of the parents, so callers need not know the size of the window. A
// point outside the item is allowed, which the slider test relies on.
void click(QQuickWindow *w, QQuickItem *item, std::optional<QPointF> at = {})
{
    const QPointF local = at ? *at : QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
}

// Gives the name of the style the field is drawn with, or an empty string if the panel or its
// style is missing, so the caller's comparison fails instead of crashing.
QString field_style(UIInput *in)
{
    auto *panel = qobject_cast<BoxPanel *>(UiParts::find_unique(in, "Field"));
    return panel && panel->box_style() ? panel->box_style()->name() : QString();
}

// Orders the tabs by x, since childItems() does not follow the layout: a mirrored or reversed row
// keeps the same list of children while their positions change.
QStringList keys_in_row_order(QQuickItem *row)
{
    QList<TabItem *> tabs;
    for (QQuickItem *c : row->childItems())
        if (auto *t = qobject_cast<TabItem *>(c))
            tabs.append(t);
    std::sort(tabs.begin(), tabs.end(), [](TabItem *a, TabItem *b) { return a->x() < b->x(); });
    QStringList keys;
    for (TabItem *t : tabs)
        keys.append(t->tab_key());
    return keys;
}

} // namespace

class TestInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // Runs before each test function and data row, so a preference stored by an earlier one cannot
    // be read back from the file.
    void init() { QFile::remove(LocalPrefs::path()); }

    void input_secret_without_reveal();
    void input_reveal_toggle();
    void input_error_cleared_by_typing();
    void input_code_writes_are_not_edits();
    void input_shake_honours_reduced_motion();
    void input_settings_after_shown();
    void switch_set_value();
    void switch_pressed_twice();
    void switch_knob_stays_on_the_track_data();
    void switch_knob_stays_on_the_track();
    void switch_reduced_motion_jumps();
    void slider_grown_touch_area_data();
    void slider_grown_touch_area();
    void stake_chip_states_data();
    void stake_chip_states();
    void tabs_selection();
    void tabs_rtl_reverses_order_data();
    void tabs_rtl_reverses_order();
    void tab_hit_rect();
    void list_spawner();
};

// Secrecy beats the requested keyboard: the scene asks for the e-mail one, yet the password
// keyboard and its input hints must be in force. Without reveal_toggle the eye button stays
// hidden.
void TestInputs::input_secret_without_reveal()
{
    WindowFixture w{432, 936};
    auto *in = qobject_cast<UIInput *>(w.create("UIInput { secret: true; reveal_toggle: false; keyboard: UIInputBase.KEYBOARD_EMAIL_ADDRESS }"));
    QVERIFY(in);
    QVERIFY(!part<QQuickItem>(in, "Reveal")->isVisible());
    QCOMPARE(in->effective_keyboard(), int(UIInput::KEYBOARD_PASSWORD));
    QCOMPARE(in->edit()->property("inputMethodHints").toInt(), UIInput::input_hints_for(UIInput::KEYBOARD_PASSWORD));
    QCOMPARE(in->edit()->property("echoMode").toInt(), 2); // masked
    QVERIFY(!part<QQuickItem>(in, "ErrorLabel")->isVisible());
    QVERIFY(!part<QQuickItem>(in, "Icon")->isVisible());
    QCOMPARE(field_style(in), QStringLiteral("b_field"));
}

// Clicks the eye twice to go round the full cycle: masked, readable, masked again. Icon and
// tooltip describe what the next click will do, so they change together with the echo mode.
void TestInputs::input_reveal_toggle()
{
    WindowFixture w{432, 936};
    auto *in = qobject_cast<UIInput *>(w.create("UIInput { secret: true; reveal_toggle: true; width: 600 }"));
    auto *reveal = part<UiButton>(in, "Reveal");
    QVERIFY(reveal->isVisible());
    const QUrl scene_icon = reveal->icon();
    QCOMPARE(scene_icon, UiIcons::icon("eye"));
    QVERIFY(reveal->text().isEmpty());
    click(w.window.data(), reveal);
    // These numbers are QML's TextInput.EchoMode: 0 shows the text as typed and 2 masks it.
    QCOMPARE(in->edit()->property("echoMode").toInt(), 0);
    QCOMPARE(reveal->icon(), UiIcons::icon("eye_off"));
    QCOMPARE(reveal->tooltip_text(), QStringLiteral("پنهان کردن رمز"));
    click(w.window.data(), reveal);
    QCOMPARE(in->edit()->property("echoMode").toInt(), 2);
    QCOMPARE(reveal->icon(), UiIcons::icon("eye"));
    QCOMPARE(reveal->tooltip_text(), QStringLiteral("نمایش رمز"));
    QVERIFY(reveal->text().isEmpty());
}

// Follows the field's look through focus, error, typing and loss of focus. An error outranks
// focus, and focus outranks the plain style, so clearing the error brings back whichever of the
// other two applies.
void TestInputs::input_error_cleared_by_typing()
{
    WindowFixture w{432, 936};
    auto *in = qobject_cast<UIInput *>(w.create("UIInput { width: 600 }"));
    QSignalSpy changed(in, &UIInput::text_changed);
    QSignalSpy submitted(in, &UIInput::text_submitted);
    in->focus_edit();
    // Waits, because the window system may deliver the activation that active focus needs a little
    // later.
    QTRY_VERIFY(in->edit()->hasActiveFocus());
    QCOMPARE(field_style(in), QStringLiteral("b_field_focus"));
    in->set_error("ایمیل معتبر نیست");
    QVERIFY(part<QQuickItem>(in, "ErrorLabel")->isVisible());
    QCOMPARE(part<QQuickItem>(in, "ErrorLabel")->property("text").toString(), QStringLiteral("ایمیل معتبر نیست"));
    QVERIFY(in->is_invalid());
    QCOMPARE(field_style(in), QStringLiteral("b_field_error"));

    // One typed character has to do three things: hide the message, drop the invalid mark and
    // report the new text once.
    QTest::keyClick(w.window.data(), Qt::Key_A);
    QVERIFY(!part<QQuickItem>(in, "ErrorLabel")->isVisible());
    QVERIFY(!in->is_invalid());
    QCOMPARE(field_style(in), QStringLiteral("b_field_focus"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("a"));

    QTest::keyClick(w.window.data(), Qt::Key_Return);
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(submitted.first().first().toString(), QStringLiteral("a"));

    in->edit()->setFocus(false);
    QTRY_COMPARE(field_style(in), QStringLiteral("b_field"));
    // Marks the field without a message; the error style must appear even though the field has no
    // focus, and go away with the flag.
    in->set_invalid(true);
    QCOMPARE(field_style(in), QStringLiteral("b_field_error"));
    in->set_invalid(false);
    QCOMPARE(field_style(in), QStringLiteral("b_field"));
}

// Text set by code emits no text_changed and leaves an existing error alone; only typing or
// clear_error() removes it. A form can therefore fill a field and flag it in either order.
void TestInputs::input_code_writes_are_not_edits()
{
    WindowFixture w{432, 936};
    auto *in = qobject_cast<UIInput *>(w.create("UIInput {}"));
    QSignalSpy changed(in, &UIInput::text_changed);
    in->set_error("خطا");
    in->set_text("۱۲۳ abc");
    // Persian digits stay Persian: the field hands back exactly the text it was given.
    QCOMPARE(in->text(), QStringLiteral("۱۲۳ abc")); // converts nothing
    QCOMPARE(changed.count(), 0);
    QVERIFY(in->is_invalid());
    QVERIFY(part<QQuickItem>(in, "ErrorLabel")->isVisible());
    in->clear_error();
    QVERIFY(!in->is_invalid());
    QVERIFY(!part<QQuickItem>(in, "ErrorLabel")->isVisible());
}

// Samples the position after each of 40 steps of 0.01 and keeps the largest distance from x = 40.
// Normally the field swings about 10 units and ends exactly where it began; with reduced motion it
// must not move at all.
void TestInputs::input_shake_honours_reduced_motion()
{
    for (bool reduced : {false, true}) {
        // Set before the field exists, so both the scene and the shake see the setting.
        UIMotion::set_reduced_motion(reduced);
        WindowFixture w{432, 936};
        auto *in = qobject_cast<UIInput *>(w.create("UIInput { x: 40 }"));
        in->set_error("x");
        double furthest = 0;
        for (int i = 0; i < 40; ++i) {
            TestLoop::step(0.01, 0.01);
            furthest = qMax(furthest, qAbs(in->x() - 40));
        }
        QCOMPARE(in->x(), 40.0);
        if (reduced)
            QCOMPARE(furthest, 0.0);
        else
            QVERIFY(qAbs(furthest - 10.0) < 0.5);
    }
}

// Changes each setting after the field has been created. Values read just once at creation would
// pass the other tests and fail here.
void TestInputs::input_settings_after_shown()
{
    WindowFixture w{432, 936};
    auto *in = qobject_cast<UIInput *>(w.create("UIInput {}"));
    in->setProperty("placeholder", "ایمیل");
    QCOMPARE(part<QQuickItem>(in, "Placeholder")->property("text").toString(), QStringLiteral("ایمیل"));
    in->setProperty("leading_icon", UiIcons::icon("chat"));
    QVERIFY(part<QQuickItem>(in, "Icon")->isVisible());
    in->setProperty("keyboard", int(UIInput::KEYBOARD_EMAIL_ADDRESS));
    QCOMPARE(in->edit()->property("inputMethodHints").toInt(), UIInput::input_hints_for(UIInput::KEYBOARD_EMAIL_ADDRESS));
    in->setProperty("secret", true);
    QCOMPARE(in->edit()->property("echoMode").toInt(), 2);
    // Secrecy alone does not bring the button; it appears once reveal_toggle is set as well.
    QVERIFY(!part<QQuickItem>(in, "Reveal")->isVisible());
    in->setProperty("reveal_toggle", true);
    QVERIFY(part<QQuickItem>(in, "Reveal")->isVisible());
    in->setProperty("invalid", true);
    QCOMPARE(field_style(in), QStringLiteral("b_field_error"));
}

// Covers the ways code can set the switch: with animation, without it, and to the value it already
// has. None of them may emit toggled.
void TestInputs::switch_set_value()
{
    WindowFixture w{432, 936};
    auto *sw = qobject_cast<SliderToggle *>(w.create("SliderToggle { is_on: true }"));
    QVERIFY(sw);
    QSignalSpy toggled(sw, &SliderToggle::toggled);
    QCOMPARE(sw->knob_position(), 1.0); // shown without animation when it appears
    QCOMPARE(UiParts::find_path(sw, "Bg")->property("source").toUrl(), UiIcons::texture("b_toggle_track_on"));
    QCOMPARE(UiParts::find_path(sw, "Handle")->property("source").toUrl(), UiIcons::texture("b_knob"));
    // The value is unchanged, so no animation starts.
    sw->set_value(true);
    QVERIFY(!sw->animating());
    sw->set_knob_position(0.4); // as if stopped half way
    // Although the value is the same, the call redraws the switch, so a knob left at 0.4 goes back
    // to its end.
    sw->set_value_no_signal(true);
    QCOMPARE(sw->knob_position(), 1.0); // shown again, at once
    sw->set_value(false);
    QVERIFY(sw->animating());
    // Long enough for the slide to finish; the track and knob pictures must have followed by then.
    TestLoop::step(0.3, 0.02);
    QCOMPARE(sw->knob_position(), 0.0);
    QCOMPARE(UiParts::find_path(sw, "Bg")->property("source").toUrl(), UiIcons::texture("b_toggle_track"));
    QCOMPARE(UiParts::find_path(sw, "Handle")->property("source").toUrl(), UiIcons::texture("b_knob_off"));
    // The second argument turns the animation off, so the knob is at its end without any step.
    sw->set_value(true, false);
    QCOMPARE(sw->knob_position(), 1.0);
    QCOMPARE(toggled.count(), 0);
}

// Presses again while the knob is still moving. It has to turn round from where it is, without
// jumping to an end first, and each press reports its own new value.
void TestInputs::switch_pressed_twice()
{
    WindowFixture w{432, 936};
    auto *sw = qobject_cast<SliderToggle *>(w.create("SliderToggle { x: 200; y: 200 }"));
    QSignalSpy toggled(sw, &SliderToggle::toggled);
    click(w.window.data(), sw);
    TestLoop::step(0.1, 0.02);
    const double mid = sw->knob_position();
    QVERIFY(mid > 0.0 && mid < 1.0);
    // Waits past the double-click interval, or the second press could arrive as a double click
    // instead of a new one.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    click(w.window.data(), sw);
    TestLoop::step(0.02, 0.02);
    // One short step after the second press the knob is already below mid but not yet at 0, which
    // proves it left from the middle of the track.
    QVERIFY(sw->knob_position() < mid && sw->knob_position() > 0.0); // from where it was
    TestLoop::step(0.3, 0.02);
    QCOMPARE(sw->knob_position(), 0.0);
    QVERIFY(!sw->is_on());
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).first().toBool(), true);
    QCOMPARE(toggled.at(1).first().toBool(), false);
}

namespace {

// The window lays out right to left; a left-to-right parent turns the mirroring off.
QString in_direction(bool rtl, const QString &body)
{
    return rtl ? body : QStringLiteral("Item { LayoutMirroring.enabled: false; LayoutMirroring.childrenInherit: true; %1 }").arg(body);
}

// Finds the widget whether it is the scene's root or sits inside the wrapper made by
// in_direction(). Gives null when there is none.
template <typename T> T *first_below(QQuickItem *item)
{
    if (auto *t = qobject_cast<T *>(item))
        return t;
    const QList<T *> found = items_below<T>(item);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

void TestInputs::switch_knob_stays_on_the_track_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("right to left") << true;
    QTest::newRow("left to right") << false;
}

// Checks the knob at both ends and in the middle, in both reading directions, since a mirrored
// track swaps the ends but not the meaning of 0 and 1.
void TestInputs::switch_knob_stays_on_the_track()
{
    QFETCH(bool, rtl);
    WindowFixture w{432, 936};
    auto *sw = first_below<SliderToggle>(w.create(in_direction(rtl, "SliderToggle { width: 160; height: 56 }")));
    QVERIFY(sw);
    QQuickItem *bg = UiParts::find_path(sw, "Bg");
    QQuickItem *handle = UiParts::find_path(sw, "Handle");
    QCOMPARE(sw->knob_width(), 56.0);
    // The start of the track is where the reading starts: the right end when mirrored.
    const double start = rtl ? bg->x() + bg->width() - handle->width() : bg->x();
    const double end = rtl ? bg->x() : bg->x() + bg->width() - handle->width();
    sw->set_knob_position(0.0);
    QCOMPARE(handle->x(), start);
    sw->set_knob_position(1.0);
    QCOMPARE(handle->x(), end);
    sw->set_knob_position(0.5);
    // The middle is the same for both directions: 80 - 28 = 52 from the left edge.
    QCOMPARE(handle->x(), bg->x() + 0.5 * 160 - 0.5 * 56);
    // A switch set the other way round starts where its on position says.
    auto *flipped = first_below<SliderToggle>(w.create(in_direction(rtl, "SliderToggle { on_position: 0.0; off_position: 1.0 }")));
    // The switch is off, and its off position is 1.0, so it has to appear there without being
    // touched.
    QCOMPARE(flipped->knob_position(), 1.0);
}

// With reduced motion a press moves the knob to its end at once, with no step of the loop, and
// still reports the change.
void TestInputs::switch_reduced_motion_jumps()
{
    UIMotion::set_reduced_motion(true);
    WindowFixture w{432, 936};
    auto *sw = qobject_cast<SliderToggle *>(w.create("SliderToggle { x: 200; y: 200 }"));
    QSignalSpy toggled(sw, &SliderToggle::toggled);
    click(w.window.data(), sw);
    QCOMPARE(sw->knob_position(), 1.0);
    QVERIFY(!sw->animating());
    QCOMPARE(toggled.count(), 1);
}

void TestInputs::slider_grown_touch_area_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("right to left") << true;
    QTest::newRow("left to right") << false;
}

// Checks that a slider can be pressed outside its drawn area, within the margins of hit_grow, and
// that the scale runs from the right when the layout is mirrored.
void TestInputs::slider_grown_touch_area()
{
    QFETCH(bool, rtl);
    WindowFixture w{432, 936};
    auto *s = first_below<StyledSlider>(
        w.create(in_direction(rtl, "StyledSlider { x: 100; y: 300; width: 400; height: 48; hit_grow: [0, 30, 0, 30] }")));
    QVERIFY(s);
    QCOMPARE(s->mirrored(), rtl);
    // The growth is given as left, top, right, bottom. Here the top moves up by 30 and the height
    // becomes 48 + 30 + 30 = 108, while the width stays 400.
    QCOMPARE(s->hit_rect(), QRectF(0, -30, 400, 108));
    // Three quarters along from the left: three quarters of the scale, or one quarter of it
    // when the scale starts on the right.
    const double far = rtl ? 25 : 75, near = rtl ? 75 : 25;
    click(w.window.data(), s, QPointF(300, -20)); // above the slider, inside the growth
    // x = 300 of 400 is 75 on the scale, or 25 when mirrored. A tolerance of 1 is needed because
    // click() rounds to whole pixels, and one pixel is about 1.7 units in a window scaled by 0.6.
    QVERIFY(qAbs(s->value() - far) <= 1);
    // This x would set the other value, so an unchanged slider shows that the press was ignored.
    click(w.window.data(), s, QPointF(100, -45)); // beyond it: nothing
    QVERIFY(qAbs(s->value() - far) <= 1);
    // y = 70 is below the slider's 48 but above the lower limit of 78, so this one counts.
    click(w.window.data(), s, QPointF(100, 70));
    QVERIFY(qAbs(s->value() - near) <= 1);
}

// The three flags act on different things. Being open decides the button style, being picked
// decides the colours of the amount, and the lock icon appears only on a chip that is both closed
// and locked; an open one shows the coin even with the lock flag set.
void TestInputs::stake_chip_states_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("closed locked") << false << false << true << "lock" << "b_btn_tertiary_disabled" << Design::B_TEXT_TAB << Design::B_OUTLINE_DARK;
    QTest::newRow("closed") << false << false << false << "coin" << "b_btn_tertiary_disabled" << Design::B_TEXT_TAB << Design::B_OUTLINE_DARK;
    QTest::newRow("open locked") << false << true << true << "coin" << "b_btn_tertiary" << Design::B_TEXT_CREAM_NUM << Design::B_OUTLINE_DARK;
    QTest::newRow("picked") << true << true << false << "coin" << "b_btn_tertiary" << Design::TEXT_PRIMARY << Design::B_OUTLINE_CRYSTAL;
    QTest::newRow("picked closed") << true << false << false << "coin" << "b_btn_tertiary_disabled" << Design::TEXT_PRIMARY << Design::B_OUTLINE_CRYSTAL;
}

void TestInputs::stake_chip_states()
{
    QFETCH(bool, picked);
    QFETCH(bool, open);
    QFETCH(bool, lock);
    QFETCH(QString, icon);
    QFETCH(QString, style);
    QFETCH(QColor, colour);
    QFETCH(QColor, outline);
    WindowFixture w{432, 936};
    auto *chip = qobject_cast<StakeChip *>(w.create("StakeChip {}"));
    QVERIFY(chip);
    QSignalSpy toggled(chip, &UiButton::toggled);
    QSignalSpy pressed(chip, &UiButton::pressed);
    chip->set_amount(25000);
    // Amounts are grouped in thousands with a comma.
    QCOMPARE(part<QQuickItem>(chip, "Amount")->property("text").toString(), QStringLiteral("25,000"));
    chip->set_state(picked, open, lock);
    QCOMPARE(chip->button_pressed(), picked);
    QCOMPARE(part<QQuickItem>(chip, "Icon")->property("source").toUrl(), UiIcons::icon(icon));
    QCOMPARE(chip->normal_style()->name(), style);
    // Hovering must not change the look, so both states carry the same style.
    QCOMPARE(chip->hover_style()->name(), style);
    // QML keeps colours in 8-bit channels.
    QCOMPARE(part<QQuickItem>(chip, "Amount")->property("color").value<QColor>().rgba(), colour.rgba());
    QCOMPARE(part<QQuickItem>(chip, "Amount")->property("outline_color").value<QColor>().rgba(), outline.rgba());
    // The chip is a button that can be toggled; setting its state from code must not look like a
    // press to its listeners.
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(pressed.count(), 0);
}

// Follows the selection through adding, pressing, choosing by key and clearing. tab_changed
// reports presses only, so its count stays put whenever code moves the selection.
void TestInputs::tabs_selection()
{
    WindowFixture w{432, 936};
    auto *panel = qobject_cast<TabbedListPanel *>(w.create("TabbedListPanel { width: 700; height: 600 }"));
    QVERIFY(panel);
    QVERIFY(panel->list_content());
    QCOMPARE(panel->list_content()->objectName(), QStringLiteral("ListContent"));
    QSignalSpy changed(panel, &TabbedListPanel::tab_changed);

    TabItem *friends = panel->add_tab("دوستان", "friends");
    QVERIFY(friends);
    // The first tab added is selected by itself, and no signal tells of it.
    QVERIFY(friends->selected());
    QCOMPARE(panel->selected_key(), QStringLiteral("friends"));
    QCOMPARE(changed.count(), 0);
    TabItem *requests = panel->add_tab("درخواست‌ها", "requests", UiIcons::icon("chat"));
    QVERIFY(!requests->selected());
    QCOMPARE(requests->icon(), UiIcons::icon("chat"));

    // Looks of the two states.
    QVERIFY(part<QQuickItem>(friends, "FocusLine")->isVisible());
    QCOMPARE(friends->normal_style()->name(), QStringLiteral("b_tab_selected"));
    QCOMPARE(friends->font_color(), Design::TEXT_PRIMARY);
    QCOMPARE(friends->outline_color(), Design::B_OUTLINE_CRYSTAL);
    QVERIFY(!part<QQuickItem>(requests, "FocusLine")->isVisible());
    QCOMPARE(requests->normal_style()->name(), QStringLiteral("b_tab"));
    QCOMPARE(requests->pressed_style()->name(), QStringLiteral("b_tab_selected"));
    QCOMPARE(requests->font_color(), Design::B_TEXT_TAB);
    QCOMPARE(requests->outline_color(), Design::B_OUTLINE_DARK);
    QCOMPARE(friends->normal_style(), requests->pressed_style()); // shared, loaded once

    QSignalSpy tab_selected(requests, &TabItem::tab_selected);
    w.settle(); // the strip lays its tabs out before a player can press one
    click(w.window.data(), requests);
    QCOMPARE(tab_selected.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().first().toString(), QStringLiteral("requests"));
    QVERIFY(requests->selected());
    QVERIFY(!friends->selected());
    // Keeps the next press from being merged with the last one into a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    click(w.window.data(), requests); // already selected: still reported
    QCOMPARE(changed.count(), 2);

    panel->select_tab("friends");
    QVERIFY(friends->selected());
    QVERIFY(!requests->selected());
    QCOMPARE(panel->selected_key(), QStringLiteral("friends"));
    // An unknown key takes the highlight off every tab but leaves selected_key at its last valid
    // value, so the two can differ from here on.
    panel->select_tab("nothing");
    QVERIFY(!friends->selected());
    QVERIFY(!requests->selected());
    QCOMPARE(panel->selected_key(), QStringLiteral("friends"));
    QCOMPARE(changed.count(), 2);

    // Clearing also forgets the key, so the next tab added counts as the first and is selected
    // again.
    panel->clear_tabs();
    QCOMPARE(panel->selected_key(), QString());
    QVERIFY(panel->tabs().isEmpty());
    TabItem *again = panel->add_tab("همه", "all");
    QVERIFY(again->selected());
    QCOMPARE(panel->selected_key(), QStringLiteral("all"));
    QCOMPARE(changed.count(), 2);
}

void TestInputs::tabs_rtl_reverses_order_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("panel") << "TabbedListPanel { width: 700; height: 400 }" << false << QStringList{"A", "B", "C"};
    QTest::newRow("panel rtl") << "TabbedListPanel { width: 700; height: 400; tabs_rtl: true }" << true << QStringList{"C", "B", "A"};
    QTest::newRow("strip") << "GameTabStrip {}" << false << QStringList{"A", "B", "C"};
    QTest::newRow("strip rtl") << "GameTabStrip { tabs_rtl: true }" << true << QStringList{"C", "B", "A"};
}

// Runs the same steps on the panel and on the bare strip. Reversing changes only where the tabs
// stand; the first one added remains the selected one.
void TestInputs::tabs_rtl_reverses_order()
{
    QFETCH(QString, scene);
    QFETCH(bool, rtl);
    QFETCH(QStringList, order);
    WindowFixture w{432, 936};
    QQuickItem *host = w.create(scene);
    QVERIFY(host);
    QCOMPARE(host->property("tabs_rtl").toBool(), rtl);
    for (const QString &k : QStringList{"A", "B", "C"})
        QVERIFY(QMetaObject::invokeMethod(host, "add_tab", Q_ARG(QString, "tab " + k), Q_ARG(QString, k), Q_ARG(QUrl, QUrl())));
    // In the panel the tabs live in a row inside the strip, while the strip is itself the row.
    QQuickItem *row = qobject_cast<TabbedListPanel *>(host) ? UiParts::find_path(host, "TabStrip/TabRow") : host;
    QTRY_COMPARE(keys_in_row_order(row), order);
    QCOMPARE(host->property("selected_key").toString(), QStringLiteral("A")); // the first added, wherever it stands
}

void TestInputs::tab_hit_rect()
{
    WindowFixture w{432, 936};
    auto *panel = qobject_cast<TabbedListPanel *>(w.create("TabbedListPanel { width: 700; height: 400 }"));
    TabItem *tab = panel->add_tab("x", "x");
    // The touch area grows by 5 on the left and right and by 10 at the top, with nothing added
    // below: the height gains 10 in all, and the top edge moves up by those same 10.
    QCOMPARE(tab->hit_rect(), QRectF(-5, -10, tab->width() + 10, tab->height() + 10));
}

// populate() replaces whatever the container holds with one node per data entry, in data order,
// and hands each node to the optional configure function.
void TestInputs::list_spawner()
{
    WindowFixture w{432, 936};
    QQuickItem *list = w.create("Column { Item {} Item {} }");
    const QUrl scene("qrc:/qt/qml/Torva/Ui/BListRow.qml");
    QList<QPair<QString, QString>> seen;
    const QVariantList data = {QVariantMap{{"name", "علی"}}, QVariantMap{{"name", "مریم"}}};
    // The function runs while populate() is still working, once per entry, so it can already reach
    // the node's named parts and fill them.
    const QList<QQuickItem *> made = ListSpawner::populate(list, scene, data, [&](QQuickItem *node, const QVariant &item) {
        // Already in the container, its parts ready.
        QCOMPARE(node->parentItem(), list);
        QVERIFY(UiParts::find_unique(node, "Title"));
        QMetaObject::invokeMethod(node, "set_title", Q_ARG(QString, item.toMap().value("name").toString()));
        seen.append({item.toMap().value("name").toString(), UiParts::find_unique(node, "Title")->property("text").toString()});
    });
    QCOMPARE(made.size(), 2);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].second, QStringLiteral("علی"));
    QCOMPARE(seen[1].second, QStringLiteral("مریم"));
    // Old children are released with deferred deletion, which a test without a running event loop
    // has to deliver itself before the children can be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->childItems().size(), 2); // the two old children are gone
    QCOMPARE(list->childItems(), made);

    // Without a configure function the entries only set the number of nodes; their values are not
    // used.
    ListSpawner::populate(list, scene, {1, 2, 3});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->childItems().size(), 3); // unconfigured
    // An empty list is a valid request and leaves the container empty.
    ListSpawner::populate(list, scene, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(list->childItems().isEmpty());

    // From QML, with a Component and a configure function.
    QQuickItem *q = w.create(R"(Item {
        Column { id: box; objectName: "box" }
        Component { id: dot; Rectangle { width: 10; height: 10; property var item } }
        function fill() { return ListSpawner.populate(box, dot, ["a", "b"], function(node, item) { node.item = item }) }
    })");
    // Functions written in QML return their result as a QVariant, so the call has to receive it as
    // one.
    QVariant r;
    QVERIFY(QMetaObject::invokeMethod(q, "fill", Q_RETURN_ARG(QVariant, r)));
    QQuickItem *box = part<QQuickItem>(q, "box");
    QCOMPARE(box->childItems().size(), 2);
    QCOMPARE(box->childItems()[1]->property("item").toString(), QStringLiteral("b"));
}

QTEST_MAIN(TestInputs)
#include "test_inputs.moc"
