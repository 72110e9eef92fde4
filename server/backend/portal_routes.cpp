/*
 * Takes problem reports as JSON or as a multipart form and keeps them in memory on the service.
 * Both routes go through portal, which reads the body, checks the session ticket inside it and
 * only then stores the request, so a refused one leaves no trace in either list. Filing answers
 * with a report id, while assisting hands out the next queued decision.
 */
#include "backend/backend_service.h"
#include "backend/request_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace local_service {

using Answer = HttpServer::Answer;
using Request = HttpServer::Request;

namespace {

// The JSON part and the picture of a multipart form (or the whole body as JSON).
bool read_portal_body(const Request &r, QJsonObject *json, QByteArray *picture)
{
    const QString type = r.header(QStringLiteral("content-type"));
    QByteArray text = r.body;
    if (type.startsWith(QLatin1String("multipart/form-data"))) {
        const qsizetype at = type.indexOf(QLatin1String("boundary="));
        if (at < 0)
            return false;
        // Each delimiter in the body is the header's boundary with two dashes in front; 9 is the
        // length of "boundary=".
        const QByteArray boundary = "--" + type.mid(at + 9).toLatin1();
        text.clear();
        qsizetype from = 0;
        while ((from = r.body.indexOf(boundary, from)) >= 0) {
            // The 2 skips the line break after the delimiter. After the closing delimiter no blank
            // line follows, so the search below fails and ends the loop.
            const qsizetype head = from + boundary.size() + 2;
            const qsizetype head_end = r.body.indexOf("\r\n\r\n", head);
            if (head_end < 0)
                break;
            // The line break before the next delimiter belongs to the delimiter, so it is kept out
            // of the content.
            const qsizetype next = r.body.indexOf("\r\n" + boundary, head_end);
            if (next < 0)
                break;
            const QByteArray headers = r.body.mid(head, head_end - head);
            const QByteArray content = r.body.mid(head_end + 4, next - head_end - 4);
            if (headers.contains("name=\"payload\""))
                text = content;
            else if (headers.contains("name=\"screenshot\""))
                *picture = content;
            // Steps over that line break only, so the next search finds the same delimiter as the
            // start of the following part.
            from = next + 2;
        }
    }
    // A form without a payload part leaves the text empty, which does not parse and is refused.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return false;
    *json = doc.object();
    return true;
}

} // namespace

void BackendService::install_portal(HttpServer &server)
{
    server.route("POST", "/api/reports/assist", [this](const Request &r) { return portal(r, false); });
    server.route("POST", "/api/reports", [this](const Request &r) { return portal(r, true); });
}

Answer BackendService::portal(const Request &r, bool filing)
{
    PortalRequest taken;
    if (!read_portal_body(r, &taken.json, &taken.screenshot))
        return error_answer(400, QStringLiteral("bad_request"), QStringLiteral("the body is not a report"));
    const TokenState t = _store.token_state(taken.json.value(QLatin1String("sessionTicket")).toString());
    if (!t.known || t.revoked)
        return error_answer(401, QStringLiteral("invalid_token"));
    if (filing) {
        filed_reports.push_back(taken);
        // The report is already in the list, so the first id is r-1.
        return Answer::json(200, QJsonObject{{"ok", true}, {"reportId", QStringLiteral("r-%1").arg(filed_reports.size())}});
    }
    assist_requests.push_back(taken);
    // takeFirst removes the decision, so each one is served once, in order.
    if (!portal_decisions.isEmpty())
        return Answer::json(200, portal_decisions.takeFirst());
    return Answer::json(200, QJsonObject{{"action", "finalize"},
                                         {"result", QJsonObject{{"model", "local"}, {"titleEn", "Report"},
                                                                {"summaryEn", "Filed by the local portal"}}}});
}

} // namespace local_service
