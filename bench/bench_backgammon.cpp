/*
 * Times what one state record costs a backgammon board, with decoding the frame that carries it as
 * the yardstick for the later figures. Two records one move apart feed everything: first decoding
 * and explaining run on data alone, then a board made from QML in a shown window snaps between
 * them, without and with the explaining step.
 */
#include "benches.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "game/backgammon/backgammon_board.h"
#include "game/backgammon/backgammon_board_explain.h"
#include "game/backgammon/mock_backgammon_scenes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_Game_BackgammonPlugin)

// What the board does with each record (explain the change, then snap every column to
// it), beside decoding the frame that carried the record.
void bench_backgammon()
{
    using M = MockBackgammonScenes;
    const QJsonObject a = M::StartingPosition();
    // Each pair is a column and a checker count, first one side's and then the other's; both lists
    // add up to 15, as in 1+1+5+3+5.
    QJsonObject b = M::with_board(a, M::board({{0, 1}, {3, 1}, {11, 5}, {16, 3}, {18, 5}}, {{23, 2}, {12, 5}, {7, 3}, {5, 5}}));
    const QByteArray frame = Wire::encode_utf8(MessageType::GAME_STATE_UPDATE, QStringLiteral("srv"),
                                               QJsonObject{{"GameId", M::GameId}, {"GameState", b}});
    const double decode_ns = bench_ns(20000, [&] { Wire::decode(frame); });
    bench_print(QStringLiteral("backgammon: Wire::decode of a state update"), decode_ns);
    const double explain_ns = bench_ns(20000, [&] { BoardAnimation::explain(a, b); });
    bench_print(QStringLiteral("backgammon: explaining one record"), explain_ns, decode_ns);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 506);
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torva/Game/Backgammon/BackgammonBoard.qml")));
    // Creation is split so that the parent and size are in place before completeCreate finishes
    // the component; completion handlers then see the 720 by 506 board.
    auto *board = qobject_cast<BackgammonBoard *>(c.beginCreate(engine.rootContext()));
    if (!board)
        return;
    board->setParentItem(window.contentItem());
    board->setSize(QSizeF(720, 506));
    c.completeCreate();
    window.show();
    int i = 0;
    // The first call renders a, the next b and so on, so the board gets a different record each
    // time.
    const double render_ns = bench_ns(2000, [&] { board->render(++i % 2 ? a : b, false); });
    bench_print(QStringLiteral("backgammon: snapping the board to one record"), render_ns, decode_ns);
    const double both_ns = bench_ns(2000, [&] {
        const QJsonObject &next = ++i % 2 ? a : b;
        BoardAnimation::explain(board->previous_state(), next);
        board->render(next, false);
    });
    bench_print(QStringLiteral("backgammon: explaining and snapping one record"), both_ns, decode_ns);
    // The parent item is only a visual parent, so the board is deleted here, while its window and
    // engine still exist.
    delete board;
}
