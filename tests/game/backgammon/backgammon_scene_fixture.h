#pragma once

// The backgammon scenes in the one offscreen window: the game view (its board, columns
// and dice display) made from the packaged scene, stepped frame by frame on the manual
// clock, with the audio service on a recorder so sound events can be counted.

#include "support/recording_backend.h"
#include "core/frame_ticker.h"
#include "game/backgammon/backgammon_bead.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_column.h"
#include "game/backgammon/backgammon_dice.h"
#include "game/backgammon/backgammon_game_controller.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/task_runner.h"
#include "support/screenshot.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_Game_BackgammonPlugin)

namespace bg_test {

inline const QUrl GAME_VIEW = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonGameController.qml"));
inline const QUrl BOARD = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonBoard.qml"));
inline const QUrl COLUMN = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonColumn.qml"));
inline const QUrl DICE = QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonDice.qml"));

inline void frames(int n)
{
    for (int i = 0; i < n; ++i)
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
}

struct RecordedAudio : AudioManager
{
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

struct Scene
{
    AudioBuses buses;
    RecordingBackend *backend = new RecordingBackend();
    RecordedAudio audio{backend, &buses};
    WindowFixture w;
    QPointer<QQuickItem> root;

    explicit Scene(const QUrl &url = GAME_VIEW, QSizeF size = QSizeF(720, 620))
    {
        root = w.create_url(url);
        if (root) {
            root->setSize(size);
            root->setY(200);
        }
        settle();
        backend->log.clear();
    }
    ~Scene()
    {
        delete root.data();
        TestLoop::pump(1);
    }
    void settle()
    {
        frames(2);
        w.settle();
        frames(1);
    }
    BackgammonGameController *view() const { return qobject_cast<BackgammonGameController *>(root.data()); }
    BackgammonBoard *board() const
    {
        if (auto *b = qobject_cast<BackgammonBoard *>(root.data()))
            return b;
        return view() ? view()->board() : nullptr;
    }
    BackgammonColumn *column(int code) const { return board() ? board()->column_for(code) : nullptr; }
    BackgammonDice *dice() const { return board() ? board()->dice() : nullptr; }
    int events(const QString &name) const
    {
        int n = 0;
        for (const auto &r : backend->plays())
            n += r.path == name || r.path.contains(name);
        return n;
    }
    // TORVA_SCREENSHOT_DIR=<dir> keeps a picture of the window to look at.
    void keep(const QString &name)
    {
        Screenshot::keep(w.window, name + QStringLiteral(".png"));
    }
    void click(int code)
    {
        BackgammonColumn *c = column(code);
        if (c)
            w.click(c);
    }
};

} // namespace bg_test
