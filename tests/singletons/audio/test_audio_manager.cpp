/*
 * Drives the audio service against a recording backend, so that plays, stops and loads can be read
 * back from lists instead of being heard. A test usually builds a Rig, which starts the service on
 * a registry file, then calls the service and compares the recorder's log. Two kinds of state
 * outlive a Rig: the preferences file, which is removed before each test, and the track list
 * behind the static AudioManager calls, which answers from the registry started last. Whatever
 * start-up should read, a registry or stored preferences, must therefore be written before the
 * service starts.
 */
#include "core/local_prefs.h"
#include "support/recording_backend.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString LOUNGE = QStringLiteral("assets/audio/music/lounge_jazz.ogg");
const QString CALM = QStringLiteral("assets/audio/music/calm_ambient.ogg");

// One audio service on a recorder, started against a registry file.
struct Rig
{
    // The service keeps a pointer to these buses, so they are declared first: members are
    // destroyed in reverse order, and the buses outlive the service.
    AudioBuses buses;
    // Owned by the service through the unique_ptr made in the constructor; this plain pointer is
    // for looking at the recorder and is valid as long as audio lives. It must stay declared
    // before audio, whose initialiser uses it.
    RecordingBackend *backend = new RecordingBackend();
    std::unique_ptr<AudioManager> audio;

    explicit Rig(const QString &registry = AudioManager::REGISTRY_PATH)
        : audio(std::make_unique<AudioManager>(std::unique_ptr<SoundBackend>(backend), &buses))
    {
        audio->start(registry);
        // Drops what start-up logged, so plays() shows just what the test caused. The loads list
        // is not cleared and still holds the start-up loads.
        backend->log.clear();
    }
    // The service makes seven players: clicks start at 0, events rotate through 3, 4 and 5, and
    // the last one, 6, carries the music.
    RecordingPlayer *music() const { return backend->players.at(6); }
};

// Uses one fixed name per directory and truncates, so a second call replaces the first registry.
// The file closes when f goes out of scope, which puts the text on disk before a Rig reads it.
QString write_file(QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("registry.json"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

} // namespace

// Qt Test runs a slot once for each row of its _data slot, and calls init before every row, so
// rows do not see each other's stored preferences.
class TestAudioManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    // Start-up reads this file. Left in place, the 0.3 volume and "none" track saved by
    // user_settings_apply_and_save would replace the defaults that later tests expect.
    void init() { QFile::remove(LocalPrefs::path()); }

    void registry_fallback_data();
    void registry_fallback();
    void registry_replaces_tables_data();
    void registry_replaces_tables();
    void packaged_registry_has_every_sound();
    void event_plays_every_variant();
    void unknown_event_and_missing_file_are_silent();
    void pools_cycle_and_fourth_cuts_first();
    void ui_click_falls_back_to_start_sound();
    void buses_are_made_once();
    void volume_to_bus_db_data();
    void volume_to_bus_db();
    void local_prefs_data();
    void local_prefs();
    void user_settings_apply_and_save();
    void resolve_music_choice_data();
    void resolve_music_choice();
    void music_track_rows();
    void music_selection_and_loop();
    void music_that_cannot_load_stops();
    void dispatch_has_no_actions();
};

void TestAudioManager::registry_fallback_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>": no file at all
    QTest::addColumn<QString>("warning");
    // The %1 is filled with the registry path in the test, because the temporary directory has a
    // new name on each run.
    QTest::newRow("missing") << QByteArray("<none>") << QStringLiteral("AudioManager: %1 missing — using baked fallback registry.");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("AudioManager: %1 empty/unreadable — using baked fallback.");
    // Whitespace alone counts as empty and gets that warning, not the one for bad JSON.
    QTest::newRow("blank") << QByteArray(" \n\t") << QStringLiteral("AudioManager: %1 empty/unreadable — using baked fallback.");
    QTest::newRow("array") << QByteArray("[1, 2]") << QStringLiteral("AudioManager: %1 is not a JSON object — using baked fallback.");
    // Text that does not parse and valid JSON of another kind, such as the array above, share one
    // warning.
    QTest::newRow("broken json") << QByteArray("{\"sfx\": {") << QStringLiteral("AudioManager: %1 is not a JSON object — using baked fallback.");
}

