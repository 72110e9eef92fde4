#pragma once

#include "support/loopback_collector.h"

#include <QJsonObject>
#include <QString>

// A loopback error-report collector. Checks "Content-Type: application/x-sentry-envelope"
// and the "X-Sentry-Auth" header, parses the three envelope lines and answers as
// scripted (200 by default); a request that fails a check gets 400.
class FakeEnvelopeCollector : public LoopbackCollector
{
    Q_OBJECT
public:
    struct Envelope
    {
        QByteArray raw;
        QString path;
        QByteArray auth;
        QJsonObject header;
        QJsonObject item;
        QJsonObject event;
        bool valid = false; // headers and the three lines as expected
    };

    using LoopbackCollector::LoopbackCollector;

    // The key X-Sentry-Auth must carry.
    QString public_key = QStringLiteral("0123456789abcdef0123456789abcdef");

    // "http://KEY@127.0.0.1:PORT" + path, e.g. path "/ingest/errors/7".
    QString dsn(const QString &path) const;

    const std::vector<Envelope> &envelopes() const { return _envelopes; }
    int count() const { return int(_envelopes.size()); }
    // The events' "message.formatted" texts, in arrival order.
    QStringList messages() const;

protected:
    int status_for(const Request &request, int scripted) override;

private:
    std::vector<Envelope> _envelopes;
};
