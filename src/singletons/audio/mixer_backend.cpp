/*
 * Mixes the playing voices into one float stereo stream and feeds it to the audio output. A worker
 * thread decodes a file into a MixerClip, a voice keeps its position in such a clip, and render
 * sums the voices when the output reads from Pull or when the null clock ticks. One mutex, _lock,
 * guards the clip samples, the voice state and the bus gains, because decoding runs beside
 * playback. Starting a voice wakes the output or the clock. A voice's natural end is reported
 * later through the event loop, and the output stops after a short silence.
 */
#include "singletons/audio/mixer_backend.h"

#include "singletons/audio/audio_buses.h"
#include "singletons/audio/ogg_decoder.h"

#include "core/asset_resolver.h"

#include <QAudioDevice>
#include <QDebug>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>

// Turns a path into one that QFile can open. The order matters: an absolute path is taken as it
// is, then the asset resolver is asked, and a path without a logical name falls through to the
// resource forms, so "qrc:/a.ogg" becomes ":/a.ogg" and "x/a.ogg" becomes ":/x/a.ogg".
QString resolve_sound_path(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    const QString logical = AssetResolver::logical(path);
    if (!logical.isEmpty())
        return AssetResolver::resolve(logical);
    if (path.startsWith(QLatin1Char(':')))
        return path;
    if (path.startsWith(QLatin1String("qrc:/")))
        return path.mid(3);
    return QStringLiteral(":/") + path;
}

// ---- clip

bool MixerClip::failed() const
{
    // Without an owner no decoding thread writes to the clip, and there is no lock to take.
    if (!_owner)
        return _failed;
    QMutexLocker lock(&_owner->_lock);
    return _failed;
}

bool MixerClip::complete() const
{
    if (!_owner)
        return _complete;
    QMutexLocker lock(&_owner->_lock);
    return _complete;
}

// Seconds of sound, known once decoding is complete and 0 until then. 96000 samples are 48000
// stereo frames, which is 1 s at a rate of 48000.
double MixerClip::duration() const
{
    if (!_owner)
        return 0.0;
    QMutexLocker lock(&_owner->_lock);
    return _complete ? double(_samples.size() / MixerBackend::CHANNELS) / _owner->_rate : 0.0;
}

// Frames decoded so far; the number grows while the decoding thread is still delivering.
qint64 MixerClip::frames() const
{
    if (!_owner)
        return qint64(_samples.size() / MixerBackend::CHANNELS);
    QMutexLocker lock(&_owner->_lock);
    return qint64(_samples.size() / MixerBackend::CHANNELS);
}


// ---- voice

MixerVoice::MixerVoice(MixerBackend *mixer, const QString &bus, QObject *parent)
    : SoundPlayer(parent)
    , _mixer(mixer)
    , _bus(bus)
{
}

MixerVoice::~MixerVoice()
{
    // The mixer clears this pointer when it goes first, so voices and mixer may be destroyed in
    // either order.
    if (_mixer)
        _mixer->remove_voice(this);
}

void MixerVoice::set_stream(const SoundRef &stream)
{
    QMutexLocker lock(&_mixer->_lock);
    // A stream that is not a MixerClip becomes null here, and play then does nothing.
    _clip = std::dynamic_pointer_cast<MixerClip>(stream);
    _playing = false;
    _pos = 0;
    // A new generation makes a finished signal still queued for the old stream stale, so it is
    // dropped.
    ++_generation;
}

SoundRef MixerVoice::stream() const
{
    QMutexLocker lock(&_mixer->_lock);
    return _clip;
}

// Starts or restarts the voice at a time in seconds: 1.5 s at 48000 is frame 72000, and a negative
// time starts at 0. The inner block releases the lock before voice_started, because the output
// started there pulls through render, which takes the same non-recursive lock.
void MixerVoice::play(double from_sec)
{
    {
        QMutexLocker lock(&_mixer->_lock);
        if (!_clip)
            return;
        _pos = std::max<qint64>(0, qint64(from_sec * _mixer->_rate));
        _frac = 0;
        _playing = true;
        ++_generation;
    }
    _mixer->voice_started();
}

