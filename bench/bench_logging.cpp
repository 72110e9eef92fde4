/*
 * Times one structured log call without sinks and again with a report and a record sink attached,
 * then the writing of a 50-event CLEF batch. Filter rules and sinks are process-wide, so they are
 * set around the log timings and put back before the batch is timed.
 */
#include "benches.h"

#include "core/diagnostics/clef.h"
#include "core/log.h"

#include <QLoggingCategory>
#include <QStringList>
#include <vector>

namespace {

void log_four()
{
    Log::info("Lobby: {Player} joined {Room} at {Seat} ({Ping} ms)",
              {{"Player", "p-1234"}, {"Room", 42}, {"Seat", 3}, {"Ping", 87.5}});
}

// Each event has twelve properties: the four its template names and eight of context. Only Room
// differs between events, so the batch's content is the same on every run.
std::vector<Clef::Event> fifty_events()
{
    std::vector<Clef::Event> events;
    for (int i = 0; i < 50; ++i) {
        events.push_back(Clef::Event{
            "2025-12-31 00:00:00Z", "Information", "Lobby: {Player} joined {Room} at {Seat} ({Ping} ms)",
            LogProps{{"Application", "Torva.Qt"},
                     {"Source", "Qt"},
                     {"ClientId", "solo"},
                     {"SessionId", "0a1b2c3d"},
                     {"IsEditor", false},
                     {"UserId", "p-1234"},
                     {"Player", "p-1234"},
                     {"Room", i},
                     {"Seat", 3},
                     {"Ping", 87.5},
                     {"SourceContext", "lobby_service.cpp"},
                     {"SourceLine", 120}}});
    }
    return events;
}

} // namespace

void bench_logging()
{
    // Console off: only what Log itself costs.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false\ndefault.debug=false"));

    const double bare = bench_ns(200000, log_four);
    bench_print(QStringLiteral("Log.info, 4 props, no sinks"), bare);

    QStringList crumbs;
    int records = 0;
    Log::set_report_sink(LogReportSink{
        [&](const QString &m, const QString &) {
            crumbs.append(m);
            // Holds the list at 30, so over a long run nearly every call pays for both an append
            // and a removal.
            if (crumbs.size() > 30)
                crumbs.removeFirst();
        },
        {},
        {},
    });
    Log::set_record_sink([&](const QString &, const QString &, const LogProps &p, const QString &) { records += p.size(); });
    bench_print(QStringLiteral("Log.info, 4 props, breadcrumb and record sinks"), bench_ns(100000, log_four), bare);
    // Both sinks capture this function's locals by reference and must be gone before it returns.
    Log::clear_report_sink();
    Log::clear_record_sink();
    QLoggingCategory::setFilterRules(QString());

    // Built once outside the timed call, so the figure covers the writing alone.
    const auto events = fifty_events();
    qsizetype bytes = 0;
    bench_print(QStringLiteral("CLEF batch of 50"),
                bench_ns(2000, [&] { bytes += Clef::write_batch(events.begin(), events.end()).size(); }));
    Q_UNUSED(records);
    Q_UNUSED(bytes);
}
