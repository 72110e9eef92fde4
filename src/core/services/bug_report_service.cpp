/*
 * Turns a filled-in report or a round of the assisted dialogue into JSON, posts it to the portal
 * and reads the answer. submit_async and assist_async take the same path: check the session, build
 * the body, resolve the base address, then await _post_async, which does all the transport and
 * returns an ok flag with the answer's text. Seeds, turns and decisions are maps with capitalised
 * keys while the JSON uses lower camel case, so the body builders and decision_from translate
 * between the two. Failures end as false or an empty map; those met in _post_async are also
 * logged, by address and code.
 */
#include "core/services/bug_report_service.h"

#include "core/json_read.h"

#include "core/app_info.h"
#include "core/backend/backend_session.h"
#include "core/backend/backend_version_check.h"
#include "core/build_config.h"
#include "core/clock.h"
#include "core/endpoints.h"
#include "core/http_once.h"
#include "core/network/network_client.h"
#include "core/reply_body.h"
#include "core/reply_done.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>
#include <coroutine>
#include <memory>
#include <utility>

// The host macro must expand to a string literal, since it is joined to the scheme at compile
// time. Neither base goes through trimmed_base, and the request paths begin with their own slash.
const QString BugReportService::PROD_PORTAL_BASE = QStringLiteral("https://" TORVA_PROD_PORTAL_HOST);
const QString BugReportService::DEV_PORTAL_BASE = QStringLiteral("https://" TORVA_DEV_PORTAL_HOST);
// One hook shared by all instances. It starts empty, and calling an empty std::function throws, so
// make_seed_match tests it first.
std::function<QString(const QString &)> BugReportService::game_id_lookup;

