/*
 * Collects log records as CLEF events in a bounded queue and posts them in batches to a log
 * collector. Once start() has installed the record sink, records arrive in _append(), which adds
 * the session and user fields and asks the frame ticker for a frame. On its frames _process()
 * decides whether a batch is due, and _flush(), a coroutine, takes the batch off the queue and
 * posts it. The _sending flag ties these together: it allows one request at a time, so every way
 * out of _flush() with the logger still alive has to clear it.
 */
#include "core/diagnostics/seq_logger.h"

#include "core/app_info.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/endpoints.h"
#include "core/diagnostics/sentry_client.h"
#include "core/diagnostics/support_info.h"
#include "core/frame_ticker.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDebug>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/http_once.h"
#include <QPointer>
#include <QThread>
#include <QUrl>


SeqLogger::SeqLogger(QObject *parent) : QObject(parent) {}

SeqLogger::~SeqLogger()
{
    // Only the current instance takes the sink down; destroying another logger leaves the
    // installed one working.
    if (Instance() == this) {
        leave_instance();
        Log::clear_record_sink();
    }
}

bool SeqLogger::_should_send()
{
    if (Endpoints::log_collector_set())
        return true;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#else
    return AppInfo::is_debug_build();
#endif
}


SeqLogger *SeqLogger::start(QObject *parent)
{
    auto *logger = new SeqLogger(parent);
    logger->start();
    return logger;
}

void SeqLogger::start()
{
    // Comes before the sink is set, because the sink looks the instance up for each record and
    // drops the record when there is none. The lambda itself holds no pointer to a logger.
    become_instance();
    // Log has already taken the secrets out of what it hands on.
    Log::set_record_sink([](const QString &level, const QString &message_template, const LogProps &props,
                            const QString &exception) {
        if (SeqLogger *self = SeqLogger::Instance())
            self->_append(level, message_template, props, exception);
    });

    // Made before the transport check, so error reports work even when no logs are shipped. The
    // test keeps a repeated start() from creating a second client.
    if (!_sentry) {
        _sentry = new SentryClient(this);
        _sentry->init_sentry();
    }

    _transport = _should_send();
    // With the transport off the sink stays installed, but _append() returns at once and no
    // network manager or frame callback exists.
    if (!_transport)
        return;

    if (!_nam) {
        _nam = new QNetworkAccessManager(this);
        // _flush() reads the reply after a suspension and then calls deleteLater() itself.
        _nam->setAutoDeleteReplies(false);
    }
    _base = Endpoints::log_collector_base();
    _endpoint = _base + ENDPOINT_PATH;

    // Has to follow the assignment of _transport, or the event would be dropped. The template's
    // {ClientId} is filled by the property that _append() adds.
    enqueue(QStringLiteral("Information"), START_TEMPLATE,
            {{QStringLiteral("Platform"), SupportInfo::os_name()},
             {QStringLiteral("QtVersion"), SupportInfo::engine_version()}});

    // The ticker drops this entry once the logger is destroyed, so no id is kept for remove().
    FrameTicker::Instance()->add(this, [this](double delta) { _process(delta); });
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SeqLogger::shutdown_flush);
}

void SeqLogger::enqueue(const QString &level, const QString &message_template, const LogProps &extra)
{
    // Tested here as well as in _append(), so that no scrubbing is done for an event that would be
    // dropped. Direct callers have not passed through Log's sink, hence the scrubbing here.
    if (!_transport || int(_pending.size()) >= MAX_PENDING)
        return;
    _append(level, Log::scrub_text(message_template), Log::redact_props(extra));
}

void SeqLogger::_append(const QString &level, const QString &message_template, const LogProps &extra,
                        const QString &exception)
{
    // A full queue refuses the new event and keeps the older ones.
    if (!_transport || int(_pending.size()) >= MAX_PENDING)
        return;
    LogProps props;
    // Five fields are always added and up to five more when their statics are filled, which makes
    // the 10.
    props.reserve(10 + extra.size());
    props.append_new(QStringLiteral("Application"), APPLICATION);
    props.append_new(QStringLiteral("Source"), SOURCE);
    const QString client = DevFlags::client_id();
    props.append_new(QStringLiteral("ClientId"), client.isEmpty() ? QStringLiteral("solo") : client);
    props.append_new(QStringLiteral("SessionId"), DevFlags::session_id());
    props.append_new(QStringLiteral("IsEditor"), false);
    if (!UserId.isEmpty())
        props.append_new(QStringLiteral("UserId"), UserId);
    if (!UserDisplayName.isEmpty())
        props.append_new(QStringLiteral("UserDisplayName"), UserDisplayName);
    if (!Username.isEmpty())
        props.append_new(QStringLiteral("Username"), Username);
    if (!GameId.isEmpty())
        props.append_new(QStringLiteral("GameId"), GameId);
    if (!GameName.isEmpty())
        props.append_new(QStringLiteral("GameName"), GameName);
    for (const auto &e : extra)
        props.set(e.first, e.second);
    // The wake-up further down counts from the last flush: with 0.04 s gone it asks for a frame in
    // 0.06 s. After a longer idle spell the difference is negative, qMax makes it 0, and the event
    // leaves on the next frame.
    _pending.push_back(
        Clef::Event{SupportInfo::utc_text(Clock::now_ms()), level, message_template, std::move(props), exception});
    // A sleeping frame ticker wakes for the batch.
    FrameTicker::Instance()->wake_in(qMax(0.0, BATCH_INTERVAL_SEC - _since_flush));
}