void TestAudioManager::registry_fallback()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    // The marker row points at a name that was never written, which keeps "no file" apart from "a
    // file of zero bytes".
    const QString path = content == "<none>" ? dir.filePath("absent.json") : write_file(dir, content);
    // Must exist before the Rig, since the warning is given while the constructor starts the
    // service.
    LogCapture log;
    Rig rig(path);
    const QStringList warnings = log.texts(QtWarningMsg).filter(QStringLiteral("AudioManager:"));
    // Comparing the whole list also proves that there is exactly one warning: a bad file does not
    // set off a second one further on.
    QCOMPARE(warnings, QStringList{warning.arg(path)});
    QCOMPARE(rig.audio->registry().events().files.size(), 34);
    QCOMPARE(rig.audio->registry().events().files.value("victory_cheer").size(), 14);
    // Six rows, counting the one that turns the music off.
    QCOMPARE(AudioManager::MUSIC_TRACKS().size(), 6);
    QCOMPARE(rig.audio->registry().ui_clicks(), SfxRegistry::builtin_ui_clicks());
}

void TestAudioManager::registry_replaces_tables_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("events");
    QTest::addColumn<bool>("dice_known");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("track_keys");
    const QStringList builtin_keys{"game_bgm", "calm_ambient", "soft_ambient", "lounge_jazz", "mellow_electro", "none"};
    const QStringList builtin_clicks = SfxRegistry::builtin_ui_clicks();

    // Empty containers do not override anything: an empty object or list leaves the built-in table
    // in place.
    QTest::newRow("empty sfx keeps built-ins") << QByteArray(R"({"sfx": {}, "ui_click": [], "music_tracks": []})") << 34 << true
                                               << builtin_clicks << builtin_keys;
    // The table is replaced, not merged, so dice_roll disappears. "odd" has a number where a list
    // belongs, yet still counts as an event, one without files, which makes two events.
    QTest::newRow("sfx replaces all") << QByteArray(R"({"sfx": {"chip": ["assets/audio/sfx/coins/coin_chip.ogg"], "odd": 3}})") << 2 << false
                                      << builtin_clicks << builtin_keys;
    QTest::newRow("wrong types are ignored") << QByteArray(R"({"sfx": ["x"], "ui_click": "a.ogg", "music_tracks": {"k": 1}})") << 34 << true
                                             << builtin_clicks << builtin_keys;
    // The sections are independent: giving only the clicks leaves events and tracks as built in.
    QTest::newRow("clicks replace") << QByteArray(R"({"ui_click": ["assets/audio/sfx/ui/ui_tap.ogg"]})") << 34 << true
                                    << QStringList{"assets/audio/sfx/ui/ui_tap.ogg"} << builtin_keys;
    // The stray 7 is not dropped. It becomes a row whose key reads as empty, and the "none" row is
    // added after it, giving "a", "", "none".
    QTest::newRow("tracks gain the none row")
        << QByteArray(R"({"music_tracks": [{"key": "a", "display_name": "A", "path": "assets/audio/music/calm_ambient.ogg"}, 7]})") << 34 << true
        << builtin_clicks << QStringList{"a", "", "none"};
    // What marks the off row is its path, not its key: "off" has the path "none", so no further
    // row is appended.
    QTest::newRow("none row by path is kept")
        << QByteArray(R"({"music_tracks": [{"key": "a", "path": "x.ogg"}, {"key": "off", "display_name": "Off", "path": "none"}]})") << 34 << true
        << builtin_clicks << QStringList{"a", "off"};
}

