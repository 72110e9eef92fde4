#include "benches.h"

#include "core/frame_ticker.h"
#include "screens/progression/achievement_item.h"
#include "shared/ui/ui_fonts.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Torva_Screens_ProgressionPlugin)

namespace {

// The worst of `frames` frames (the ticker's step, then the window rendered), in ns.
double worst_frame_ns(QQuickWindow &window, int frames)
{
    FrameTicker *ticker = FrameTicker::Instance();
    double worst = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        ticker->tick(1.0 / 60.0);
        window.grabWindow();
        worst = qMax(worst, double(t.nsecsElapsed()));
    }
    return worst;
}

} // namespace

// The achievements list with 100 rows rotating their rewards: its worst frame over the
// 8.3 ms of a 120 Hz frame, beside the worst frame of the same window without rows in the
// same run; then whether anything still asks for frames once the rows are gone.
void bench_progression()
{
    constexpr double FRAME_NS = 8.3e6;
    UiFonts::load();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 1280);
    const int frames = 600; // 10 s: five reward rotations
    const double bare_ns = worst_frame_ns(window, frames);

    QQmlComponent c(&engine);
    c.setData(R"(
import QtQuick
import Torva.Screens.Progression
ListView {
    width: 720; height: 1280
    model: 100
    cacheBuffer: 100000
    delegate: AchievementItem {
        required property int index
        width: 720
        stat_value: index
        definition: ({ "id": "a" + index, "farsiTitle": "دستاورد " + index, "farsiDescription": "شرح",
                       "levels": [ { "level": 1, "requiredValue": 1000,
                                     "rewards": [ { "type": "coins", "amount": 5 }, { "type": "gems", "amount": 2 },
                                                  { "type": "xp", "amount": 9 } ] } ] })
    }
}
)", QUrl(QStringLiteral("file:///bench/Achievements.qml")));
    auto *root = qobject_cast<QQuickItem *>(c.create());
    if (!root) {
        std::printf("bench_progression: %s\n", qPrintable(c.errorString()));
        return;
    }
    root->setParentItem(window.contentItem());
    window.grabWindow();
    int rotating = 0;
    const std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
        if (auto *row = qobject_cast<AchievementItem *>(item); row && row->rotating())
            ++rotating;
        for (QQuickItem *child : item->childItems())
            count(child);
    };
    count(root);
    const double worst_ns = worst_frame_ns(window, frames);
    std::printf("%-48s %12.2f ms   %.3f of an 8.3 ms frame (%d rows rotating; bare window %.2f ms, %.3f)\n",
                "achievements, worst frame of 100 rows", worst_ns / 1e6, worst_ns / FRAME_NS, rotating,
                bare_ns / 1e6, bare_ns / FRAME_NS);
    delete root;
    FrameTicker::Instance()->tick(1.0 / 60.0);
    FrameTicker::Instance()->tick(1.0 / 60.0);
    std::printf("%-48s %12d\n", "achievements, frame requests after closing", FrameTicker::Instance()->frame_wanted() ? 1 : 0);
}
