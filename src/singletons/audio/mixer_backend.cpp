#include "singletons/audio/mixer_backend.h"

#include "singletons/audio/audio_buses.h"

#include "core/asset_resolver.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>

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

double MixerClip::duration() const
{
    if (!_owner)
        return 0.0;
    QMutexLocker lock(&_owner->_lock);
    return _complete ? double(_samples.size() / MixerBackend::CHANNELS) / _owner->_rate : 0.0;
}

qint64 MixerClip::frames() const
{
    if (!_owner)
        return qint64(_samples.size() / MixerBackend::CHANNELS);
    QMutexLocker lock(&_owner->_lock);
    return qint64(_samples.size() / MixerBackend::CHANNELS);
}

namespace {

float read_sample(const uchar *p, QAudioFormat::SampleFormat f)
{
    switch (f) {
    case QAudioFormat::UInt8:
        return (float(*p) - 128.0f) / 128.0f;
    case QAudioFormat::Int16:
        return float(*reinterpret_cast<const qint16 *>(p)) / 32768.0f;
    case QAudioFormat::Int32:
        return float(double(*reinterpret_cast<const qint32 *>(p)) / 2147483648.0);
    case QAudioFormat::Float:
        return *reinterpret_cast<const float *>(p);
    default:
        return 0.0f;
    }
}

qint16 to_int16(float v)
{
    v = std::clamp(v, -1.0f, 1.0f);
    return qint16(std::lrint(v * 32767.0f));
}

// Appends a decoded buffer as 16-bit stereo at `rate`, whatever the decoder gave.
void append_buffer(std::vector<qint16> &out, const QAudioBuffer &buffer, int rate)
{
    const QAudioFormat f = buffer.format();
    const int channels = f.channelCount();
    const int bps = f.bytesPerSample();
    const qint64 frames = buffer.frameCount();
    if (channels <= 0 || bps <= 0 || frames <= 0 || f.sampleRate() <= 0)
        return;
    const auto *data = buffer.constData<uchar>();
    auto frame_at = [&](qint64 i, float &l, float &r) {
        const uchar *p = data + i * channels * bps;
        l = read_sample(p, f.sampleFormat());
        r = channels > 1 ? read_sample(p + bps, f.sampleFormat()) : l;
    };
    if (f.sampleRate() == rate) {
        out.reserve(out.size() + size_t(frames) * 2);
        for (qint64 i = 0; i < frames; ++i) {
            float l, r;
            frame_at(i, l, r);
            out.push_back(to_int16(l));
            out.push_back(to_int16(r));
        }
        return;
    }
    // Rare: the decoder ignored the rate we asked for. Linear resampling is enough here.
    const double ratio = double(f.sampleRate()) / double(rate);
    const qint64 out_frames = qint64(double(frames) / ratio);
    for (qint64 j = 0; j < out_frames; ++j) {
        const double src = double(j) * ratio;
        const qint64 i = qint64(src);
        const float t = float(src - double(i));
        float l0, r0, l1, r1;
        frame_at(i, l0, r0);
        frame_at(std::min(i + 1, frames - 1), l1, r1);
        out.push_back(to_int16(l0 + (l1 - l0) * t));
        out.push_back(to_int16(r0 + (r1 - r0) * t));
    }
}

} // namespace

// ---- voice

MixerVoice::MixerVoice(MixerBackend *mixer, const QString &bus, QObject *parent)
    : SoundPlayer(parent)
    , _mixer(mixer)
    , _bus(bus)
{
}

MixerVoice::~MixerVoice()
{
    if (_mixer)
        _mixer->remove_voice(this);
}

void MixerVoice::set_stream(const SoundRef &stream)
{
    QMutexLocker lock(&_mixer->_lock);
    _clip = std::dynamic_pointer_cast<MixerClip>(stream);
    _playing = false;
    _pos = 0;
    ++_generation;
}

SoundRef MixerVoice::stream() const
{
    QMutexLocker lock(&_mixer->_lock);
    return _clip;
}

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
    _gain = db <= AudioBuses::SILENT_DB ? 0.0f : float(AudioBuses::db_to_linear(db));
}

