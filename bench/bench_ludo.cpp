/*
 * Builds a ludo scene from inline QML, without a window, and times two things on it: applying
 * alternating game states through the controller, and entering and leaving focus. Only the C++
 * calls are timed; nothing is drawn.
 */
#include "benches.h"

#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_game_controller.h"
#include "support/ludo_records.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// Registers the statically linked QML module so that the scene's import can resolve. The macro has
// to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Torva_Game_LudoPlugin)

namespace {
constexpr double FRAME_NS = 16.7e6;

void print_share(const char *name, double ns)
{
    // Takes nanoseconds: 167000 prints as 167.0 us and 0.01000 of a frame.
    std::printf("%-48s %12.1f us   %.5f of a 16.7 ms frame\n", name, ns / 1000.0, ns / FRAME_NS);
}
} // namespace

// The ludo game controller's state pipeline on the real board, and the focus dim, as
// shares of one frame.
void bench_ludo()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Torva.Game.Ludo\nLudoGameController { width: 700; height: 700\n"
              "LudoBoard { objectName: \"Board\"; anchors.fill: parent }\n"
              "LudoDice { objectName: \"DiceVisual\" } }",
              QUrl(QStringLiteral("file:///bench/LudoBench.qml")));
    // Declared after the engine, so the scene is destroyed before the engine it was created in.
    std::unique_ptr<QObject> root(c.create());
    auto *ctrl = qobject_cast<LudoGameController *>(root.get());
    if (!ctrl || !ctrl->board()) {
        std::printf("ludo bench: no scene (%s)\n", qPrintable(c.errorString()));
        return;
    }
    // Two four-colour states that move every token, so each apply animates and restacks.
    LudoRecords::Desc a = LudoRecords::four_seats();
    a.seats[1].tracks = {26, 30, 55, -1};
    a.seats[2].tracks = {13, 13, 40, 72};
    a.seats[3].tracks = {0, 5, 10, 10};
    a.seats[4].tracks = {39, 47, -1, 66};
    a.seats[1].powers = {1, 4};
    a.power_cells = {3, 17, 44};
    LudoRecords::Desc b = a;
    for (auto it = b.seats.begin(); it != b.seats.end(); ++it) {
        // Tracks 0 to 51 go three cells on and wrap, so 47 becomes 50 and 49 would become 0.
        // Values outside that range, such as -1, 55 or 72, are the same in both states.
        for (int &t : it.value().tracks)
            t = (t >= 0 && t < 52) ? (t + 3) % 52 : t;
    }
    const QJsonObject sa = LudoRecords::state(a);
    const QJsonObject sb = LudoRecords::state(b);
    int i = 0;
    // The first call gets sa, the second sb and so on, so no call repeats the state just applied.
    const double apply_ns = bench_ns(400, [&] { ctrl->_apply(++i % 2 ? sa : sb); });
    print_share("ludo _apply, four colours on the real board", apply_ns);

    LudoFocusController focus(ctrl->board(), nullptr, ctrl->dice_visual());
    const QList<LudoToken *> bright{ctrl->board()->get_token(1, 0), ctrl->board()->get_token(1, 1)};
    // Entering and leaving are timed as a pair, so every round starts from an unfocused board.
    const double focus_ns = bench_ns(2000, [&] {
        focus.enter_focus(bright, {1}, {});
        focus.exit_focus();
    });
    print_share("ludo enter_focus then exit_focus", focus_ns);
}
