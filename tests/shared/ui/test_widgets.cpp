/*
 * Builds small QML snippets in a test window and checks how the shared widgets react to setters,
 * property writes, clicks and stepped time. Most tests follow one path: a WindowFixture creates
 * the item, a cast gives its C++ type, a change is made, and then the named child parts are read
 * back for text, icon or visibility. Whether a value is assigned before or after the item is shown
 * matters, because several widgets treat the two differently, and the tests pin that down widget
 * by widget. Slots ending in _data feed rows to the test of the same name. Two tests compare
 * grabbed pixels instead of properties.
 */
#include "core/local_prefs.h"
#include "shared/ui/b_card.h"
#include "shared/ui/box_panel.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/b_hit_button.h"
#include "shared/ui/b_level_badge.h"
#include "shared/ui/b_list_row.h"
#include "shared/ui/b_play_button.h"
#include "shared/ui/b_profile_card.h"
#include "shared/ui/b_ribbon.h"
#include "shared/ui/b_tile_button.h"
#include "shared/ui/design.h"
#include "shared/ui/empty_state_label.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/red_badge.h"
#include "shared/ui/screen_title_bar.h"
#include "shared/ui/stylish_button.h"
#include "shared/ui/ui_icons.h"
#include "shared/ui/ui_motion.h"
#include "shared/ui/ui_progress_bar.h"
#include "support/log_capture.h"
#include "ui_test_env.h"

#include <QFile>
#include <QPainter>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <limits>
#include <optional>

// The QML modules are static plugins. Without these references the linker may drop them, and the
// snippets could not resolve types such as BCard or FxSparkle.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)

using UiTest::part;

namespace {

// Reads the text through the property system, so it works for any part with a "text" property. A
// part that isn't found yields "<missing LevelLabel>" or the like, which makes the comparison fail
// with the part's name in the message instead of crashing on null.
QString text_of(QQuickItem *root, const char *name)
{
    QObject *o = UiParts::find_unique(root, QLatin1String(name));
    return o ? o->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// isVisible() is the effective state, so a part inside a hidden parent counts as not shown. False
// also covers a part that isn't found or isn't an item.
bool shown(QQuickItem *root, const char *name)
{
    auto *o = qobject_cast<QQuickItem *>(UiParts::find_unique(root, QLatin1String(name)));
    return o && o->isVisible();
}

// Sends a left click at a point in the item's own coordinates, its centre by default. The event
// goes to the window, which decides who receives it; the item only supplies the position. That is
// why points outside the item are allowed and why an item on top can take the click.
void click(QQuickWindow *w, QQuickItem *item, std::optional<QPointF> at = {})
{
    const QPointF local = at ? *at : QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(w, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot named like another
// plus "_data" is not a test but fills the table for it, and the test then runs once per row.
class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // Called before each test function and again before each data row, so preferences stored by
    // one run don't carry over into the next. A file that doesn't exist just makes remove() return
    // false.
    void init() { QFile::remove(LocalPrefs::path()); }
    void a_missing_required_part_is_a_warning();

    void format_amount_data();
    void format_amount();
    void red_badge_data();
    void red_badge();
    void level_badge_before_and_after_shown();
    void card_state_before_and_after_shown();
    void card_price_and_ribbon();
    void card_action_signal();
    void currency_pill();
    void hit_button_grows_its_touch_area();
    void list_row();
    void play_button_modes_data();
    void play_button_modes();
    void play_button_before_shown();
    void play_button_same_mode_keeps_running();
    void play_button_reduced_motion_is_still();
    void profile_card();
    void ribbon_fits_with_the_packaged_font_data();
    void ribbon_fits_with_the_packaged_font();
    void ribbon_refits();
    void tile_button_badge();
    void stylish_button();
    void empty_state_label();
    void title_bar();
    void flat_panel_corners_hold_no_light();
    void box_panel_draws_its_look_once_data();
    void box_panel_draws_its_look_once();
};

void TestWidgets::format_amount_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1,000";
    QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
    QTest::newRow("-2500") << qint64(-2500) << "-2,500";
    QTest::newRow("-1") << qint64(-1) << "-1";
    // Six digits behind a sign is the case that catches grouping done on the whole string:
    // counting "-" as a character would give "-,100,000".
    QTest::newRow("-100000") << qint64(-100000) << "-100,000";
    QTest::newRow("max") << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807";
    // The lowest qint64 has no positive counterpart, so a formatter that negates the value first
    // would overflow here.
    QTest::newRow("min") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
}

void TestWidgets::format_amount()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(BCurrencyPill::format_amount(value), text);
}

// Visibility depends on count > 0 and the text on count > max: 99 of 99 stays "99", 100 becomes
// "99+", and 12 with a max of 9 becomes "9+". The label is written even when the badge is hidden,
// hence "0" and "-4" in the first two rows.
void TestWidgets::red_badge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << 99 << false << "0";
    QTest::newRow("negative") << -4 << 99 << false << "-4";
    QTest::newRow("one") << 1 << 99 << true << "1";
    QTest::newRow("at max") << 99 << 99 << true << "99";
    QTest::newRow("over max") << 100 << 99 << true << "99+";
    QTest::newRow("small max") << 12 << 9 << true << "9+";
}

