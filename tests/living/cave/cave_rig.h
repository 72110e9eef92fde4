#pragma once

// Shared by the cave tests: the backdrop scene in a window as a host screen places it,
// stepped past its warm-up, and the audio service on the recorder.

#include "core/frame_ticker.h"
#include "living/cave/b_background.h"
#include "living/cave/b_hangout.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"
#include "support/recording_backend.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>

namespace CaveRig {

constexpr double FRAME = 1.0 / 60;

// The backdrop as a screen holds it (filling the screen unless its settings give a size),
// with extra settings (QML lines) on its root; stepped through its warm-up unless asked not to.
inline BBackground *make(WindowFixture &w, const QByteArray &settings = {}, bool warm = true)
{
    const QString fill = settings.contains("width:") ? QString() : QStringLiteral("anchors.fill: parent\n");
    QQuickItem *item = w.create(QStringLiteral("BBackground { %1%2 }").arg(fill, QString::fromUtf8(settings)), true,
                                QStringLiteral("import Torva.Living.Cave"));
    auto *cave = qobject_cast<BBackground *>(item);
    if (cave && warm)
        TestLoop::step(0.4, FRAME);
    return cave;
}

// Steps until the hangout's cast stands (the sheets load on worker threads, so real time
// passes between frames).
inline bool cast_ready(BHangout *h, double seconds = 20)
{
    QElapsedTimer t;
    t.start();
    while (!h->complete()) {
        if (t.elapsed() > seconds * 1000)
            return false;
        TestLoop::pump(2);
        TestLoop::step(FRAME, FRAME);
    }
    return true;
}

inline void set_reduced(bool on)
{
    UIMotion::set_reduced_motion(on);
}

// The audio service on a recorder, as the app's instance for as long as it lives.
struct Audio
{
    RecordingBackend *backend = new RecordingBackend();
    AudioManager *audio = AudioManager::start(std::unique_ptr<SoundBackend>(backend), nullptr);
    ~Audio() { delete audio; }
    QVector<PlayRecord> plays_of(const QString &path_part) const
    {
        QVector<PlayRecord> out;
        for (const PlayRecord &r : backend->plays())
            if (r.path.contains(path_part))
                out << r;
        return out;
    }
};

} // namespace CaveRig
