#pragma once

// Small helpers of the benches that read processes and wait on the real event loop,
// shared by torva_bench and the programs it runs beside its figures.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench_proc {

// Offscreen always; xcb too when a display is there (run under tools/with_xvfb.sh).
inline QStringList platforms()
{
    QStringList out{QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        out << QStringLiteral("xcb");
    else
        std::printf("(no DISPLAY: xcb figures skipped; run under tools/with_xvfb.sh for them)\n");
    return out;
}

// Resident set of a process ("self" for this one), in kB (VmRSS); -1 when unreadable.
inline double resident_kb(const QString &pid = QStringLiteral("self"))
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1.0;
}

// CPU seconds of this whole process (every thread: the render thread and Mesa's too).
inline double cpu_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs the real event loop until cond() holds or ms have passed; whether it holds.
inline bool run_until(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return cond();
}

} // namespace bench_proc
