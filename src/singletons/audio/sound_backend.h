#pragma once

#include <QObject>
#include <QString>
#include <memory>

// A loaded sound file. What it holds is the backend's business.
class SoundStream
{
public:
    virtual ~SoundStream() = default;
    virtual QString path() const = 0;
    // True once the file turned out to be unplayable (a decoding error after loading).
    virtual bool failed() const { return false; }
    // Seconds of sound, once known (0 until then).
    virtual double duration() const { return 0.0; }
};
using SoundRef = std::shared_ptr<SoundStream>;

// One playback voice on a named bus.
class SoundPlayer : public QObject
{
    Q_OBJECT
    // Tweened by fades.
    Q_PROPERTY(double volume_db READ volume_db WRITE set_volume_db)
public:
    using QObject::QObject;
    virtual QString bus() const = 0;
    // The voice's own level in decibels on top of its bus (0: the bus's level), its rate
    // (1: as recorded; a drip a little higher or lower) and its place between the speakers
    // (-1 left .. 1 right). They hold for every later play.
    double volume_db() const { return _volume_db; }
    virtual void set_volume_db(double db) { _volume_db = db; }
    double pitch() const { return _pitch; }
    virtual void set_pitch(double rate) { _pitch = rate; }
    double pan() const { return _pan; }
    virtual void set_pan(double pan) { _pan = pan; }
    virtual void set_stream(const SoundRef &stream) = 0;
    virtual SoundRef stream() const = 0;
    // Starts the stream from `from_sec`, cutting off whatever the player was playing.
    virtual void play(double from_sec = 0.0) = 0;
    virtual void stop() = 0;
    virtual bool is_playing() const = 0;

signals:
    // The stream reached its end (not emitted by stop()).
    void finished();

protected:
    double _volume_db = 0.0;
    double _pitch = 1.0;
    double _pan = 0.0;
};

// Where sounds come from and go to: the mixer in the app, a recorder in tests.
class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    // Loads a packaged or local file; null when it does not exist or cannot be read.
    virtual SoundRef load(const QString &path) = 0;
    virtual SoundPlayer *create_player(const QString &bus, QObject *parent) = 0;
};

// Sound paths are package paths ("assets/audio/x.ogg"); packaged files live in the
// resources, behind the asset resolver's installed layers. Absolute paths are taken as
// they are.
QString resolve_sound_path(const QString &path);