void MixerVoice::set_pitch(double rate)
{
    SoundPlayer::set_pitch(rate);
    QMutexLocker lock(&_mixer->_lock);
    _rate = std::isfinite(rate) ? std::clamp(rate, 0.25, 4.0) : 1.0;
}

void MixerVoice::set_pan(double pan)
{
    SoundPlayer::set_pan(pan);
    // Equal power: the middle plays both sides at full level, as before panning existed.
    const double angle = ((std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0) + 1.0) * M_PI / 4.0;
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
    close_output();
    QMutexLocker lock(&_lock);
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
            QMetaObject::invokeMethod(this, [this] { close_output(); ensure_null_clock(); }, Qt::QueuedConnection);
        }
    });
    // The output pulls only while a voice plays: started by the next voice.
}

void MixerBackend::close_output()
{
    if (_sink) {
        _sink->stop();
        delete _sink;
    }
    _sink = nullptr;
    delete _pull;
    _pull = nullptr;
}

void MixerBackend::refresh_gains()
{
    QHash<QString, double> gains;
    for (int i = 0; i < _buses->bus_count(); ++i)
        gains.insert(_buses->get_bus_name(i), _buses->effective_gain(_buses->get_bus_name(i)));
    gains.insert(QString(), _buses->effective_gain(QStringLiteral("Master")));
    QMutexLocker lock(&_lock);
    _gains = std::move(gains);
}

SoundRef MixerBackend::load(const QString &path)
{
    auto *source = new QFile(resolve_sound_path(path));
    if (!source->open(QIODevice::ReadOnly) || source->size() == 0) {
        delete source;
        return {};
    }
    auto *decoder = new QAudioDecoder(this);
    if (!decoder->isSupported()) {
        delete decoder;
        delete source;
        return {};
    }
    auto clip = std::make_shared<MixerClip>(path);
    clip->_owner = this;
    source->setParent(decoder);
    QAudioFormat format;
    format.setSampleRate(_rate);
    format.setChannelCount(CHANNELS);
    format.setSampleFormat(QAudioFormat::Int16);
    decoder->setAudioFormat(format);
    decoder->setSourceDevice(source);

    std::weak_ptr<MixerClip> weak = clip;
    auto drain = [this, decoder, weak] {
        while (decoder->bufferAvailable()) {
            const QAudioBuffer buffer = decoder->read();
            auto c = weak.lock();
            if (!c)
                continue;
            std::vector<qint16> part;
            append_buffer(part, buffer, _rate);
            QMutexLocker lock(&_lock);
            c->_samples.insert(c->_samples.end(), part.begin(), part.end());
        }
    };
    connect(decoder, &QAudioDecoder::bufferReady, this, [weak, decoder, drain] {
        drain();
        if (weak.expired())
            decoder->stop(), decoder->deleteLater();
    });
    connect(decoder, &QAudioDecoder::finished, this, [this, weak, decoder, drain] {
        drain();
        if (auto c = weak.lock()) {
            QMutexLocker lock(&_lock);
            c->_complete = true;
        }
        decoder->deleteLater();
    });
    connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, weak, decoder](QAudioDecoder::Error) {
        if (auto c = weak.lock()) {
            QMutexLocker lock(&_lock);
            c->_failed = true;
            c->_complete = true;
        }
        decoder->deleteLater();
    });
    decoder->start();
    return clip;
}

SoundPlayer *MixerBackend::create_player(const QString &bus, QObject *parent)
{
    auto *voice = new MixerVoice(this, bus, parent);
    QMutexLocker lock(&_lock);
    _voices.push_back(voice);
    return voice;
}

void MixerBackend::remove_voice(MixerVoice *voice)
{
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
                    v->_frac += v->_rate;
                    const double whole = std::floor(v->_frac);
                    v->_pos += qint64(whole);
                    v->_frac -= whole;
                }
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
            const float v = channels == 1 ? 0.5f * (l + r) : c == 0 ? l : c == 1 ? r : 0.0f;
            switch (_out_format.sampleFormat()) {
            case QAudioFormat::UInt8:
                *p = uchar(std::lrint(v * 127.0f + 128.0f));
                break;
            case QAudioFormat::Int16:
                *reinterpret_cast<qint16 *>(p) = qint16(std::lrint(v * 32767.0f));
                break;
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
