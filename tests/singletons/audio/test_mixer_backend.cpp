/*
 * Checks the real mixer: decoding, gain, the life of a voice and conversion of other formats.
 * Except in the last test the output is Manual, so time moves only when render asks for frames,
 * and the results can be compared sample by sample. Clips are decoded after load has returned, so
 * tests wait for complete() and then look at failed(). End signals arrive through the event loop
 * and need a pump before they are counted.
 */
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/audio/mixer_backend.h"
#include "support/test_loop.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// Gives null when the file cannot be loaded. Otherwise it waits up to 20 seconds and returns the
// clip even if the wait ran out or decoding failed, so callers check for that.
std::shared_ptr<MixerClip> decoded(MixerBackend &mixer, const QString &path)
{
    auto clip = std::dynamic_pointer_cast<MixerClip>(mixer.load(path));
    if (clip)
        TestLoop::wait_for([&] { return clip->complete(); }, 20000);
    return clip;
}

std::vector<float> render(MixerBackend &mixer, qint64 frames)
{
    // Two floats for each frame, left and right in turn.
    std::vector<float> out(size_t(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
}

// Largest sample of both sides, sign ignored; 0 means complete silence, as it does for an empty
// buffer.
float peak(const std::vector<float> &v)
{
    float p = 0;
    for (float s : v)
        p = std::max(p, std::abs(s));
    return p;
}

} // namespace

class TestMixerBackend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void every_packaged_sound_decodes();
    void bus_gain_is_applied_above_one_data();
    void bus_gain_is_applied_above_one();
    void voice_ends_once_and_replays_from_start();
    void other_rates_and_channels_data();
    void other_rates_and_channels();
    void unreadable_files();
    void device_output_runs_in_real_time();
};

void TestMixerBackend::every_packaged_sound_decodes()
{
    AudioBuses buses;
    MixerBackend mixer(&buses, MixerBackend::Output::Manual);
    const SfxRegistry registry;
    QStringList paths;
    for (const QStringList &files : registry.events().files)
        paths += files;
    paths += registry.ui_clicks();
    paths << AudioManager::COIN_SHINY_PATH;
    QStringList music;
    for (const QVariant &t : registry.music_tracks())
        if (t.toMap().value("path") != AudioManager::MUSIC_NONE)
            music << t.toMap().value("path").toString();
    // Everything is loaded first and awaited together, so one limit of 120 seconds covers the
    // whole set.
    QVector<std::shared_ptr<MixerClip>> clips;
    for (const QString &p : paths + music) {
        auto clip = std::dynamic_pointer_cast<MixerClip>(mixer.load(p));
        QVERIFY2(clip, qPrintable(p));
        clips << clip;
    }
    QVERIFY(TestLoop::wait_for([&] { return std::all_of(clips.begin(), clips.end(), [](auto &c) { return c->complete(); }); }, 120000));
    for (const auto &clip : std::as_const(clips)) {
        // A clip that could not be decoded is complete too, so waiting alone proves nothing.
        QVERIFY2(!clip->failed(), qPrintable(clip->path()));
        // Frames are counted at the mixer's rate, whatever the file's own rate is.
        const double seconds = double(clip->frames()) / mixer.sample_rate();
        if (music.contains(clip->path()))
            QVERIFY2(seconds > 20.0 && seconds < 60.0, qPrintable(clip->path()));
        else
            QVERIFY2(seconds > 0.02 && seconds < 4.0, qPrintable(QStringLiteral("%1 %2 s").arg(clip->path()).arg(seconds)));
    }
    // Not silence: play one of each kind through the mixer.
    for (const QString &p : {QStringLiteral("assets/audio/sfx/dice/dice_roll_1.ogg"), AudioManager::DEFAULT_MUSIC_PATH}) {
        SoundPlayer *voice = mixer.create_player("Master", this);
        // A path added to this loop must be among the clips loaded above, because the search
        // result is dereferenced.
        voice->set_stream(*std::find_if(clips.begin(), clips.end(), [&](auto &c) { return c->path() == p; }));
        voice->play();
        QVERIFY2(peak(render(mixer, 24000)) > 0.1f, qPrintable(p));
        // Its parent is the test object, which outlives the local mixer, so the voice is deleted
        // here. That also keeps it out of the next sound's peak.
        delete voice;
    }
}

