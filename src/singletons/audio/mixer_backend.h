#pragma once

#include "singletons/audio/sound_backend.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <vector>

class AudioBuses;
class QAudioSink;
class MixerBackend;

// Decoded frames of one file, 16-bit stereo at the mixer's rate, filled in as the
// decoding thread delivers them.
class MixerClip : public SoundStream
{
public:
    explicit MixerClip(const QString &path) : _path(path) {}
    QString path() const override { return _path; }
    bool failed() const override;
    double duration() const override;
    bool complete() const;
    qint64 frames() const;

private:
    friend class MixerBackend;
    friend class MixerVoice;
    QString _path;
    MixerBackend *_owner = nullptr;
    std::vector<qint16> _samples; // interleaved L R
    bool _complete = false;
    bool _failed = false;
};

class MixerVoice : public SoundPlayer
{
    Q_OBJECT
public:
    MixerVoice(MixerBackend *mixer, const QString &bus, QObject *parent);
    ~MixerVoice() override;
    QString bus() const override { return _bus; }
    void set_stream(const SoundRef &stream) override;
    SoundRef stream() const override;
    void play(double from_sec = 0.0) override;
    void stop() override;
    bool is_playing() const override;
    void set_volume_db(double db) override;
    void set_pitch(double rate) override;
    void set_pan(double pan) override;

private:
    friend class MixerBackend;
    MixerBackend *_mixer;
    QString _bus;
    std::shared_ptr<MixerClip> _clip;
    qint64 _pos = 0; // frame
    double _frac = 0; // between frames, when the rate is not 1
    // What render reads, under the mixer's lock: the voice's gain, rate and the two sides.
    float _gain = 1.0f, _left = 1.0f, _right = 1.0f;
    double _rate = 1.0;
    bool _playing = false;
    quint64 _generation = 0;
};

// Our own mixer on one Qt audio output. Qt Multimedia has neither buses nor gains above
// 1, so every voice is summed here with the gain of its bus chain and the sum is clipped
// once, at the output. Without an output device the frames are consumed at the real
// rate and dropped, so voices still end on time.
class MixerBackend : public QObject, public SoundBackend
{
    Q_OBJECT
public:
    enum class Output { Device, Manual };
    static constexpr int CHANNELS = 2;

    // Manual: nothing pulls the mixer but render() (tests).
    explicit MixerBackend(AudioBuses *buses, Output output = Output::Device, QObject *parent = nullptr);
    ~MixerBackend() override;

    SoundRef load(const QString &path) override;
    SoundPlayer *create_player(const QString &bus, QObject *parent) override;

    int sample_rate() const { return _rate; }
    // Mixes `frames` stereo frames into out (L R L R ...), advancing every voice.
    void render(float *out, qint64 frames);
    // Clip frames as floats, for checking the mix (tests).
    static float sample_to_float(qint16 s) { return float(s) / 32768.0f; }

private:
    friend class MixerVoice;
    friend class MixerClip;
    class Pull;

    void open_output();
    void close_output();
    void refresh_gains();
    void ensure_null_clock();
    void on_null_tick();
    qint64 read_into(char *data, qint64 max_bytes);
    void remove_voice(MixerVoice *voice);
    void voice_started();
    void stop_output_if_silent();
    bool any_voice_playing() const;

    AudioBuses *_buses;
    Output _output_mode;
    int _rate = 48000;
    mutable QMutex _lock;
    QVector<MixerVoice *> _voices;
    QHash<QString, double> _gains;
    QAudioFormat _out_format;
    QPointer<QAudioSink> _sink;
    Pull *_pull = nullptr;
    QTimer _null_clock;
    // Stops the output's pull a little after the last voice ended (its tail played out).
    QTimer _idle_stop;
    QElapsedTimer _null_elapsed;
    std::vector<float> _scratch;
    // The decoding thread; closing stops its work at the next piece.
    QThreadPool _decoders;
    std::atomic<bool> _closing{false};
};
