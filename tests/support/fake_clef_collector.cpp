/*
 * Splits each request body into lines, keeps them as one batch, and answers 400 when a line
 * repeats a top-level name.
 */
#include "support/fake_clef_collector.h"

#include "core/json_key_order.h"

QByteArrayList FakeClefCollector::lines() const
{
    QByteArrayList out;
    for (const auto &b : _batches)
        out += b;
    return out;
}

void FakeClefCollector::on_request(const Request &request)
{
    // A body "a\nb\n" splits into three parts, so the empty last one is dropped; without the final
    // newline nothing is removed.
    QByteArrayList lines = request.body.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    _batches.push_back(lines);
    if (request.header("content-type") == "application/vnd.serilog.clef")
        ++_typed;
}

int FakeClefCollector::status_for(const Request &request, int scripted)
{
    for (const QByteArray &line : request.body.split('\n')) {
        if (line.isEmpty())
            continue;
        // A repeated name makes the two counts differ.
        const QStringList names = JsonKeyOrder::top_level_names(line);
        if (names.size() != JsonKeyOrder::top_level_keys(line).size()) {
            ++_duplicates;
            return 400;
        }
    }
    return LoopbackCollector::status_for(request, scripted);
}
