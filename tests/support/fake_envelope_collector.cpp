/*
 * Judges each posted body as a three-line error report and stores it whether or not it passes, so
 * the accessors also see refused requests.
 */
#include "support/fake_envelope_collector.h"

#include <QJsonDocument>
#include <QStringList>

QString FakeEnvelopeCollector::dsn(const QString &path) const
{
    return QStringLiteral("http://%1@127.0.0.1:%2%3").arg(public_key).arg(port()).arg(path);
}

QStringList FakeEnvelopeCollector::messages() const
{
    QStringList out;
    for (const auto &e : _envelopes)
        out << e.event.value(QStringLiteral("message")).toObject().value(QStringLiteral("formatted")).toString();
    return out;
}

int FakeEnvelopeCollector::status_for(const Request &request, int scripted)
{
    Envelope env;
    env.raw = request.body;
    env.path = request.target;
    env.auth = request.header("x-sentry-auth").toUtf8();

    // The size test below demands a non-empty client name after this prefix.
    const QByteArray expected_auth_start =
        "Sentry sentry_key=" + public_key.toUtf8() + ", sentry_version=7, sentry_client=";
    bool ok = request.method == "POST" && request.header("content-type") == "application/x-sentry-envelope" &&
              env.auth.startsWith(expected_auth_start) && env.auth.size() > expected_auth_start.size();

    QList<QByteArray> lines = request.body.split('\n');
    // A body "h\ni\ne\n" splits into four parts with the last empty. The count is tested first,
    // which keeps at(3) in range.
    ok = ok && lines.size() == 4 && lines.at(3).isEmpty();
    // Parsing goes on after a failed check, so the stored record still holds whatever could be
    // read.
    if (lines.size() >= 3) {
        QJsonObject *targets[] = {&env.header, &env.item, &env.event};
        for (int i = 0; i < 3; ++i) {
            QJsonParseError err{};
            const QJsonDocument doc = QJsonDocument::fromJson(lines.at(i), &err);
            ok = ok && err.error == QJsonParseError::NoError && doc.isObject();
            *targets[i] = doc.object();
        }
    }
    ok = ok && env.item.value(QStringLiteral("type")).toString() == u"event" &&
         env.header.value(QStringLiteral("event_id")) == env.event.value(QStringLiteral("event_id"));
    // The verdict must be set before the push, which stores a copy.
    env.valid = ok;
    _envelopes.push_back(env);
    return ok ? scripted : 400;
}
