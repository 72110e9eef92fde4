#include "settings_steps.h"

#include "core/app_info.h"
#include "core/local_prefs.h"
#include "core/network/network_client.h"
#include "match/match_scenes.h"
#include "screens/settings/settings_texts.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"

#include <QTest>

using Answer = local_service::HttpServer::Answer;

// The settings screen against the local service: the record written once and only when
// it changed, the re-read when the first read failed, the controls' immediate effects,
// the track list, logout and the version label.
class TestSettingsScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;
    std::unique_ptr<SettingsSteps> s;

    // The settings screen's own toasts (the connection watcher has its own).
    QStringList own_toasts() const
    {
        QStringList out;
        for (const QString &t : fx->toasts())
            if (t == SettingsTexts::SAVED || t == SettingsTexts::SAVE_ERROR)
                out << t;
        return out;
    }
    QQuickItem *dialog_button(const QString &text) const
    {
        QQuickItem *d = fx->top_dialog();
        for (const char *name : {"LeftButton", "CenterButton", "RightButton"}) {
            QQuickItem *b = fx->item_in(d, QString::fromLatin1(name));
            if (b && b->isVisible() && b->property("text").toString() == text)
                return b;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<ScreenFixture>();
        s = std::make_unique<SettingsSteps>(*fx);
    }
    void init()
    {
        fx->reset();
        if (QByteArray(QTest::currentTestFunction()) != "the_version_label")
            s->sign_in();
    }
    void cleanupTestCase()
    {
        UIMotion::set_reduced_motion(false);
        match_scenes::set_player_prefers_classic(false);
        s.reset();
        fx.reset();
    }

    // The version label: the app's version, and the server's once the game server has
    // accepted a login ("—" before, so this case runs first, before any sign-in).
    void the_version_label()
    {
        QVERIFY(fx->gm->Network->server_version().isEmpty());
        SettingsController *screen = s->open();
        QVERIFY(screen);
        QCOMPARE(screen->version_text(), SettingsController::version_label(AppInfo::version(), {}));
        QVERIFY(screen->version_text().endsWith(QStringLiteral("نسخه سرور: —")));
        s->sign_in();
        QVERIFY(fx->until([&] { return !fx->gm->Network->server_version().isEmpty(); }, 30));
        screen = s->open();
        QVERIFY(screen);
        QCOMPARE(s->part("VersionLabel")->property("text").toString(),
                 SettingsController::version_label(AppInfo::version(), fx->service->game_server()->server_version));
    }

    // Opening and closing without a change writes nothing and says nothing; the record's
    // values reach the audio manager, whole numbers and mistyped values as the table says.
    void open_and_close_without_a_change()
    {
        AudioManager::Instance()->set_music_volume_linear(0.3);
        s->store_record(R"({"SfxVolume": 1, "MusicVolume": "loud", "Notifications": "yes", "Theme": "dark"})");
        SettingsController *screen = s->open();
        QVERIFY(screen);
        QVERIFY(screen->settings_loaded_ok());
        QCOMPARE(screen->sfx_volume(), 1.0);
        QCOMPARE(screen->music_volume(), 0.3);
        QCOMPARE(screen->notifications(), true);
        QCOMPARE(AudioManager::Instance()->sfx_volume_linear(), 1.0);
        fx->quiet();
        fx->shot("settings.png");
        const int writes = s->writes();
        QVERIFY(s->close());
        QCOMPARE(s->writes(), writes);
        QVERIFY(own_toasts().isEmpty());
        QCOMPARE(s->stored_record().value("Theme").toString(), QStringLiteral("dark"));
    }

    // A change writes the whole record once, with the keys the screen does not know; a
    // value moved away and back is no change.
    void a_change_writes_the_whole_record_once_data()
    {
        QTest::addColumn<bool>("toggle_notifications");
        QTest::addColumn<bool>("move_back");
        QTest::addColumn<int>("writes");
        QTest::newRow("notifications off") << true << false << 1;
        QTest::newRow("volume away and back") << false << true << 0;
    }
    void a_change_writes_the_whole_record_once()
    {
        QFETCH(bool, toggle_notifications);
        QFETCH(bool, move_back);
        QFETCH(int, writes);
        s->store_record(R"({"Notifications": true, "SfxVolume": 0.5, "Theme": "dark"})");
        SettingsController *screen = s->open();
        QVERIFY(screen);
        if (toggle_notifications)
            fx->click(s->part("NotificationsToggle"));
        if (move_back) {
            screen->set_sfx_volume(0.9);
            QCOMPARE(AudioManager::Instance()->sfx_volume_linear(), 0.9);
            screen->set_sfx_volume(0.5);
        }
        const int before = s->writes();
        QVERIFY(s->close());
        QCOMPARE(s->writes(), before + writes);
        if (writes) {
            QCOMPARE(s->stored_record(),
                     (QJsonObject{{"Notifications", false}, {"SfxVolume", 0.5}, {"Theme", "dark"}}));
            QCOMPARE(own_toasts(), QStringList{SettingsTexts::SAVED});
        } else {
            QVERIFY(own_toasts().isEmpty());
        }
    }

    // The first read failed: the screen shows the fallbacks, and closing reads the record
    // again and lays only the changed key over it; when that read fails too, nothing is
    // written and the screen still goes home.
    void a_failed_first_read_data()
    {
        QTest::addColumn<bool>("second_read_fails");
        QTest::newRow("re-read over the stored record") << false;
        QTest::newRow("re-read fails too") << true;
    }
    void a_failed_first_read()
    {
        QFETCH(bool, second_read_fails);
        // Away from the slider's middle, where the click below puts it.
        AudioManager::Instance()->set_music_volume_linear(0.2);
        s->store_record(R"({"MusicVolume": 0.9, "Notifications": false, "Theme": "dark"})");
        QList<Answer> answers{Answer::no_body(503), Answer::no_body(503), Answer::no_body(503)};
        fx->http().script("GET", "/me/data", answers);
        SettingsController *screen = s->open();
        QVERIFY(screen);
        QVERIFY(!screen->settings_loaded_ok());
        QCOMPARE(screen->notifications(), true);
        if (!second_read_fails)
            fx->http().clear_scripts();
        else
            fx->http().script("GET", "/me/data", answers);
        // The middle of the music slider: half volume.
        fx->click(s->part("MusicSlider"));
        QVERIFY(qAbs(screen->music_volume() - 0.5) < 0.02);
        const double music = screen->music_volume();
        const int before = s->writes();
        QVERIFY(s->close());
        if (second_read_fails) {
            QCOMPARE(s->writes(), before);
            QCOMPARE(own_toasts(), QStringList{SettingsTexts::SAVE_ERROR});
            QCOMPARE(s->stored_record().value("MusicVolume").toDouble(), 0.9);
        } else {
            QCOMPARE(s->writes(), before + 1);
            QCOMPARE(s->stored_record(),
                     (QJsonObject{{"MusicVolume", music}, {"Notifications", false}, {"Theme", "dark"}}));
        }
    }

    // A record that is not an object counts as empty: the fallbacks, and a change
    // replaces it with an object.
    void a_record_that_is_a_list()
    {
        s->store_record("[1, 2, 3]");
        SettingsController *screen = s->open();
        QVERIFY(screen);
        QCOMPARE(screen->vibration(), true);
        fx->click(s->part("VibrationToggle"));
        QVERIFY(s->close());
        QCOMPARE(s->stored_record(), (QJsonObject{{"Vibration", false}}));
    }

    // The track list opens right to left, plays the chosen track at once and the record
    // hears of it only on closing.
    void the_track_list()
    {
        SettingsController *screen = s->open();
        QVERIFY(screen);
        fx->click(s->part("MusicTrackOption"));
        QQuickItem *popup = s->part("MusicTrackPopup");
        QVERIFY(popup && popup->isVisible());
        const QVariantList tracks = AudioManager::MUSIC_TRACKS();
        QVERIFY(tracks.size() >= 3);
        fx->quiet();
        fx->shot("settings_tracks.png");
        const int before = s->writes();
        fx->click(fx->item_in(popup, QStringLiteral("Track2")));
        QVERIFY(!popup->isVisible());
        const QString choice = AudioManager::music_track_choice(2);
        QCOMPARE(AudioManager::Instance()->selected_music_path(), AudioManager::resolve_music_choice(choice));
        QCOMPARE(screen->track_index(), 2);
        QCOMPARE(s->writes(), before);
        QVERIFY(s->close());
        QCOMPARE(s->stored_record().value("SelectedMusicTrack").toString(), choice);
    }

    // Reduced motion and classic boards are written to the device the moment they flip,
    // never to the record.
    void device_switches_are_written_at_once()
    {
        UIMotion::set_reduced_motion(false);
        match_scenes::set_player_prefers_classic(false);
        SettingsController *screen = s->open();
        QVERIFY(screen);
        QSignalSpy calmed(screen, &SettingsController::motion_preference_changed);
        fx->click(s->part("ReduceMotionToggle"));
        fx->click(s->part("ClassicBoardsToggle"));
        QVERIFY(UIMotion::reduced_motion());
        QVERIFY(match_scenes::player_prefers_classic());
        QCOMPARE(calmed.count(), 1);
        QVERIFY(s->part("CaveBackground")->property("calm").toBool());
        QCOMPARE(LocalPrefs::get_value("accessibility", "reduce_motion").toBool(), true);
        QCOMPARE(LocalPrefs::get_value("display", "classic_boards").toBool(), true);
        const int before = s->writes();
        QVERIFY(s->close());
        QCOMPARE(s->writes(), before);
        UIMotion::set_reduced_motion(false);
        match_scenes::set_player_prefers_classic(false);
    }

    // Logout asks first; confirming signs out and shows the login screen at once, and the
    // unsaved change is dropped.
    void logout_drops_unsaved_changes()
    {
        SettingsController *screen = s->open();
        QVERIFY(screen);
        fx->click(s->part("VibrationToggle"));
        const int before = s->writes();
        fx->click(s->part("LogoutButton"));
        QVERIFY(fx->top_dialog());
        QQuickItem *confirm = dialog_button(SettingsTexts::LOGOUT_CONFIRM);
        QVERIFY(confirm);
        fx->click(confirm);
        QVERIFY(fx->until([&] { return fx->screen_is("AuthShell"); }));
        QVERIFY(!fx->gm->IsLoggedIn);
        fx->frames(10);
        QCOMPARE(s->writes(), before);
    }

};

QTEST_MAIN(TestSettingsScreen)
#include "test_settings_screen.moc"
