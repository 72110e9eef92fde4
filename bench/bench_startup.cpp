#include "benches.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from starting the program to its "first-frame" line; -1 when it never came.
double first_frame_ms(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    double at = -1.0;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine() || p.waitForReadyRead(50)) {
            while (p.canReadLine()) {
                if (p.readLine().trimmed() == "first-frame" && at < 0)
                    at = double(t.nsecsElapsed()) / 1e6;
            }
        }
        if (at >= 0 || t.elapsed() > 20000)
            break;
    }
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return at;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

// Start to first frame of the client beside a bare Qt Quick window of the same size,
// measured in turns within one run, so both see the same machine.
void bench_startup()
{
    const int rounds = 7;
    std::vector<double> app_ms, bare_ms, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double bare = first_frame_ms(QStringLiteral(TORVA_BENCH_BARE_WINDOW), {});
        const double app = first_frame_ms(QStringLiteral(TORVA_BENCH_APP), {QStringLiteral("--bench-first-frame")});
        if (bare <= 0 || app <= 0) {
            std::printf("bench_startup: round %d: no first frame (app %.0f ms, bare %.0f ms)\n", r, app, bare);
            continue;
        }
        app_ms.push_back(app);
        bare_ms.push_back(bare);
        ratios.push_back(app / bare);
    }
    if (ratios.empty())
        return;
    std::printf("%-48s %9.1f ms   bare window %.1f ms   ratio %.2f (median of %d rounds, %.2f-%.2f)\n",
                "start to first frame", median(app_ms), median(bare_ms), median(ratios), int(ratios.size()),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}