void TestAudioManager::registry_replaces_tables()
{
    QFETCH(QByteArray, json);
    QFETCH(int, events);
    QFETCH(bool, dice_known);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, track_keys);
    QTemporaryDir dir;
    LogCapture log;
    Rig rig(write_file(dir, json));
    // Sections of the wrong type are passed over without a warning, as long as the file itself is
    // a JSON object.
    QCOMPARE(log.texts(QtWarningMsg).filter("AudioManager:").size(), 0);
    QCOMPARE(rig.audio->registry().events().files.size(), events);
    QCOMPARE(rig.audio->registry().events().contains("dice_roll"), dice_known);
    QCOMPARE(rig.audio->registry().ui_clicks(), clicks);
    QStringList keys;
    for (const QVariant &t : AudioManager::MUSIC_TRACKS())
        keys << t.toMap().value("key").toString();
    QCOMPARE(keys, track_keys);
    // Among the data rows only "tracks gain the none row" ends in "none" with three keys, so this
    // checks the display name of a row the service appended itself.
    if (track_keys.last() == QLatin1String("none") && track_keys.size() == 3)
        QCOMPARE(AudioManager::MUSIC_TRACKS().last().toMap().value("display_name").toString(), QStringLiteral("بدون موزیک"));

    // A built-in event the registry left out is no longer played.
    log.clear();
    rig.audio->play_event("dice_roll");
    // The two must be opposite: a known event leaves a play in the log, an unknown one leaves
    // none.
    QCOMPARE(rig.backend->plays().isEmpty(), !dice_known);
    if (!dice_known) {
        QCOMPARE(log.count("AudioManager: unknown SFX event 'dice_roll'"), 1);
        rig.audio->play_event("chip");
        QCOMPARE(rig.backend->plays().size(), 1);
        rig.audio->play_event("odd"); // known, but lists nothing
        QCOMPARE(rig.backend->plays().size(), 1);
        // Still the one warning for dice_roll. "odd" stayed silent without a warning because it is
        // a known name.
        QCOMPARE(log.texts(QtWarningMsg).filter("unknown SFX event").size(), 1);
    }
}

void TestAudioManager::packaged_registry_has_every_sound()
{
    LogCapture log;
    Rig rig;
    // No warning means the packaged file was really read; otherwise the checks below would run on
    // the fallback tables twice.
    QCOMPARE(log.texts(QtWarningMsg).filter("AudioManager:"), QStringList());
    QStringList paths;
    // A registry that has loaded nothing holds the built-in tables. Their paths are checked as
    // well, since they are what plays when the packaged file cannot be used.
    const SfxRegistry builtin;
    for (const auto *events : {&rig.audio->registry().events(), &builtin.events()})
        for (const QStringList &files : events->files)
            paths += files;
    paths += rig.audio->registry().ui_clicks();
    paths += SfxRegistry::builtin_ui_clicks();
    paths << AudioManager::COIN_SHINY_PATH << AudioManager::UI_CLICK_PATH << AudioManager::DEFAULT_MUSIC_PATH;
    for (const QVariant &t : AudioManager::MUSIC_TRACKS() + SfxRegistry::builtin_music_tracks()) {
        const QString path = t.toMap().value("path").toString();
        // The off row's path is a marker and not a file, so it cannot be looked up on disk.
        if (path != AudioManager::MUSIC_NONE)
            paths << path;
    }
    // Guards against a vacuous pass: with empty tables the loop below would check nothing and
    // succeed.
    QVERIFY(paths.size() > 80);
    // Registry paths are relative to the assets, so they go through resolve_sound_path before the
    // disk is asked.
    for (const QString &path : std::as_const(paths))
        QVERIFY2(QFile::exists(resolve_sound_path(path)), qPrintable(path));
    QCOMPARE(rig.audio->registry().events().files.size(), 34);
}

void TestAudioManager::event_plays_every_variant()
{
    Rig rig;
    QSet<QString> played;
    QSet<int> players;
    // With eight files and even draws, the chance that 400 plays miss one is about 8 * (7/8)^400,
    // far below 1e-20, so the test does not fail by bad luck.
    for (int i = 0; i < 400; ++i)
        rig.audio->play_event("dice_roll");
    for (const auto &p : rig.backend->plays()) {
        played << p.path;
        players << p.player;
        QCOMPARE(p.bus, QStringLiteral("SFX"));
    }
    const QStringList expected = rig.audio->registry().events().files.value("dice_roll");
    QCOMPARE(expected.size(), 8);
    QCOMPARE(played, QSet<QString>(expected.begin(), expected.end()));
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the QCOMPARE macro.
    QCOMPARE(players, (QSet<int>{3, 4, 5}));
}