void TestMixerBackend::bus_gain_is_applied_above_one_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<double>("bus_db");
    QTest::addColumn<double>("master_db");
    QTest::addColumn<double>("gain");
    QTest::newRow("unity") << "SFX" << 0.0 << 0.0 << 1.0;
    // Turns the gain into the level that should bring it back: 20 * log10(1.7) dB is 1.7 again.
    QTest::newRow("above one") << "SFX" << 20.0 * std::log10(1.7) << 0.0 << 1.7;
    // Gains multiply along the way to Master: 1.7 * 0.5 = 0.85.
    QTest::newRow("through master") << "SFX" << 20.0 * std::log10(1.7) << -6.020599913 << 0.85;
    QTest::newRow("silent bus") << "SFX" << -80.0 << 0.0 << 0.0;
    // The level of -80 is set on SFX, which this voice does not use; only Master's 0.5 is left.
    QTest::newRow("unknown bus plays on master") << "Nowhere" << -80.0 << 20.0 * std::log10(0.5) << 0.5;
}

void TestMixerBackend::bus_gain_is_applied_above_one()
{
    QFETCH(QString, bus);
    QFETCH(double, bus_db);
    QFETCH(double, master_db);
    QFETCH(double, gain);
    AudioBuses buses;
    const int sfx = buses.add_bus();
    buses.set_bus_name(sfx, "SFX");
    MixerBackend mixer(&buses, MixerBackend::Output::Manual);
    auto clip = decoded(mixer, "assets/audio/sfx/coins/coin_chip.ogg");
    QVERIFY(clip && !clip->failed());

    std::unique_ptr<SoundPlayer> voice(mixer.create_player(bus, nullptr));
    voice->set_stream(clip);
    voice->play();
    // Rendered before any level is changed, so it holds the clip at gain 1.
    const auto reference = render(mixer, 4800);
    // A silent reference would match at any gain.
    QVERIFY(peak(reference) > 0.1f);

    buses.set_bus_volume_db(sfx, bus_db);
    buses.set_bus_volume_db(0, master_db);
    // Starts again from 0, so that sample i of both renders comes from the same place in the clip.
    voice->play(0.0);
    const auto mixed = render(mixer, 4800);
    for (size_t i = 0; i < mixed.size(); ++i)
        QVERIFY2(std::abs(mixed[i] - float(gain) * reference[i]) < 1e-4f, qPrintable(QString::number(i)));
}

void TestMixerBackend::voice_ends_once_and_replays_from_start()
{
    AudioBuses buses;
    MixerBackend mixer(&buses, MixerBackend::Output::Manual);
    auto clip = decoded(mixer, AudioManager::UI_CLICK_PATH);
    QVERIFY(clip && clip->frames() > 0);
    std::unique_ptr<SoundPlayer> voice(mixer.create_player("SFX", nullptr));
    QSignalSpy ended(voice.get(), &SoundPlayer::finished);
    voice->set_stream(clip);
    voice->play();
    // The 100 extra frames are the last 200 floats, the part checked for silence below.
    const auto first = render(mixer, clip->frames() + 100);
    QVERIFY(!voice->is_playing());
    QCOMPARE(peak(std::vector<float>(first.end() - 200, first.end())), 0.0f); // silence after the end
    // The end is found during render but reported from the event loop, so the count is right only
    // after a pump.
    TestLoop::pump();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(peak(render(mixer, 1000)), 0.0f);
    TestLoop::pump();
    QCOMPARE(ended.count(), 1);

    // Stopped before the end: no end signal; played again: from the start.
    voice->play();
    render(mixer, 100);
    voice->stop();
    TestLoop::pump();
    QCOMPARE(ended.count(), 1);
    voice->play();
    const auto again = render(mixer, 500);
    // Compares with the first 500 frames of the first play; going on from frame 100 would not
    // match.
    QVERIFY(std::equal(again.begin(), again.end(), first.begin()));

    // An end that is overtaken by a new play is not reported.
    render(mixer, clip->frames());
    voice->play();
    TestLoop::pump();
    QCOMPARE(ended.count(), 1);
    QVERIFY(voice->is_playing());
}

// A pack may bring files at another rate or in mono: they play at the same pitch and
// length, on both sides.
void TestMixerBackend::other_rates_and_channels_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("44.1 kHz mono") << 44100 << 1;
    QTest::newRow("22.05 kHz stereo") << 22050 << 2;
    QTest::newRow("96 kHz stereo") << 96000 << 2;
    QTest::newRow("48 kHz mono") << 48000 << 1;
}