void TestWidgets::red_badge()
{
    QFETCH(int, count);
    QFETCH(int, max);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    WindowFixture w{432, 936};
    // Set before it is shown: applied when it appears.
    auto *badge = qobject_cast<RedBadge *>(w.create(QStringLiteral("RedBadge { count: %1; maxDisplay: %2 }").arg(count).arg(max), false));
    QVERIFY(badge);
    QCOMPARE(text_of(badge, "CountLabel"), QStringLiteral("0")); // the scene's
    w.show(badge);
    QCOMPARE(badge->isVisible(), visible);
    QCOMPARE(text_of(badge, "CountLabel"), text);
    // Set on screen: at once.
    badge->set_count(0);
    QVERIFY(!badge->isVisible());
    // Coming from 0, the non-zero rows are a real change here, so the result can't just be left
    // over from when the badge was shown.
    badge->set_count(count);
    QCOMPARE(badge->isVisible(), visible);
    QCOMPARE(text_of(badge, "CountLabel"), text);
    // Accepting no buttons lets a click on the badge reach whatever lies beneath it, such as the
    // tile it decorates.
    QCOMPARE(badge->acceptedMouseButtons(), Qt::NoButton);
}

// Unlike RedBadge, this widget doesn't write an initial value to its label when it appears. The
// property already reads 7 while the label still says "1"; an assignment on screen is what updates
// the text.
void TestWidgets::level_badge_before_and_after_shown()
{
    WindowFixture w{432, 936};
    auto *badge = qobject_cast<BLevelBadge *>(w.create("BLevelBadge { level: 7 }", false));
    QVERIFY(badge);
    w.show(badge);
    QCOMPARE(badge->level(), 7);
    QCOMPARE(text_of(badge, "LevelLabel"), QStringLiteral("1")); // the scene's text stands
    badge->setProperty("level", 12);
    QCOMPARE(text_of(badge, "LevelLabel"), QStringLiteral("12"));
    badge->set_text("MAX");
    QCOMPARE(text_of(badge, "LevelLabel"), QStringLiteral("MAX"));
}

void TestWidgets::card_state_before_and_after_shown()
{
    WindowFixture w{432, 936};
    // Gives the name of the style on the card's panel, or an empty string if there is no panel or
    // no style, so a broken card fails the comparison rather than crashing.
    auto style_of = [](BCard *c) {
        auto *panel = qobject_cast<BoxPanel *>(UiParts::find_unique(c, "CardPanel"));
        return panel && panel->box_style() ? panel->box_style()->name() : QString();
    };
    auto *locked = qobject_cast<BCard *>(w.create("BCard { state: \"locked\" }"));
    QVERIFY(locked);
    QCOMPARE(style_of(locked), QStringLiteral("b_card_locked"));
    QCOMPARE(locked->modulate(), 0.78);

    auto *plain = qobject_cast<BCard *>(w.create("BCard {}"));
    QCOMPARE(style_of(plain), QStringLiteral("b_card"));
    QCOMPARE(plain->modulate(), 1.0);
    // Walks one card through selected, locked and back to normal. Style and modulate have to
    // change together: only locked dims to 0.78, and the last step proves that the dimming is
    // undone along with the style.
    plain->setProperty("state", "selected");
    QCOMPARE(style_of(plain), QStringLiteral("b_card_selected"));
    QCOMPARE(plain->modulate(), 1.0);
    plain->setProperty("state", "locked");
    QCOMPARE(style_of(plain), QStringLiteral("b_card_locked"));
    QCOMPARE(plain->modulate(), 0.78);
    plain->setProperty("state", "normal");
    QCOMPARE(style_of(plain), QStringLiteral("b_card"));
    QCOMPARE(plain->modulate(), 1.0);
}

void TestWidgets::card_price_and_ribbon()
{
    WindowFixture w{432, 936};
    auto *card = qobject_cast<BCard *>(w.create("BCard {}"));
    QVERIFY(card);
    // Zero is a price, not the absence of one: the plaque stays up with "0" and, as no currency is
    // given, the coin icon. The negative value further down is what hides the plaque.
    card->set_price(0);
    QVERIFY(shown(card, "PricePlaque"));
    QCOMPARE(text_of(card, "PriceLabel"), QStringLiteral("0"));
    QCOMPARE(part<QQuickItem>(card, "PriceIcon")->property("source").toUrl(), UiIcons::icon("coin"));
    card->set_price(1234567, "gem");
    QCOMPARE(text_of(card, "PriceLabel"), QStringLiteral("1234567")); // plain digits
    QCOMPARE(part<QQuickItem>(card, "PriceIcon")->property("source").toUrl(), UiIcons::icon("gem"));
    card->set_price(-1);
    QVERIFY(!shown(card, "PricePlaque"));

    // For the ribbon an empty text means no ribbon, so the part is hidden rather than left as an
    // empty band.
    card->set_ribbon("");
    QVERIFY(!shown(card, "Ribbon"));
    card->set_ribbon("جدید");
    QVERIFY(shown(card, "Ribbon"));
    QCOMPARE(part<QQuickItem>(card, "Ribbon")->property("text").toString(), QStringLiteral("جدید"));
    card->set_title("تخته نرد");
    QCOMPARE(text_of(card, "Title"), QStringLiteral("تخته نرد"));
}

void TestWidgets::card_action_signal()
{
    WindowFixture w{432, 936};
    auto *card = qobject_cast<BCard *>(w.create("BCard { x: 100; y: 100 }"));
    QVERIFY(card);
    QSignalSpy spy(card, &BCard::action_pressed);
    click(w.window.data(), part<QQuickItem>(card, "ActionButton"));
    QCOMPARE(spy.count(), 1);
    // The spy's count is cumulative, so staying at 1 means that a click on the title did not raise
    // the action.
    click(w.window.data(), part<QQuickItem>(card, "Title"));
    QCOMPARE(spy.count(), 1);
}