void MixerVoice::stop()
{
    QMutexLocker lock(&_mixer->_lock);
    _playing = false;
    _pos = 0;
    // A stopped voice emits no finished signal, not even one queued just before the stop.
    ++_generation;
}

bool MixerVoice::is_playing() const
{
    QMutexLocker lock(&_mixer->_lock);
    return _playing;
}

void MixerVoice::set_volume_db(double db)
{
    SoundPlayer::set_volume_db(db);
    QMutexLocker lock(&_mixer->_lock);
    // A decibel value converts to a small gain but not to zero, so everything at or below the
    // silence limit is set to exactly 0. Render then skips the summing and still moves the voice
    // forward.
    _gain = db <= AudioBuses::SILENT_DB ? 0.0f : float(AudioBuses::db_to_linear(db));
}

void MixerVoice::set_pitch(double rate)
{
    SoundPlayer::set_pitch(rate);
    QMutexLocker lock(&_mixer->_lock);
    // NaN or infinity would ruin the play position for good, so such a rate falls back to normal
    // speed; others stay within two octaves down or up.
    _rate = std::isfinite(rate) ? std::clamp(rate, 0.25, 4.0) : 1.0;
}

void MixerVoice::set_pan(double pan)
{
    SoundPlayer::set_pan(pan);
    // Equal power: the middle plays both sides at full level, as before panning existed.
    const double angle = ((std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0) + 1.0) * M_PI / 4.0;
    // Pan 0 gives an angle of 45 degrees and 0.707 * 1.414 = 1 on both sides; pan -1 gives about
    // 1.414 left and 0 right.
    QMutexLocker lock(&_mixer->_lock);
    _left = float(std::cos(angle) * std::sqrt(2.0));
    _right = float(std::sin(angle) * std::sqrt(2.0));
}

// ---- the device the output pulls from

class MixerBackend::Pull : public QIODevice
{
public:
    explicit Pull(MixerBackend *mixer) : QIODevice(mixer), _mixer(mixer) {}
    bool isSequential() const override { return true; }
    // The mix has no end, so there is more to read at any time; render fills up with silence when
    // no voice plays.
    qint64 bytesAvailable() const override { return (1 << 16) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max_bytes) override { return _mixer->read_into(data, max_bytes); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    MixerBackend *_mixer;
};

// ---- mixer

MixerBackend::MixerBackend(AudioBuses *buses, Output output, QObject *parent)
    : QObject(parent)
    , _buses(buses)
    , _output_mode(output)
{
    // One thread decodes the clips one after another, in the order they were loaded.
    _decoders.setMaxThreadCount(1);
    connect(_buses, &AudioBuses::changed, this, &MixerBackend::refresh_gains);
    refresh_gains();
    _null_clock.setInterval(10);
    connect(&_null_clock, &QTimer::timeout, this, &MixerBackend::on_null_tick);
    _idle_stop.setSingleShot(true);
    _idle_stop.setInterval(200);
    connect(&_idle_stop, &QTimer::timeout, this, &MixerBackend::stop_output_if_silent);
    if (_output_mode == Output::Device) {
        auto *devices = new QMediaDevices(this);
        connect(devices, &QMediaDevices::audioOutputsChanged, this, [this] {
            close_output();
            open_output();
        });
        open_output();
    }
}

MixerBackend::~MixerBackend()
{
    // Set before the wait, so a long track being decoded is abandoned at its next piece instead of
    // holding up the destructor.
    _closing = true;
    _decoders.waitForDone();
    close_output();
    QMutexLocker lock(&_lock);
    // Voices belong to their parents and may live on; with a null mixer their destructors no
    // longer call back here.
    for (MixerVoice *v : std::as_const(_voices))
        v->_mixer = nullptr;
    _voices.clear();
}

void MixerBackend::open_output()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // the null clock stands in
    QAudioFormat format;
    format.setSampleRate(_rate);
    format.setChannelCount(CHANNELS);
    format.setSampleFormat(QAudioFormat::Int16);
    // Formats are tried from the mixer's own layout towards the device's preferred one. The sample
    // rate stays the mixer's, since read_into converts channels and sample type but does not
    // resample.
    if (!device.isFormatSupported(format)) {
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format)) {
            format.setChannelCount(device.preferredFormat().channelCount());
            format.setSampleFormat(device.preferredFormat().sampleFormat());
        }
    }
    _out_format = format;
    _sink = new QAudioSink(device, format, this);
    // About 40 ms between a play call and the sound.
    _sink->setBufferSize(format.bytesForDuration(40000));
    _pull = new Pull(this);
    _pull->open(QIODevice::ReadOnly);
    connect(_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (!_sink || state != QAudio::StoppedState)
            return;
        const QAudio::Error err = _sink->error();
        if (err == QAudio::OpenError || err == QAudio::IOError || err == QAudio::FatalError) {
            qWarning().noquote() << QStringLiteral("AudioManager: audio output failed (%1); playing silently").arg(int(err));
            // Queued, because close_output deletes the sink, which is still emitting this signal.
            // The null clock then carries on with the playing voices.
            QMetaObject::invokeMethod(this, [this] { close_output(); ensure_null_clock(); }, Qt::QueuedConnection);
        }
    });
    // The output pulls only while a voice plays: started by the next voice.
}

