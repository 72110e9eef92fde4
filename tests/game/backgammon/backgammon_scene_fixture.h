#pragma once

// The backgammon scenes in the one offscreen window: the game view (its board, columns
// and dice display) made from the packaged scene, stepped frame by frame on the manual
// clock, with the audio service on a recorder so sound events can be counted.

#include "support/recording_backend.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "game/backgammon/backgammon_bead.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_column.h"
#include "game/backgammon/backgammon_dice.h"
#include "game/backgammon/backgammon_game_controller.h"
#include "game/backgammon/mock_backgammon_scenes.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/backgammon_table.h"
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

// An intent's move fields as the backgammon service sends them.
inline QJsonObject move_fields(int type, int from, int to, int die, const QJsonArray &sequence = {})
{
    return QJsonObject{{"MoveType", type}, {"FromPosition", from}, {"ToPosition", to}, {"DiceValue", die}, {"DiceSequence", sequence}};
}

// The whole game's endgame on the scripted table: White (the local player) has two left on
// 17 and 22 with 13 off, Black a blot on 23 and pairs on 5 and 8 with 10 off.
inline void endgame(BackgammonTable &table, const QString &white)
{
    BackgammonTable::Position p;
    p.points[17] = 1;
    p.points[22] = 1;
    p.off[0] = 13;
    p.points[23] = -1;
    p.points[5] = -2;
    p.points[8] = -2;
    p.off[1] = 10;
    table.set_position(p, white);
}

// Every move intent the peer received, in order, against the expected move fields; and
// nothing else sent but the allowed message types.
inline void check_sent(GameServerPeer &peer, const QList<QJsonObject> &expected, const QList<int> &allowed)
{
    const auto moves = peer.frames_of(MessageType::BACKGAMMON_GAME_MOVE);
    QCOMPARE(int(moves.size()), int(expected.size()));
    for (int i = 0; i < int(moves.size()); ++i) {
        QJsonObject sent = moves[i].env.data;
        QVERIFY(sent.value("MoveTimestamp").toDouble() > 0);
        sent.remove("MoveTimestamp");
        sent.remove("GameId");
        sent.remove("PlayerId");
        QCOMPARE(sent, expected.at(i));
    }
    for (const auto &f : peer.frames()) {
        const int t = f.env.type;
        QVERIFY2(t == MessageType::BACKGAMMON_GAME_MOVE || allowed.contains(t), qPrintable(QString::number(t)));
    }
}

} // namespace bg_test
