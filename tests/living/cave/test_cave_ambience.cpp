/*
 * Drives one BBgAmbience, built from a QML string, on stepped time and reads what reached the
 * audio recorder. Before each test row init() makes a new recorder, then make() builds the scene
 * and seeds its random choices. The tests turn the ambience on, tap or roll, step the clock, and
 * compare the recorded plays by path, player, pitch, volume and start position. The window lasts
 * for the whole run. The command line is static state of BBgAmbience, so cleanup() puts the real
 * arguments back.
 */
#include "cave_rig.h"
#include "living/cave/b_bg_ambience.h"
#include "support/log_capture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins need these references; without them the linker may drop the modules and the
// import in make() would not resolve.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The cave's ambience on the audio recorder: the loops' fades, drips, the pick rule, the
// cooldowns, the holds and the "--audio" rule.
using CaveRig::FRAME;

namespace {

const QString SFX = QStringLiteral("assets/audio/sfx/cave/");

// The volumes written here are the ones the tests compare against: -9, -10 and -14 dB for the
// loops, -8 for drips and shimmer, -6 for the ripple, -7 for chimes. Changing one means changing
// the tests too.
QByteArray scene(const QByteArray &settings = {})
{
    // The raw string opens with a line break, so the settings need none at their end. Several
    // settings in one string must be parted by semicolons.
    return "BBgAmbience {\n" + settings + R"(
    drips: ["assets/audio/sfx/cave/drip_1.ogg", "assets/audio/sfx/cave/drip_2.ogg", "assets/audio/sfx/cave/drip_3.ogg", "assets/audio/sfx/cave/drip_4.ogg"]
    chimes: ["assets/audio/sfx/cave/chime_1.ogg", "assets/audio/sfx/cave/chime_2.ogg", "assets/audio/sfx/cave/chime_3.ogg"]
    AmbiencePlayer { objectName: "FallLeft"; x: 760; sound: "assets/audio/sfx/cave/waterfall_left.ogg"; loop: true; positional: true; volume_db: -9 }
    AmbiencePlayer { objectName: "FallRight"; x: 2150; sound: "assets/audio/sfx/cave/waterfall_right.ogg"; loop: true; positional: true; volume_db: -10 }
    AmbiencePlayer { objectName: "RoomTone"; sound: "assets/audio/sfx/cave/room_tone.ogg"; loop: true; volume_db: -14 }
    AmbiencePlayer { objectName: "DripA"; positional: true; volume_db: -8 }
    AmbiencePlayer { objectName: "DripB"; positional: true; volume_db: -8 }
    AmbiencePlayer { objectName: "Ripple"; sound: "assets/audio/sfx/cave/ripple.ogg"; positional: true; volume_db: -6 }
    AmbiencePlayer { objectName: "Shimmer"; sound: "assets/audio/sfx/cave/shimmer.ogg"; positional: true; volume_db: -8 }
    AmbiencePlayer { objectName: "Chime"; volume_db: -7 }
})";
}

} // namespace

class TestCaveAmbience : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // New for each row, so its log starts empty.
    std::unique_ptr<CaveRig::Audio> audio;
    QPointer<BBgAmbience> amb;

    // Returns null when the scene does not come out as a BBgAmbience. The fixed seed, set before
    // anything is enabled, makes the random picks repeat from run to run.
    BBgAmbience *make(const QByteArray &settings = {})
    {
        amb = qobject_cast<BBgAmbience *>(w->create(QString::fromUtf8(scene(settings)), true, QStringLiteral("import Torva.Living.Cave")));
        if (amb)
            amb->set_seed(17);
        return amb;
    }
    // Nothing is checked on the way, so make() must have succeeded and the name must be an
    // objectName of the scene.
    SoundPlayer *voice(const QString &name) const { return amb->player(name)->voice; }
    // Matches on a part of the path: "waterfall" finds both falls, "drip_" finds the four drip
    // sounds together.
    QVector<PlayRecord> plays(const QString &part) const { return audio->plays_of(part); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 1280);
    }
    void init() { audio = std::make_unique<CaveRig::Audio>(); }
    void cleanup()
    {
        // The scene goes first and the recorder last, so the players still have their backend
        // while they are taken down. A scene already gone leaves the pointer null, and deleting
        // null does nothing.
        delete amb.data();
        TestLoop::step(0.1, FRAME);
        audio.reset();
        BBgAmbience::set_command_line(QCoreApplication::arguments());
    }

    void loops_fade_in_and_out();
    void loops_start_anywhere();
    void level_change();
    void cooldowns_data();
    void cooldowns();
    void off_plays_nothing_and_forgets();
    void pick_rule();
    void drips();
    void holds_after_taps_and_chimes();
    void audio_flag_data();
    void audio_flag();
    void log_lines();
};