void TestWidgets::currency_pill()
{
    WindowFixture w{432, 936};
    auto *pill = qobject_cast<BCurrencyPill *>(w.create("BCurrencyPill { show_add: false; currency: \"gem\"; x: 50; y: 50 }"));
    QVERIFY(pill);
    // show_add is honoured from creation on, whereas the currency given in the same snippet is not
    // applied until it is assigned on screen.
    QVERIFY(!shown(pill, "AddButton"));
    // The sparkle over the icon is the effects module's, sized on the icon.
    auto *fx = qobject_cast<FxSparkle *>(part<QObject>(pill, "Fx"));
    QVERIFY(fx);
    QCOMPARE(fx->parentItem()->size(), part<QQuickItem>(pill, "Icon")->size());
    // The icon and sparkle are the scene's until currency is assigned on screen.
    QCOMPARE(part<QQuickItem>(pill, "Icon")->property("source").toUrl(), UiIcons::icon("coin"));
    QCOMPARE(part<QObject>(pill, "Fx")->property("variant").toInt(), 0);
    // The property already holds "gem" from the snippet, yet assigning it again must switch the
    // icon and the sparkle. A setter that returned early on an equal value would leave the coin in
    // place.
    pill->setProperty("currency", "gem");
    QCOMPARE(part<QQuickItem>(pill, "Icon")->property("source").toUrl(), UiIcons::icon("gem"));
    QCOMPARE(part<QObject>(pill, "Fx")->property("variant").toInt(), 1);
    pill->setProperty("currency", "coin");
    QCOMPARE(part<QQuickItem>(pill, "Icon")->property("source").toUrl(), UiIcons::icon("coin"));
    QCOMPARE(part<QObject>(pill, "Fx")->property("variant").toInt(), 0);

    pill->set_amount(-2500);
    QCOMPARE(text_of(pill, "AmountLabel"), QStringLiteral("-2,500"));
    // set_text writes the label as given, past the digit grouping of set_amount, so something that
    // is not a number can stand there.
    pill->set_text("…");
    QCOMPARE(text_of(pill, "AmountLabel"), QStringLiteral("…"));

    pill->setProperty("show_add", true);
    QVERIFY(shown(pill, "AddButton"));
    QSignalSpy spy(pill, &BCurrencyPill::add_pressed);
    click(w.window.data(), part<QQuickItem>(pill, "AddButton"));
    QCOMPARE(spy.count(), 1);
}

void TestWidgets::hit_button_grows_its_touch_area()
{
    WindowFixture w{432, 936};
    auto *b = qobject_cast<BHitButton *>(w.create("BHitButton { x: 300; y: 300; width: 100; height: 50; hit_grow: [10, 20, 30, 40] }"));
    QVERIFY(b);
    // The growths are in the order left, top, right, bottom. The origin moves to (-10, -20), the
    // width becomes 10 + 100 + 30 = 140 and the height 20 + 50 + 40 = 110, all in the button's own
    // coordinates.
    QCOMPARE(b->hit_rect(), QRectF(-10, -20, 140, 110));
    QCOMPARE(b->hit_grow(), (QVariantList{10.0, 20.0, 30.0, 40.0}));
    QSignalSpy spy(b, &UiButton::pressed);
    // Scene coordinates are scaled by 0.6: aim well inside and outside the edges.
    click(w.window.data(), b, QPointF(-6, 25));   // in the left growth
    // The grown area ends at x = 130 and y = 90, so this point is 5 units inside both edges, which
    // is 3 window pixels at a scale of 0.6. click() rounds to whole pixels, so a point much closer
    // to an edge could land on the other side.
    click(w.window.data(), b, QPointF(125, 85));  // in the right and bottom growth
    QCOMPARE(spy.count(), 2);
    click(w.window.data(), b, QPointF(-20, 25));  // beyond the left growth
    click(w.window.data(), b, QPointF(50, -35));  // beyond the top growth
    QCOMPARE(spy.count(), 2);
}

void TestWidgets::list_row()
{
    WindowFixture w{432, 936};
    auto *me = qobject_cast<BListRow *>(w.create("BListRow { is_me: true }"));
    QVERIFY(me);
    // The player's own row keeps its highlight when hovered or disabled too, so these three styles
    // have to switch together.
    QCOMPARE(me->normal_style()->name(), QStringLiteral("b_row_me"));
    QCOMPARE(me->hover_style()->name(), QStringLiteral("b_row_me"));
    QCOMPARE(me->disabled_style()->name(), QStringLiteral("b_row_me"));
    me->setProperty("is_me", false);
    QCOMPARE(me->normal_style()->name(), QStringLiteral("b_row"));

    auto *row = qobject_cast<BListRow *>(w.create("BListRow {}"));
    row->setProperty("is_me", true);
    QCOMPARE(row->normal_style()->name(), QStringLiteral("b_row_me"));
    row->set_title("علی");
    row->set_value("1,200");
    QCOMPARE(text_of(row, "Title"), QStringLiteral("علی"));
    QCOMPARE(text_of(row, "Value"), QStringLiteral("1,200"));
    // An empty subtitle and an empty icon URL both hide their part, and a later non-empty value
    // brings it back.
    row->set_subtitle("");
    QVERIFY(!shown(row, "Subtitle"));
    row->set_subtitle("آنلاین");
    QVERIFY(shown(row, "Subtitle"));
    row->set_icon(QUrl());
    QVERIFY(!shown(row, "Icon"));
    row->set_icon(UiIcons::icon("user"));
    QVERIFY(shown(row, "Icon"));
}

