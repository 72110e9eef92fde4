#include "benches.h"
#include "bench_living_rig.h"

#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/banter_director.h"
#include "living/look_material.h"
#include "living/looks.h"
#include "living/piece_gpu.h"

#include <QImageReader>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <cstdio>

// The character pieces' own work per frame against a 120 Hz frame (8.3 ms): twelve
// actors walking cell to cell and two banter scenes, each frame's ticker step (clips,
// motions, overlays, the director) plus the scene graph's sync of their nodes, beside the
// same window with the pieces hidden. Then the texture memory of four seats of one look,
// against one sheet. The sheets' paint needs the GPU path for the picture, not for these
// figures: QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench living.
namespace {

Actor *dressed(QQuickItem *parent, const QString &look, const QString &seat, QPointF at)
{
    auto *a = new Actor(parent);
    const LookSheet s = Looks::load_sheet(Looks::dir(look));
    LookMaterial *m = Looks::seat_material(seat, a);
    Looks::tint(m, s);
    a->setup_sheet(seat, s.tex, s.meta, Looks::seat_colour(seat), m);
    a->place(at, 60);
    return a;
}

} // namespace

void bench_living()
{
    QQuickWindow window;
    window.resize(900, 700);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("living: no window\n");
        return;
    }
    QQuickItem *stage = window.contentItem();
    const QStringList seats{"red", "blue", "yellow", "green"};
    QList<Actor *> walkers, talkers;
    for (int i = 0; i < 12; ++i)
        walkers << dressed(stage, Looks::ALL.at(i + 1), seats[i % 4], QPointF(60, 60 + i * 45));
    for (int i = 0; i < 4; ++i)
        talkers << dressed(stage, Looks::ALL.at(13 + i), seats[i], QPointF(500 + (i % 2) * 70, 200 + (i / 2) * 200));
    for (Actor *a : walkers)
        bench_walk(a, a->position(), 5, 60.0, 60);
    BanterDirector director;
    director.set_people(&talkers);
    director.set_picking(false);
    director.set_seed(1);

    BenchFrames frames(window);
    // A new pair of scenes every two seconds.
    auto scenes = [&](int frame) {
        if (frame % 120 == 0) {
            director.scene(talkers[0], talkers[1]);
            director.scene(talkers[2], talkers[3]);
        }
    };
    const int n = 600;
    frames.run(120, scenes);
    for (Actor *a : walkers + talkers)
        a->setVisible(false);
    const double hidden = frames.run(n, scenes);
    for (Actor *a : walkers + talkers)
        a->setVisible(true);
    const double shown = frames.run(n, scenes);
    bench_print(QStringLiteral("living pieces hidden: step + sync (baseline)"), hidden, 8.3e6);
    bench_print(QStringLiteral("living: 12 walking, 2 banter scenes: step + sync"), shown, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.1), %.1f x the hidden baseline\n",
                "living: the pieces' own work per frame", "", shown / 8.3e6, shown / std::max(hidden, 1.0));

    // Texture memory: one piece, then the same look in all four seats.
    qDeleteAll(walkers + talkers);
    window.grabWindow();
    QList<Actor *> four;
    four << dressed(stage, "sorceress", "red", QPointF(100, 300));
    window.grabWindow();
    const qint64 one = PieceGpu::SheetTextures::bytes(&window);
    for (int i = 1; i < 4; ++i)
        four << dressed(stage, "sorceress", seats[i], QPointF(100 + i * 120, 300));
    window.grabWindow();
    const qint64 all = PieceGpu::SheetTextures::bytes(&window);
    const QSize sheet = QImageReader(QStringLiteral(":/") + Looks::dir("sorceress") + "sheet.png").size();
    const qint64 sheet_bytes = qint64(sheet.width()) * sheet.height() * 4 * 4 / 3; // with its mip levels
    std::printf("%-48s %9.0f KiB   ratio %.3f to one sheet (goal <= 1.2), %.3f to one seat\n",
                "living: textures of four seats of one look", all / 1024.0, double(all) / sheet_bytes, double(all) / one);
    qDeleteAll(four);
}