void TestCaveAmbience::loops_fade_in_and_out()
{
    make();
    QVERIFY(!amb->is_enabled());
    amb->set_enabled(true);
    QVERIFY(amb->is_enabled());
    for (const QString &loop : BBgAmbience::LOOPS) {
        // A loop is already playing when its fade begins; it starts at the silent level and only
        // its volume moves.
        QCOMPARE(voice(loop)->volume_db(), BBgAmbience::SILENT_DB);
        QVERIFY(voice(loop)->is_playing());
    }
    QCOMPARE(plays(QStringLiteral("waterfall")).size(), 2);
    QCOMPARE(plays(QStringLiteral("room_tone")).size(), 1);
    TestLoop::step(1.0, FRAME);
    const double reached = voice("FallLeft")->volume_db();
    // One second into a fade of 2.5 s the level must lie strictly between silence and the end
    // level.
    QVERIFY(reached > -80 && reached < -9);
    // Off during the fade-in: down from where it got to, then every player stops.
    amb->set_enabled(false);
    TestLoop::step(0.3, FRAME);
    const double falling = voice("FallLeft")->volume_db();
    QVERIFY(falling < reached && falling > -80);
    // With the 0.3 s before, 0.7 s have passed since turning off, which must be enough for the
    // whole fade-out.
    TestLoop::step(0.4, FRAME);
    QCOMPARE(voice("FallLeft")->volume_db(), BBgAmbience::SILENT_DB);
    for (const QString &loop : BBgAmbience::LOOPS)
        QVERIFY(!voice(loop)->is_playing());
    // On again: all the way up in its 2.5 s.
    amb->set_enabled(true);
    TestLoop::step(2.6, FRAME);
    QCOMPARE(voice("FallLeft")->volume_db(), -9.0);
    QCOMPARE(voice("FallRight")->volume_db(), -10.0);
    QCOMPARE(voice("RoomTone")->volume_db(), -14.0);
    // The same state twice changes nothing.
    const int before = int(audio->backend->log.size());
    amb->set_enabled(true);
    QCOMPARE(int(audio->backend->log.size()), before);
}

void TestCaveAmbience::loops_start_anywhere()
{
    make();
    // The recorded sounds are given a length of 8 s before the loops start, because the random
    // start point has to fall inside the sound.
    for (const QString &loop : BBgAmbience::LOOPS)
        std::static_pointer_cast<RecordedSound>(voice(loop)->stream())->seconds = 8.0;
    amb->set_enabled(true);
    QSet<double> starts;
    for (const PlayRecord &r : audio->backend->plays()) {
        QVERIFY(r.from_sec >= 0 && r.from_sec < 8.0);
        starts << r.from_sec;
    }
    // Three loops, three different start points: a set drops duplicates, so a shared start would
    // leave fewer than 3.
    QCOMPARE(starts.size(), 3);
    amb->set_enabled(false);
    // The loops must have stopped before they are turned on again, or there would be no new play
    // to look at.
    TestLoop::step(1.0, FRAME);
    amb->setProperty("random_start", false);
    audio->backend->log.clear();
    amb->set_enabled(true);
    for (const PlayRecord &r : audio->backend->plays())
        QCOMPARE(r.from_sec, 0.0);
}

void TestCaveAmbience::level_change()
{
    make();
    amb->set_enabled(true);
    TestLoop::step(0.5, FRAME);
    // During the fade its end stands; once still, the loops take a new level at once.
    amb->set_level_db(-6);
    QVERIFY(voice("FallLeft")->volume_db() < -9);
    TestLoop::step(2.2, FRAME);
    QCOMPARE(voice("FallLeft")->volume_db(), -9.0);
    // The level is added to each player's own volume: -9 + 3 = -6 for the fall and -14 + 3 = -11
    // for the room tone.
    amb->set_level_db(3);
    QCOMPARE(voice("FallLeft")->volume_db(), -6.0);
    QCOMPARE(voice("RoomTone")->volume_db(), -11.0);
    // Levels are capped at 12 dB.
    amb->set_level_db(99);
    QCOMPARE(amb->level_db(), 12.0);
}

