#include "support/fake_clef_collector.h"

QByteArrayList FakeClefCollector::lines() const
{
    QByteArrayList out;
    for (const auto &b : _batches)
        out += b;
    return out;
}

void FakeClefCollector::on_request(const Request &request)
{
    QByteArrayList lines = request.body.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    _batches.push_back(lines);
    if (request.header("content-type") == "application/vnd.serilog.clef")
        ++_typed;
}
