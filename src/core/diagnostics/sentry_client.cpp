/*
 * Turns log messages and errors into Sentry envelopes and posts them, with a directory of files as
 * the fallback. The static operations find the current Instance, build an event from the shared
 * user, tags, contexts and breadcrumbs, and pass it through the rate limit. From there it is
 * posted at once or, with too many posts under way, written to the queue. A successful post starts
 * a flush, which sends the queued files one at a time through the same delivery path.
 * init_sentry() must have accepted a DSN before events or breadcrumbs are taken.
 */
#include "core/diagnostics/sentry_client.h"

#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/endpoints.h"
#include "core/diagnostics/support_info.h"
#include "core/log.h"

#include <QCoroNetworkReply>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/http_once.h"
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {


// Each 32-bit draw yields eight digits, lowest four bits first, so an event id of 32 digits takes
// four draws. The inner bound stops early when digits is not a multiple of eight.
QString random_hex(int digits)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(digits);
    auto *rng = QRandomGenerator::system();
    while (out.size() < digits) {
        quint32 bits = rng->generate();
        for (int i = 0; i < 8 && out.size() < digits; ++i, bits >>= 4)
            out += QLatin1Char(hex[bits & 0xf]);
    }
    return out;
}

// The rate window is measured on this clock, so a change of the wall clock neither stretches nor
// resets it.
qint64 monotonic_ms()
{
    return qint64(Clock::monotonic_sec() * 1000.0);
}

} // namespace

SentryClient::SentryClient(QObject *parent) : QObject(parent) {}

SentryClient::~SentryClient()
{
    // Only the current Instance may clear the sink; destroying another client must leave the
    // active one connected to the log.
    if (Instance() == this) {
        leave_instance();
        Log::clear_report_sink();
    }
}

QString SentryClient::built_in_dsn()
{
    return Endpoints::built_in_error_report_dsn();
}

QString SentryClient::queue_dir()
{
    return AppPaths::data_file(QUEUE_DIR);
}

void SentryClient::init_sentry()
{
    become_instance();
    // The callbacks capture no client: the static operations look up the Instance on each call.
    // They are installed before the DSN is checked, and with a bad DSN they return early because
    // _enabled stays false.
    Log::set_report_sink(LogReportSink{
        [](const QString &message, const QString &level) { SentryClient::add_breadcrumb(message, level); },
        [](const QString &message, const QString &level) { SentryClient::capture_message(message, level); },
        [](const QString &message, const QString &detail, const QVariantList &frames) {
            SentryClient::capture_exception(message, detail, frames);
        },
    });

    _dsn = Endpoints::error_report_dsn();
    const Dsn parsed = _parse_dsn(_dsn);
    if (!parsed.ok) {
        qInfo().noquote() << QStringLiteral("SentryClient: no/invalid DSN; Sentry disabled");
        _enabled = false;
        return;
    }
    _public_key = parsed.public_key;
    _endpoints = parsed.endpoints;

    _environment = AppInfo::has_feature(QStringLiteral("prod")) ? QStringLiteral("production")
                                                                : QStringLiteral("development");
    _release = QStringLiteral("torva@") + AppInfo::version();
    _tags.insert(QStringLiteral("platform"), SupportInfo::os_name());
    _tags.insert(QStringLiteral("deviceModel"), SupportInfo::device_model());
    _tags.insert(QStringLiteral("isDebugBuild"), AppInfo::is_debug_build() ? QStringLiteral("true") : QStringLiteral("false"));
    if (!DevFlags::session_id().isEmpty())
        _tags.insert(QStringLiteral("sessionId"), DevFlags::session_id());
    if (!DevFlags::client_id().isEmpty())
        _tags.insert(QStringLiteral("clientId"), DevFlags::client_id());
    // Built once here and copied into each event, so a later change of locale does not show in
    // reports.
    _contexts = QJsonObject{
        {QStringLiteral("app"), QJsonObject{{QStringLiteral("app_version"), AppInfo::version()},
                                            {QStringLiteral("engineVersion"), SupportInfo::engine_version()}}},
        {QStringLiteral("os"), QJsonObject{{QStringLiteral("name"), SupportInfo::os_name()},
                                           {QStringLiteral("version"), SupportInfo::os_version()}}},
        {QStringLiteral("device"), QJsonObject{{QStringLiteral("locale"), SupportInfo::locale_name()}}},
    };

    // A second init keeps the existing manager. Automatic deletion is off because _post() still
    // reads the reply after it has finished and then deletes it itself.
    if (!_nam) {
        _nam = new QNetworkAccessManager(this);
        _nam->setAutoDeleteReplies(false);
    }
    _enabled = true;
    // This flush picks up envelopes that an earlier run left on disk, without waiting for a new
    // event to be delivered.
    Clock::call_later(QUEUE_FLUSH_DELAY_SEC, this, [this] { _start_flush(); });
}