void TestCaveAmbience::cooldowns_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("gap");
    QTest::addColumn<int>("sounds");
    QTest::newRow("pool taps 0.1 s apart") << "water" << 0.1 << 1;
    QTest::newRow("pool taps 0.3 s apart") << "water" << 0.3 << 2;
    QTest::newRow("ground taps 0.5 s apart") << "air" << 0.5 << 1;
    QTest::newRow("ground taps 0.7 s apart") << "air" << 0.7 << 2;
    QTest::newRow("big rolls 2 s apart") << "big" << 2.0 << 1;
    QTest::newRow("big rolls 3 s apart") << "big" << 3.0 << 2;
    QTest::newRow("small rolls") << "small" << 3.0 << 0;
}

void TestCaveAmbience::cooldowns()
{
    QFETCH(QString, what);
    QFETCH(double, gap);
    QFETCH(int, sounds);
    // An interval of 500 to 600 s keeps drips out of the few seconds a row lasts.
    make("drip_interval: Qt.point(500, 600)");
    amb->set_enabled(true);
    TestLoop::step(0.2, FRAME);
    audio->backend->log.clear();
    auto once = [&] {
        if (what == "water")
            amb->tap_water(QPointF(1460, 672));
        else if (what == "air")
            amb->tap_air(QPointF(600, 1200));
        else
            amb->roll(what == "big");
    };
    once();
    TestLoop::step(gap, 0.05);
    once();
    const QString part = what == "water" ? QStringLiteral("ripple") : what == "air" ? QStringLiteral("shimmer") : QStringLiteral("chime");
    QCOMPARE(int(plays(part).size()), sounds);
    for (const PlayRecord &r : plays(part)) {
        if (part == "ripple")
            QVERIFY(r.pitch >= 0.94 && r.pitch <= 1.06);
        if (part == "shimmer")
            QVERIFY(r.pitch >= 0.95 && r.pitch <= 1.05);
        // Only the pitch varies for taps; the volume is exactly the player's own from the scene.
        QCOMPARE(r.volume_db, part == "ripple" ? -6.0 : part == "shimmer" ? -8.0 : -7.0);
    }
}

void TestCaveAmbience::off_plays_nothing_and_forgets()
{
    make();
    amb->tap_water(QPointF(1000, 600));
    amb->tap_air(QPointF(1000, 600));
    amb->roll(true);
    QVERIFY(audio->backend->plays().isEmpty());
    // Nothing of it was remembered: the first of each after turning on plays at once.
    amb->set_enabled(true);
    // No time has passed since the calls made while off. Had one of them started a cooldown, its
    // counterpart here would be swallowed and the count would be 0.
    amb->tap_water(QPointF(1000, 600));
    amb->tap_air(QPointF(1000, 600));
    amb->roll(true);
    QCOMPARE(plays(QStringLiteral("ripple")).size(), 1);
    QCOMPARE(plays(QStringLiteral("shimmer")).size(), 1);
    QCOMPARE(plays(QStringLiteral("chime")).size(), 1);
}

void TestCaveAmbience::pick_rule()
{
    QRandomGenerator rng(3);
    // With nothing to pick from the answer is -1. With a single entry the answer is 0 even though
    // 0 was the last one, since there is no other.
    QCOMPARE(BBgAmbience::pick(0, -1, rng), -1);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(BBgAmbience::pick(1, 0, rng), 0);
    QMap<int, int> seen;
    for (int i = 0; i < 30000; ++i) {
        const int p = BBgAmbience::pick(3, 1, rng);
        QVERIFY(p != 1);
        ++seen[p];
    }
    // The last pick, 1, is left out, so 30000 draws split between 0 and 2, about 15000 each. A
    // difference under 900 allows for chance but not for a bias towards one neighbour.
    QVERIFY(qAbs(seen.value(0) - seen.value(2)) < 900);
}