// The mode column is passed straight to set_mode, so its numbers must match the BPlayButton mode
// values. DISABLED shares its styles, text and icon with PLAY and differs in the stopped sweep and
// in not being enabled. SEARCHING is the one row with a spinner, right-aligned text and no icon.
void TestWidgets::play_button_modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QColor>("outline");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("sweep");
    QTest::addColumn<bool>("spinner");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("PLAY") << 0 << "b_play" << "b_play_pressed" << Design::B_OUTLINE_CRYSTAL << "بازی کن"
                          << int(UiButton::ALIGN_CENTER) << "die" << true << false << true;
    QTest::newRow("SEARCHING") << 1 << "b_play" << "b_play_pressed" << Design::B_OUTLINE_CRYSTAL << "جستجو…"
                               << int(UiButton::ALIGN_RIGHT) << "" << true << true << true;
    QTest::newRow("CANCEL") << 2 << "b_play_cancel" << "b_play_cancel_pressed" << Design::B_GARNET_DARK << "لغو جستجو"
                            << int(UiButton::ALIGN_CENTER) << "close" << false << false << true;
    QTest::newRow("DISABLED") << 3 << "b_play" << "b_play_pressed" << Design::B_OUTLINE_CRYSTAL << "بازی کن"
                              << int(UiButton::ALIGN_CENTER) << "die" << false << false << false;
}

void TestWidgets::play_button_modes()
{
    QFETCH(int, mode);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    QFETCH(QColor, outline);
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(QString, icon);
    QFETCH(bool, sweep);
    QFETCH(bool, spinner);
    QFETCH(bool, enabled);
    WindowFixture w{432, 936};
    auto *b = qobject_cast<BPlayButton *>(w.create("BPlayButton {}"));
    QVERIFY(b);
    // Go through another mode first so that every row is a change.
    b->set_mode(mode == BPlayButton::CANCEL ? BPlayButton::SEARCHING : BPlayButton::CANCEL);
    // PLAY, SEARCHING and DISABLED are reached from CANCEL, and CANCEL from SEARCHING. Without the
    // detour the PLAY row could pass on the look the button was created with.
    b->set_mode(mode);
    QCOMPARE(b->normal_style()->name(), normal);
    QCOMPARE(b->hover_style()->name(), normal);
    QCOMPARE(b->pressed_style()->name(), pressed);
    QCOMPARE(b->hover_pressed_style()->name(), pressed);
    QCOMPARE(b->outline_color(), outline);
    QCOMPARE(b->text(), text);
    QCOMPARE(b->h_alignment(), align);
    QCOMPARE(b->icon(), icon.isEmpty() ? QUrl() : UiIcons::icon(icon));
    QCOMPARE(part<QQuickItem>(b, "HoloSweep")->isVisible(), sweep);
    QCOMPARE(part<QQuickItem>(b, "Spinner")->isVisible(), spinner);
    QCOMPARE(b->disabled(), !enabled);
    // Motion runs exactly when the spinner is shown, so a button in the other modes has no
    // animation left running.
    QCOMPARE(b->motion_running(), spinner);
    if (spinner) {
        // Half a turn after 0.6 s means about 300 degrees per second, so at an even speed one 0.02
        // s step is 6 degrees. The tolerance of 0.5 degrees is therefore tight enough to notice a
        // single lost step.
        TestLoop::step(0.6, 0.02);
        QVERIFY(qAbs(part<QQuickItem>(b, "Spinner")->rotation() - 180.0) < 0.5);
        QVERIFY(qAbs(b->self_modulate() - 1.18) < 0.01);
        // Leaving SEARCHING must reset brightness and rotation as well as stop the motion.
        // Otherwise the play look would stay lit at about 1.18 and the spinner would keep its half
        // turn.
        b->set_mode(BPlayButton::PLAY);
        QCOMPARE(b->self_modulate(), 1.0);
        QCOMPARE(part<QQuickItem>(b, "Spinner")->rotation(), 0.0);
        QVERIFY(!b->motion_running());
    }
}

void TestWidgets::play_button_before_shown()
{
    WindowFixture w{432, 936};
    // CANCEL before it is shown: the scene's (play) look stands until the first change.
    auto *cancel = qobject_cast<BPlayButton *>(w.create("BPlayButton { mode: BPlayButton.CANCEL }"));
    QVERIFY(cancel);
    // The mode itself is stored and readable at once; it is the look that lags behind it.
    QCOMPARE(cancel->mode(), int(BPlayButton::CANCEL));
    QCOMPARE(cancel->text(), QStringLiteral("بازی کن"));
    QCOMPARE(cancel->normal_style()->name(), QStringLiteral("b_play"));
    // SEARCHING and DISABLED are applied when it appears.
    auto *searching = qobject_cast<BPlayButton *>(w.create("BPlayButton { mode: BPlayButton.SEARCHING; searching_text: \"...\" }"));
    QCOMPARE(searching->text(), QStringLiteral("..."));
    QVERIFY(part<QQuickItem>(searching, "Spinner")->isVisible());
    auto *disabled = qobject_cast<BPlayButton *>(w.create("BPlayButton { mode: BPlayButton.DISABLED }"));
    QVERIFY(disabled->disabled());
    // The disabled flag has to hold for input as well: a click in the middle of the button must
    // not emit pressed.
    QSignalSpy spy(disabled, &UiButton::pressed);
    click(w.window.data(), disabled);
    QCOMPARE(spy.count(), 0);
}

