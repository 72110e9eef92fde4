#include "benches.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <cstdio>

double bench_ns(int iterations, const std::function<void()> &fn)
{
    for (int i = 0; i < iterations / 10 + 1; ++i)
        fn(); // warm up
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < iterations; ++i)
        fn();
    return double(t.nsecsElapsed()) / iterations;
}

void bench_print(const QString &name, double ns_per_run, double baseline_ns)
{
    if (baseline_ns > 0)
        std::printf("%-48s %12.1f us   ratio %.2f\n", qPrintable(name), ns_per_run / 1000.0, ns_per_run / baseline_ns);
    else
        std::printf("%-48s %12.1f us\n", qPrintable(name), ns_per_run / 1000.0);
}

int main(int argc, char *argv[])
{
    // The widget benches draw in an offscreen window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench_network();
    bench_logging();
    bench_avatar();
    bench_services();
    bench_dice_throw();
    bench_overlays();
    bench_game_manager();
    bench_updates();
    bench_idle();
    bench_startup();
    return 0;
}