void TestCaveAmbience::drips()
{
    make();
    amb->set_enabled(true);
    audio->backend->log.clear();
    QList<double> at;
    int last_count = 0;
    // Gaps are at most 7 s, so 200 s hold some 28 drips, which is why more than 25 are asked for
    // below.
    for (double t = 0; t < 200; t += 0.05) {
        TestLoop::step(0.05, 0.05);
        const int n = int(plays(QStringLiteral("drip_")).size());
        if (n > last_count)
            at << t;
        last_count = n;
    }
    const QVector<PlayRecord> d = plays(QStringLiteral("drip_"));
    QVERIFY(d.size() > 25);
    int drip_a = -1, drip_b = -1;
    for (int i = 0; i < d.size(); ++i) {
        const PlayRecord &r = d[i];
        QVERIFY(r.pitch >= 0.92 - 1e-9 && r.pitch <= 1.08 + 1e-9);
        // The player's -8 dB with a random offset from -3 to +1, so from -11 to -7. The tiny
        // margin is for rounding.
        QVERIFY(r.volume_db >= -8 - 3 - 1e-9 && r.volume_db <= -8 + 1 + 1e-9);
        if (i > 0)
            QVERIFY(r.path != d[i - 1].path);
        // The two drip players take turns.
        if (i == 0)
            drip_a = r.player;
        else if (i == 1)
            drip_b = r.player;
        else
            QCOMPARE(r.player, i % 2 ? drip_b : drip_a);
    }
    QVERIFY(drip_a != drip_b);
    for (int i = 1; i < at.size(); ++i) {
        const double gap = at[i] - at[i - 1];
        // Both ends of a gap are known only to one 0.05 s frame, hence 0.1 s of slack and a little
        // for rounding.
        QVERIFY2(gap >= 2.0 - 0.11 && gap <= 7.0 + 0.11, qPrintable(QString::number(gap)));
    }
    // Placed in a zone: its side of the screen.
    const QRectF left(240, 300, 380, 880), right(1960, 300, 520, 880);
    const QPointF a = amb->player("DripA")->position(), b = amb->player("DripB")->position();
    QVERIFY(left.contains(a) || right.contains(a));
    QVERIFY(left.contains(b) || right.contains(b));
}

void TestCaveAmbience::holds_after_taps_and_chimes()
{
    make();
    amb->set_enabled(true);
    TestLoop::step(0.5, FRAME);
    const double due = amb->next_drip();
    // A ripple moves the next drip to 0.6 s away at least, a chime to 1.5 s.
    TestLoop::step(std::max(0.0, due - amb->clock() - 0.2), FRAME);
    amb->tap_water(QPointF(1460, 672));
    QVERIFY(amb->next_drip() >= amb->clock() + 0.6 - 1e-9);
    amb->roll(true);
    QVERIFY(amb->next_drip() >= amb->clock() + 1.5 - 1e-9);
    const int before = int(plays(QStringLiteral("drip_")).size());
    // 1.4 s stays just inside the chime's hold of 1.5 s, so the drip count must not change.
    TestLoop::step(1.4, FRAME);
    QCOMPARE(int(plays(QStringLiteral("drip_")).size()), before);
}

void TestCaveAmbience::audio_flag_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("plays");
    QTest::newRow("without --audio") << QStringList{"torva"} << false;
    QTest::newRow("with --audio") << QStringList{"torva", "--audio"} << true;
}

void TestCaveAmbience::audio_flag()
{
    QFETCH(QStringList, args);
    QFETCH(bool, plays);
    BBgAmbience::set_command_line(args);
    make("require_audio_flag: true");
    QCOMPARE(amb->allowed(), plays);
    // Without the flag the request is refused and the ambience stays off, rather than running
    // muted.
    amb->set_enabled(true);
    QCOMPARE(amb->is_enabled(), plays);
    amb->tap_water(QPointF(1460, 672));
    // Longer than the longest gap between drips, so a drip that slipped past the rule would be
    // recorded too.
    TestLoop::step(10.0, 0.05);
    QCOMPARE(audio->backend->plays().isEmpty(), !plays);
}

void TestCaveAmbience::log_lines()
{
    // Drips come 0.5 to 0.6 s apart here, so even after the chime's hold of 1.5 s one falls within
    // the 3 s stepped below.
    make("debug_log: true; drip_interval: Qt.point(0.5, 0.6)");
    LogCapture log;
    amb->set_enabled(true);
    amb->tap_water(QPointF(1460.4, 672));
    amb->tap_air(QPointF(600, 1200));
    amb->roll(true);
    TestLoop::step(3.0, 0.05);
    QStringList amb_lines;
    for (const LogCapture::Line &l : log.lines())
        if (l.text.contains(QLatin1String("AMB t=")))
            amb_lines << l.text.mid(l.text.indexOf(QLatin1String("AMB t=")));
    QVERIFY(amb_lines.size() >= 4);
    // The lines come in the order of the calls, at clock 0 because nothing was stepped yet.
    // Positions are printed whole: 1460.4 becomes 1460.
    QVERIFY(amb_lines.at(0).startsWith(QLatin1String("AMB t=0.000 ripple at (1460, 672)")));
    QVERIFY(amb_lines.at(1).startsWith(QLatin1String("AMB t=0.000 shimmer at (600, 1200)")));
    QVERIFY(QRegularExpression(QStringLiteral("^AMB t=0\\.000 chime [123]")).match(amb_lines.at(2)).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^AMB t=\\d+\\.\\d{3} drip [1-4] at \\(\\d+, \\d+\\)")).match(amb_lines.at(3)).hasMatch());
}

QTEST_MAIN(TestCaveAmbience)
#include "test_cave_ambience.moc"
