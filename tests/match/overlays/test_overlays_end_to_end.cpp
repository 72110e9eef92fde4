// The overlay layer after a real sign-in: a loopback backend and game server behind
// the game manager, chat both ways, emote prices against the wallet, the audio panel's
// save and leaving a finished match.
#include "support/recording_backend.h"
#include "../../singletons/gm_fixture.h"
#include "core/local_prefs.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/chat_net_service.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/player_state.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/emote_picker.h"
#include "match/overlays/in_game_audio_panel.h"
#include "match/overlays/match_overlays.h"
#include "match/overlays/reward_popup.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/window_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The two player panels stand beside the layer as its siblings. No host is assigned in this scene,
// so the layer works here without a match controller.
const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    PlayerPanel { objectName: "Local"; x: 40; y: 900 }
    PlayerPanel { objectName: "Opponent"; x: 480; y: 100; chatSide: PlayerPanel.Bottom }
    MatchOverlays {}
}
)";

struct RecordedAudio : AudioManager
{
    // Takes ownership of the backend but not of the buses, which must outlive this object. It
    // starts and becomes the current instance at once, so sounds played by the code under test are
    // recorded.
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

// Matches on the end of the path, so a test can name a sound file without its folder.
int plays_of(const RecordingBackend &b, const QString &suffix)
{
    int n = 0;
    for (const PlayRecord &r : b.plays())
        n += r.path.endsWith(suffix) ? 1 : 0;
    return n;
}

} // namespace

class TestOverlaysEndToEnd : public QObject
{
    Q_OBJECT
    GmFixture f;
    std::unique_ptr<WindowFixture> fx;
    // Owned by audio through its unique_ptr. It is kept here for reading the recorded plays and is
    // invalid once audio is reset.
    RecordingBackend *sounds = nullptr;
    std::unique_ptr<AudioBuses> buses;
    std::unique_ptr<RecordedAudio> audio;
    MatchOverlays *overlays = nullptr;
    ChatDock *dock = nullptr;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // Sign-in has to finish before the scene is built, so the overlays start against an
    // authenticated session.
    void init()
    {
        QVERIFY(f.start());
        f.sign_in();
        QVERIFY(f.until_authenticated());
        sounds = new RecordingBackend;
        buses = std::make_unique<AudioBuses>();
        audio = std::make_unique<RecordedAudio>(sounds, buses.get());
        fx = std::make_unique<WindowFixture>();
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        TestLoop::step(0.05, 0.05);
        overlays = scene->findChild<MatchOverlays *>();
        QVERIFY(overlays && overlays->is_ready());
        dock = overlays->findChild<ChatDock *>();
        QVERIFY(dock);
        // Routes toasts raised by the services to this layer. The lambda reads the overlays
        // member, so it must be removed before the scene goes.
        MatchToast::sink = [this](const QString &m, int t) { overlays->toast(m, t); };
    }

    void cleanup()
    {
        // The order matters: first the sink that points at the overlays, then the window, then the
        // audio manager, and last the buses it uses.
        MatchToast::sink = nullptr;
        fx.reset();
        audio.reset();
        buses.reset();
        f.stop();
    }

    // A message and a name that contain markup must reach the bubble unchanged and be drawn as
    // plain text, so neither is read as rich text.
    void chat_arrives_as_plain_text()
    {
        // Taken before the push and compared after the bubble is drawn, to show that displaying it
        // sent no request to the backend.
        const int requests = int(f.backend->requests().size());
        f.server->push(MessageType::CHAT_MESSAGE,
                       QJsonObject{{"Message", "سلام <img src=\"http://127.0.0.1/x\">"}, {"SenderName", "<b>Ali</b>"}, {"Timestamp", 1}});
        QVERIFY(TestLoop::step_until([&] { return !dock->empty(); }, 5.0));
        auto *model = qobject_cast<ChatBubbleModel *>(dock->bubbles());
        const auto &b = model->bubbles().last();
        QVERIFY(!b.is_me);
        QCOMPARE(b.username, QStringLiteral("<b>Ali</b>"));
        QCOMPARE(b.message, QStringLiteral("سلام <img src=\"http://127.0.0.1/x\">"));
        QCOMPARE(plays_of(*sounds, "chat_received.ogg"), 1);
        // The label is searched for after the window has settled, when the bubble's items exist.
        fx->settle();
        QQuickItem *label = nullptr;
        for (QQuickItem *i : items_below<QQuickItem>(dock))
            label = i->objectName() == "Message" ? i : label;
        QVERIFY(label);
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(int(f.backend->requests().size()), requests);

        // A record without a message or a name.
        f.server->push(MessageType::CHAT_MESSAGE, QJsonObject{{"Timestamp", 2}});
        // A record without text still makes a bubble, the second one. Its missing name is replaced
        // by a default and its message stays empty.
        QVERIFY(TestLoop::step_until([&] { return model->rowCount() == 2; }, 5.0));
        QCOMPARE(model->bubbles().last().username, QStringLiteral("حریف"));
        QCOMPARE(model->bubbles().last().message, QString());
    }