void TestWidgets::play_button_same_mode_keeps_running()
{
    WindowFixture w{432, 936};
    auto *b = qobject_cast<BPlayButton *>(w.create("BPlayButton {}"));
    b->set_mode(BPlayButton::SEARCHING);
    TestLoop::step(0.3, 0.02);
    const double lit = b->self_modulate();
    const double turned = part<QQuickItem>(b, "Spinner")->rotation();
    // Makes sure the motion has left its starting value; otherwise the check for "not reset" would
    // compare 1.0 with 1.0 and prove nothing.
    QVERIFY(lit > 1.0);
    b->set_mode(BPlayButton::SEARCHING);
    QCOMPARE(b->self_modulate(), lit); // not reset, not restarted
    QCOMPARE(part<QQuickItem>(b, "Spinner")->rotation(), turned);
    TestLoop::step(0.1, 0.02);
    // Now 0.4 s in, still short of the 0.6 s at which the modes test finds 1.18, so the brightness
    // should still be climbing. A ramp restarted from 1.0 would have had only 0.1 s to rise.
    QVERIFY(b->self_modulate() > lit);
}

void TestWidgets::play_button_reduced_motion_is_still()
{
    // This is a static setting rather than one of the button's, and it is made before the button
    // exists so that entering SEARCHING already finds it.
    UIMotion::set_reduced_motion(true);
    WindowFixture w{432, 936};
    auto *b = qobject_cast<BPlayButton *>(w.create("BPlayButton {}"));
    b->set_mode(BPlayButton::SEARCHING);
    QQuickItem *spinner = part<QQuickItem>(b, "Spinner");
    QVERIFY(spinner->isVisible());
    QVERIFY(!b->motion_running());
    // Steps through 20 × 0.05 = 1 s and checks after each step, so a movement that came back to
    // its start by the end would still be caught. The spinner stays visible but doesn't turn.
    for (int i = 0; i < 20; ++i) {
        TestLoop::step(0.05, 0.05);
        QCOMPARE(spinner->rotation(), 0.0);
        QCOMPARE(b->self_modulate(), 1.0);
    }
    QCOMPARE(b->text(), QStringLiteral("جستجو…"));
}

void TestWidgets::profile_card()
{
    WindowFixture w{432, 936};
    auto *card = qobject_cast<BProfileCard *>(w.create("BProfileCard {}"));
    QVERIFY(card);
    auto *bar = part<UiProgressBar>(card, "XPBar");
    QVERIFY(bar);
    // The label shows the numbers as given while the bar limits them to its range: 150 of 100
    // fills the bar at 100 but still reads "150/100".
    card->set_xp(150, 100);
    QCOMPARE(bar->max_value(), 100.0);
    QCOMPARE(bar->value(), 100.0);
    QCOMPARE(text_of(card, "XPLabel"), QStringLiteral("150/100"));
    // A maximum of 0 is raised to 1 for the bar, so the ratio never divides by zero. The value 5
    // is then cut to 1, giving a full bar, while the label keeps "5/0".
    card->set_xp(5, 0);
    QCOMPARE(bar->max_value(), 1.0);
    QCOMPARE(bar->ratio(), 1.0);
    QCOMPARE(text_of(card, "XPLabel"), QStringLiteral("5/0"));
    card->set_xp(-3, 10);
    QCOMPARE(bar->value(), 0.0);
    QCOMPARE(text_of(card, "XPLabel"), QStringLiteral("-3/10"));

    card->set_player_name("سارا");
    card->set_level(14);
    QCOMPARE(text_of(card, "UsernameLabel"), QStringLiteral("سارا"));
    QCOMPARE(text_of(card, "LevelLabel"), QStringLiteral("14"));
    card->set_league(QUrl(), "نقره‌ای", 1250, "تخته نرد");
    QVERIFY(!shown(card, "MedalIcon"));
    QCOMPARE(text_of(card, "TierLabel"), QStringLiteral("نقره‌ای"));
    QCOMPARE(text_of(card, "CupsValue"), QStringLiteral("1250"));
    QCOMPARE(text_of(card, "GameNameLabel"), QStringLiteral("تخته نرد"));
    card->set_league(UiIcons::icon("medal"), "", 0, "");
    QVERIFY(shown(card, "MedalIcon"));

    // The two frames exclude each other: a league frame replaces the plain avatar frame, and an
    // empty URL brings the plain one back.
    card->set_league_frame(UiIcons::texture("b_league_frame"));
    QVERIFY(shown(card, "LeagueFrame"));
    QVERIFY(!shown(card, "AvatarFrame"));
    card->set_league_frame(QUrl());
    QVERIFY(!shown(card, "LeagueFrame"));
    QVERIFY(shown(card, "AvatarFrame"));
}

void TestWidgets::ribbon_fits_with_the_packaged_font_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "جدید";
    QTest::newRow("medium") << "پیشنهاد ویژه";
    QTest::newRow("long") << "پرفروش‌ترین بسته‌ها";
    QTest::newRow("far too long") << "پیشنهاد ویژه برای همه بازیکنان امروز";
}

