#include "benches.h"
#include "bench_proc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Start-up figures of the client beside two bare Qt Quick windows, one showing a Persian
// line and an empty one, taken in turns within one run, so all see the same machine:
// offscreen always, and on xcb too when a display is there (run under tools/with_xvfb.sh).

namespace {

using bench_proc::median;
using bench_proc::platforms;

constexpr int FIRST_FRAME_ROUNDS = 7;
constexpr int MEMORY_ROUNDS = 3;
// After its first frame the client still loads what waits for it (the sounds, the
// connection popup); the reading is taken this long after the first frame.
constexpr int SETTLE_MS = 2000;

// Starts the program on the platform and waits for its "first-frame" line; the
// milliseconds since the start, or -1 when it never came. The process is left running.
double start_to_first_frame(QProcess &p, const QString &program, const QStringList &args, const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // A cold start: a data folder with no saved sign-in, so the login panel shows; no
    // backend is asked for anything before it.
    static QTemporaryDir cold_data;
    env.insert(QStringLiteral("XDG_DATA_HOME"), cold_data.path());
    env.insert(QStringLiteral("TORVA_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine() || p.waitForReadyRead(50)) {
            while (p.canReadLine())
                if (p.readLine().trimmed() == "first-frame")
                    return double(t.nsecsElapsed()) / 1e6;
        }
        if (t.elapsed() > 20000)
            break;
    }
    return -1.0;
}

void stop(QProcess &p)
{
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

// Resident memory of the program SETTLE_MS after its first frame, in MB; -1 on failure.
double resident_after_start_mb(const QString &program, const QStringList &args, const QString &platform)
{
    QProcess p;
    double mb = -1.0;
    if (start_to_first_frame(p, program, args, platform) >= 0) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < SETTLE_MS && p.state() == QProcess::Running)
            p.waitForFinished(int(SETTLE_MS - settle.elapsed()));
        if (p.state() == QProcess::Running)
            mb = bench_proc::resident_kb(QString::number(p.processId())) / 1024.0;
    }
    p.kill();
    p.waitForFinished(2000);
    return mb;
}

// One figure of the client beside each baseline, round by round.
struct Rounds
{
    std::vector<double> app, bare, persian;
    bool add(double a, double b, double p)
    {
        if (a <= 0 || b <= 0 || p <= 0)
            return false;
        app.push_back(a);
        bare.push_back(b);
        persian.push_back(p);
        return true;
    }
};

void print_ratio(const char *baseline, const std::vector<double> &app, const std::vector<double> &base, const char *unit,
                 double goal)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < app.size(); ++i)
        ratios.push_back(app[i] / base[i]);
    std::printf("    %-40s %7.1f %s   ratio %.2f (median of %d, %.2f-%.2f)", baseline, median(base), unit, median(ratios),
                int(ratios.size()), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    if (goal > 0)
        std::printf("   goal %.1f", goal);
    std::printf("\n");
}

void print_rounds(const QString &what, const char *unit, const Rounds &r, double goal)
{
    if (r.app.empty()) {
        std::printf("%-44s no figure\n", qPrintable(what));
        return;
    }
    std::printf("%-44s %7.1f %s\n", qPrintable(what), median(r.app), unit);
    print_ratio("bare window with one Persian line", r.app, r.persian, unit, goal);
    print_ratio("empty bare window", r.app, r.bare, unit, 0.0);
}

const QString APP = QStringLiteral(TORVA_BENCH_APP);
const QString BARE = QStringLiteral(TORVA_BENCH_BARE_WINDOW);

double first_frame_once(const QString &program, const QStringList &args, const QString &platform)
{
    QProcess p;
    const double ms = start_to_first_frame(p, program, args, platform);
    stop(p);
    return ms;
}

} // namespace

// Cold start to the login panel's first frame: the client quits at the first frame that
// draws it (--bench-first-frame).
void bench_startup()
{
    for (const QString &platform : platforms()) {
        Rounds rounds;
        for (int r = 0; r < FIRST_FRAME_ROUNDS; ++r) {
            const double bare = first_frame_once(BARE, {}, platform);
            const double persian = first_frame_once(BARE, {QStringLiteral("--persian")}, platform);
            const double app = first_frame_once(APP, {QStringLiteral("--bench-first-frame")}, platform);
            if (!rounds.add(app, bare, persian))
                std::printf("bench_startup: %s round %d: no first frame\n", qPrintable(platform), r);
        }
        print_rounds(QStringLiteral("start to the login panel's first frame, %1").arg(platform), "ms", rounds,
                     platform == u"xcb" ? 1.3 : 1.5);
    }
}

// Resident memory after start: the client keeps running after its first frame
// (--bench-resident), the bare windows too (--stay).
void bench_memory()
{
    for (const QString &platform : platforms()) {
        Rounds rounds;
        for (int r = 0; r < MEMORY_ROUNDS; ++r) {
            const double bare = resident_after_start_mb(BARE, {QStringLiteral("--stay")}, platform);
            const double persian =
                resident_after_start_mb(BARE, {QStringLiteral("--persian"), QStringLiteral("--stay")}, platform);
            const double app = resident_after_start_mb(APP, {QStringLiteral("--bench-resident")}, platform);
            if (!rounds.add(app, bare, persian))
                std::printf("bench_memory: %s round %d: no reading\n", qPrintable(platform), r);
        }
        print_rounds(QStringLiteral("resident memory after start, %1").arg(platform), "MB", rounds,
                     platform == u"xcb" ? 1.2 : 1.5);
    }
}
