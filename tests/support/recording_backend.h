#pragma once

#include "singletons/audio/sound_backend.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QVector>

// Records what would play instead of playing it. Files count as present when the
// packaged (or local) file exists, unless a test marks them missing.
class RecordedSound : public SoundStream
{
public:
    explicit RecordedSound(const QString &path) : _path(path) {}
    QString path() const override { return _path; }
    bool failed() const override { return broken; }
    double duration() const override { return seconds; }
    bool broken = false;
    double seconds = 0.0;

private:
    QString _path;
};

struct PlayRecord
{
    int player;
    QString bus;
    QString action; // "play" or "stop"
    QString path;
    // The player's level, rate and place at the moment it played.
    double volume_db = 0.0;
    double pitch = 1.0;
    double pan = 0.0;
    double from_sec = 0.0;
};

// No Q_OBJECT: it adds no signals, and finished() is the base class's.
class RecordingPlayer : public SoundPlayer
{
public:
    RecordingPlayer(int index, const QString &bus, QVector<PlayRecord> *log)
        : _index(index), _bus(bus), _log(log) {}
    QString bus() const override { return _bus; }
    void set_stream(const SoundRef &stream) override { _stream = stream; _playing = false; }
    SoundRef stream() const override { return _stream; }
    void play(double from_sec) override
    {
        if (!_stream)
            return;
        _playing = true;
        _log->push_back({_index, _bus, QStringLiteral("play"), _stream->path(), _volume_db, _pitch, _pan, from_sec});
    }
    void stop() override
    {
        if (_playing)
            _log->push_back({_index, _bus, QStringLiteral("stop"), _stream ? _stream->path() : QString()});
        _playing = false;
    }
    bool is_playing() const override { return _playing; }
    // The stream ran to its end.
    void finish()
    {
        _playing = false;
        emit finished();
    }
    int index() const { return _index; }

private:
    int _index;
    QString _bus;
    QVector<PlayRecord> *_log;
    SoundRef _stream;
    bool _playing = false;
};

class RecordingBackend : public SoundBackend
{
public:
    SoundRef load(const QString &path) override
    {
        loads << path;
        if (missing.contains(path) || !QFile::exists(resolve_sound_path(path)))
            return {};
        auto sound = std::make_shared<RecordedSound>(path);
        if (broken.contains(path))
            sound->broken = true;
        return sound;
    }
    SoundPlayer *create_player(const QString &bus, QObject *parent) override
    {
        auto *p = new RecordingPlayer(int(players.size()), bus, &log);
        p->setParent(parent);
        players << p;
        return p;
    }

    // Plays only, in order.
    QVector<PlayRecord> plays() const
    {
        QVector<PlayRecord> out;
        for (const auto &r : log)
            if (r.action == QLatin1String("play"))
                out << r;
        return out;
    }

    QSet<QString> missing;
    QSet<QString> broken;
    QStringList loads;
    QVector<RecordingPlayer *> players; // 0-2 interface, 3-5 effects, 6 music
    QVector<PlayRecord> log;
};