void TestAudioManager::unknown_event_and_missing_file_are_silent()
{
    Rig rig;
    LogCapture log;
    rig.audio->play_event("no_such_event");
    QCOMPARE(log.count("AudioManager: unknown SFX event 'no_such_event'"), 1);

    const QString ghost = QStringLiteral("assets/audio/sfx/ghost.ogg");
    rig.audio->play_sfx(ghost);
    rig.audio->play_sfx(ghost);
    // The warning comes with every attempt, not just the first, because nothing remembers the
    // failure.
    QCOMPARE(log.count(QStringLiteral("AudioManager: missing %1 — this SFX will be silent until the file is added.").arg(ghost)), 2);
    QCOMPARE(rig.backend->loads.count(ghost), 2); // a failed load is not cached
    // An empty list is accepted and plays nothing.
    rig.audio->play_sfx_random({});
    QVERIFY(rig.backend->plays().isEmpty());

    // A loaded sound is loaded once.
    rig.audio->play_coin_shiny();
    rig.audio->play_coin_shiny();
    // The single load is the one from start-up, which the Rig does not clear from loads; neither
    // play adds another.
    QCOMPARE(rig.backend->loads.count(AudioManager::COIN_SHINY_PATH), 1);
    QCOMPARE(rig.backend->plays().size(), 2);
}

void TestAudioManager::pools_cycle_and_fourth_cuts_first()
{
    Rig rig;
    // Three players serve the events, so four plays wrap round once: 3, 4, 5, then 3 again.
    for (int i = 0; i < 4; ++i)
        rig.audio->play_event("coin_chip");
    rig.audio->play_ui_click();
    rig.audio->play_ui_click();
    const auto plays = rig.backend->plays();
    QList<int> order;
    for (const auto &p : plays)
        order << p.player;
    // The clicks land on 0 and 1 although four events came before them: each pool keeps its own
    // position, and a burst of events cannot cut off a click.
    QCOMPARE(order, (QList<int>{3, 4, 5, 3, 0, 1}));
    // The fourth sound stopped the first on its way in.
    int stop_at = -1, fourth_at = -1, plays_seen = 0;
    // Notes the first stop of player 3 and the place of the fourth play. The counter goes up only
    // on play entries, as && skips it for others, so stops in between do not shift the count.
    for (int i = 0; i < rig.backend->log.size(); ++i) {
        const auto &r = rig.backend->log[i];
        if (r.action == "stop" && r.player == 3 && stop_at < 0)
            stop_at = i;
        if (r.action == "play" && ++plays_seen == 4)
            fourth_at = i;
    }
    QVERIFY(stop_at >= 0 && stop_at < fourth_at);
    // Player 3 was restarted with the new sound, and player 4 was not disturbed by it.
    QVERIFY(rig.backend->players[3]->is_playing());
    QVERIFY(rig.backend->players[4]->is_playing());
}

void TestAudioManager::ui_click_falls_back_to_start_sound()
{
    QTemporaryDir dir;
    // The listed click does not exist, so its load fails and the service falls back to the click
    // it loaded at start-up.
    Rig rig(write_file(dir, R"({"ui_click": ["assets/audio/sfx/ui/gone.ogg"]})"));
    rig.audio->play_ui_click();
    const auto plays = rig.backend->plays();
    QCOMPARE(plays.size(), 1);
    QCOMPARE(plays[0].path, AudioManager::UI_CLICK_PATH);
    QCOMPARE(plays[0].player, 0);

    // With neither the click list nor the start-up click, nothing plays.
    auto *backend = new RecordingBackend();
    // Has to be set before start(), which already loads UI_CLICK_PATH. A Rig starts in its
    // constructor and leaves no room for this, so the parts are built by hand.
    backend->missing << AudioManager::UI_CLICK_PATH << "assets/audio/sfx/ui/gone.ogg";
    AudioBuses buses;
    AudioManager audio(std::unique_ptr<SoundBackend>(backend), &buses);
    // Written again under the same name in the same directory, with the same content as before;
    // only the recorder's missing list differs.
    audio.start(write_file(dir, R"({"ui_click": ["assets/audio/sfx/ui/gone.ogg"]})"));
    audio.play_ui_click();
    QVERIFY(backend->plays().isEmpty());
}

