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

// The worst of `frames` frames (the ticker's step, then the window rendered), in ns,
// after a second of frames that fill the glyph and texture caches; `mean` gets the mean.
double worst_frame_ns(QQuickWindow &window, int frames, double &mean)
{
    FrameTicker *ticker = FrameTicker::Instance();
    for (int i = 0; i < 60; ++i) {
        ticker->tick(1.0 / 60.0);
        window.grabWindow();
    }
    double worst = 0, sum = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        ticker->tick(1.0 / 60.0);
        window.grabWindow();
        worst = qMax(worst, double(t.nsecsElapsed()));
        sum += double(t.nsecsElapsed());
    }
    mean = sum / frames;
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
    double bare_mean = 0, mean = 0;
    const double bare_ns = worst_frame_ns(window, frames, bare_mean);

    // 100 rows, each with these rewards in its level in view; the worst and mean frame.
    const auto rows = [&](const char *rewards, double &worst, double &mean) -> int {
        QQmlComponent c(&engine);
        c.setData(QStringLiteral(R"(
import QtQuick
import Torva.Screens.Progression
ListView {
    width: 720; height: 1280
    model: 100
    cacheBuffer: 100000 // every row alive, as the goal asks
    clip: true
    delegate: AchievementItem {
        required property int index
        width: 720
        stat_value: index
        definition: ({ "id": "a" + index, "farsiTitle": "دستاورد " + index, "farsiDescription": "شرح",
                       "levels": [ { "level": 1, "requiredValue": 1000, "rewards": %1 } ] })
    }
}
)").arg(QLatin1String(rewards)).toUtf8(), QUrl(QStringLiteral("file:///bench/Achievements.qml")));
        auto *root = qobject_cast<QQuickItem *>(c.create());
        if (!root) {
            std::printf("bench_progression: %s\n", qPrintable(c.errorString()));
            return -1;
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
        worst = worst_frame_ns(window, frames, mean);
        delete root;
        return rotating;
    };
    double still_worst = 0, still_mean = 0, worst_ns = 0;
    rows(R"([ { "type": "coins", "amount": 5 } ])", still_worst, still_mean);
    const int rotating = rows(R"([ { "type": "coins", "amount": 5 }, { "type": "gems", "amount": 2 },
                                   { "type": "xp", "amount": 9 } ])", worst_ns, mean);
    std::printf("%-48s %12.2f ms   %.3f of an 8.3 ms frame, mean %.2f ms (%d rows rotating)\n",
                "achievements, worst frame of 100 rows", worst_ns / 1e6, worst_ns / FRAME_NS, mean / 1e6, rotating);
    std::printf("%-48s %12.2f ms   %.3f, mean %.2f ms; bare window %.2f ms, %.3f, mean %.2f ms\n",
                "  beside: the same rows not rotating", still_worst / 1e6, still_worst / FRAME_NS, still_mean / 1e6,
                bare_ns / 1e6, bare_ns / FRAME_NS, bare_mean / 1e6);
    FrameTicker::Instance()->tick(1.0 / 60.0);
    FrameTicker::Instance()->tick(1.0 / 60.0);
    std::printf("%-48s %12d\n", "achievements, frame requests after closing", FrameTicker::Instance()->frame_wanted() ? 1 : 0);
}
