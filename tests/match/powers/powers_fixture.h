#pragma once

// What the power tests share: the audio service on a recorder (so sounds are counted),
// frames of stepped time, and power scenes made on the one window fixture.

#include "support/recording_backend.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QtQml/qqmlextensionplugin.h>

struct RecordedAudio : AudioManager
{
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

struct PowersRig
{
    AudioBuses buses;
    RecordingBackend *backend = new RecordingBackend();
    RecordedAudio audio{backend, &buses};
    WindowFixture fx{432, 936};

    PowersRig() { backend->log.clear(); }

    int plays_containing(const QString &part) const
    {
        int n = 0;
        for (const auto &r : backend->plays())
            n += r.path.contains(part);
        return n;
    }

    template <typename T> T *make(const QString &body)
    {
        return qobject_cast<T *>(fx.create(body, true, QStringLiteral("import Torva.Match.Powers")));
    }
};

inline void frames(int n)
{
    for (int i = 0; i < n; ++i)
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
}

inline void seconds(double s)
{
    TestLoop::step(s, TaskRunner::FRAME);
}