void TestAudioManager::buses_are_made_once()
{
    AudioBuses buses;
    // The new bus gets index 1, behind the one that is there from the beginning. It is named
    // before start() to see whether the service reuses it.
    buses.add_bus();
    buses.set_bus_name(1, "Music"); // already there: kept
    auto *backend = new RecordingBackend();
    AudioManager audio(std::unique_ptr<SoundBackend>(backend), &buses);
    audio.start();
    // Only SFX was added. A second Music bus would make this four and move SFX away from index 2.
    QCOMPARE(buses.bus_count(), 3);
    QCOMPARE(buses.get_bus_index("Music"), 1);
    QCOMPARE(buses.get_bus_index("SFX"), 2);
    QCOMPARE(buses.get_bus_send(2), QStringLiteral("Master"));
    QCOMPARE(backend->players.size(), 7);
    QCOMPARE(backend->players[6]->bus(), QStringLiteral("Music"));
    // Start-up loads the click and the coin.
    QCOMPARE(backend->loads, (QStringList{AudioManager::UI_CLICK_PATH, AudioManager::COIN_SHINY_PATH}));
}

void TestAudioManager::volume_to_bus_db_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<double>("linear");
    QTest::addColumn<double>("db");
    for (const QString &bus : {QStringLiteral("SFX"), QStringLiteral("Music")}) {
        QTest::addRow("%s full", qPrintable(bus)) << bus << 1.0 << 0.0;
        // The level is 20 * log10(linear): 0.5 gives -6.0206, 0.1 gives -20 and 1.7 gives about
        // +4.609.
        QTest::addRow("%s half", qPrintable(bus)) << bus << 0.5 << -6.020599913;
        QTest::addRow("%s tenth", qPrintable(bus)) << bus << 0.1 << -20.0;
        // The logarithm of zero has no finite value, so zero and everything below it are set to
        // the floor of -80 dB.
        QTest::addRow("%s zero", qPrintable(bus)) << bus << 0.0 << -80.0;
        QTest::addRow("%s negative", qPrintable(bus)) << bus << -0.3 << -80.0;
        QTest::addRow("%s above one, unclamped", qPrintable(bus)) << bus << 1.7 << 4.608978428;
    }
}

void TestAudioManager::volume_to_bus_db()
{
    QFETCH(QString, bus);
    QFETCH(double, linear);
    QFETCH(double, db);
    Rig rig;
    if (bus == "SFX")
        rig.audio->set_sfx_volume_linear(linear);
    else
        rig.audio->set_music_volume_linear(linear);
    // The expected levels are typed in with nine decimals, hence a tolerance instead of equality.
    QVERIFY(qAbs(rig.audio->bus_volume_db(bus) - db) < 1e-6);
    // The setter keeps the number as given, so even -0.3 and 1.7 read back unchanged. Clamping
    // belongs to the paths that take stored or user settings.
    QCOMPARE(bus == "SFX" ? rig.audio->sfx_volume_linear() : rig.audio->music_volume_linear(), linear);
    // The mixer turns the dB back into the gain it applies; -80 is silence.
    QVERIFY(qAbs(rig.buses.effective_gain(bus) - qMax(0.0, linear)) < 1e-9);
}