// ---- DSN and endpoints ----

SentryClient::Dsn SentryClient::_parse_dsn(const QString &dsn)
{
    // ok stays false until the last step. An early return can leave some fields filled, so callers
    // must test ok before using them.
    Dsn d;
    if (dsn.isEmpty())
        return d;
    d.scheme = dsn.startsWith(QLatin1String("http://")) ? QStringLiteral("http") : QStringLiteral("https");
    QString rest = dsn;
    rest.remove(QStringLiteral("https://"));
    rest.remove(QStringLiteral("http://"));
    // Exactly one key and one host part are needed. Empty parts are skipped, so a DSN with nothing
    // before the "@" yields one piece and fails.
    const QStringList pieces = rest.split(u'@', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return d;
    d.public_key = pieces.at(0);
    QString host_path = pieces.at(1);
    if (host_path.endsWith(u'/'))
        host_path.chop(1);
    const qsizetype slash = host_path.indexOf(u'/');
    if (slash < 0)
        return d;
    d.host = host_path.left(slash);
    const QString path = host_path.mid(slash);
    // The last path segment is the project and what precedes it is the prefix. "/ingest/errors/7"
    // gives project 7, prefix "/ingest/errors" and envelope path "/ingest/errors/api/7/envelope/";
    // "/7" gives an empty prefix and "/api/7/envelope/".
    const qsizetype last = path.lastIndexOf(u'/');
    d.project_id = path.mid(last + 1);
    d.prefix = path.left(last);
    if (d.host.isEmpty() || d.project_id.isEmpty() || d.public_key.isEmpty())
        return d;
    d.envelope_path = d.prefix + QStringLiteral("/api/") + d.project_id + QStringLiteral("/envelope/");
    // With this prefix the envelope path is tried on each reporting origin, in list order, in
    // place of the DSN's host. If there are no origins, or the prefix differs, the DSN's own host
    // is the single endpoint.
    if (d.prefix == OWN_INGEST_PREFIX) {
        for (const QString &origin : _rest_origins())
            d.endpoints << origin + d.envelope_path;
    }
    if (d.endpoints.isEmpty())
        d.endpoints << d.scheme + QStringLiteral("://") + d.host + d.envelope_path;
    d.ok = true;
    return d;
}

QString SentryClient::origin_of(const QString &url)
{
    return Endpoints::origin_of(url);
}

QStringList SentryClient::_rest_origins()
{
    return Endpoints::error_report_origins();
}

// Matches only the capitalised and the lower-case spelling; other text, such as "Information" or
// "ERROR", becomes "info".
QString SentryClient::map_level(const QString &level)
{
    if (level == u"Error" || level == u"error")
        return QStringLiteral("error");
    if (level == u"Warning" || level == u"warning")
        return QStringLiteral("warning");
    if (level == u"Debug" || level == u"debug")
        return QStringLiteral("debug");
    if (level == u"Fatal" || level == u"fatal")
        return QStringLiteral("fatal");
    return QStringLiteral("info");
}

QJsonObject SentryClient::tags() const
{
    QJsonObject out;
    for (auto it = _tags.cbegin(); it != _tags.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// ---- the static operations ----

void SentryClient::add_breadcrumb(const QString &message, const QString &level, const QString &category)
{
    SentryClient *self = Instance();
    if (!self || !self->_enabled)
        return;
    // The message is scrubbed before it is stored, since stored breadcrumbs go out with each later
    // event.
    self->_breadcrumbs.append(QJsonObject{
        {QStringLiteral("timestamp"), Clock::now_sec()},
        {QStringLiteral("type"), QStringLiteral("default")},
        {QStringLiteral("category"), category},
        {QStringLiteral("level"), map_level(level)},
        {QStringLiteral("message"), Log::scrub_text(message)},
    });
    // The oldest go first: the 31st breadcrumb pushes out the first.
    while (self->_breadcrumbs.size() > MAX_BREADCRUMBS)
        self->_breadcrumbs.removeFirst();
}

void SentryClient::capture_message(const QString &message, const QString &level)
{
    SentryClient *self = Instance();
    if (!self || !self->_enabled)
        return;
    QJsonObject event = self->_build_event(map_level(level));
    event.insert(QStringLiteral("message"), QJsonObject{{QStringLiteral("formatted"), Log::scrub_text(message)}});
    self->_send_event(event);
}

void SentryClient::capture_exception(const QString &message, const QString &detail, const QVariantList &frames)
{
    SentryClient *self = Instance();
    if (!self || !self->_enabled)
        return;
    const QString clean_message = Log::scrub_text(message);
    const QString clean_detail = Log::scrub_text(detail);
    QJsonArray out_frames;
    // Frames arrive innermost first, while Sentry expects the innermost last, so they are walked
    // backwards. Entries that are not maps are skipped, and a missing line number becomes 0.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        const int type = it->typeId();
        if (type != QMetaType::QVariantMap && type != QMetaType::QVariantHash)
            continue;
        const QVariantMap frame = it->toMap();
        out_frames.append(QJsonObject{
            {QStringLiteral("filename"), Log::value_text(frame.value(QStringLiteral("source"), QString()))},
            {QStringLiteral("function"), Log::value_text(frame.value(QStringLiteral("function"), QString()))},
            {QStringLiteral("lineno"), qint64(frame.value(QStringLiteral("line")).toDouble())},
            {QStringLiteral("in_app"), true},
        });
    }
    // The exception value joins both texts with a dash, while the event's message carries the
    // message alone.
    const QString value = clean_detail.isEmpty()
                              ? clean_message
                              : clean_message + QStringLiteral(" \u2014 ") + clean_detail;
    QJsonObject event = self->_build_event(QStringLiteral("error"));
    event.insert(QStringLiteral("message"), QJsonObject{{QStringLiteral("formatted"), clean_message}});
    event.insert(QStringLiteral("exception"),
                 QJsonObject{{QStringLiteral("values"),
                              QJsonArray{QJsonObject{
                                  {QStringLiteral("type"), EXCEPTION_TYPE},
                                  {QStringLiteral("value"), value},
                                  {QStringLiteral("stacktrace"), QJsonObject{{QStringLiteral("frames"), out_frames}}},
                              }}}});
    self->_send_event(event);
}

// Needs an Instance but not an enabled client, so a user set while reporting is off is kept for
// events sent after a later init_sentry().
void SentryClient::set_user(const QString &player_id, const QString &username, const QString &display_name)
{
    SentryClient *self = Instance();
    if (!self)
        return;
    self->_user = QJsonObject{
        {QStringLiteral("id"), player_id},
        {QStringLiteral("username"), username},
        {QStringLiteral("display_name"), display_name},
    };
}

void SentryClient::set_tag(const QString &key, const QString &value)
{
    SentryClient *self = Instance();
    if (!self)
        return;
    // Redaction looks at the key as well as the value. Setting an existing key replaces its value.
    self->_tags.insert(key, Log::redact_value(key, value).toString());
}

void SentryClient::clear_user()
{
    SentryClient *self = Instance();
    if (!self)
        return;
    self->_user = QJsonObject();
    // These two tags are dropped along with the user so that later events are not tied to a past
    // match. The tags set by init_sentry() stay.
    self->_tags.remove(QStringLiteral("matchId"));
    self->_tags.remove(QStringLiteral("gameType"));
}

// ---- events ----

QJsonObject SentryClient::_build_event(const QString &level) const
{
    // The breadcrumbs, tags and contexts are copied in at this moment; later changes do not reach
    // an event already built.
    QJsonObject event{
        {QStringLiteral("event_id"), random_hex(32)},
        {QStringLiteral("timestamp"), Clock::now_sec()},
        {QStringLiteral("platform"), QStringLiteral("other")},
        {QStringLiteral("level"), level},
        {QStringLiteral("logger"), LOGGER_NAME},
        {QStringLiteral("release"), _release},
        {QStringLiteral("environment"), _environment},
        {QStringLiteral("tags"), tags()},
        {QStringLiteral("contexts"), _contexts},
        {QStringLiteral("breadcrumbs"), QJsonObject{{QStringLiteral("values"), _breadcrumbs}}},
    };
    if (!_user.isEmpty())
        event.insert(QStringLiteral("user"), _user);
    return event;
}

void SentryClient::_send_event(const QJsonObject &event)
{
    const QJsonObject header{
        {QStringLiteral("event_id"), event.value(QStringLiteral("event_id"))},
        {QStringLiteral("sent_at"), SupportInfo::utc_text(Clock::now_ms())},
        {QStringLiteral("dsn"), _dsn},
    };
    // The envelope is three lines: its header, the item header and the event. Compact JSON matters
    // here, because the newline is the separator and indented output would split a part over
    // several lines.
    QByteArray body;
    body += QJsonDocument(header).toJson(QJsonDocument::Compact);
    body += '\n';
    body += QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("event")}}).toJson(QJsonDocument::Compact);
    body += '\n';
    body += QJsonDocument(event).toJson(QJsonDocument::Compact);
    body += '\n';

    // The limit comes before the choice between posting and queueing, so queued events count
    // against it too. An event over the limit is dropped, not stored.
    if (!_allow_event())
        return;
    if (_in_flight >= MAX_IN_FLIGHT) {
        _enqueue(body);
        return;
    }
    // The task starts running at once, so _in_flight is already raised when this call returns and
    // the next event sees it.
    _deliver(body, true);
}