namespace {

// Empty texts become null, so the null removal leaves the member out.
QJsonValue optional_text(const QString &s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// A field of a report's record as text, null when empty.
QJsonValue optional_field(const QVariantMap &record, const char *key)
{
    return optional_text(JsonRead::shown_text(record.value(QLatin1String(key))));
}

// Keeps the JSON type of the value: a confidence of 0.8 stays a number and a list of questions
// stays an array, where optional_field would make text of them.
QJsonValue as_received(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonValue::fromVariant(v);
}

// Removes every trailing slash, because the request paths start with one: "host//" becomes "host",
// and "/api/reports" then joins with a single slash.
QString trimmed_base(QString s)
{
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

// Keeps the order of the turns, which is the order of the dialogue. An item that is not a map
// still gives an entry, so the count stays the same.
QJsonArray turns_of(const QVariantList &turns)
{
    QJsonArray out;
    for (const QVariant &t : turns) {
        const QVariantMap m = t.toMap();
        out.append(QJsonObject{{"role", JsonRead::shown_text(m.value("Role"))}, {"text", JsonRead::shown_text(m.value("Text"))}});
    }
    return out;
}

// Members by lower-case name.
QJsonObject lower_keys(const QJsonObject &o)
{
    // Names that differ only in case fall together, and the one visited last wins. Nested objects
    // keep their names, which is why decision_from calls this again for the result.
    QJsonObject out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key().toLower(), it.value());
    return out;
}

// Missing and null both become an invalid QVariant. A plain toVariant() would turn a JSON null
// into a valid variant holding a null pointer, and readers would have two cases to tell apart.
QVariant variant_or_null(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return QVariant();
    return v.toVariant();
}


} // namespace

// The host becomes the parent of this object and of the network manager, so both are deleted with
// it. With no host there is no manager, and _post_async then sends nothing. Session, net and host
// are held as QPointers, which turn null when their objects die, so each use tests them first.
BugReportService::BugReportService(BackendSession *session, NetworkClient *net, QObject *host,
                                   TitleDataLookup title_data_lookup)
    : QObject(host), _session(session), _net(net), _host(host), _title_data_lookup(std::move(title_data_lookup))
{
    if (host)
        _nam = new QNetworkAccessManager(host);
}

bool BugReportService::has_session() const
{
    return _session && !_session->token.isEmpty();
}

// Any number other than BUG reads as a suggestion.
QString BugReportService::kind_name(int kind)
{
    return kind == BUG ? QStringLiteral("Bug") : QStringLiteral("Suggestion");
}

// LOW has no case of its own: it shares the default with unknown numbers, so 7 also gives "Low".
QString BugReportService::severity_name(int severity)
{
    switch (severity) {
    case MEDIUM: return QStringLiteral("Medium");
    case HIGH: return QStringLiteral("High");
    case CRITICAL: return QStringLiteral("Critical");
    default: return QStringLiteral("Low");
    }
}

// The first non-empty source wins: the environment override, then the title data, then the
// built-in base of the current tier. It is worked out anew for each request, so a changed setting
// counts from the next one.
QString BugReportService::_resolve_portal_base_url() const
{
    const QString env_url = Endpoints::service_override(PORTAL_ENV_VAR.toLatin1().constData());
    if (!env_url.isEmpty())
        return trimmed_base(env_url);
    if (_title_data_lookup) {
        const QString looked_up = _title_data_lookup(PORTAL_TITLE_DATA_KEY, QString());
        if (!looked_up.isEmpty())
            return trimmed_base(looked_up);
    }
    if (Endpoints::tier() == u"prod")
        return PROD_PORTAL_BASE;
    return DEV_PORTAL_BASE;
}

// Holds every key of a seed, so make_seed_match needs only to overwrite the ones it knows.
QVariantMap BugReportService::make_seed_menu()
{
    return {{"InMatch", false},       {"Area", "Menu"},        {"GameType", ""},     {"GameTypeName", ""},
            {"GameId", ""},           {"OpponentId", ""},      {"OpponentName", ""}, {"LocalRole", ""},
            {"CurrentTurn", ""},      {"SerializedState", ""}};
}

// Opponent, role, turn and serialized state stay empty here and are the caller's to fill in.
QVariantMap BugReportService::make_seed_match(const QString &game_type, const QString &game_type_name)
{
    QVariantMap seed = make_seed_menu();
    seed["InMatch"] = true;
    seed["GameType"] = game_type;
    seed["GameTypeName"] = game_type_name;
    seed["Area"] = game_type.isEmpty() ? QStringLiteral("Game") : game_type;
    // The lookup knows games by their wire names, so the type is matched without regard to case:
    // "SnakeLadder" is looked up as "SnakesAndLadders". An unknown type leaves wire empty, no
    // lookup is made and GameId stays "".
    const QString key = game_type.toLower();
    QString wire;
    if (key == u"backgammon")
        wire = QStringLiteral("Backgammon");
    else if (key == u"ludo")
        wire = QStringLiteral("Ludo");
    else if (key == u"snakeladder" || key == u"snakesandladders")
        wire = QStringLiteral("SnakesAndLadders");
    if (!wire.isEmpty() && game_id_lookup)
        seed["GameId"] = game_id_lookup(wire);
    return seed;
}

QVariantMap BugReportService::make_turn(const QString &role, const QString &text)
{
    return {{"Role", role}, {"Text", text}};
}

// Works down through objects and arrays. Null members of an object are dropped, but nulls in an
// array stay so that the other items keep their positions: {"a": null, "b": [null, 1]} becomes
// {"b": [null, 1]}. An object left with no members stays as {}.
QJsonValue BugReportService::without_nulls(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!it.value().isNull() && !it.value().isUndefined())
                out.insert(it.key(), without_nulls(it.value()));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(without_nulls(item));
        return out;
    }
    return value;
}

// Leaves nulls in place, so a caller must pass the result through without_nulls before sending, as
// both body builders do. Outside a match there is no "game" member at all.
QJsonObject BugReportService::_build_context(const QVariantMap &seed, bool full) const
{
    QJsonObject context;
    const bool in_match = seed.value("InMatch").toBool();
    if (in_match) {
        context.insert("game", QJsonObject{{"gameId", optional_field(seed, "GameId")},
                                           {"gameType", optional_field(seed, "GameType")},
                                           {"gameTypeDisplay", optional_field(seed, "GameTypeName")},
                                           {"opponentId", optional_field(seed, "OpponentId")},
                                           {"opponentName", optional_field(seed, "OpponentName")},
                                           {"localRole", optional_field(seed, "LocalRole")},
                                           {"currentTurn", optional_field(seed, "CurrentTurn")}});
    }
    // Without a network client the server version is null and drops out later, as deviceModel does
    // on every request.
    context.insert("app", QJsonObject{{"version", AppInfo::version()},
                                      {"serverVersion", optional_text(_net ? _net->server_version() : QString())},
                                      {"engineVersion", QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))},
                                      {"platform", BackendVersionCheck::default_platform()},
                                      {"deviceModel", QJsonValue(QJsonValue::Null)},
                                      {"isDebugBuild", AppInfo::is_debug_build()},
                                      {"locale", QLocale::system().name()}});
    // Only a filed report asks for the full context; the assist request goes without the
    // reporter's identity and the game state. The one account id fills both player id members.
    if (full) {
        const QString account = _session ? _session->account_id : QString();
        context.insert("reporter", QJsonObject{{"masterPlayerId", optional_text(account)},
                                               {"titlePlayerId", optional_text(account)},
                                               {"displayName", optional_text(_session ? _session->display_name : QString())},
                                               {"username", optional_text(_session ? _session->username : QString())},
                                               {"email", optional_text(_session ? _session->email : QString())},
                                               {"isGuest", _session && _session->is_guest}});
        const QString state = JsonRead::shown_text(seed.value("SerializedState"));
        // The state goes in as one string and is not parsed, so its own nulls are out of reach of
        // without_nulls.
        if (in_match && !state.isEmpty())
            context.insert("gameState", state);
    }
    return context;
}

