// Every overlay panel and seat card in its main states, one picture each:
// TORVA_SCREENSHOT_DIR=$PWD/shots ctest --test-dir build -R gpu_test_overlays_look
#include "match/overlays/chat_dock.h"
#include "match/overlays/emote_picker.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/match_overlays.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/rules_popup.h"
#include "match/overlays/win_loss_panel.h"
#include "match/ludo_power_catalog.h"
#include "shared/ui/dialogs/dialog_styles.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_button.h"
#include "shared/ui/ui_motion.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

namespace {

// Six seats in two rows of three, one per panel colour, so index serves as both colour and seat
// number. The plain background colour is repeated in drawn(), which counts whatever differs from
// it; the two must change together.
const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Rectangle {
    width: 720; height: 1280
    color: "#24513a"
    Repeater {
        model: 6
        PlayerPanel {
            objectName: "Seat" + index
            panelColor: index
            chatSide: index % 4
            x: 30 + (index % 3) * 230
            y: index < 3 ? 220 : 800
            showTimeBank: true
        }
    }
    MatchOverlays {}
    LudoPowerHintBar { objectName: "Bar"; x: 20; y: 40 }
}
)";

void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, name + QStringLiteral(".png"));
}

// How many sampled pixels differ from the backdrop's colour: something was drawn.
int drawn(const QImage &img)
{
    // Looking at every eighth pixel both ways keeps this quick: a 720 by 1280 picture gives 90 x
    // 160 = 14400 samples.
    int n = 0;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8)
            n += img.pixelColor(x, y) != QColor("#24513a") ? 1 : 0;
    return n;
}

// An item's box in window pixels.
QRect box_of(QQuickItem *item)
{
    // Mapping to the scene takes in the positions and scales of the item's parents, and
    // toAlignedRect rounds outwards, so partly covered edge pixels are inside. The result serves
    // as picture coordinates, which holds at a device pixel ratio of 1.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// Plain average of the red, green and blue of an area, text and icons included. The area is first
// cut to the picture; if nothing is left, the result is an invalid QColor instead of a division by
// zero.
QColor mean_colour(const QImage &img, const QRect &area)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    const QRect a = area.intersected(img.rect());
    // QRect's bottom() and right() are the last row and column inside the box, hence the <= in
    // these loops.
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            r += c.redF(); g += c.greenF(); b += c.blueF();
            ++n;
        }
    return n ? QColor::fromRgbF(r / n, g / n, b / n) : QColor();
}

// The colour the picture shows most often along a box's middle row: a panel's own fill.
QColor backdrop_of(const QImage &img, const QRect &area)
{
    // Counts exact colours, so a flat fill wins over antialiased text, whose edge pixels spread
    // over many shades. A row that is mostly text or a gradient would give a less useful answer,
    // so callers pass boxes with plain fill on their middle row.
    QHash<QRgb, int> counts;
    const QRect a = area.intersected(img.rect());
    for (int x = a.left(); x <= a.right(); ++x)
        ++counts[img.pixel(x, a.center().y())];
    QRgb best = 0;
    int most = -1;
    // The strict comparison keeps the first of equally frequent colours, in the hash's own order.
    // With an empty area nothing is counted and the result is black.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// Pixels inside `area` that differ between two pictures.
int changed(const QImage &a, const QImage &b, const QRect &area)
{
    int n = 0;
    // Two pictures of different size are compared where they overlap. An area outside both gives
    // 0, the same answer as no change.
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// WCAG contrast of a text as drawn: its core pixel (the one farthest from the box's
// backdrop) against that backdrop.
double text_contrast(const QImage &img, const QRect &box)
{
    const QColor back = backdrop_of(img, box);
    // Starting from the backdrop means a box with no text in it ends with ink equal to back, a
    // contrast of 1, which fails the caller's limit. Antialiased edge pixels are blends of both
    // colours, so the farthest pixel is taken from the solid part of a stroke.
    QColor ink = back;
    const QRect a = box.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (PictureMeasure::distance(c, back) > PictureMeasure::distance(ink, back))
                ink = c;
        }
    return PictureMeasure::contrast(ink, back);
}

} // namespace