// A fixed window, not a sliding one: the first event 60 seconds or more after the window's start
// opens a new one. In each window events 1 to 30 pass and the 31st is refused; refused events are
// counted as well.
bool SentryClient::_allow_event()
{
    const qint64 now = monotonic_ms();
    if (now - _window_start_ms >= RATE_WINDOW_MS) {
        _window_start_ms = now;
        _window_count = 0;
    }
    _window_count += 1;
    return _window_count <= MAX_EVENTS_PER_MIN;
}

// Returns true when the envelope needs no further attempt, which covers rejection as well as
// delivery. The body is taken by value because it must outlive the caller across the awaits.
QCoro::Task<bool> SentryClient::_deliver(QByteArray body, bool queue_on_fail)
{
    QPointer<SentryClient> self(this);
    _in_flight += 1;
    // A copy, so that changing _endpoints during an await cannot disturb the loop.
    const QStringList endpoints = _endpoints;
    // With no endpoints the loop does not run, and this start value sends the envelope to the
    // queue.
    SendOutcome outcome = SendOutcome::TRANSIENT;
    for (const QString &endpoint : endpoints) {
        outcome = co_await _post(endpoint, body);
        // The client may have been destroyed during the await, so no member may be touched before
        // this test.
        if (!self)
            co_return false;
        // Only a transient failure moves on: a 503 from the first endpoint tries the second, while
        // a 400 ends the walk.
        if (outcome != SendOutcome::TRANSIENT)
            break;
    }
    _in_flight -= 1;
    switch (outcome) {
    case SendOutcome::DELIVERED:
        // A delivery shows that the collector is reachable, so older files get their turn. When a
        // flush made this call, _flushing is set and nothing new starts.
        _start_flush();
        co_return true;
    case SendOutcome::REJECTED:
        co_return true;
    case SendOutcome::TRANSIENT:
        break;
    }
    // The flush passes false because its envelope is already a file; queueing it again would
    // duplicate it.
    if (queue_on_fail)
        _enqueue(body);
    co_return false;
}