void MixerBackend::close_output()
{
    // The sink goes before the Pull device it reads from.
    if (_sink) {
        _sink->stop();
        delete _sink;
    }
    _sink = nullptr;
    delete _pull;
    _pull = nullptr;
}

// Copies the effective gain of every bus into a table that render can read without calling
// AudioBuses. The table is built outside the lock and moved in, which keeps the lock short.
void MixerBackend::refresh_gains()
{
    QHash<QString, double> gains;
    for (int i = 0; i < _buses->bus_count(); ++i)
        gains.insert(_buses->get_bus_name(i), _buses->effective_gain(_buses->get_bus_name(i)));
    // The entry under the null name serves voices whose bus is not in the table: they get the
    // master gain.
    gains.insert(QString(), _buses->effective_gain(QStringLiteral("Master")));
    QMutexLocker lock(&_lock);
    _gains = std::move(gains);
}

// Returns at once with a clip that is still empty, or null when the file is missing or has no
// bytes. Errors in the data itself show up later through failed().
SoundRef MixerBackend::load(const QString &path)
{
    QFile source(resolve_sound_path(path));
    if (!source.open(QIODevice::ReadOnly) || source.size() == 0)
        return {};
    auto clip = std::make_shared<MixerClip>(path);
    clip->_owner = this;
    // Decoded on the mixer's own thread, in pieces of about 0.1 s: a voice can start on
    // the first pieces while the rest of a long track follows.
    std::weak_ptr<MixerClip> weak = clip;
    // The bytes are read on the calling thread; the task holds the clip weakly, so dropping the
    // last reference ends its decoding early.
    _decoders.start([this, weak, bytes = source.readAll()]() mutable {
        OggDecoder decoder(std::move(bytes), _rate);
        std::vector<qint16> piece;
        bool more = decoder.opened();
        while (more && !_closing && !weak.expired()) {
            more = decoder.next(piece);
            // At 48000 a piece is at least 4800 frames, or 9600 samples, before it is handed over,
            // which keeps the lock from being taken for every small packet. The last piece goes
            // through at any size.
            if (piece.size() < size_t(_rate / 10) * CHANNELS && more)
                continue;
            if (auto c = weak.lock()) {
                // Appending may move the sample storage, so it must not overlap with render, which
                // reads it through a raw pointer.
                QMutexLocker lock(&_lock);
                c->_samples.insert(c->_samples.end(), piece.begin(), piece.end());
            }
            piece.clear();
        }
        if (auto c = weak.lock()) {
            QMutexLocker lock(&_lock);
            c->_failed = decoder.failed();
            // Set after the last samples are in: render takes this flag as leave to end a voice at
            // the end of the data.
            c->_complete = true;
        }
    });
    return clip;
}

