#include "benches.h"

#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    bench_network();
    bench_logging();
    bench_idle();
    bench_startup();
    return 0;
}