// Description, area and token do not pass through optional_text, so they stay in the body even
// when empty. The aiResult and transcript members appear only when the caller has something for
// them.
QJsonObject BugReportService::report_body(int kind, int severity, const QString &description, const QVariantMap &seed,
                                          const QVariantMap &ai_result, const QVariantList &transcript) const
{
    QJsonObject body{{"sessionTicket", _session ? _session->token : QString()},
                     {"env", AppInfo::has_feature(QStringLiteral("prod")) ? "production" : "dev"},
                     {"kind", kind_name(kind)},
                     {"severity", severity_name(severity)},
                     {"area", JsonRead::shown_text(seed.value("Area"))},
                     {"description", description},
                     {"context", _build_context(seed, true)}};
    if (!ai_result.isEmpty()) {
        body.insert("aiResult", QJsonObject{{"model", optional_field(ai_result, "Model")},
                                            {"language", optional_field(ai_result, "Language")},
                                            {"titleEn", optional_field(ai_result, "TitleEn")},
                                            {"summaryEn", optional_field(ai_result, "SummaryEn")},
                                            {"descriptionEn", optional_field(ai_result, "DescriptionEn")},
                                            {"type", optional_field(ai_result, "Type")},
                                            {"priority", optional_field(ai_result, "Priority")},
                                            {"clarifyingQuestions", as_received(ai_result.value("ClarifyingQuestions"))},
                                            {"confidence", as_received(ai_result.value("Confidence"))}});
    }
    if (!transcript.isEmpty())
        body.insert("transcript", turns_of(transcript));
    return without_nulls(body).toObject();
}

// Unlike the transcript of a report, history is present even when empty, so the first round sends
// an empty array. The count of rounds is the caller's; nothing here keeps or raises it.
QJsonObject BugReportService::assist_body(const QVariantList &history, int kind, int severity, const QVariantMap &seed,
                                          int rounds_used) const
{
    QJsonObject body{{"sessionTicket", _session ? _session->token : QString()},
                     {"env", AppInfo::has_feature(QStringLiteral("prod")) ? "production" : "dev"},
                     {"kind", kind_name(kind)},
                     {"severity", severity_name(severity)},
                     {"area", JsonRead::shown_text(seed.value("Area"))},
                     {"context", _build_context(seed, false)},
                     {"history", turns_of(history)},
                     {"roundsUsed", rounds_used}};
    return without_nulls(body).toObject();
}

