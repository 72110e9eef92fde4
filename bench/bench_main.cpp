/*
 * Runs the benches picked on the command line, or the whole table when none is named, and gives
 * them shared helpers for timing a callable and printing its mean. They run one after another in
 * one process and one Qt application, so global state a bench leaves behind is met by the next.
 */
#include "benches.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <cstdio>

double bench_ns(int iterations, const std::function<void()> &fn)
{
    // Calls made here are not timed, but their side effects stay: 300 iterations mean 31 calls
    // here and 300 timed. iterations must be above zero, as it divides the total.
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
    // Qt picks its platform plugin during this construction, so the variable has to be set before
    // it.
    QGuiApplication app(argc, argv);
    // Each line as it is printed, also into a file or a pipe: long runs show their progress.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Names on the command line run only those benches ("torva_bench bg_dice").
    const QStringList only = app.arguments().mid(1);
    const std::pair<const char *, void (*)()> all[] = {
        {"network", bench_network},   {"logging", bench_logging},       {"avatar", bench_avatar},
        {"services", bench_services}, {"dice_throw", bench_dice_throw}, {"bg_dice", bench_bg_dice},
        {"backgammon", bench_backgammon}, {"ludo", bench_ludo}, {"ludo_match", bench_ludo_match},
        {"snakes", bench_snakes}, {"snl_board", bench_snl_board}, {"overlays", bench_overlays},
        {"report_shot", bench_report_shot}, {"living", bench_living},
        {"living_board", bench_living_board}, {"snl_living", bench_snl_living}, {"ludo_living", bench_ludo_living}, {"cave", bench_cave}, {"flood", bench_flood},
        {"game_manager", bench_game_manager}, {"updates", bench_updates}, {"idle", bench_idle},
        {"startup", bench_startup}, {"memory", bench_memory}, {"local_service", bench_local_service},
        {"match_memory", bench_match_memory}, {"match_rest", bench_match_rest}, {"progression", bench_progression},
        {"sign_in", bench_sign_in}};
    // Table order decides, not the order of the arguments. Names must match whole: "ludo" does not
    // run "ludo_match", and an unknown name runs nothing.
    for (const auto &[name, fn] : all)
        if (only.isEmpty() || only.contains(QLatin1String(name)))
            fn();
    return 0;
}