SoundPlayer *MixerBackend::create_player(const QString &bus, QObject *parent)
{
    // The parent owns the voice; the mixer's list only refers to it until remove_voice.
    auto *voice = new MixerVoice(this, bus, parent);
    QMutexLocker lock(&_lock);
    _voices.push_back(voice);
    return voice;
}

void MixerBackend::remove_voice(MixerVoice *voice)
{
    // Waits for a mix in progress, so a voice is not destroyed while render is reading it.
    QMutexLocker lock(&_lock);
    _voices.removeAll(voice);
}

void MixerBackend::voice_started()
{
    if (_output_mode != Output::Device)
        return;
    if (!_sink) {
        ensure_null_clock();
        return;
    }
    // A new voice cancels the pending stop left by the previous one.
    _idle_stop.stop();
    if (_sink->state() == QAudio::StoppedState || _sink->state() == QAudio::IdleState) {
        if (_sink->state() == QAudio::IdleState)
            _sink->stop();
        _pull->close();
        _pull->open(QIODevice::ReadOnly);
        _sink->start(_pull);
    } else if (_sink->state() == QAudio::SuspendedState) {
        _sink->resume();
    }
}

bool MixerBackend::any_voice_playing() const
{
    QMutexLocker lock(&_lock);
    for (const MixerVoice *v : std::as_const(_voices))
        if (v->_playing)
            return true;
    return false;
}

void MixerBackend::stop_output_if_silent()
{
    // Checked again here, since a voice may have started while the timer ran.
    if (_sink && !any_voice_playing() && _sink->state() != QAudio::StoppedState)
        _sink->stop();
}

void MixerBackend::ensure_null_clock()
{
    if (_null_clock.isActive())
        return;
    _null_elapsed.start();
    _null_clock.start();
}

void MixerBackend::on_null_tick()
{
    // Frames follow the time really elapsed, not the timer's interval: a tick after 10 ms mixes
    // 480 frames, a late one after 25 ms mixes 1200.
    const qint64 frames = _null_elapsed.nsecsElapsed() * _rate / 1000000000LL;
    if (frames > 0) {
        _null_elapsed.start();
        _scratch.resize(size_t(frames) * CHANNELS);
        render(_scratch.data(), frames);
    }
    bool any = false;
    {
        QMutexLocker lock(&_lock);
        for (const MixerVoice *v : std::as_const(_voices))
            any = any || v->_playing;
    }
    if (!any)
        _null_clock.stop();
}

