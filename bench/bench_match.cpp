#include "benches.h"
#include "bench_proc.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A match's memory and a match at rest, each game's classic scene in a process of its
// own (torva_bench_match), round by round beside its baseline in the same run: offscreen
// always, and on xcb too when a display is there (run under tools/with_xvfb.sh).
//
// Memory: what opening the match and playing it adds to the resident set of the client
// signed in with its window up (goal: at most 40 MB). At rest: the CPU a second of the
// scene with nothing moving but its pulses, beside a bare window with one item pulsing at
// the frame timer's rate (goal: at most 1.5 times).

namespace {

using bench_proc::median;
using bench_proc::platforms;

constexpr int ROUNDS = 3;
constexpr int MATCH_SECONDS = 20;
constexpr int REST_SECONDS = 4;
constexpr double MEMORY_GOAL_MB = 40.0;
constexpr double REST_GOAL = 1.5;

const QString MATCH = QStringLiteral(TORVA_BENCH_MATCH);
const QString BARE = QStringLiteral(TORVA_BENCH_BARE_WINDOW);
const char *const GAMES[] = {"backgammon", "ludo", "snakes"};

// The child's output lines as "key value" pairs (a line may hold several).
QMap<QString, double> run_child(const QString &program, const QStringList &args, const QString &platform, int max_ms)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    QMap<QString, double> out;
    if (!p.waitForFinished(max_ms)) {
        p.kill();
        p.waitForFinished(2000);
        return out;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        for (int i = 0; i + 1 < words.size(); i += 2)
            out.insert(QString::fromLatin1(words[i]), words[i + 1].toDouble());
    }
    return out;
}

// The median and range of the rounds, and the goal when there is one (> 0).
void print_range(const char *what, const std::vector<double> &v, const char *unit, double goal)
{
    if (v.empty()) {
        std::printf("    %-40s no figure\n", what);
        return;
    }
    std::printf("    %-40s %7.2f %s (median of %d, %.2f-%.2f)", what, median(v), unit, int(v.size()),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    if (goal > 0)
        std::printf("   goal <= %.1f", goal);
    std::printf("\n");
}

} // namespace

// Resident memory with each game's match open, beside the client before it opened.
void bench_match_memory()
{
    for (const QString &platform : platforms()) {
        for (const char *game : GAMES) {
            std::vector<double> added, open;
            for (int r = 0; r < ROUNDS; ++r) {
                const auto m = run_child(MATCH, {QString::fromLatin1(game), QStringLiteral("memory"),
                                                 QString::number(MATCH_SECONDS)},
                                         platform, (MATCH_SECONDS + 60) * 1000);
                if (!m.contains(QStringLiteral("before")) || !m.contains(QStringLiteral("after"))) {
                    std::printf("bench_match_memory: %s %s round %d: no reading\n", game, qPrintable(platform), r);
                    continue;
                }
                open.push_back(m[QStringLiteral("after")] / 1024.0);
                added.push_back((m[QStringLiteral("after")] - m[QStringLiteral("before")]) / 1024.0);
            }
            std::printf("resident memory with the %s match open, %s (%d s played)\n", game, qPrintable(platform),
                        MATCH_SECONDS);
            print_range("resident with the match open", open, "MB", 0.0);
            print_range("added by opening the match", added, "MB", MEMORY_GOAL_MB);
        }
    }
}

// CPU a second of each match scene at rest, beside a bare window with one pulsing item.
void bench_match_rest()
{
    for (const QString &platform : platforms()) {
        std::map<std::string, std::vector<double>> ratios, cpu, fps;
        std::vector<double> bare_cpu;
        for (int r = 0; r < ROUNDS; ++r) {
            for (const char *game : GAMES) {
                const auto bare = run_child(BARE, {QStringLiteral("--pulse"), QString::number(REST_SECONDS)}, platform,
                                            (REST_SECONDS + 30) * 1000);
                const auto m = run_child(MATCH, {QString::fromLatin1(game), QStringLiteral("rest"),
                                                 QString::number(REST_SECONDS)},
                                         platform, (REST_SECONDS + 60) * 1000);
                const double b = bare.value(QStringLiteral("cpu")) / qMax(1e-9, bare.value(QStringLiteral("wall")));
                const double c = m.value(QStringLiteral("cpu")) / qMax(1e-9, m.value(QStringLiteral("wall")));
                if (b <= 0 || c <= 0) {
                    std::printf("bench_match_rest: %s %s round %d: no reading\n", game, qPrintable(platform), r);
                    continue;
                }
                bare_cpu.push_back(b);
                cpu[game].push_back(c);
                ratios[game].push_back(c / b);
                fps[game].push_back(m.value(QStringLiteral("frames")) / m.value(QStringLiteral("wall")));
            }
        }
        std::printf("CPU a second of each match scene at rest, %s (bare window with one pulsing item: %.3f s/s, "
                    "median)\n",
                    qPrintable(platform), median(bare_cpu));
        for (const char *game : GAMES) {
            const QByteArray what = QStringLiteral("%1: %2 s/s, %3 frames/s, ratio")
                                        .arg(QLatin1String(game))
                                        .arg(median(cpu[game]), 0, 'f', 3)
                                        .arg(median(fps[game]), 0, 'f', 1)
                                        .toLatin1();
            print_range(what.constData(), ratios[game], "x", REST_GOAL);
        }
    }
}