void TestAudioManager::local_prefs_data()
{
    QTest::addColumn<QVariant>("sfx");
    QTest::addColumn<QVariant>("music");
    QTest::addColumn<QVariant>("track");
    QTest::addColumn<double>("want_sfx");
    QTest::addColumn<double>("want_music");
    QTest::addColumn<QString>("want_track");
    const QString def = AudioManager::DEFAULT_MUSIC_PATH;
    // An invalid QVariant stands for a key that is not written at all, which brings the defaults:
    // full effects, music at 0.4 and the default track.
    QTest::newRow("nothing stored") << QVariant() << QVariant() << QVariant() << 1.0 << 0.4 << def;
    QTest::newRow("plain values") << QVariant(0.25) << QVariant(0.6) << QVariant(LOUNGE) << 0.25 << 0.6 << LOUNGE;
    // 1.7 is held to 1.0 and -2 to 0.0, and a stored track key is turned into its path.
    QTest::newRow("clamped") << QVariant(1.7) << QVariant(-2) << QVariant("lounge_jazz") << 1.0 << 0.0 << LOUNGE;
    // Neither the text "0.5" nor the boolean true is converted, so both volumes fall back to their
    // defaults, 1.0 and 0.4.
    QTest::newRow("text is not a number") << QVariant("0.5") << QVariant(true) << QVariant("none") << 1.0 << 0.4 << QStringLiteral("none");
    // Whole numbers are accepted as volumes, and a stored 0 stays 0 instead of being taken for
    // "not set". A track the list does not hold becomes the default one.
    QTest::newRow("unknown track") << QVariant(0) << QVariant(1) << QVariant("assets/audio/music/gone.ogg") << 0.0 << 1.0 << def;
}

void TestAudioManager::local_prefs()
{
    QFETCH(QVariant, sfx);
    QFETCH(QVariant, music);
    QFETCH(QVariant, track);
    QFETCH(double, want_sfx);
    QFETCH(double, want_music);
    QFETCH(QString, want_track);
    // Preferences are stored before the Rig is built, because they are read during start-up.
    // Writing nothing for an invalid value keeps the key truly absent.
    if (sfx.isValid())
        LocalPrefs::set_value("audio", "sfx_volume", sfx);
    if (music.isValid())
        LocalPrefs::set_value("audio", "music_volume", music);
    if (track.isValid())
        LocalPrefs::set_value("audio", "music_track", track);
    Rig rig;
    QCOMPARE(rig.audio->sfx_volume_linear(), want_sfx);
    QCOMPARE(rig.audio->music_volume_linear(), want_music);
    QCOMPARE(rig.audio->selected_music_path(), want_track);
    QVERIFY(rig.backend->plays().isEmpty()); // start-up never starts the music
    // The stored volume has to reach the bus as well as the getter, or the first sound would play
    // at the wrong level.
    QVERIFY(qAbs(rig.audio->bus_volume_db("SFX") - AudioBuses::linear_to_db(want_sfx)) < 1e-9);
}

void TestAudioManager::user_settings_apply_and_save()
{
    Rig rig;
    // Settings go through the clamp, so 2.0 becomes 1.0, and the track key is resolved; what gets
    // saved is the resolved path, not "calm_ambient".
    rig.audio->apply_user_settings({{"SfxVolume", 0.3}, {"MusicVolume", 2.0}, {"SelectedMusicTrack", "calm_ambient"}});
    QCOMPARE(rig.audio->sfx_volume_linear(), 0.3);
    QCOMPARE(rig.audio->music_volume_linear(), 1.0);
    QCOMPARE(rig.audio->selected_music_path(), CALM);
    QCOMPARE(LocalPrefs::get_value("audio", "sfx_volume").toDouble(), 0.3);
    QCOMPARE(LocalPrefs::get_value("audio", "music_volume").toDouble(), 1.0);
    QCOMPARE(LocalPrefs::get_string("audio", "music_track"), CALM);

    // Mistyped or missing values keep what is there, and the save still happens.
    QFile::remove(LocalPrefs::path());
    // An empty track here means "no change" and CALM stays, whereas resolve_music_choice turns an
    // empty choice into the default track.
    rig.audio->apply_user_settings({{"SfxVolume", "loud"}, {"MusicVolume", QVariant()}, {"SelectedMusicTrack", ""}});
    QCOMPARE(rig.audio->sfx_volume_linear(), 0.3);
    QCOMPARE(rig.audio->selected_music_path(), CALM);
    QCOMPARE(LocalPrefs::get_string("audio", "music_track"), CALM);

    // What was saved comes back on the next start.
    rig.audio->set_selected_music("none");
    rig.audio->save_local_prefs();
    // A second service reads the file written by the first, as init does not run in the middle of
    // a test.
    Rig again;
    QCOMPARE(again.audio->sfx_volume_linear(), 0.3);
    QVERIFY(again.audio->is_music_off());
}

