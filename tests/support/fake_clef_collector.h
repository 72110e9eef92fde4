#pragma once

#include "support/loopback_collector.h"

#include <QByteArrayList>

// A loopback structured-log collector: records every batch and its raw CLEF lines,
// answers as scripted (200 by default).
class FakeClefCollector : public LoopbackCollector
{
    Q_OBJECT
public:
    using LoopbackCollector::LoopbackCollector;

    // Each request's lines, without their "\n".
    const std::vector<QByteArrayList> &batches() const { return _batches; }
    // Every line of every batch, in arrival order.
    QByteArrayList lines() const;
    // Requests that came with "Content-Type: application/vnd.serilog.clef".
    int clef_typed() const { return _typed; }

    // A batch with a line that repeats a member name is refused with 400, as a strict
    // reader of the format does.
    int refused_for_duplicates() const { return _duplicates; }

protected:
    void on_request(const Request &request) override;
    int status_for(const Request &request, int scripted) override;

private:
    std::vector<QByteArrayList> _batches;
    int _typed = 0;
    int _duplicates = 0;
};