void MixerBackend::render(float *out, qint64 frames)
{
    // Voices add to the buffer, so it has to start at zero.
    std::fill(out, out + frames * CHANNELS, 0.0f);
    QVector<QPair<QPointer<MixerVoice>, quint64>> ended;
    {
        QMutexLocker lock(&_lock);
        for (MixerVoice *v : std::as_const(_voices)) {
            if (!v->_playing || !v->_clip)
                continue;
            const MixerClip &clip = *v->_clip;
            const qint64 available = qint64(clip._samples.size() / CHANNELS);
            const float gain = float(_gains.value(v->_bus, _gains.value(QString(), 1.0))) * v->_gain;
            const float gl = gain * v->_left, gr = gain * v->_right;
            const qint16 *src = clip._samples.data();
            if (v->_rate == 1.0 && v->_frac == 0.0) {
                // With 1000 frames decoded and the position at 900, a request for 480 yields 100
                // and the rest stays silent. The lower bound covers a position already past the
                // decoded part.
                const qint64 n = std::clamp<qint64>(available - v->_pos, 0, frames);
                if (gain != 0.0f && n > 0) {
                    const qint16 *from = src + v->_pos * CHANNELS;
                    for (qint64 i = 0; i < n; ++i) {
                        out[i * 2] += sample_to_float(from[i * 2]) * gl;
                        out[i * 2 + 1] += sample_to_float(from[i * 2 + 1]) * gr;
                    }
                }
                v->_pos += n;
            } else {
                // Another rate: read between frames, linearly.
                for (qint64 i = 0; i < frames && v->_pos + 1 < available; ++i) {
                    const qint16 *a = src + v->_pos * CHANNELS;
                    const float t = float(v->_frac);
                    if (gain != 0.0f) {
                        out[i * 2] += (sample_to_float(a[0]) * (1 - t) + sample_to_float(a[2]) * t) * gl;
                        out[i * 2 + 1] += (sample_to_float(a[1]) * (1 - t) + sample_to_float(a[3]) * t) * gr;
                    }
                    // The whole part moves the position and the rest is kept: 0.75 + 1.5 = 2.25
                    // advances two frames and leaves 0.25.
                    v->_frac += v->_rate;
                    const double whole = std::floor(v->_frac);
                    v->_pos += qint64(whole);
                    v->_frac -= whole;
                }
                // Interpolation needs a following frame, which the last one lacks, so a complete
                // clip counts as played out there.
                if (v->_pos + 1 >= available && clip._complete)
                    v->_pos = available;
            }
            // A clip still being decoded holds its voice at the front; a finished one ends it.
            if (v->_pos >= available && clip._complete) {
                v->_playing = false;
                ended.push_back({QPointer<MixerVoice>(v), v->_generation});
            }
        }
    }
    for (const auto &[voice, generation] : ended) {
        // Listeners run from the event loop, outside the mix and its lock. By then the voice may
        // be deleted, stopped or playing again, and the pointer, generation and flag checks drop
        // the signal in those cases.
        QMetaObject::invokeMethod(this, [voice, generation] {
            if (voice && voice->_generation == generation && !voice->_playing)
                emit voice->finished();
        }, Qt::QueuedConnection);
    }
    // The last voice ended: the output stops pulling silence once its tail has played.
    if (!ended.isEmpty() && _output_mode == Output::Device)
        QMetaObject::invokeMethod(this, [this] {
            if (_sink && !any_voice_playing())
                _idle_stop.start();
        }, Qt::QueuedConnection);
}

qint64 MixerBackend::read_into(char *data, qint64 max_bytes)
{
    const int channels = _out_format.channelCount();
    const int bps = _out_format.bytesPerSample();
    if (channels <= 0 || bps <= 0)
        return 0;
    // Whole frames only: 4098 bytes of 16-bit stereo hold 1024 frames, and the 2 bytes left over
    // are not counted in the result.
    const qint64 frames = max_bytes / (channels * bps);
    if (frames <= 0)
        return 0;
    _scratch.resize(size_t(frames) * CHANNELS);
    render(_scratch.data(), frames);
    auto *p = reinterpret_cast<uchar *>(data);
    for (qint64 i = 0; i < frames; ++i) {
        const float l = std::clamp(_scratch[size_t(i) * 2], -1.0f, 1.0f);
        const float r = std::clamp(_scratch[size_t(i) * 2 + 1], -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c) {
            // A mono device gets the average of both sides; channels beyond the second stay
            // silent.
            const float v = channels == 1 ? 0.5f * (l + r) : c == 0 ? l : c == 1 ? r : 0.0f;
            switch (_out_format.sampleFormat()) {
            // Unsigned samples rest at 128, so -1 to 1 maps to 1 to 255.
            case QAudioFormat::UInt8:
                *p = uchar(std::lrint(v * 127.0f + 128.0f));
                break;
            case QAudioFormat::Int16:
                *reinterpret_cast<qint16 *>(p) = qint16(std::lrint(v * 32767.0f));
                break;
            // Computed in double, because a float cannot hold 2147483647 and would round it up out
            // of range.
            case QAudioFormat::Int32:
                *reinterpret_cast<qint32 *>(p) = qint32(std::lrint(double(v) * 2147483647.0));
                break;
            default:
                *reinterpret_cast<float *>(p) = v;
                break;
            }
            p += bps;
        }
    }
    return frames * channels * bps;
}