void TestWidgets::ribbon_fits_with_the_packaged_font()
{
    QFETCH(QString, text);
    WindowFixture w{432, 936};
    auto *ribbon = qobject_cast<BRibbon *>(w.create(QStringLiteral("BRibbon { text: \"%1\" }").arg(text)));
    QVERIFY(ribbon);
    QObject *label = part<QObject>(ribbon, "RibbonLabel");
    const QFont font = label->property("font").value<QFont>();
    // QFontInfo reports the font really in use, not the one asked for. If the packaged font failed
    // to load, the widths below would come from a fallback and say nothing about the shipped look.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Noto Sans Arabic"));
    QCOMPARE(label->property("text").toString(), text);
    const int base = ribbon->base_font_size();
    QCOMPARE(base, Design::SIZE_LABEL);

    // The largest size not above the base whose width is at most 112 px, never below 18.
    auto width_at = [&](int s) {
        QFont f = font;
        f.setPixelSize(s);
        return QFontMetricsF(f).horizontalAdvance(text);
    };
    // Finds the expected size independently by stepping down one pixel at a time from the base.
    // The loop also ends at the minimum size, where the text may still be too wide.
    int want = base;
    while (want > BRibbon::MIN_FONT_SIZE && width_at(want) > BRibbon::MAX_TEXT_WIDTH)
        --want;
    QCOMPARE(ribbon->fitted_font_size(), want);
    // Confirms that the result is the largest size that fits. At the minimum the text is allowed
    // to overflow, so the first check is skipped there; at the base no larger size is permitted,
    // so the second one is.
    if (want > BRibbon::MIN_FONT_SIZE)
        QVERIFY(width_at(want) <= BRibbon::MAX_TEXT_WIDTH);
    if (want < base)
        QVERIFY(width_at(want + 1) > BRibbon::MAX_TEXT_WIDTH);
}

void TestWidgets::ribbon_refits()
{
    WindowFixture w{432, 936};
    auto *ribbon = qobject_cast<BRibbon *>(w.create("BRibbon {}"));
    QObject *label = part<QObject>(ribbon, "RibbonLabel");
    const QString long_text = QStringLiteral("پیشنهاد ویژه برای همه بازیکنان امروز");
    ribbon->set_text(long_text);
    QCOMPARE(ribbon->fitted_font_size(), BRibbon::MIN_FONT_SIZE); // still too wide, but no smaller
    // A fit has to start again from the base size. Shrinking from the last fitted size would leave
    // this short text at the minimum.
    ribbon->set_text("جدید");
    QCOMPARE(ribbon->fitted_font_size(), ribbon->base_font_size()); // grows back
    ribbon->set_text("");
    QCOMPARE(label->property("text").toString(), QStringLiteral("جدید")); // "" leaves it
    // Someone writes the label directly: its size changes, the ribbon fits again.
    label->setProperty("text", long_text);
    QCOMPARE(ribbon->fitted_font_size(), BRibbon::MIN_FONT_SIZE);
}

void TestWidgets::tile_button_badge()
{
    WindowFixture w{432, 936};
    auto *tile = qobject_cast<BTileButton *>(w.create("BTileButton {}"));
    QVERIFY(tile);
    auto *badge = part<RedBadge>(tile, "Badge");
    QVERIFY(badge);
    QVERIFY(!badge->isVisible());
    // The count is passed on to the nested RedBadge, whose own rules then apply: 150 is above its
    // limit of 99, so it appears and reads "99+".
    tile->set_badge_count(150);
    QVERIFY(badge->isVisible());
    QCOMPARE(text_of(badge, "CountLabel"), QStringLiteral("99+"));
    tile->set_label("دوستان");
    QCOMPARE(text_of(tile, "Label"), QStringLiteral("دوستان"));
    tile->set_icon(UiIcons::icon("chat"));
    QCOMPARE(part<QQuickItem>(tile, "Icon")->property("source").toUrl(), UiIcons::icon("chat"));
}

void TestWidgets::stylish_button()
{
    WindowFixture w{432, 936};
    auto *bare = qobject_cast<StylishButton *>(w.create("StylishButton {}"));
    QVERIFY(bare);
    // With no icon and no text given, both parts are hidden rather than left empty.
    QVERIFY(!shown(bare, "StylishIcon"));
    QVERIFY(!shown(bare, "StylishLabel"));

    auto *full = qobject_cast<StylishButton *>(w.create(
        "StylishButton { iconTex: UiIcons.url(\"gem\"); labelText: \"خرید\"; "
        "normalStyle: Design.stylebox(\"btn_red\"); pressedStyle: Design.stylebox(\"btn_red_pressed\") }"));
    QVERIFY(full);
    QVERIFY(shown(full, "StylishIcon"));
    QCOMPARE(text_of(full, "StylishLabel"), QStringLiteral("خرید"));
    // The keys passed to Design.stylebox differ from the names of the styles they yield: "btn_red"
    // gives "b_btn_danger". The one normalStyle also serves hover and focus, while pressed has a
    // style of its own.
    QCOMPARE(full->normal_style()->name(), QStringLiteral("b_btn_danger"));
    QCOMPARE(full->hover_style()->name(), QStringLiteral("b_btn_danger"));
    QCOMPARE(full->focus_style()->name(), QStringLiteral("b_btn_danger"));
    QCOMPARE(full->pressed_style()->name(), QStringLiteral("b_btn_danger_pressed"));
    // Without a style of its own it keeps the scene's.
    QCOMPARE(bare->normal_style()->name(), QStringLiteral("b_btn_primary"));
}