void TestMixerBackend::other_rates_and_channels()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.ogg"));
    // Half a second of 440 Hz at half scale.
    const int rc = QProcess::execute(QStringLiteral(TORVA_SOX),
                                     {"-n", "-r", QString::number(rate), "-c", QString::number(channels), file, "synth",
                                      "0.5", "sine", "440", "vol", "0.5"});
    QCOMPARE(rc, 0);
    AudioBuses buses;
    MixerBackend mixer(&buses, MixerBackend::Output::Manual);
    auto clip = decoded(mixer, file);
    QVERIFY(clip && clip->complete() && !clip->failed());
    // Half a second is 24000 frames at the mixer's 48 kHz, with 1 percent allowed either way. A
    // 22.05 kHz file taken over unconverted would have 11025.
    QVERIFY2(std::abs(clip->frames() - 24000) <= 240, qPrintable(QString::number(clip->frames())));

    std::unique_ptr<SoundPlayer> voice(mixer.create_player("Master", nullptr));
    voice->set_stream(clip);
    voice->play();
    const auto out = render(mixer, clip->frames());
    int crossings = 0;
    float left_peak = 0, right_peak = 0;
    // Steps one frame at a time and stops before the last, since each frame is compared with the
    // next.
    for (size_t i = 0; i + 2 < out.size(); i += 2) {
        left_peak = std::max(left_peak, std::abs(out[i]));
        right_peak = std::max(right_peak, std::abs(out[i + 1]));
        // A sine changes sign twice a cycle: 440 Hz * 0.5 s * 2 = 440 crossings, so a wrong pitch
        // shows up in the count.
        if ((out[i] < 0) != (out[i + 2] < 0))
            ++crossings;
    }
    // Mono has to reach both sides at full level; on one side only, the other peak would be 0.
    QVERIFY2(std::abs(left_peak - 0.5f) < 0.05f && std::abs(right_peak - 0.5f) < 0.05f,
             qPrintable(QStringLiteral("%1 %2").arg(left_peak).arg(right_peak)));
    QVERIFY2(std::abs(crossings - 440) <= 6, qPrintable(QString::number(crossings)));
}

void TestMixerBackend::unreadable_files()
{
    AudioBuses buses;
    MixerBackend mixer(&buses, MixerBackend::Output::Manual);
    QVERIFY(!mixer.load("assets/audio/nothing_here.ogg"));
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.ogg"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QVERIFY(!mixer.load(empty.fileName()));

    QFile junk(dir.filePath("junk.ogg"));
    junk.open(QIODevice::WriteOnly);
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Missing and empty files are refused at load, but junk gets a clip: that it is no sound comes
    // out only in decoding.
    auto clip = std::dynamic_pointer_cast<MixerClip>(mixer.load(junk.fileName()));
    QVERIFY(clip);
    QVERIFY(TestLoop::wait_for([&] { return clip->complete(); }, 20000));
    QVERIFY(clip->failed());
    // A voice on a failed clip ends at once instead of hanging.
    std::unique_ptr<SoundPlayer> voice(mixer.create_player("SFX", nullptr));
    voice->set_stream(clip);
    voice->play();
    // Ending is noticed while rendering, so a few frames are needed before the voice stops.
    render(mixer, 10);
    QVERIFY(!voice->is_playing());
}

void TestMixerBackend::device_output_runs_in_real_time()
{
    // With or without a sound card, voices move at the real rate and end.
    AudioBuses buses;
    // Nobody calls render here; the mixer moves the voice on by itself, which the end signal
    // proves.
    MixerBackend mixer(&buses, MixerBackend::Output::Device);
    auto clip = decoded(mixer, AudioManager::UI_CLICK_PATH);
    QVERIFY(clip && !clip->failed());
    std::unique_ptr<SoundPlayer> voice(mixer.create_player("SFX", nullptr));
    QSignalSpy ended(voice.get(), &SoundPlayer::finished);
    voice->set_stream(clip);
    voice->play();
    QVERIFY(voice->is_playing());
    QVERIFY(TestLoop::wait_for([&] { return ended.count() == 1; }, 5000));
}

QTEST_GUILESS_MAIN(TestMixerBackend)
#include "test_mixer_backend.moc"
