/*
 * Tests the match overlay layer as a whole: back key order, toast column placement, banner and
 * flash timing, and the texts of its cards. OverlaysHost stands in for the match controller; the
 * QML scene assigns the layer to it, and the setter hands the host to the layer. From then on the
 * layer asks the host for the board's top row and sends it menu presses. The host merely counts
 * those presses, so a test opens the menu itself where the controller would. Layout and visibility
 * are read after one or more stepped frames.
 */
#include "core/frame_ticker.h"
#include "core/log.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/match_overlays.h"
#include "match/overlays/wait_panel.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/log_capture.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Makes n separate steps of one frame, so work that is put off from frame to frame gets its turn.
void frames(int n)
{
    for (int i = 0; i < n; ++i)
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
}

// A match scene root: what the overlays ask of their controller, and the layer.
const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
import Test.Overlays
OverlaysHost {
    id: scene
    width: 720; height: 1280
    overlays: layer
    MatchOverlays { id: layer }
}
)";

// A popup added at run time, as the buy-power popup is.
const char *POPUP = R"(
import QtQuick
Item {
    property int backs: 0
    width: 100; height: 100
    function handle_back() { backs++ }
}
)";

} // namespace

// The controller as the overlays see it: the board's top row and the menu press.
class OverlaysHost : public QQuickItem, public MatchOverlaysHost
{
    Q_OBJECT
    Q_PROPERTY(QRectF top_row MEMBER top_row)
    Q_PROPERTY(int menu_calls MEMBER menu_calls)
    Q_PROPERTY(MatchOverlays *overlays READ overlays WRITE set_overlays)
public:
    // Tests write this through setProperty() on the scene. It is an empty rectangle until then, as
    // in the tests that do not care about the board.
    QRectF top_row;
    int menu_calls = 0;
    // The QPointer turns null if the layer is destroyed before the host.
    QPointer<MatchOverlays> layer;
    MatchOverlays *overlays() const { return layer; }
    // Called by the QML binding while the scene is being created, so the layer has its host before
    // init steps the first frame. A null layer is stored but not given a host.
    void set_overlays(MatchOverlays *o)
    {
        layer = o;
        if (o)
            o->set_host(this);
    }
    // The rectangle is in scene coordinates: the column tests compare its bottom edge with
    // positions mapped to the scene.
    QRectF board_top_row() override { return top_row; }
    // Counts the press and opens nothing, which leaves the layer in its "menu opening" state until
    // a test calls menu()->open().
    void _on_menu_pressed() override { ++menu_calls; }
    QObject *host_object() override { return this; }
};