void SeqLogger::_process(double delta)
{
    if (_sending)
        return;
    _since_flush += delta;
    // A full batch goes at once, a smaller one when the interval is over. The 1e-9 absorbs
    // rounding in the summed deltas, since ten frames of 0.01 can add up to slightly less than
    // 0.1.
    const bool due = int(_pending.size()) >= BATCH_SIZE ||
                     (!_pending.empty() && _since_flush + 1e-9 >= BATCH_INTERVAL_SEC);
    if (!due) {
        // Frames also come for other reasons, so this one may be early: after 0.016 s the rest,
        // 0.084 s, is asked for again.
        if (!_pending.empty())
            FrameTicker::Instance()->wake_in(BATCH_INTERVAL_SEC - _since_flush);
        return;
    }
    _since_flush = 0.0;
    _flush();
}

void SeqLogger::_fail_once(const QString &line, bool warning)
{
    // _warned is not reset, even by a later success, so a logger reports at most one failure in
    // its life.
    if (_warned)
        return;
    _warned = true;
    if (warning)
        qWarning().noquote() << line;
    else
        qInfo().noquote() << line;
}

// Runs without a break up to the co_await, so _sending is already set when control returns to the
// caller; shutdown_flush() relies on that.
QCoro::Task<void> SeqLogger::_flush()
{
    if (_sending || !_nam || _pending.empty())
        co_return;
    // The batch leaves the list before the request does: whatever the answer, it is
    // never sent twice.
    const auto count = std::min<std::size_t>(BATCH_SIZE, _pending.size());
    // With 120 events pending, 50 go now and 70 stay for later batches.
    const QByteArray body = Clef::write_batch(_pending.begin(), _pending.begin() + count);
    _pending.erase(_pending.begin(), _pending.begin() + count);

    const QUrl url(_endpoint);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        _fail_once(QStringLiteral("SeqLogger: flush failed: request() returned %1")
                       .arg(int(QNetworkReply::ProtocolUnknownError)),
                   false);
        co_return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/vnd.serilog.clef"));
    request.setRawHeader("Accept-Encoding", "identity");

    _sending = true;
    // The logger or the reply may be destroyed while the coroutine is suspended. Both pointers are
    // tested after the wait, before any member or the reply is touched.
    QPointer<SeqLogger> self(this);
    QNetworkReply *reply = HttpOnce::send(_nam, request, "POST", body);
    if (!reply) {
        // Left set, the flag would make _process() return early on every later frame.
        _sending = false;
        co_return;
    }
    QPointer<QNetworkReply> guard(reply);
    // The abort finishes the reply, which ends the wait below, so a silent collector holds a batch
    // for about two seconds at most.
    const quint64 deadline = Clock::call_later(REQUEST_TIMEOUT_SEC, reply, [guard] {
        if (guard)
            guard->abort();
    });
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    Clock::cancel(deadline);
    if (!self)
        co_return;
    if (!guard) {
        _sending = false;
        co_return;
    }
    const QVariant status_attr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    _sending = false;

    // A status means that a server answered, even if Qt reports an error as well, as it does for a
    // 500. Without one the transport failed, and the error code is what gets logged.
    if (!status_attr.isValid()) {
        if (error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolInvalidOperationError)
            _fail_once(QStringLiteral("SeqLogger: flush failed: request() returned %1").arg(int(error)), false);
        else
            _fail_once(QStringLiteral("SeqLogger: flush failed: transport result %1").arg(int(error)), false);
        co_return;
    }
    const int status = status_attr.toInt();
    // Redirects are not followed, so a 302 counts as a failure here too.
    if (status < 200 || status > 299)
        _fail_once(QStringLiteral("SeqLogger: Seq at %1 returned %2").arg(_endpoint).arg(status), true);
}

void SeqLogger::shutdown_flush()
{
    if (_sending || _pending.empty() || !_nam)
        return;
    _flush();
    QElapsedTimer waited;
    waited.start();
    // The answer and the deadline both arrive through the event loop, so it has to be run here for
    // _sending to clear. The short sleep keeps the loop from spinning, and the elapsed time bounds
    // it in any case.
    while (_sending && waited.elapsed() < qint64(REQUEST_TIMEOUT_SEC * 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}