void TestWidgets::empty_state_label()
{
    WindowFixture w{432, 936};
    QQuickItem *list = w.create("Column { width: 600 }");
    QQuickItem *label = EmptyStateLabel::create(list);
    QVERIFY(label);
    QCOMPARE(label->parentItem(), list);
    QCOMPARE(label->property("text").toString(), QStringLiteral("نتیجه‌ای یافت نشد"));
    QCOMPARE(label->property("font").value<QFont>().pixelSize(), 36);
    QVERIFY(label->height() >= 120);
    const QColor c = label->property("color").value<QColor>();
    // 0.85 × 255 = 216.75, which rounds to 217.
    QCOMPARE(c.alpha(), 217); // 0.85
    QCOMPARE(label->property("textFormat").toInt(), 0); // plain text
    QQuickItem *other = EmptyStateLabel::create(list, "دوستی پیدا نشد");
    QCOMPARE(other->property("text").toString(), QStringLiteral("دوستی پیدا نشد"));
    // Without a parent there is nothing to put the label in, so create() returns null and callers
    // have to expect that.
    QVERIFY(!EmptyStateLabel::create(nullptr));
}

void TestWidgets::title_bar()
{
    WindowFixture w{432, 936};
    auto *bar = qobject_cast<ScreenTitleBar *>(w.create("ScreenTitleBar { width: 720 }"));
    QVERIFY(bar);
    QSignalSpy closed(bar, &ScreenTitleBar::close_requested);
    QSignalSpy action(bar, &ScreenTitleBar::action_requested);
    bar->set_title("تنظیمات");
    // Looking up by path fixes the nesting too: the label must sit directly under TitleRow, not
    // just exist somewhere in the bar.
    QCOMPARE(UiParts::find_path(bar, "TitleRow/TitleLabel")->property("text").toString(), QStringLiteral("تنظیمات"));
    auto *action_button = qobject_cast<UiButton *>(UiParts::find_path(bar, "TitleRow/ActionButton"));
    QVERIFY(action_button);
    click(w.window.data(), action_button);
    QCOMPARE(action.count(), 0); // no action yet: the slot takes no touch
    click(w.window.data(), UiParts::find_path(bar, "TitleRow/CloseButton"));
    QCOMPARE(closed.count(), 1);
    // Giving the slot an action is what makes it clickable. The count of 1 after the next click
    // also shows that the earlier click was dropped, not delivered late.
    bar->set_action(UiIcons::icon("gear"), "راهنما");
    QCOMPARE(action_button->icon(), UiIcons::icon("gear"));
    QCOMPARE(action_button->tooltip_text(), QStringLiteral("راهنما"));
    click(w.window.data(), action_button);
    QCOMPARE(action.count(), 1);
    bar->set_action(UiIcons::icon("star"));
    QCOMPARE(action_button->tooltip_text(), QStringLiteral("راهنما")); // an empty tooltip changes nothing
}

void TestWidgets::flat_panel_corners_hold_no_light()
{
    // On a dark ground, nothing of the flat panel is lighter than its own fill: no marks at
    // its corners (a toast's panel).
    WindowFixture w{432, 936};
    QQuickItem *ground = w.create("Rectangle { color: \"#05080f\"; width: 720; height: 400; "
                                  "BoxPanel { objectName: \"P\"; x: 100; y: 100; width: 500; height: 160; style_name: \"b_panel_flat\" } }");
    QVERIFY(ground);
    auto *panel = UiParts::find_item(ground, QStringLiteral("P"));
    QVERIFY(panel);
    const QImage shot = w.window->grabWindow();
    const qreal dpr = shot.devicePixelRatio();
    // Maps the panel into window coordinates: at a scale of 0.6 the 500 × 160 panel at (100, 100)
    // becomes 300 × 96 at (60, 60). The next line multiplies by the pixel ratio, because the
    // grabbed image is in device pixels.
    const QRect box = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())).toAlignedRect();
    const QRect px(QPoint(int(box.left() * dpr), int(box.top() * dpr)), QSize(int(box.width() * dpr), int(box.height() * dpr)));
    // If the variable names a file, the panel is saved there with a 20-pixel margin for a look by
    // eye. The result of the test doesn't depend on it.
    if (qEnvironmentVariableIsSet("TORVA_PANEL_SHOT"))
        shot.copy(px.adjusted(-20, -20, 20, 20)).save(qEnvironmentVariable("TORVA_PANEL_SHOT"));
    // The reference colour is taken from the middle of the panel, so the test keeps working if the
    // style's fill changes.
    const QColor fill = shot.pixelColor(px.center());
    int lighter = 0;
    QStringList where;
    // Scans the top third of the panel plus 4 pixels beyond its top and sides, which covers both
    // upper corners. For a height of 96 that is rows -4 to 31 relative to the panel.
    for (int y = px.top() - 4; y < px.top() + px.height() / 3; ++y)
        for (int x = px.left() - 4; x <= px.right() + 4; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The margin of 6 on a lightness scale of 0 to 255 lets small rounding differences
            // pass. The first five offenders are kept, relative to the panel's corner, for the
            // failure message.
            if (c.lightness() > fill.lightness() + 6) {
                ++lighter;
                if (where.size() < 5)
                    where << QStringLiteral("(%1,%2) %3").arg(x - px.left()).arg(y - px.top()).arg(c.name());
            }
        }
    QVERIFY2(lighter == 0, qPrintable(QStringLiteral("fill %1, lighter pixels: %2 %3").arg(fill.name()).arg(lighter).arg(where.join(' '))));
}