class TestMatchOverlays : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    // Both pointers are set by init and belong to the fixture's window; cleanup ends their life.
    QQuickItem *scene = nullptr;
    MatchOverlays *overlays = nullptr;

    // Finds a part of the layer by object name, so renaming one in the QML breaks the tests that
    // ask for it.
    QQuickItem *part(const char *name) { return UiParts::find_item(overlays, QString::fromLatin1(name)); }
    MatchMenu *menu() { return qobject_cast<MatchMenu *>(part("Menu")); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // The type must be registered before init loads SCENE, which imports Test.Overlays.
        qmlRegisterType<OverlaysHost>("Test.Overlays", 1, 0, "OverlaysHost");
    }

    void init()
    {
        fx = std::make_unique<WindowFixture>();
        scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        frames(1);
        overlays = scene->findChild<MatchOverlays *>();
        QVERIFY(overlays);
        QVERIFY(overlays->is_ready());
    }

    void cleanup()
    {
        fx.reset();
    }

    // The chat dock opened alone shows one sample bubble of each kind; in a match, none.
    void chat_dock_preview_only_alone()
    {
        // This dock is created on its own, while the second one below sits inside another item.
        // That difference decides between four sample bubbles and none.
        QQuickItem *alone = fx->create(QStringLiteral("ChatDock {}"), true, QStringLiteral("import Torva.Match.Overlays"));
        QVERIFY(alone);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        auto *dock = qobject_cast<ChatDock *>(alone);
        QVERIFY(dock && dock->is_ready());
        auto *bubbles = qobject_cast<QAbstractItemModel *>(dock->bubbles());
        QCOMPARE(bubbles->rowCount(), 4);
        QQuickItem *holder = fx->make("import QtQuick\nimport Torva.Match.Overlays\nItem { ChatDock {} }", fx->host);
        QVERIFY(holder);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        auto *in_match = holder->findChild<ChatDock *>();
        QVERIFY(in_match && in_match->is_ready());
        QCOMPARE(qobject_cast<QAbstractItemModel *>(in_match->bubbles())->rowCount(), 0);
    }

    // What the back key closes, topmost first.
    void back_chain_data()
    {
        // "open" lists what is up before the press and "closed" names the one thing that must
        // react. Rows with several entries also prove that the next one down stays open.
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("closed");
        QTest::newRow("popup before all") << QStringList{"popup", "audio", "menu"} << "popup";
        QTest::newRow("audio before picker") << QStringList{"audio", "picker", "menu"} << "audio";
        QTest::newRow("picker before menu") << QStringList{"picker", "menu"} << "picker";
        QTest::newRow("menu before reward") << QStringList{"menu", "reward"} << "menu";
        QTest::newRow("reward continues") << QStringList{"reward"} << "reward";
        QTest::newRow("nothing opens the menu") << QStringList{} << "opens menu";
    }
    void back_chain()
    {
        QFETCH(QStringList, open);
        QFETCH(QString, closed);
        QQuickItem *popup = nullptr;
        if (open.contains("popup")) {
            // The popup is made a child of the layer, which is where the back press has to find
            // it.
            popup = fx->make(POPUP, overlays);
            QVERIFY(popup);
        }
        if (open.contains("audio"))
            overlays->show_audio();
        if (open.contains("picker"))
            overlays->show_emote_picker("p2");
        if (open.contains("menu"))
            menu()->open();
        // Shown directly instead of through show_reward(), since visibility is all this test
        // needs.
        if (open.contains("reward"))
            part("Reward")->setVisible(true);
        frames(1);

        overlays->handle_back();
        frames(1);
        if (closed == "popup") {
            // The popup's own handle_back() ran once, and the audio panel is still up: one press
            // is used up by one receiver.
            QCOMPARE(popup->property("backs").toInt(), 1);
            QVERIFY(part("AudioPanel")->isVisible());
        } else if (closed == "audio") {
            QVERIFY(!part("AudioPanel")->isVisible());
            QVERIFY(part("EmotePicker")->isVisible());
        } else if (closed == "picker") {
            QVERIFY(!part("EmotePicker")->isVisible());
            QVERIFY(menu()->is_open());
        } else if (closed == "menu") {
            QVERIFY(!menu()->is_open());
            QVERIFY(part("Reward")->isVisible());
        } else if (closed == "reward") {
            QVERIFY(!part("Reward")->isVisible());
        } else {
            // With nothing open, the press goes to the host as a menu request.
            QCOMPARE(scene->property("menu_calls").toInt(), 1);
        }
    }

    // The controller takes a few frames to open the menu; presses meanwhile are ignored.
    void two_presses_while_the_menu_opens_open_it_once()
    {
        // The first press reaches the host and sets menu_opening(). The second comes while that is
        // still set, so menu_calls stays at 1. Opening the menu here plays the controller's part
        // and clears the state, after which a press closes the menu again.
        QSignalSpy opened(menu(), &MatchMenu::open_changed);
        overlays->handle_back();
        QVERIFY(overlays->menu_opening());
        frames(1);
        overlays->handle_back();
        QCOMPARE(scene->property("menu_calls").toInt(), 1);
        menu()->open();
        frames(2);
        QVERIFY(!overlays->menu_opening());
        // Counted before the closing press below, because open_changed may report closing as well.
        QCOMPARE(opened.count(), 1);
        // Open now: the next press closes it.
        overlays->handle_back();
        QVERIFY(!menu()->is_open());
    }

    void column_keeps_the_newest_three()
    {
        // QPointers are used because the layer may delete a toast it drops, and made[0] is looked
        // at after that.
        QList<QPointer<QQuickItem>> made;
        for (int i = 0; i < 4; ++i)
            made.append(overlays->toast(QStringLiteral("پیام %1").arg(i)));
        // Four toasts go in, numbered 0 to 3. The first is dropped, and the last one made stands
        // at the end of the list.
        QCOMPARE(overlays->toasts().size(), MatchOverlays::MAX_TOASTS);
        QVERIFY(!overlays->toasts().contains(made[0].data()));
        QCOMPARE(overlays->toasts().last(), made[3].data());
        // Outside text is shown as it is.
        QQuickItem *label = UiParts::find_item(made[3], "ToastLabel");
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void column_is_kept_below_the_board_top_row()
    {
        scene->setProperty("top_row", QRectF(0, 100, 720, 200));
        overlays->toast("a");
        frames(2);
        QQuickItem *column = part("MatchToasts");
        const QRectF r = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        // The top row runs from y 100 for 200 units, so its bottom is at 300 and the column starts
        // one TOP_ROW_GAP below that.
        QCOMPARE(r.top(), 300 + MatchOverlays::TOP_ROW_GAP);
        // Placed again from home: the same place, not further down.
        overlays->toast("b");
        frames(2);
        QCOMPARE(column->mapRectToScene(QRectF(0, 0, 1, 1)).top(), 300 + MatchOverlays::TOP_ROW_GAP);
    }

    // With the prompt up, a tall column loses its oldest toasts, never the newest.
    void column_against_the_prompt_card()
    {
        overlays->show_dice_prompt(QVariant());
        // Gives the prompt time to be laid out before its card rectangle is read.
        frames(10);
        auto *prompt = qobject_cast<DiceThrowModal *>(part("DiceThrow"));
        const QRectF card = prompt->prompt_card_rect();
        QVERIFY(!card.isEmpty());
        // The column's home is just above the card: lifting cannot help, rows must go.
        QQuickItem *column = part("MatchToasts");
        // Leaves 150 units between the column's top and the card, too little for three toasts.
        column->setY(card.top() - 150);
        QPointer<QQuickItem> newest;
        for (int i = 0; i < 3; ++i)
            newest = overlays->toast(QStringLiteral("پیام %1").arg(i));
        frames(3);
        QVERIFY(newest);
        QCOMPARE(overlays->toasts().last(), newest.data());
        // Older toasts were removed until one was left, and it is the newest.
        QCOMPARE(overlays->toasts().size(), 1);
        // A column pushed below its home by the top row is lifted back first.
        scene->setProperty("top_row", QRectF(0, 0, 720, card.top() - 40));
        // The top row now ends 40 units above the card, so the column has to start very close to
        // it and the two limits conflict.
        overlays->toast("x");
        frames(3);
        const QRectF r = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        // Either the column ends at least PROMPT_GAP above the card, with half a unit allowed for
        // rounding, or a single toast is left, which is not removed even if it does not fit.
        QVERIFY(r.bottom() + MatchOverlays::PROMPT_GAP <= card.top() + 0.5 || overlays->toasts().size() == 1);
    }

    void cover_toasts_twice_changes_nothing()
    {
        overlays->toast("a");
        QQuickItem *column = part("MatchToasts");
        overlays->cover_toasts(true);
        QVERIFY(!column->isVisible());
        // Covering is a state and not a count: after two calls with true, one call with false
        // shows the column again.
        overlays->cover_toasts(true);
        QVERIFY(!column->isVisible());
        overlays->cover_toasts(false);
        QVERIFY(column->isVisible());
    }

    // The second banner comes 1 second after the first and must still be up 1 second later, 2
    // seconds from the start. It is gone at 1.3 seconds of its own, so the second call restarted
    // the time instead of using up the rest of the first.
    void power_banner_runs_its_full_time_again()
    {
        overlays->show_power_banner("سپر", QVariant(), QColor(255, 0, 0));
        // Pure red is lightened for the text: the full channel stays at 1.0 and the two empty ones
        // rise to 0.45.
        QCOMPARE(overlays->banner_font_color(), QColor::fromRgbF(1.0, 0.45, 0.45));
        TestLoop::step(1.0, 0.05);
        QVERIFY(overlays->banner_shown());
        overlays->show_power_banner("یخ", QVariant(), QColor(0, 0, 255));
        TestLoop::step(1.0, 0.05);
        QVERIFY(overlays->banner_shown());
        QCOMPARE(overlays->banner_text(), QStringLiteral("یخ"));
        TestLoop::step(0.3, 0.05);
        QVERIFY(!overlays->banner_shown());
    }

    // The alpha is near 0.3 after 0.1 seconds and back at exactly 0 by 0.4. The small first steps
    // sample the rise closely, and the tolerance allows for where the last step lands.
    void flash_rises_and_falls()
    {
        overlays->flash_screen(QColor(0, 255, 0));
        TestLoop::step(0.1, 0.025);
        QVERIFY(qAbs(overlays->flash_alpha() - 0.3) < 0.02);
        TestLoop::step(0.3, 0.05);
        QCOMPARE(overlays->flash_alpha(), 0.0);
    }

    void menu_subtitle_names_the_game()
    {
        QCOMPARE(MatchMenu::subtitle_for("ludo"), QStringLiteral("منچ"));
        // An empty game id gets the backgammon name instead of an empty subtitle.
        QCOMPARE(MatchMenu::subtitle_for(""), QStringLiteral("تخته نرد"));
    }

    void menu_buttons_close_then_signal()
    {
        QSignalSpy resign(menu(), &MatchMenu::resign_requested);
        menu()->open();
        frames(1);
        // One click both closes the menu and sends the signal, so whoever receives it finds the
        // menu already closed once the click is done.
        fx->click(UiParts::find_item(menu(), "ResignBtn"));
        QVERIFY(!menu()->is_open());
        QCOMPARE(resign.count(), 1);
    }

    void wait_card_keeps_its_texts_for_blank_ones()
    {
        auto *wait = qobject_cast<WaitPanel *>(part("Wait"));
        const QString title = wait->title_text();
        // A title made of spaces counts as blank and keeps the old title, while the body in the
        // same call is replaced. The two texts are judged separately.
        overlays->show_wait_with("  ", "بدنه");
        QVERIFY(wait->isVisible());
        QCOMPARE(wait->title_text(), title);
        QCOMPARE(wait->body_text(), QStringLiteral("بدنه"));
        overlays->hide_wait();
        QVERIFY(!wait->isVisible());
    }

    void reward_card_groups_digits()
    {
        // Coins and XP get a comma every three digits, with the minus sign kept in front; cups are
        // written plain, so 1200 stays "1200". The note is not in the map and comes from the card.
        overlays->show_reward(QVariantMap{{"Cups", 1200}, {"Coins", -1500}, {"XP", 1234567}});
        QQuickItem *reward = part("Reward");
        QCOMPARE(reward->property("cups_text").toString(), QStringLiteral("1200"));
        QCOMPARE(reward->property("coins_text").toString(), QStringLiteral("-1,500"));
        QCOMPARE(reward->property("xp_text").toString(), QStringLiteral("1,234,567"));
        QCOMPARE(reward->property("note_text").toString(), QStringLiteral("(پاداش به حساب شما اضافه شد)"));
    }
};

QTEST_MAIN(TestMatchOverlays)
#include "test_match_overlays.moc"