void TestAudioManager::resolve_music_choice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("path");
    const QString def = AudioManager::DEFAULT_MUSIC_PATH;
    QTest::newRow("empty") << "" << def;
    // Blanks are trimmed before the lookup, so this row is the same case as the empty one.
    QTest::newRow("blank") << "  " << def;
    QTest::newRow("key") << "lounge_jazz" << LOUNGE;
    QTest::newRow("key with blanks") << " lounge_jazz\t" << LOUNGE;
    QTest::newRow("path") << LOUNGE << LOUNGE;
    QTest::newRow("none") << "none" << "none";
    QTest::newRow("unknown key") << "disco" << def;
    QTest::newRow("unknown path") << "assets/audio/music/disco.ogg" << def;
    // Only keys and paths are matched; the name shown to the player is not, even when a track
    // bears it.
    QTest::newRow("display name is no key") << "جاز" << def;
}

void TestAudioManager::resolve_music_choice()
{
    QFETCH(QString, choice);
    QFETCH(QString, path);
    // Not used by name, but needed: starting it puts the packaged track list behind the static
    // call, whatever list an earlier test left there.
    Rig rig;
    QCOMPARE(AudioManager::resolve_music_choice(choice), path);
}

void TestAudioManager::music_track_rows()
{
    Rig rig;
    QCOMPARE(AudioManager::music_track_index("lounge_jazz"), 3);
    QCOMPARE(AudioManager::music_track_index(CALM), 1);
    QCOMPARE(AudioManager::music_track_index("none"), 5);
    // An unknown choice gives the row of the default track, which is the first one in the packaged
    // list.
    QCOMPARE(AudioManager::music_track_index("disco"), 0);
    QCOMPARE(AudioManager::music_track_choice(3), LOUNGE);
    QCOMPARE(AudioManager::music_track_choice(5), QStringLiteral("none"));
    // Six rows make 0 to 5 the valid range; an index on either side of it gives an empty string.
    QCOMPARE(AudioManager::music_track_choice(6), QString());
    QCOMPARE(AudioManager::music_track_choice(-1), QString());

    // A list whose default row is not first, with a track that has only a key.
    QTemporaryDir dir;
    // Makes four rows: 0 has a key but no path, 1 is the stray 5, 2 has the default path and 3 is
    // the appended "none". From here on the static calls answer from this list.
    Rig custom(write_file(dir, QStringLiteral(R"({"music_tracks": [{"key": "calm_ambient", "path": ""}, 5,
        {"key": "x", "path": "%1"}]})").arg(AudioManager::DEFAULT_MUSIC_PATH).toUtf8()));
    // Row 2, not 0: the fallback looks for the default path and does not simply take the first
    // row.
    QCOMPARE(AudioManager::music_track_index("unknown"), 2);
    QCOMPARE(AudioManager::music_track_index("none"), 3); // the appended row
    // The stray row has neither path nor key, so there is nothing to resolve and the choice is
    // empty.
    QCOMPARE(AudioManager::music_track_choice(1), QString());
    // A row without a path resolves by its key, and that key matches nothing with a path.
    QCOMPARE(AudioManager::music_track_choice(0), AudioManager::DEFAULT_MUSIC_PATH);
}