    void sending_and_a_send_that_did_not_leave()
    {
        f.server->clear_frames();
        dock->toggle();
        // Spaces alone add no bubble. The next text is trimmed before it is sent, and the single
        // sound checked below shows that the blank one played nothing.
        dock->submit("   ");
        QVERIFY(dock->empty());
        dock->submit(" سلام ");
        QVERIFY(TestLoop::step_until([&] { return !f.server->frames_of(MessageType::CHAT_MESSAGE).empty(); }, 5.0));
        const QJsonObject sent = f.server->frames_of(MessageType::CHAT_MESSAGE).front().env.data;
        QCOMPARE(sent.value("Message").toString(), QStringLiteral("سلام"));
        QCOMPARE(sent.value("SenderName").toString(), f.gm->Chat->sender_name());
        QVERIFY(sent.contains("Timestamp"));
        auto *model = qobject_cast<ChatBubbleModel *>(dock->bubbles());
        QVERIFY(model->bubbles().last().is_me);
        QCOMPARE(plays_of(*sounds, "chat_sent.ogg"), 1);
        // toggle() opened the dock, and sending the message closed it.
        QVERIFY(!dock->is_open());

        // The socket goes: the send is reported as not gone out.
        f.server->close_connection(1000);
        // The client notices the closed socket some time later. Sending before then could still
        // take the normal path and raise no toast.
        QVERIFY(TestLoop::step_until([&] { return f.gm->Network->state() != NetworkClient::AUTHENTICATED; }, 5.0));
        dock->send_text("دوباره");
        bool toasted = false;
        // The report travels through MatchToast::sink to the layer, so the toast's message is
        // compared with the dock's own constant.
        for (QQuickItem *t : overlays->toasts())
            toasted = toasted || t->property("message").toString() == ChatDock::NOT_SENT;
        QVERIFY(toasted);
    }

    void emotes_above_the_wallet_are_disabled()
    {
        f.routes->set_wallet(f.account->account_id, QJsonObject{{"coin", 40}, {"gem", 0}});
        // The new wallet is on the backend alone until this refresh has run; the picker's prices
        // are judged against the refreshed balance.
        QVERIFY(TaskRunner::done(f.gm->PlayerState->refresh_balance()));
        QCOMPARE(f.gm->PlayerState->balance.value("Coins").toInt(), 40);
        dock->set_emotes_available(true);
        dock->toggle();
        overlays->show_emote_picker("p2");
        fx->settle();
        const auto items = items_below<EmotePickerItem>(overlays);
        QVERIFY(!items.isEmpty());
        int checked = 0;
        for (EmotePickerItem *i : items) {
            // With 40 coins and no gems, a price of 40 coins can be paid and 41 cannot, and any
            // gem price is too high.
            const bool over = i->emote().value("coin_price").toInt() > 40 || i->emote().value("gem_price").toInt() > 0;
            QCOMPARE(i->affordable(), !over);
            QCOMPARE(i->opacity(), over ? 0.45 : 1.0);
            ++checked;
        }
        // Keeps the loop from passing on a nearly empty list.
        QVERIFY(checked >= 2);
    }

    // The stored settings start with a bead skin and an effects volume of 1. Saving must replace
    // the volume with 0.4, add the music volume of 0.7 and leave the skin alone, so the panel may
    // not overwrite the blob with its own two keys.
    void audio_panel_saves_both_keys_and_keeps_the_rest()
    {
        f.routes->set_settings_text(f.account->account_id, R"({"SelectedBeadSkin":"ruby","SfxVolume":1})");
        auto *panel = overlays->findChild<InGameAudioPanel *>();
        overlays->show_audio();
        panel->set_sfx_from_slider(0.4);
        panel->set_music_from_slider(0.7);
        // Saving is a task, so it is run to its end before the local values and the backend's copy
        // are read.
        const auto r = TaskRunner::run(panel->close_and_save());
        QVERIFY(r && r->value("ok").toBool());
        QVERIFY(!panel->isVisible());
        QCOMPARE(LocalPrefs::get_value("audio", "sfx_volume").toDouble(), 0.4);
        QCOMPARE(LocalPrefs::get_value("audio", "music_volume").toDouble(), 0.7);
        const QJsonObject blob = QJsonDocument::fromJson(f.routes->settings_text(f.account->account_id)).object();
        // The extra parentheses stop the macro from splitting the braced list at its commas.
        QCOMPARE(blob, (QJsonObject{{"SelectedBeadSkin", "ruby"}, {"SfxVolume", 0.4}, {"MusicVolume", 0.7}}));
    }

    void continue_leaves_for_home()
    {
        // A bare item stands in for the home screen, and its object name is what the wait below
        // looks for.
        fx->add_scene(routes::HOME, "import QtQuick\nItem { objectName: \"Home\" }\n");
        f.gm->Backgammon->current_game_id = "g1";
        overlays->show_reward(QVariantMap{{"Cups", 5}});
        // Back on the reward card acts as continue. The game id is cleared before the call
        // returns, while the change of screen takes time and is waited for.
        overlays->handle_back();
        QVERIFY(f.gm->Backgammon->current_game_id.isEmpty());
        QVERIFY(TestLoop::step_until([&] {
            QQuickItem *s = UiTree::current_screen(fx->window);
            return s && s->objectName() == "Home";
        }, 30.0));
    }
};

QTEST_MAIN(TestOverlaysEndToEnd)
#include "test_overlays_end_to_end.moc"