QCoro::Task<SentryClient::SendOutcome> SentryClient::_post(QString endpoint, QByteArray body)
{
    const QUrl url(endpoint);
    if (!_nam || !url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        co_return SendOutcome::TRANSIENT;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-sentry-envelope"));
    request.setRawHeader("X-Sentry-Auth", (QStringLiteral("Sentry sentry_key=") + _public_key +
                                           QStringLiteral(", sentry_version=7, sentry_client=") + CLIENT_NAME)
                                              .toUtf8());
    // Setting it ourselves keeps Qt from asking for a compressed answer.
    request.setRawHeader("Accept-Encoding", "identity");

    QPointer<SentryClient> self(this);
    QNetworkReply *reply = HttpOnce::send(_nam, request, "POST", body);
    if (!reply)
        co_return SendOutcome::TRANSIENT;
    QPointer<QNetworkReply> guard(reply);
    // Aborting makes the reply finish, which ends the wait below. If no HTTP status had arrived by
    // then, the outcome is TRANSIENT.
    const quint64 deadline = Clock::call_later(HTTP_TIMEOUT, reply, [guard] {
        if (guard)
            guard->abort();
    });
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    Clock::cancel(deadline);
    // Either object can vanish during the wait, so both are tested before the reply is read.
    if (!self || !guard)
        co_return SendOutcome::TRANSIENT;
    const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    reply->deleteLater();
    // No status means that no HTTP answer came, as with a failed lookup or connection.
    if (!status_attr.isValid())
        co_return SendOutcome::TRANSIENT;
    const int status = status_attr.toInt();
    if (status >= 200 && status <= 299)
        co_return SendOutcome::DELIVERED;
    // A 3xx is not followed (the report would go to whatever origin it names): rejected.
    if (status == 429 || status >= 500)
        co_return SendOutcome::TRANSIENT;
    co_return SendOutcome::REJECTED;
}

// ---- disk queue ----

void SentryClient::_load_index()
{
    // The directory is read once; afterwards _queue and _queue_bytes are kept in step by
    // _enqueue() and _remove_queued(). It must run before a file is added, or the scan would list
    // that file a second time.
    if (_index_loaded)
        return;
    _index_loaded = true;
    const QString dir = queue_dir();
    AppPaths::make_private_dir(dir);
    // Names begin with a zero-padded time in milliseconds, so sorting by name puts the oldest
    // first.
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.env")}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        _queue.push_back({info.absoluteFilePath(), info.size()});
        _queue_bytes += info.size();
    }
}

