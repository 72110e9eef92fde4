#pragma once

#include "core/app_service.h"

#include "core/diagnostics/clef.h"
#include "core/endpoints.h"
#include "core/log.h"

#include <QObject>
#include <QString>
#include <QCoroTask>
#include <deque>

class QNetworkAccessManager;
class SentryClient;

// Ships structured log events as CLEF batches to a Seq-compatible collector, and
// creates the error-report client as it starts.
class SeqLogger : public QObject, public AppService<SeqLogger>
{
    Q_OBJECT
public:
    // Added to every event while not empty; the game manager fills the user fields.
    static inline QString UserId;
    static inline QString UserDisplayName;
    static inline QString Username;
    static inline QString GameId;
    static inline QString GameName;

    static inline const QString &DEFAULT_BASE = Endpoints::LOCAL_LOG_COLLECTOR_BASE;
    static inline const QString ENDPOINT_PATH = QStringLiteral("/api/events/raw?clef");
    static constexpr int BATCH_SIZE = 50;
    static constexpr double BATCH_INTERVAL_SEC = 0.1;
    static constexpr int MAX_PENDING = 10000;
    static constexpr double REQUEST_TIMEOUT_SEC = 2.0;
    static inline const QString APPLICATION = QStringLiteral("Torva.Qt");
    static inline const QString SOURCE = QStringLiteral("Qt");
    static inline const QString START_TEMPLATE = QStringLiteral("Qt client started: {ClientId}");

    explicit SeqLogger(QObject *parent = nullptr);
    ~SeqLogger() override;

    // Becomes the Instance, starts the error-report client, then, when the transport is
    // on, queues the start event and ships a batch whenever one is due.
    void start();
    // The application's shipper, made and started.
    static SeqLogger *start(QObject *parent);

    void enqueue(const QString &level, const QString &message_template, const LogProps &extra = {});

    // TORVA_SEQ_URL set, else a debug build that is not a phone build.
    static bool _should_send();

    bool transport_on() const { return _transport; }
    QString endpoint() const { return _endpoint; }
    int pending_count() const { return int(_pending.size()); }
    bool sending() const { return _sending; }
    SentryClient *sentry() const { return _sentry; }

    // At shutdown: sends what is pending, waiting at most one request time-out.
    void shutdown_flush();

private:
    void _append(const QString &level, const QString &message_template, const LogProps &extra,
                 const QString &exception = {});
    void _process(double delta);
    QCoro::Task<void> _flush();
    void _fail_once(const QString &line, bool warning);

    std::deque<Clef::Event> _pending;
    double _since_flush = 0.0;
    bool _sending = false;
    bool _warned = false;
    bool _transport = false;
    QString _base = DEFAULT_BASE;
    QString _endpoint = DEFAULT_BASE + ENDPOINT_PATH;
    QNetworkAccessManager *_nam = nullptr;
    SentryClient *_sentry = nullptr;
};
