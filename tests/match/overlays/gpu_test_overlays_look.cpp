// Every overlay panel and seat card in its main states, one picture each:
// TORVA_SCREENSHOT_DIR=$PWD/shots ctest --test-dir build -R gpu_test_overlays_look
#include "match/overlays/chat_dock.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/ludo_power_hint_bar.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/match_overlays.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/rules_popup.h"
#include "match/overlays/win_loss_panel.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_motion.h"
#include "support/screenshot.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

namespace {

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
    int n = 0;
    for (int y = 0; y < img.height(); y += 8)
        for (int x = 0; x < img.width(); x += 8)
            n += img.pixelColor(x, y) != QColor("#24513a") ? 1 : 0;
    return n;
}

} // namespace

class GpuTestOverlaysLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    QQuickItem *scene = nullptr;
    MatchOverlays *overlays = nullptr;

    QImage shot(const QString &name)
    {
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
        UIMotion::set_reduced_motion(true);
        fx = std::make_unique<WindowFixture>();
        scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        TestLoop::step(0.05, 0.05);
        overlays = scene->findChild<MatchOverlays *>();
        QVERIFY(overlays);
    }
    void cleanupTestCase() { fx.reset(); }

    void seats_in_six_colours()
    {
        const auto seats = items_below<PlayerPanel>(scene);
        QCOMPARE(seats.size(), 6);
        const QStringList names = {"سارا", "AI_bot", "علی رضایی با نامی بسیار بلند", "مریم", "Jack", "رضا"};
        for (int i = 0; i < seats.size(); ++i) {
            PlayerPanel *s = seats[i];
            s->set_player(i == 1 ? "AI_1" : QStringLiteral("p%1").arg(i), names[i], QString(), i * 3);
            s->set_active(i % 2 == 0);
            s->start_turn(i == 0 ? 4 : 30, i == 3 ? 300 : 0);
            s->show_chat_bubble(i % 2 ? "سلام! بازی خوبی بود" : "<b>not bold</b>", 30);
        }
        seats[4]->set_online(false);
        seats[5]->set_dimmed(true);
        const QImage img = shot("seats_six_colours_warning_bubbles");
        QVERIFY(drawn(img) > 500);
        seats[2]->set_empty_seat(true);
        seats[3]->set_winner(true);
        shot("seats_empty_and_winner");
    }

    void panels()
    {
        overlays->toast("ارسال نشد", 3);
        overlays->toast("نوبت شماست", 0);
        shot("toasts");
        qobject_cast<MatchMenu *>(UiParts::find_item(overlays, "Menu"))->open();
        shot("pause_menu");
        qobject_cast<MatchMenu *>(UiParts::find_item(overlays, "Menu"))->close();
        overlays->show_wait();
        shot("wait_panel");
        overlays->hide_wait();
        overlays->show_reward(QVariantMap{{"Cups", 25}, {"Coins", 1500}, {"XP", 320}});
        shot("reward_popup");
        UiParts::find_item(overlays, "Reward")->setVisible(false);
        overlays->show_audio();
        shot("audio_panel");
        overlays->hide_audio();
        overlays->show_dice_prompt(QVariant());
        TestLoop::step(0.3, 0.05);
        shot("dice_prompt");
        overlays->dismiss_dice_prompt();
        TestLoop::step(0.3, 0.05);
        qobject_cast<DiceThrowModal *>(UiParts::find_item(overlays, "DiceThrow"))->play(QList<int>{6, 3});
        TestLoop::step(0.3, 0.05);
        shot("dice_reveal_two_dice");
        TestLoop::step(3.0, 0.1);
        overlays->show_power_banner("سپر", QVariant(), QColor(80, 160, 255));
        TestLoop::step(0.3, 0.05);
        shot("power_banner");
    }

    void results()
    {
        auto *wl = qobject_cast<WinLossPanel *>(UiParts::find_item(overlays, "WinLoss"));
        QVERIFY(wl);
        overlays->show_win_loss_full(true, "", 320, 1500, 2, 18, 420, true, 7, true, "Bronze-High", "Silver-Low");
        TestLoop::step(1.0, 0.05);
        shot("result_win_tier_up");
        overlays->show_win_loss_full(false, "حریف زودتر مهره‌ها را رساند", 0, 0, 0, -15, 100, false, 0, false, "", "");
        TestLoop::step(1.0, 0.05);
        shot("result_loss");
        overlays->show_win_loss_full(false, "", 0, 0, 0, 0, 420, false, 0, false, "", "", true);
        TestLoop::step(1.0, 0.05);
        shot("result_draw");
        wl->setVisible(false);
    }

    void chat_and_emotes()
    {
        auto *dock = scene->findChild<ChatDock *>();
        dock->append_opp_bubble("<b>Ali</b>", "سلام <img src=\"http://127.0.0.1/x\">", "");
        dock->append_me_bubble("شما", "سلام، خوش بازی کنی!", "");
        dock->set_emotes_available(true);
        dock->toggle();
        shot("chat_dock");
        dock->toggle();
        overlays->show_emote_picker("p2");
        shot("emote_picker");
        SceneHooks::call(UiParts::find_item(overlays, "EmotePicker"), "close");
    }

    void rules_and_hint_bar()
    {
        for (const QString &g : {QStringLiteral("ludo"), QStringLiteral("snakeLadder"), QStringLiteral("backgammon")}) {
            RulesPopup *p = RulesPopup::open(scene, g, g == u"ludo" ? QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}} : QVariantMap{});
            QVERIFY(p);
            shot("rules_" + g);
        }
        if (RulesPopup *p = scene->findChild<RulesPopup *>())
            p->close();
        auto *bar = scene->findChild<LudoPowerHintBar *>("Bar");
        bar->show_power(1, QVariant());
        shot("power_hint_bar");
    }
};

QTEST_MAIN(GpuTestOverlaysLook)
#include "gpu_test_overlays_look.moc"
