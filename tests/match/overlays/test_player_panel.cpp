/*
 * Runs PlayerPanel cards in a real window under stepped time and checks their clock, reserve,
 * looks, taps, chat bubble and colour tables. init() builds a fresh window and scene before each
 * test, so what one test sets on a or b is gone in the next. Tests call the card's setters, move
 * time on with TestLoop and then read the card's getters. Clock checks stop just before and just
 * after a threshold, so the length of a step matters as much as the value compared. The data
 * functions feed the test of the same name, row by row.
 */
#include "support/recording_backend.h"
#include "match/overlays/chat_bubble_tail.h"
#include "match/overlays/player_panel.h"
#include "match/powers/power_inventory.h"
#include "match/powers/power_slot.h"
#include "shared/ui/ui_parts.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A keeps the default colour, which the reserve test relies on when it looks for
// "PlayerPanel[Blue]" in the log. B is red so that the chrome style can be read from a colour set
// in QML.
const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    PlayerPanel { objectName: "A"; x: 40; y: 600 }
    PlayerPanel { objectName: "B"; x: 400; y: 600; panelColor: PlayerPanel.Red }
}
)";

struct RecordedAudio : AudioManager
{
    // The base class takes ownership of the backend through the unique_ptr. A test may keep the
    // raw pointer to read the plays, but only while this object lives.
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

} // namespace

class TestPlayerPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    // Both cards belong to the scene, so these pointers dangle after cleanup() until the next
    // init() finds the new ones.
    PlayerPanel *a = nullptr;
    PlayerPanel *b = nullptr;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        fx = std::make_unique<WindowFixture>();
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        // One frame passes before the cards are looked up and a is asked whether it is ready. If a
        // check in init() fails, Qt Test skips the test function itself.
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        a = scene->findChild<PlayerPanel *>("A");
        b = scene->findChild<PlayerPanel *>("B");
        QVERIFY(a && b && a->is_ready());
    }

    void cleanup() { fx.reset(); }

    // Opened alone the card runs its development harness; inside a scene it does not.
    void harness_only_alone()
    {
        QVERIFY(!a->harness_on());
        QQuickItem *alone = fx->create(QStringLiteral("PlayerPanel {}"), true, QStringLiteral("import Torva.Match.Overlays"));
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        auto *card = qobject_cast<PlayerPanel *>(alone);
        QVERIFY(card && card->is_ready() && card->harness_on());
        QVERIFY(UiParts::find_unique(card, QStringLiteral("TestHarness"))->property("visible").toBool());
        // The harness fills slots 0 and 1 and leaves 2 empty. The last step below needs slot 0
        // filled first, or emptying it would prove nothing.
        auto *inventory = UiParts::find_unique_as<PowerInventory>(card, QStringLiteral("PowerInventory"));
        QVERIFY(!inventory->get_slot(0)->IsEmpty());
        QVERIFY(!inventory->get_slot(1)->IsEmpty());
        QVERIFY(inventory->get_slot(2)->IsEmpty());
        QTest::keyClick(fx->window, Qt::Key_5); // the fifth action: red
        QCOMPARE(card->panel_color(), int(PlayerPanel::Red));
        card->harness_action(2);
        QCOMPARE(card->panel_color(), int(PlayerPanel::Blue));
        card->harness_action(17);
        QVERIFY(inventory->get_slot(0)->IsEmpty());
    }

    void power_gain_fills_an_inline_slot()
    {
        auto *inventory = UiParts::find_unique_as<PowerInventory>(a, QStringLiteral("PowerInventory"));
        QVERIFY(inventory && inventory->get_slot(1));
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // An empty pool sets the final icon without a roulette.
        auto done = TaskRunner::start(a->play_power_gain_async(1, {}, icon, Qt::red));
        // The wait ends early when the task is done and gives up after one second. The check after
        // it tells the two apart.
        TestLoop::step_until([&] { return *done; }, 1.0, TaskRunner::FRAME);
        QVERIFY(*done);
        QVERIFY(!inventory->get_slot(1)->IsEmpty());
        QVERIFY(inventory->get_slot(0)->IsEmpty());
        // Slot 7 with a non-empty pool: the task still has to finish, or a caller waiting on it
        // would hang. No slot is read afterwards.
        auto none = TaskRunner::start(a->play_power_gain_async(7, {icon}, icon, Qt::red));
        TestLoop::step_until([&] { return *none; }, 1.0, TaskRunner::FRAME);
        QVERIFY(*none);
    }

    void clock_text_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("negative") << -3.0 << "00:00";
        // Fractions round up, so 00:00 appears only when no time is left.
        QTest::newRow("a fraction") << 0.4 << "00:01";
        QTest::newRow("one") << 1.0 << "00:01";
        // Minutes do not roll over into hours: 4500 / 60 = 75.
        QTest::newRow("minutes past 59") << 4500.0 << "75:00";
        // 7200 s would be 120:00. The two-digit display stops at 99:59, which is 5999 s.
        QTest::newRow("capped") << 7200.0 << "99:59";
    }
    void clock_text()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(PlayerPanel::_format_clamped_mm_ss(seconds), text);
    }

    // When the low-time look comes on, by turn length.
    void warning_threshold_data()
    {
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("warns_at");
        // The expected values follow the larger of 33% of the turn and 5 s: 30 gives 9.9 and 20
        // gives 6.6, while 10 would give 3.3 and is raised to 5.0.
        QTest::newRow("no length counts 30 s") << 0.0 << 9.9;
        QTest::newRow("20 s") << 20.0 << 6.6;
        QTest::newRow("10 s") << 10.0 << 5.0;
    }
    void warning_threshold()
    {
        QFETCH(double, turn);
        QFETCH(double, warns_at);
        a->set_active(true);
        a->start_turn(turn);
        const double total = turn > 0 ? turn : 30.0;
        // Stops 0.1 s before the threshold. For a 20 s turn, 13.3 s pass and 6.7 remain, so no
        // warning yet; the next 0.2 s leave 6.5, below 6.6.
        TestLoop::step(total - warns_at - 0.1, 0.05);
        QVERIFY(!a->in_warning());
        TestLoop::step(0.2, 0.05);
        QVERIFY(a->in_warning());
        QCOMPARE(a->digits_color(), PlayerPanel::TURN_WARNING_COLOR);
        // Goes about 1.1 s past the end, so what follows is the state after the clock has stopped
        // by itself.
        TestLoop::step(warns_at + 1, 0.1);
        // Run out: stopped at 00:00, empty bar, accent digits, nothing emitted.
        QVERIFY(!a->turn_running());
        QCOMPARE(a->clock_text(), QStringLiteral("00:00"));
        QCOMPARE(a->bar_value(), 0.0);
        QVERIFY(!a->in_warning());
        QCOMPARE(a->digits_color(), a->_current_accent_color());
    }

    // A short turn runs into a long reserve; the sound is the local card's alone.
    void turn_into_reserve_warns_twice_on_the_local_card()
    {
        // Owned by audio once that is built; kept here to read the plays. The buses are declared
        // before audio, so they outlive it.
        auto *backend = new RecordingBackend;
        AudioBuses buses;
        RecordedAudio audio(backend, &buses);
        GameManager gm(nullptr);
        // Card a gets this same id below and so counts as the local player; b gets another one.
        gm.MyAccountId = "me";
        a->set_player("me", "من");
        b->set_player("them", "او");
        // A 5 s turn is as long as the shortest warning span, so the card warns from the first
        // moment.
        a->start_turn(5, 300);
        b->start_turn(5, 300);
        QVERIFY(a->in_warning());
        // Just past the 5 s turn: the reserve has begun, and with nearly 300 s left the warning is
        // off again.
        TestLoop::step(5.05, 0.05);
        QVERIFY(a->in_reserve());
        QVERIFY(!a->in_warning());
        QVERIFY(a->reserve_shown());
        // 240 s of the 300 s reserve bring it to 60 s or just under, where the second warning is
        // on.
        TestLoop::step(240.0, 0.5);
        QVERIFY(a->in_warning());
        QVERIFY(a->reserve_remaining() <= 60.0);
        // Both cards ran the same turn and reserve, so a count of 4 would mean that b sounded too.
        int warnings = 0;
        for (const PlayRecord &r : backend->plays())
            warnings += r.path.endsWith("time_warning.ogg") ? 1 : 0;
        QCOMPARE(warnings, 2); // the local card only, at the turn's and the reserve's threshold
    }

    void oversized_reserve_logs_once()
    {
        LogCapture log;
        // The same oversized reserve is given twice on purpose: the second start must not log
        // again.
        a->start_turn(10, 7200);
        a->start_turn(10, 7200);
        // Runs out the 10 s turn so that the clock shows the reserve, still far above the 99:59
        // the display can hold.
        TestLoop::step(10.5, 0.5);
        QCOMPARE(a->clock_text(), QStringLiteral("99:59"));
        int lines = 0;
        for (const QString &t : log.texts(QtWarningMsg))
            lines += t.contains("PlayerPanel[Blue]: reserve 7200s exceeds 99:59; display will clamp.") ? 1 : 0;
        QCOMPARE(lines, 1);
    }

    void set_active_false_stops_the_clock()
    {
        a->set_active(true);
        a->start_turn(30);
        TestLoop::step(1.0, 0.1);
        QVERIFY(a->clock_row_shown());
        a->set_active(false);
        QCOMPARE(a->clock_text(), QStringLiteral("00:00"));
        QVERIFY(!a->clock_row_shown());
        QVERIFY(!a->lit_shown());
        // The time bank brings the clock row back by itself, although the card is still inactive.
        a->set_time_bank_visible(true);
        QVERIFY(a->clock_row_shown());
    }

    void looks_combine()
    {
        // Three fallbacks at once: the "AI_7" id marks a bot, a name of blanks becomes a dash, and
        // level 0 hides the level.
        a->set_player("AI_7", "  ", QString(), 0);
        QCOMPARE(a->player_name(), QStringLiteral("—"));
        QVERIFY(a->bot_shown());
        QVERIFY(!a->level_shown());
        a->set_player("p", "<b>x</b>", QString(), 4);
        QCOMPARE(a->level_text(), QStringLiteral("Lv.4"));
        // Markup in a name stays as typed, so a player cannot style the card through the name.
        QCOMPARE(a->name_text(), QStringLiteral("<b>x</b>"));
        a->set_dimmed(true);
        QCOMPARE(a->modulate_color(), PlayerPanel::PANEL_DIM_COLOR);
        // The card is still dimmed here, so this shows that the empty-seat colour wins over the
        // dim one. The seat also hides level 4, set above.
        a->set_empty_seat(true);
        QCOMPARE(a->modulate_color(), PlayerPanel::PANEL_EMPTY_COLOR);
        QVERIFY(!a->level_shown());
        a->set_winner(true);
        QVERIFY(a->lit_shown());
        // Deactivating puts the light out even though the winner flag was set just before.
        a->set_active(false);
        QVERIFY(!a->lit_shown());
    }

    void taps_target_before_emote()
    {
        QSignalSpy clicked(b, &PlayerPanel::panel_clicked);
        QSignalSpy emote(b, &PlayerPanel::emote_requested);
        b->set_emote_tap_enabled(true);
        QVERIFY(b->emote_catcher_shown());
        b->emote_catcher_pressed();
        QCOMPARE(emote.count(), 1);
        // Emote taps stay enabled, so this tap could go either way. It must count as a click on
        // the panel and leave the emote count at 1.
        b->set_targetable(true);
        b->emote_catcher_pressed();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(emote.count(), 1);
        // An interactive inventory hides the catcher even with emote taps and targeting both on.
        b->set_inventory_interactive(true);
        QVERIFY(!b->emote_catcher_shown());
    }

    void chat_bubble_restarts_its_time()
    {
        a->show_chat_bubble("سلام");
        TestLoop::step(2.0, 0.1);
        a->show_chat_bubble("دوباره");
        TestLoop::step(2.0, 0.1);
        // 4 s after the first message and 2 s after the second. The last check finds the bubble
        // gone 3.2 s after the second, so without a restart the first message's time would have
        // run out before this point.
        QVERIFY(a->bubble_shown());
        QCOMPARE(a->bubble_text(), QStringLiteral("دوباره"));
        TestLoop::step(1.2, 0.1);
        QVERIFY(!a->bubble_shown());
    }

    void chat_bands_by_side_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<int>("tail");
        // The bands stop 2 units short of the card's origin: the top one ends at -160 + 158 = -2,
        // the left one at -282 + 280 = -2. Tail numbers are not side numbers: for left and right,
        // 2 and 3 are crossed.
        QTest::newRow("top") << 0 << QRectF(-30, -160, 260, 158) << 0;
        QTest::newRow("bottom") << 1 << QRectF(-30, 362, 260, 158) << 1;
        QTest::newRow("left") << 2 << QRectF(-282, 40, 280, 280) << 3;
        QTest::newRow("right") << 3 << QRectF(202, 40, 280, 280) << 2;
    }
    void chat_bands_by_side()
    {
        QFETCH(int, side);
        QFETCH(QRectF, band);
        QFETCH(int, tail);
        a->set_chat_side(side);
        QCOMPARE(a->chat_rect(), band);
        QCOMPARE(a->chat_tail_direction(), tail);
    }

    void colours()
    {
        QCOMPARE(PlayerPanelColors::for_index(1), QColor::fromRgbF(1.0, 0.82, 0.24));
        QCOMPARE(PlayerPanelColors::for_index(9), QColor::fromRgbF(0.33, 0.78, 1.0));
        QCOMPARE(PlayerPanel::accent_for(PlayerPanel::White), QColor::fromRgbF(0.96, 0.92, 0.82));
        QCOMPARE(PlayerPanel::glow_variant_for(PlayerPanel::Red), 1);
        QCOMPARE(b->chrome_style(), QStringLiteral("b_card_red"));
    }

    void tail_triangles()
    {
        // The tip sits halfway along the base: 18 / 2 = 9 across and 10 down. Lists are compared
        // in order, so the order of the corners counts too.
        QCOMPARE(ChatBubbleTail::triangle(ChatBubbleTail::Down, 18, 10),
                 (QList<QPointF>{QPointF(0, 0), QPointF(18, 0), QPointF(9, 10)}));
        QCOMPARE(ChatBubbleTail::triangle(ChatBubbleTail::Left, 10, 18),
                 (QList<QPointF>{QPointF(10, 0), QPointF(10, 18), QPointF(0, 9)}));
    }
};

// The class with Q_OBJECT sits in this .cpp, so the moc output has to be included after it, or the
// link fails.
QTEST_MAIN(TestPlayerPanel)
#include "test_player_panel.moc"