// Each part opens with two dashes and the boundary, and the last line adds two more dashes to
// close the form. The line break before a boundary belongs to the boundary and not to the part, so
// the JPEG bytes arrive unchanged.
QByteArray BugReportService::multipart_body(const QByteArray &boundary, const QByteArray &json, const QByteArray &jpeg)
{
    QByteArray out;
    out += "--" + boundary + "\r\n";
    out += "Content-Disposition: form-data; name=\"payload\"\r\n";
    out += "Content-Type: application/json\r\n\r\n";
    out += json;
    out += "\r\n--" + boundary + "\r\n";
    out += "Content-Disposition: form-data; name=\"screenshot\"; filename=\"report.jpg\"\r\n";
    out += "Content-Type: image/jpeg\r\n\r\n";
    out += jpeg;
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

// 16 random bytes give 32 hex digits, which with the 15 characters of the prefix make a boundary
// of 47, within the 70 that multipart allows.
QByteArray BugReportService::make_boundary(const QList<QByteArray> &parts)
{
    for (;;) {
        QByteArray random(BOUNDARY_RANDOM_BYTES, '\0');
        QRandomGenerator::system()->generate(random.begin(), random.end());
        const QByteArray boundary = BOUNDARY_PREFIX + random.toHex();
        // A part that holds the boundary would end early at the portal.
        bool clear = true;
        // Once one part holds the boundary, clear stays false and the remaining parts are not
        // searched.
        for (const QByteArray &part : parts)
            clear = clear && !part.contains(boundary);
        if (clear)
            return boundary;
    }
}

// Member names are matched without regard to case, so "titleEn" and "TitleEn" both fill TitleEn.
// The six outer keys are present whatever the answer holds, and Result is an empty map unless the
// portal sent an object.
QVariantMap BugReportService::decision_from(const QJsonObject &answer)
{
    const QJsonObject a = lower_keys(answer);
    const QJsonValue action = a.value("action");
    QVariantMap result;
    const QJsonValue raw_result = a.value("result");
    if (raw_result.isObject()) {
        const QJsonObject r = lower_keys(raw_result.toObject());
        result = {{"Model", variant_or_null(r.value("model"))},
                  {"Language", variant_or_null(r.value("language"))},
                  {"TitleEn", variant_or_null(r.value("titleen"))},
                  {"SummaryEn", variant_or_null(r.value("summaryen"))},
                  {"DescriptionEn", variant_or_null(r.value("descriptionen"))},
                  {"Type", variant_or_null(r.value("type"))},
                  {"Priority", variant_or_null(r.value("priority"))},
                  {"ClarifyingQuestions", variant_or_null(r.value("clarifyingquestions"))},
                  {"Confidence", variant_or_null(r.value("confidence"))}};
    }
    // A flag that is not a JSON boolean goes through QVariant's rules: 1 and "true" give true,
    // while 0, "false" and a missing member give false.
    const QJsonValue free_text = a.value("allowfreetext");
    // An answer that names no action ends the dialogue as "finalize" instead of leaving the caller
    // without a next step.
    return {{"Action", action.isUndefined() || action.isNull() ? QStringLiteral("finalize") : action.toVariant().toString()},
            {"Question", variant_or_null(a.value("question"))},
            {"Options", variant_or_null(a.value("options"))},
            {"AllowFreeText", free_text.isBool() ? free_text.toBool() : free_text.toVariant().toBool()},
            {"Model", variant_or_null(a.value("model"))},
            {"Result", result}};
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references could dangle across the wait. After the co_await no member of the service is read,
// only locals. Each early return hands back the default Posted: ok false and an empty body.
QCoro::Task<BugReportService::Posted> BugReportService::_post_async(QString url_text, QJsonObject json,
                                                                   QByteArray screenshot)
{
    Posted out;
    if (!_host || !_nam) {
        qWarning().noquote() << QStringLiteral("BugReportService: no host object to run requests under; %1 not sent").arg(url_text);
        co_return out;
    }
    const QUrl url(url_text);
    // An override typed without a scheme, such as "localhost", is still a valid relative URL to
    // QUrl, so the scheme is tested as well.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        qWarning().noquote() << QStringLiteral("BugReportService: request() returned %1 for %2")
                                    .arg(int(QNetworkReply::ProtocolUnknownError))
                                    .arg(url_text);
        co_return out;
    }
    // The session ticket travels in the body: never in clear beyond this machine.
    if (!Endpoints::transport_allowed(url, false)) {
        qWarning().noquote() << QStringLiteral("BugReportService: refused %1: not https").arg(url_text);
        co_return out;
    }
    // The boundary is checked against these exact bytes, so the same text must go into the form;
    // it is not to be serialized again.
    const QByteArray json_text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    QNetworkRequest req(url);
    // Setting this header by hand turns off Qt's own decompression, so the portal is asked for a
    // plain body that can be read as it comes.
    req.setRawHeader("Accept-Encoding", "identity");
    // The token is in the body: a redirect must not carry it anywhere.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QByteArray payload;
    if (!screenshot.isEmpty()) {
        const QByteArray boundary = make_boundary({json_text, screenshot});
        req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
        payload = multipart_body(boundary, json_text, screenshot);
    } else {
        req.setRawHeader("Content-Type", "application/json");
        payload = json_text;
    }
    // One submission per call: Qt must not send a report twice after a dropped connection.
    QNetworkReply *reply = HttpOnce::send(_nam, req, "POST", payload);
    if (!reply) {
        qWarning().noquote() << QStringLiteral("BugReportService: request() returned %1 for %2").arg(-1).arg(url_text);
        co_return out;
    }
    // Shared between the coroutine and the timer's closure, so it stays valid whichever ends
    // first. It tells a timeout from other cancellations, since abort() reports both as a
    // cancelled operation.
    auto timed_out = std::make_shared<bool>(false);
    const auto answer = ReplyBody::collect(reply, MAX_ANSWER_BYTES);
    // Aborting finishes the reply, which lets the wait below resume. The 40 seconds cover the
    // whole exchange, not just the connecting.
    const quint64 deadline = Clock::call_later(REQUEST_TIMEOUT_SEC, reply, [reply, timed_out] {
        *timed_out = true;
        reply->abort();
    });
    const bool alive = co_await ReplyDone{reply};
    // Cancelled before the outcome is looked at, so that the timer cannot abort a reply that is
    // already finished.
    Clock::cancel(deadline);
    // In this branch the reply is neither read nor deleted, as it may no longer exist.
    if (!alive) {
        qWarning().noquote() << QStringLiteral("BugReportService: transport result %1 for %2")
                                    .arg(int(QNetworkReply::OperationCanceledError))
                                    .arg(url_text);
        co_return out;
    }
    const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int net_error = int(reply->error());
    const QByteArray bytes = answer->take(reply);
    // Tested before the transport errors, so an answer that is too long is logged as such even
    // when the reply carries an error too.
    if (answer->over_limit()) {
        reply->deleteLater();
        qWarning().noquote() << QStringLiteral("BugReportService: answer over %1 bytes refused for %2").arg(MAX_ANSWER_BYTES).arg(url_text);
        co_return out;
    }
    // Qt numbers network and proxy errors from 1 to 199 and errors that stem from an HTTP status
    // from 201. A 404 gives 203, so it passes this test and is logged below with its status.
    if (*timed_out || !status_attr.isValid() || (net_error >= 1 && net_error <= 199)) {
        reply->deleteLater();
        qWarning().noquote() << QStringLiteral("BugReportService: transport result %1 for %2")
                                    .arg(*timed_out ? int(QNetworkReply::TimeoutError) : net_error)
                                    .arg(url_text);
        co_return out;
    }
    const int status = status_attr.toInt();
    out.body = QString::fromUtf8(bytes);
    reply->deleteLater();
    // Redirects end here as well: they are not followed, so a 302 counts as a failure. The body is
    // cleared so that no caller takes an error page for an answer.
    if (status < 200 || status > 299) {
        qWarning().noquote() << QStringLiteral("BugReportService: portal returned %1 for %2").arg(status).arg(url_text);
        out.body.clear();
        co_return out;
    }
    out.ok = true;
    co_return out;
}

// True means that the portal answered with a 2xx status; the text of its answer is not looked at.
// Without a session nothing is sent.
QCoro::Task<bool> BugReportService::submit_async(int kind, int severity, QString description, QVariantMap seed,
                                                 QByteArray screenshot, QVariantMap ai_result, QVariantList transcript)
{
    if (!has_session())
        co_return false;
    const QJsonObject body = report_body(kind, severity, description, seed, ai_result, transcript);
    const Posted posted = co_await _post_async(_resolve_portal_base_url() + QStringLiteral("/api/reports"), body, screenshot);
    co_return posted.ok;
}

// An empty map means failure and nothing else, because decision_from fills its keys even for an
// answer of {}. Callers can therefore test isEmpty().
QCoro::Task<QVariantMap> BugReportService::assist_async(QVariantList history, int kind, int severity, QVariantMap seed,
                                                        QByteArray screenshot, int rounds_used)
{
    if (!has_session())
        co_return QVariantMap();
    const QJsonObject body = assist_body(history, kind, severity, seed, rounds_used);
    const Posted posted =
        co_await _post_async(_resolve_portal_base_url() + QStringLiteral("/api/reports/assist"), body, screenshot);
    if (!posted.ok || posted.body.trimmed().isEmpty())
        co_return QVariantMap();
    // Text that is not JSON gives a null document, which is no object either, so broken answers
    // and bare arrays leave by the same return.
    const QJsonDocument doc = QJsonDocument::fromJson(posted.body.toUtf8());
    if (!doc.isObject())
        co_return QVariantMap();
    co_return decision_from(doc.object());
}