// Shares one window and one scene between all its tests, which Qt Test runs in the order they are
// declared. What a test leaves open or renamed is therefore still there for the next one, so the
// tests close or hide their panels as they go. The pictures are kept for people to look at, while
// the measured checks catch what can be put in numbers.
class GpuTestOverlaysLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    // Raw pointers into the scene, looked up once in initTestCase. They are not to be used after
    // cleanupTestCase drops the window.
    QQuickItem *scene = nullptr;
    MatchOverlays *overlays = nullptr;

    QImage shot(const QString &name)
    {
        // A short step and a settle come before the grab, so that changes made just before the
        // call are in the picture. The step moves test time on by 0.05 s for running timers as
        // well.
        TestLoop::step(0.05, 0.05);
        fx->settle();
        const QImage img = fx->window->grabWindow();
        keep(img, name);
        return img;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // Set before the scene exists, so the setting already holds while its items are being
        // created.
        UIMotion::set_reduced_motion(true);
        fx = std::make_unique<WindowFixture>();
        scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        TestLoop::step(0.05, 0.05);
        // The rest of the tests reach the panels through this one object, so a missing one stops
        // the run here.
        overlays = scene->findChild<MatchOverlays *>();
        QVERIFY(overlays);
    }
    void cleanupTestCase() { fx.reset(); }

    void seats_in_six_colours()
    {
        const auto seats = items_below<PlayerPanel>(scene);
        QCOMPARE(seats.size(), 6);
        // A short Persian name, Latin ones and one far too long for its card, so that text
        // direction and shortening can be seen in the picture.
        const QStringList names = {"سارا", "AI_bot", "علی رضایی با نامی بسیار بلند", "مریم", "Jack", "رضا"};
        for (int i = 0; i < seats.size(); ++i) {
            PlayerPanel *s = seats[i];
            s->set_player(i == 1 ? "AI_1" : QStringLiteral("p%1").arg(i), names[i], QString(), i * 3);
            s->set_active(i % 2 == 0);
            // Seat 0 gets 4 seconds to show the low-time look beside the 30 seconds of the others,
            // and seat 3 alone gets a nonzero second value.
            s->start_turn(i == 0 ? 4 : 30, i == 3 ? 300 : 0);
            // Even seats get a text with tags in it, which should appear in the bubble as typed.
            s->show_chat_bubble(i % 2 ? "سلام! بازی خوبی بود" : "<b>not bold</b>", 30);
        }
        // Changed after the loop, so these two seats carry their name, turn and bubble as well as
        // the offline or dimmed look.
        seats[4]->set_online(false);
        seats[5]->set_dimmed(true);
        const QImage img = shot("seats_six_colours_warning_bubbles");
        // 500 samples is about 3.5 percent of 14400: enough to tell drawn panels from a bare
        // background, but no check of their look. That is left to the kept picture.
        QVERIFY(drawn(img) > 500);
        seats[2]->set_empty_seat(true);
        seats[3]->set_winner(true);
        shot("seats_empty_and_winner");
    }

    // The name and the clock read on every card style, the low-time red too.
    void seat_text_contrast_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("low_time");
        const char *styles[] = {"blue", "green", "red", "yellow", "ivory", "ebony"};
        // Twelve rows: each of the six colours with plenty of time and again with little. The
        // colour number is the index into styles.
        for (int c = 0; c < 6; ++c) {
            QTest::newRow(styles[c]) << c << false;
            QTest::newRow(QByteArray(styles[c]) + " low time") << c << true;
        }
    }
    void seat_text_contrast()
    {
        QFETCH(int, colour);
        QFETCH(bool, low_time);
        // A separate card on its own full-size background, raised to z 100 so that it covers the
        // shared scene. The unique_ptr removes it when the row ends, also when a check fails, so
        // the next row starts without it.
        std::unique_ptr<QQuickItem> holder(fx->make("import QtQuick\nimport Torva.Match.Overlays\n"
                                                    "Rectangle { width: 720; height: 1280; color: '#24513a'; z: 100\n"
                                                    "PlayerPanel { objectName: 'Card'; x: 260; y: 420 } }",
                                                    fx->host));
        QVERIFY(holder);
        auto *card = holder->findChild<PlayerPanel *>(QStringLiteral("Card"));
        QVERIFY(card);
        card->set_color(colour);
        card->set_player(QStringLiteral("p1"), QStringLiteral("سارا رضایی"), QString(), 4);
        // The same 4 and 30 seconds as in the seats test: 4 brings up the low-time colour, 30 does
        // not.
        card->start_turn(low_time ? 4 : 30);
        const QImage img = shot(QStringLiteral("seat_contrast_%1%2").arg(colour).arg(low_time ? "_low" : ""));
        for (const char *part : {"NameLabel", "TurnSeconds"}) {
            const double c = text_contrast(img, box_of(UiParts::find_item(card, part)));
            qInfo("card style %d%s: %s contrast %.2f", colour, low_time ? " (low time)" : "", part, c);
            // 4.5 is the WCAG AA minimum for text of normal size. The name and the clock are
            // checked apart, since their colours can differ.
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1 at %2:1").arg(part).arg(c, 0, 'f', 2)));
        }
    }

    // A panel that covers the seats lets nothing of them through: renaming every seat
    // under it changes no pixel of the panel.
    void covers_hide_the_seats(QQuickItem *cover)
    {
        // Qt Test runs slots that take no parameters, so this one, with its cover argument, is a
        // helper for the other tests and not a test of its own. The step and settle let the cover
        // come to rest before the first picture.
        TestLoop::step(0.05, 0.05);
        fx->settle();
        const QImage before = fx->window->grabWindow();
        const auto seats = items_below<PlayerPanel>(scene);
        QStringList names;
        for (PlayerPanel *s : seats) {
            names << s->player_name();
            // Id and level are passed back unchanged, so the name is what differs between the two
            // pictures. An opaque cover hides that difference; a translucent one lets some of it
            // through.
            s->set_player(s->player_id(), QStringLiteral("نام دیگری برای آزمون"), QString(), s->player_level());
        }
        fx->settle();
        const QImage after = fx->window->grabWindow();
        // The old names go back before the check below, because a failing QVERIFY2 returns at once
        // and would leave the new names for the tests that follow.
        for (int i = 0; i < seats.size(); ++i)
            seats[i]->set_player(seats[i]->player_id(), names[i], QString(), seats[i]->player_level());
        const int n = changed(before, after, box_of(cover));
        QVERIFY2(n == 0, qPrintable(QStringLiteral("%1 pixels of %2 changed with the seats under it").arg(n).arg(cover->objectName())));
    }

    // Opens the panels one after another on the same overlays object, putting most of them away
    // before the next so that they do not cover each other in the pictures.
    void panels()
    {
        overlays->toast("ارسال نشد", 3);
        overlays->toast("نوبت شماست", 0);
        shot("toasts");
        auto *menu = qobject_cast<MatchMenu *>(UiParts::find_item(overlays, "Menu"));
        menu->open();
        {
            const QImage img = shot("pause_menu");
            // Resign wears the danger role's look and shows red, unlike Continue.
            auto *resign = qobject_cast<UiButton *>(UiParts::find_item(menu, "ResignBtn"));
            auto *go_on = qobject_cast<UiButton *>(UiParts::find_item(menu, "CloseBtn"));
            QVERIFY(resign && go_on);
            // Compares with the danger look as DialogStyles gives it, so a changed theme needs no
            // change here. The pixel checks below then show that this look really reaches the
            // screen.
            QCOMPARE(resign->normal_style()->name(), DialogStyles::look_for_role(DialogStyles::DANGER).normal);
            QCOMPARE(resign->font_color(), DialogStyles::look_for_role(DialogStyles::DANGER).font);
            // Twelve pixels are cut from every side to leave out the border and rounded corners.
            // The label stays in the average, which is why the limits below are loose.
            const QColor red = mean_colour(img, box_of(resign).adjusted(12, 12, -12, -12));
            const QColor teal = mean_colour(img, box_of(go_on).adjusted(12, 12, -12, -12));
            // Red has to lead both other channels by more than 40: an average of (180, 60, 50)
            // passes, since 180 exceeds 100 and 90.
            QVERIFY2(red.red() > red.green() + 40 && red.red() > red.blue() + 40, qPrintable(red.name()));
            QVERIFY2(PictureMeasure::distance(red, teal) > 150, qPrintable(red.name() + " " + teal.name()));
        }
        menu->close();
        overlays->show_wait();
        shot("wait_panel");
        overlays->hide_wait();
        overlays->show_reward(QVariantMap{{"Cups", 25}, {"Coins", 1500}, {"XP", 320}});
        shot("reward_popup");
        // Hidden directly, so that the popup is out of the way of the audio panel's picture.
        UiParts::find_item(overlays, "Reward")->setVisible(false);
        overlays->show_audio();
        {
            const QImage img = shot("audio_panel");
            // Each caption's text ends at the panel's right edge, where its slider starts.
            QQuickItem *audio = UiParts::find_item(overlays, "AudioPanel");
            const QRect slider = box_of(UiParts::find_item(audio, "SfxSlider"));
            for (const char *name : {"SfxCaption", "MusicCaption"}) {
                const QRect caption = box_of(UiParts::find_item(audio, name));
                const QRect ink = PictureMeasure::ink_box(img, caption, backdrop_of(img, caption));
                // Checked before the edge is compared, because the right edge of an empty box says
                // nothing about where the text ends.
                QVERIFY2(!ink.isEmpty(), name);
                QVERIFY2(qAbs(ink.right() - slider.right()) <= 6,
                         qPrintable(QStringLiteral("%1 ends at %2, the panel's edge at %3").arg(name).arg(ink.right()).arg(slider.right())));
            }
        }
        overlays->hide_audio();
        // An empty QVariant stands in for the callback, as nothing presses the button here.
        overlays->show_dice_prompt(QVariant());
        TestLoop::step(0.3, 0.05);
        shot("dice_prompt");
        // The prompt gets 0.3 s to go away before play() starts the reveal on the same modal.
        overlays->dismiss_dice_prompt();
        TestLoop::step(0.3, 0.05);
        qobject_cast<DiceThrowModal *>(UiParts::find_item(overlays, "DiceThrow"))->play(QList<int>{6, 3});
        TestLoop::step(0.3, 0.05);
        shot("dice_reveal_two_dice");
        // Three seconds let the dice reveal run out, so the banner is pictured without it.
        TestLoop::step(3.0, 0.1);
        overlays->show_power_banner("سپر", QVariant(), QColor(80, 160, 255));
        TestLoop::step(0.3, 0.05);
        shot("power_banner");
    }

    // Shows a win with a tier change, a loss and a draw in turn on one panel. Each call has to
    // replace what the one before it left, and a second of stepping lets the panel reach its final
    // state before the picture.
    void results()
    {
        auto *wl = qobject_cast<WinLossPanel *>(UiParts::find_item(overlays, "WinLoss"));
        QVERIFY(wl);
        overlays->show_win_loss_full(true, "", 320, 1500, 2, 18, 420, true, 7, true, "Bronze-High", "Silver-Low");
        TestLoop::step(1.0, 0.05);
        shot("result_win_tier_up");
        // Done while the win is still shown, because the tier-up cover belongs to that result.
        covers_hide_the_seats(UiParts::find_item(wl, "TierUp"));
        overlays->show_win_loss_full(false, "حریف زودتر مهره‌ها را رساند", 0, 0, 0, -15, 100, false, 0, false, "", "");
        TestLoop::step(1.0, 0.05);
        {
            const QImage img = shot("result_loss");
            // Every amount shows with its icon above it and its caption below, inside its chip.
            for (const char *name : {"XpValue", "CoinValue", "GemValue", "CupValue"}) {
                QQuickItem *value = UiParts::find_item(wl, name);
                // The chip is found as the value's grandparent, so wrapping the value in one more
                // item, or one fewer, would measure the wrong box.
                QQuickItem *chip = value->parentItem()->parentItem();
                const QRect v = box_of(value), c = box_of(chip);
                // The strip runs the full width of the chip at the value's height, so its middle
                // row crosses the number but is mostly the chip's fill.
                const QColor back = backdrop_of(img, QRect(c.left(), v.top(), c.width(), v.height()));
                // The icon is looked for between the chip's top and the value, inset by 8 px at
                // the sides and 4 at the top to keep the border out. With a chip top of 100 and a
                // value top of 150 that is rows 104 to 149.
                const QRect icon = PictureMeasure::ink_box(img, QRect(c.left() + 8, c.top() + 4, c.width() - 16, v.top() - c.top() - 4), back);
                // The caption's area starts on the row under the value and stops 8 px short of the
                // chip's last row, again to leave the border out.
                const QRect caption = PictureMeasure::ink_box(img, QRect(c.left() + 8, v.bottom() + 1, c.width() - 16, c.bottom() - v.bottom() - 8), back);
                QVERIFY2(icon.height() >= 24, qPrintable(QStringLiteral("%1: icon %2 px tall").arg(name).arg(icon.height())));
                QVERIFY2(caption.height() >= 8, qPrintable(QStringLiteral("%1: caption %2 px tall").arg(name).arg(caption.height())));
            }
        }
        // Apart from the amounts, the final true is what sets this call apart from the loss above.
        overlays->show_win_loss_full(false, "", 0, 0, 0, 0, 420, false, 0, false, "", "", true);
        TestLoop::step(1.0, 0.05);
        shot("result_draw");
        // The result panel would otherwise lie over the chat and emote pictures of the next test.
        wl->setVisible(false);
    }

    void chat_and_emotes()
    {
        auto *dock = scene->findChild<ChatDock *>();
        // Tags in both the name and the message, so the picture shows whether the bubble prints
        // them as text.
        dock->append_opp_bubble("<b>Ali</b>", "سلام <img src=\"http://127.0.0.1/x\">", "");
        dock->append_me_bubble("شما", "سلام، خوش بازی کنی!", "");
        dock->set_emotes_available(true);
        // Every item's price stands below its icon, inside the item, in the picker and in
        // the dock's smaller chips alike.
        auto prices_clear_icons = [](QQuickItem *holder) {
            const auto items = items_below<EmotePickerItem>(holder);
            // The fixed count comes first: with an empty list the loop would check nothing and the
            // test would pass.
            QCOMPARE(items.size(), 12);
            for (EmotePickerItem *item : items) {
                const QRect icon = box_of(UiParts::find_item(item, "Icon"));
                for (const char *name : {"PriceLabel", "CoinIcon", "GemIcon"}) {
                    QQuickItem *part = UiParts::find_item(item, name);
                    // A price part that is hidden takes no space the player can see, so its box is
                    // left out of the check.
                    if (!part->isVisible())
                        continue;
                    const QRect price = box_of(part);
                    // Two conditions together: the price must not touch the icon, and must not be
                    // pushed out of its item to achieve that.
                    QVERIFY2(!price.intersects(icon), qPrintable(item->emote_id() + " " + name));
                    QVERIFY2(box_of(item).contains(price), qPrintable(item->emote_id() + " " + name));
                }
            }
        };
        dock->toggle();
        shot("chat_dock");
        covers_hide_the_seats(UiParts::find_item(dock, "DockPanel"));
        prices_clear_icons(dock);
        // A failed check inside the lambda or the helper returns from that function alone. Without
        // this test the slot would run on with the dock in a failed state.
        if (QTest::currentTestFailed())
            return;
        // The second toggle closes the dock again before the picker opens.
        dock->toggle();
        overlays->show_emote_picker("p2");
        shot("emote_picker");
        prices_clear_icons(UiParts::find_item(overlays, "EmotePicker"));
        SceneHooks::call(UiParts::find_item(overlays, "EmotePicker"), "close");
    }

    void rules_and_hint_bar()
    {
        for (const QString &g : {QStringLiteral("ludo"), QStringLiteral("snakeLadder"), QStringLiteral("backgammon")}) {
            // Ludo is opened with two rule settings, the other games with an empty map, so both
            // kinds of call are covered.
            RulesPopup *p = RulesPopup::open(scene, g, g == u"ludo" ? QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}} : QVariantMap{});
            QVERIFY(p);
            const QImage img = shot("rules_" + g);
            // The lines of one section follow each other at under twice the font's size.
            QQuickItem *text = UiParts::find_item(p, "RulesText");
            const int font = text->property("font").value<QFont>().pixelSize();
            const QRect area = box_of(UiParts::find_item(p, "RulesScroll"));
            const auto rows = PictureMeasure::ink_rows(img, area, backdrop_of(img, area), font / 3);
            QVERIFY2(rows.size() >= 4, qPrintable(g));
            // Starts at the full height of the area, which no real distance exceeds, and ends as
            // the smallest distance between the tops of neighbouring rows. Gaps between sections
            // are larger, so they do not affect the result.
            int pitch = area.height();
            for (int i = 1; i < rows.size(); ++i)
                pitch = std::min(pitch, rows[i].first - rows[i - 1].first);
            qInfo("%s: line pitch %d px for a %d px font", qPrintable(g), pitch, font);
            // For a 24 px font the allowed pitch runs from 28.8 to 48, so 29 to 48 whole pixels.
            // Less would crowd the lines, more would be wider than a section's lines should be.
            QVERIFY2(pitch >= font * 1.2 && pitch <= font * 2.0, qPrintable(QStringLiteral("%1: %2 px").arg(g).arg(pitch)));
        }
        {
            // The tab shown is the lighter one, either way round.
            RulesPopup *p = RulesPopup::open(scene, "ludo");
            // Mean luminance of a tab with 10 px cut from each side. Both tabs are measured in the
            // same picture and compared as a ratio, so no exact theme colour is needed.
            auto tab_light = [&](const QImage &img, const char *name) {
                return PictureMeasure::luminance(mean_colour(img, box_of(UiParts::find_item(p, name)).adjusted(10, 10, -10, -10)));
            };
            QImage img = shot("rules_tab_rules");
            QVERIFY(tab_light(img, "RulesTabButton") > tab_light(img, "PowersTabButton") * 1.5);
            fx->click(UiParts::find_item(p, "PowersTabButton"));
            QVERIFY(p->powers_tab());
            // A new picture is needed after the click; the earlier one still shows the rules tab
            // as the lighter.
            img = shot("rules_tab_powers");
            QVERIFY(tab_light(img, "PowersTabButton") > tab_light(img, "RulesTabButton") * 1.5);
        }
        // Closed before the hint bar is pictured, since the popup could cover it.
        if (RulesPopup *p = scene->findChild<RulesPopup *>())
            p->close();
        auto *bar = scene->findChild<LudoPowerHintBar *>("Bar");
        bar->show_power(1, QVariant(LudoPowerCatalog::icon_for(1)));
        const QImage img = shot("power_hint_bar");
        // The name stands over its description beside the icon, away from Cancel.
        const QRect back = box_of(bar);
        // Gives the box of the visible letters, not of the label item, which may be wider than its
        // text. The alignment checks below depend on that.
        auto ink = [&](const char *name) {
            const QRect box = box_of(UiParts::find_item(bar, name));
            return PictureMeasure::ink_box(img, box, backdrop_of(img, box));
        };
        const QRect name = ink("HintName"), line = ink("HintDescription");
        const QRect icon = box_of(UiParts::find_item(bar, "HintIcon"));
        const QRect cancel = box_of(UiParts::find_item(bar, "HintCancel"));
        QVERIFY(!name.isEmpty() && !line.isEmpty());
        // The right edges are compared because the text is Persian and starts on the right. Ten
        // pixels allow for the different shapes of the first letters.
        QVERIFY2(qAbs(name.right() - line.right()) <= 10, qPrintable(QStringLiteral("name ends at %1, its line at %2").arg(name.right()).arg(line.right())));
        // Compares horizontal distances between centres: with the name at 500, the icon at 620 and
        // Cancel at 100, 120 is less than 400 and the check passes.
        QVERIFY2(qAbs(name.center().x() - icon.center().x()) < qAbs(name.center().x() - cancel.center().x()),
                 qPrintable(QStringLiteral("name at %1, icon at %2, cancel at %3").arg(name.center().x()).arg(icon.center().x()).arg(cancel.center().x())));
        QVERIFY(back.contains(name));
    }
};

QTEST_MAIN(GpuTestOverlaysLook)
#include "gpu_test_overlays_look.moc"
