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
};
using SoundRef = std::shared_ptr<SoundStream>;

// One playback voice on a named bus.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString bus() const = 0;
    virtual void set_stream(const SoundRef &stream) = 0;
    virtual SoundRef stream() const = 0;
    // Starts the stream from `from_sec`, cutting off whatever the player was playing.
    virtual void play(double from_sec = 0.0) = 0;
    virtual void stop() = 0;
    virtual bool is_playing() const = 0;

signals:
    // The stream reached its end (not emitted by stop()).
    void finished();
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