void TestAudioManager::music_selection_and_loop()
{
    Rig rig;
    RecordingPlayer *music = rig.music();

    // Choosing while nothing plays waits for play_selected_music.
    rig.audio->set_selected_music("lounge_jazz");
    QVERIFY(rig.backend->plays().isEmpty());
    QCOMPARE(rig.audio->selected_music_path(), LOUNGE);
    rig.audio->play_selected_music();
    QCOMPARE(rig.backend->plays().size(), 1);
    QCOMPARE(rig.backend->plays().last().player, 6);
    QCOMPARE(rig.backend->plays().last().path, LOUNGE);
    QCOMPARE(rig.backend->plays().last().bus, QStringLiteral("Music"));

    // The same track again does not restart it.
    rig.audio->play_music(LOUNGE);
    // Asking for the track that is already playing leaves it alone, so a screen may call this each
    // time it opens.
    rig.audio->play_selected_music();
    QCOMPARE(rig.backend->plays().size(), 1);

    // The end of the track starts it again.
    music->finish();
    QCOMPARE(rig.backend->plays().size(), 2);
    QVERIFY(music->is_playing());

    // A change while playing switches at once.
    rig.audio->set_selected_music(CALM);
    QCOMPARE(rig.backend->plays().last().path, CALM);
    QCOMPARE(rig.audio->playing_music_path(), CALM);

    // "none" stops at once, and a late end of track does not restart anything.
    rig.audio->set_selected_music("none");
    QVERIFY(!music->is_playing());
    QVERIFY(rig.audio->is_music_off());
    QCOMPARE(rig.audio->playing_music_path(), QString());
    // Three plays so far: the first start, the loop and the switch to CALM. Counting from here
    // shows that neither the late end nor the play request adds one.
    const int before = rig.backend->plays().size();
    music->finish();
    rig.audio->play_selected_music();
    QCOMPARE(rig.backend->plays().size(), before);

    // play_now starts a track while stopped; stop_music ends the loop.
    rig.audio->set_selected_music("soft_ambient", true);
    QVERIFY(music->is_playing());
    rig.audio->stop_music();
    music->finish();
    QVERIFY(!music->is_playing());
    // Just the start of soft_ambient was added; the end reported after stop_music did not start it
    // again.
    QCOMPARE(rig.backend->plays().size(), before + 1);
}

void TestAudioManager::music_that_cannot_load_stops()
{
    Rig rig;
    rig.audio->play_music(LOUNGE);
    QVERIFY(rig.music()->is_playing());
    // A failed load does not leave the old track running: the player stops and the playing path is
    // cleared.
    rig.audio->play_music("assets/audio/music/gone.ogg");
    QVERIFY(!rig.music()->is_playing());
    QCOMPARE(rig.audio->playing_music_path(), QString());

    // A file that loads but then fails to decode ends the loop too, and is loaded afresh next time.
    rig.backend->broken << CALM;
    rig.audio->play_music(CALM);
    QVERIFY(rig.music()->is_playing());
    const int plays = rig.backend->plays().size();
    // The same call loops a good track. Here the service must notice the failure, or it would
    // restart a broken file without end.
    rig.music()->finish();
    QCOMPARE(rig.backend->plays().size(), plays);
    QCOMPARE(rig.audio->playing_music_path(), QString());
    rig.backend->broken.clear();
    rig.audio->play_music(CALM);
    // One load for the broken try and one for the retry: the failed stream was dropped and not
    // reused, so a repaired file can play.
    QCOMPARE(rig.backend->loads.count(CALM), 2);
}

void TestAudioManager::dispatch_has_no_actions()
{
    Rig rig;
    LogCapture log;
    // An unknown action gives back an invalid QVariant and one warning that names it.
    QVERIFY(!rig.audio->dispatch("duck_music", 0.5).isValid());
    QCOMPARE(log.texts(QtWarningMsg).filter("duck_music").size(), 1);
}

// Runs on a QCoreApplication, as nothing here needs a window.
QTEST_GUILESS_MAIN(TestAudioManager)
#include "test_audio_manager.moc"