void TestWidgets::box_panel_draws_its_look_once_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<double>("modulate");
    QTest::addColumn<QColor>("tint");
    QTest::newRow("flat") << "b_panel_flat" << 1.0 << QColor(Qt::white);
    QTest::newRow("card, shadow") << "b_card" << 1.0 << QColor(Qt::white);
    // Covers modulate and tint together, on a style whose shadow reaches outside the panel.
    QTest::newRow("card, dimmed and tinted") << "b_card" << 0.78 << QColor(255, 200, 160);
}

// A panel shows exactly what its style paints (the picture a painted item made of it,
// shadow and all), from one texture: made when it is first shown, again only when its
// look changes, and never while it is hidden.
void TestWidgets::box_panel_draws_its_look_once()
{
    QFETCH(QString, style);
    QFETCH(double, modulate);
    QFETCH(QColor, tint);
    // Here the window is as wide as the 720-unit ground, so one unit is meant to be one pixel and
    // the grab can be compared pixel by pixel with the painted look. The pixel ratio check below
    // guards the same condition.
    WindowFixture w{720, 1280};
    QQuickItem *ground = w.create(QStringLiteral("Rectangle { color: \"#1b1230\"; width: 720; height: 600; "
                                                 "BoxPanel { objectName: \"P\"; x: 100; y: 100; width: 480; height: 200 } }"));
    auto *panel = qobject_cast<BoxPanel *>(UiParts::find_item(ground, QStringLiteral("P")));
    QVERIFY(panel);
    // Hidden before its look is set, so that the three changes and the settled frames after them
    // can be shown to make no texture at all.
    panel->setVisible(false);
    panel->set_style_name(style);
    panel->set_modulate(modulate);
    panel->set_tint(tint);
    w.settle();
    QCOMPARE(panel->textures_made(), 0);
    panel->setVisible(true);
    const QImage shot = w.window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(panel->textures_made(), 1);
    QCOMPARE(shot.devicePixelRatio(), 1.0);

    // What a painted item of the panel's size made: the style painted over the ground.
    const QImage look = panel->look_image();
    QVERIFY(!look.isNull());
    // The overhang is how far the style paints beyond the panel's box, so the picture starts up
    // and to the left of the panel's origin. With an overhang of 8 on both sides it would start at
    // (92, 92) instead of (100, 100).
    const QMarginsF o = panel->box_style()->overhang();
    const QPoint at = panel->mapToScene(QPointF(-o.left(), -o.top())).toPoint();
    QImage expected(look.size(), QImage::Format_ARGB32_Premultiplied);
    // Must stay the same colour as the Rectangle in the snippet, since the translucent parts of
    // the shadow are blended over it.
    expected.fill(QColor("#1b1230"));
    QPainter p(&expected);
    p.drawImage(0, 0, look);
    p.end();
    const QImage got = shot.copy(QRect(at, look.size()));
    // Keeps the largest difference found in red, green or blue. One level is tolerated, as the
    // scene's blending and QPainter's may round differently.
    int worst = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
        }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("largest channel difference %1").arg(worst)));

    // Frames that change nothing make no texture; a change of look makes one.
    w.settle();
    QCOMPARE(panel->textures_made(), 1);
    // Multiplying by 0.9 gives a new value in all the rows (0.9 or 0.702), so this is a real
    // change of look. The counter is cumulative, which is why the expected numbers go 1, 2, 3,
    // with the resize as the third.
    panel->set_modulate(modulate * 0.9);
    w.settle();
    QCOMPARE(panel->textures_made(), 2);
    panel->setSize(QSizeF(300, 120));
    w.settle();
    QCOMPARE(panel->textures_made(), 3);
}

void TestWidgets::a_missing_required_part_is_a_warning()
{
    WindowFixture w{432, 936};
    QQuickItem *card = w.create(R"(Item {
        objectName: "Card"
        Item { objectName: "Title" }
        RedBadge { objectName: "Badge"; Item { objectName: "Inner" } }
    })");
    QVERIFY(card);
    // Starts after the card is created, so messages from building the snippet don't count in the
    // checks below.
    LogCapture log;
    QCOMPARE(UiParts::require(card, "Title"), UiParts::find_item(card, "Title"));
    // The comparison above would also hold for two null pointers, so the part has to be shown to
    // exist.
    QVERIFY(UiParts::require(card, "Title"));
    QVERIFY(log.lines().isEmpty());
    // A failed require() returns null and logs one warning naming both the root's objectName and
    // the part, which is why the snippet names its root "Card".
    QVERIFY(!UiParts::require(card, "Price"));
    QCOMPARE(log.count(QStringLiteral("UiParts: Card has no part \"Price\"")), 1);
    // A nested widget's own parts are not the card's.
    QVERIFY(UiParts::find_item(card, "Badge"));
    // The search finds the nested widget itself but doesn't go inside it, so part names used
    // within a RedBadge can't clash with the card's own.
    QVERIFY(!UiParts::find_item(card, "Inner"));
}

// Generates main() with the application object and the run over the slots. The .moc include after
// it is needed because a Q_OBJECT class defined in a .cpp file has its meta-object code generated
// into that file.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
