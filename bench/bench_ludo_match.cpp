#include "benches.h"
#include "bench_ludo_classic.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_fonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {
constexpr double FRAME_NS = 16.7e6;

void print_share(const char *name, double ns, double baseline)
{
    std::printf("%-48s %12.1f us   %.4f of a 16.7 ms frame (baseline %.4f)\n", name, ns / 1000.0, ns / FRAME_NS,
                baseline / FRAME_NS);
}

} // namespace

// The busiest frame of a ludo match (four clocks running, two frozen seats, a shield
// block, debris, dice in flight) and a board resize, each beside the same frame of an
// idle board.
void bench_ludo_match()
{
    UiFonts::load();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 1280);
    LudoClassicBusy busy(engine, window.contentItem());
    if (!busy.stage) {
        std::printf("bench_ludo_match: %s\n", qPrintable(busy.error()));
        return;
    }
    window.show();
    LudoBoard *board = busy.board;
    FrameTicker *ticker = FrameTicker::Instance();
    auto frame = [&] {
        ticker->tick(1.0 / 60.0);
        window.grabWindow();
    };
    const double idle = bench_ns(60, frame);
    int n = 0;
    const double busy_ns = bench_ns(60, [&] {
        busy.play(n++);
        frame();
    });
    print_share("ludo busiest frame (clocks, frost, block, debris, dice)", busy_ns, idle);
    double w = 680;
    const double resize = bench_ns(60, [&] {
        w = w == 680 ? 500 : 680;
        board->setSize(QSizeF(w, w));
        frame();
    });
    print_share("ludo board resize and frame", resize, idle);
}