QStringList SentryClient::queued_files()
{
    _load_index();
    QStringList out;
    for (const auto &f : _queue)
        out << f.path;
    return out;
}

qint64 SentryClient::queued_bytes()
{
    _load_index();
    return _queue_bytes;
}

// Removes the entry, its share of the byte total and the file together. A path that is not in the
// index is ignored, so removing twice does no harm.
void SentryClient::_remove_queued(const QString &path_ref)
{
    const QString path = path_ref; // the caller may pass a path held by the entry itself
    for (auto it = _queue.begin(); it != _queue.end(); ++it) {
        if (it->path == path) {
            _queue_bytes -= it->size;
            _queue.erase(it);
            QFile::remove(path);
            return;
        }
    }
}

void SentryClient::_enqueue(const QByteArray &body)
{
    _load_index();
    const qint64 size = body.size();
    // An envelope larger than the whole budget could never fit, and trying would first evict
    // everything else.
    if (size > QUEUE_MAX_BYTES)
        return;
    // Evicts the oldest until both limits hold with the new file included. At 50 files one goes,
    // making room for the 50th; with 250000 bytes queued, a 20000-byte envelope needs the total
    // brought down to 242144 or less.
    while (!_queue.empty() && (int(_queue.size()) >= QUEUE_MAX_FILES || _queue_bytes + size > QUEUE_MAX_BYTES))
        _remove_queued(_queue.front().path);

    const QDir dir(queue_dir());
    QString path;
    // Two envelopes in the same millisecond may draw the same number: never overwrite one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString name = QStringLiteral("%1_%2.env")
                                 .arg(Clock::now_ms(), 13, 10, QLatin1Char('0'))
                                 .arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
        path = dir.absoluteFilePath(name);
        if (!QFile::exists(path))
            break;
        // An empty path after the loop means that all 20 names were taken, and the envelope is
        // given up.
        path.clear();
    }
    if (path.isEmpty())
        return;
    // Reports carry the user id, names and breadcrumbs: owner-only from the first byte.
    if (!AppPaths::write_private(path, body))
        return;
    const QueuedFile entry{path, size};
    // Inserting by path keeps the index in the order a later directory scan would give, even when
    // the clock has stepped back or two files share a millisecond.
    auto at = std::lower_bound(_queue.begin(), _queue.end(), entry,
                               [](const QueuedFile &a, const QueuedFile &b) { return a.path < b.path; });
    _queue.insert(at, entry);
    _queue_bytes += size;
}

void SentryClient::_start_flush()
{
    // Only one flush runs at a time; two would read the same front file and send it twice.
    if (_flushing || !_enabled)
        return;
    _load_index();
    if (_queue.empty())
        return;
    _flush_queue();
}

QCoro::Task<void> SentryClient::_flush_queue()
{
    QPointer<SentryClient> self(this);
    // Set before the first await, so a _start_flush() call made while this coroutine is suspended
    // returns at once.
    _flushing = true;
    while (!_queue.empty()) {
        // The path is copied because the front entry may be evicted by _enqueue() while the post
        // is under way.
        const QString path = _queue.front().path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file is dropped from the queue; left at the front, it would hold up
            // the files behind it.
            _remove_queued(path);
            continue;
        }
        const QByteArray body = file.readAll();
        file.close();
        const bool done = co_await _deliver(body, false);
        if (!self)
            co_return;
        // After a transient failure the file stays, and so do those behind it. The next delivered
        // event, or the delayed flush of a later run, starts again from the front.
        if (!done)
            break;
        _remove_queued(path); // unless an enqueue evicted it meanwhile
    }
    _flushing = false;
}
