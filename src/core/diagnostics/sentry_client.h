#pragma once

#include "core/app_service.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QCoroTask>
#include <vector>

class QNetworkAccessManager;

// Sends error events to a collector that speaks the Sentry envelope protocol (v7).
// Keeps the last breadcrumbs, the user and tags for every event, limits events per
// minute and posts under way, walks the endpoints in order and keeps what no endpoint
// took in a disk queue that later runs send.
class SentryClient : public QObject, public AppService<SentryClient>
{
    Q_OBJECT
public:
    static constexpr int MAX_BREADCRUMBS = 30;
    static constexpr double HTTP_TIMEOUT = 8.0;
    static constexpr int MAX_IN_FLIGHT = 3;
    static constexpr int MAX_EVENTS_PER_MIN = 30;
    static constexpr qint64 RATE_WINDOW_MS = 60000;
    static inline const QString QUEUE_DIR = QStringLiteral("sentry_queue");
    static constexpr int QUEUE_MAX_FILES = 50;
    static constexpr qint64 QUEUE_MAX_BYTES = 256 * 1024;
    static constexpr double QUEUE_FLUSH_DELAY_SEC = 5.0;
    static inline const QString OWN_INGEST_PREFIX = QStringLiteral("/ingest/errors");
    static inline const QString LOGGER_NAME = QStringLiteral("torva.qt");
    static inline const QString EXCEPTION_TYPE = QStringLiteral("QtRuntimeError");
    static inline const QString CLIENT_NAME = QStringLiteral("torva.qt/1.1");

    enum class SendOutcome { DELIVERED, REJECTED, TRANSIENT };

    struct Dsn
    {
        bool ok = false;
        QString scheme;
        QString public_key;
        QString host;
        QString prefix;
        QString project_id;
        QString envelope_path;
        QStringList endpoints;
    };

    explicit SentryClient(QObject *parent = nullptr);
    ~SentryClient() override;

    // Becomes the Instance, reads and parses the DSN and, when it is valid, switches on.
    void init_sentry();

    static void add_breadcrumb(const QString &message, const QString &level,
                               const QString &category = QStringLiteral("log"));
    static void capture_message(const QString &message, const QString &level = QStringLiteral("error"));
    // frames: innermost first, each {"source", "function", "line"}.
    static void capture_exception(const QString &message, const QString &detail = {}, const QVariantList &frames = {});
    static void set_user(const QString &player_id, const QString &username, const QString &display_name);
    static void set_tag(const QString &key, const QString &value);
    // Empties the user and drops the match tags.
    static void clear_user();

    static QString map_level(const QString &level);
    static QString built_in_dsn();
    static Dsn _parse_dsn(const QString &dsn);
    static QStringList _rest_origins();
    static QString origin_of(const QString &url);

    bool enabled() const { return _enabled; }
    QString dsn() const { return _dsn; }
    QStringList endpoints() const { return _endpoints; }
    QString public_key() const { return _public_key; }
    QJsonArray breadcrumbs() const { return _breadcrumbs; }
    QJsonObject user() const { return _user; }
    QJsonObject tags() const;
    QJsonObject contexts() const { return _contexts; }
    QString release() const { return _release; }
    QString environment() const { return _environment; }
    int in_flight() const { return _in_flight; }
    bool flushing() const { return _flushing; }
    // The queue's files, oldest first (loads the index on first use).
    QStringList queued_files();
    qint64 queued_bytes();
    static QString queue_dir();

    // Tests on loopback cannot reach the hosted origins: point the walk elsewhere.
    void _set_endpoints_for_test(const QStringList &endpoints) { _endpoints = endpoints; }

private:
    struct QueuedFile
    {
        QString path;
        qint64 size;
    };

    QJsonObject _build_event(const QString &level) const;
    void _send_event(const QJsonObject &event);
    bool _allow_event();
    QCoro::Task<bool> _deliver(QByteArray body, bool queue_on_fail);
    QCoro::Task<SendOutcome> _post(QString endpoint, QByteArray body);
    void _enqueue(const QByteArray &body);
    void _load_index();
    void _remove_queued(const QString &path);
    void _start_flush();
    QCoro::Task<void> _flush_queue();

    bool _enabled = false;
    QString _dsn;
    QString _public_key;
    QStringList _endpoints;
    QString _release;
    QString _environment;
    QMap<QString, QString> _tags;
    QJsonObject _contexts;
    QJsonObject _user;
    QJsonArray _breadcrumbs;
    qint64 _window_start_ms = 0;
    int _window_count = 0;
    int _in_flight = 0;
    bool _index_loaded = false;
    std::vector<QueuedFile> _queue;
    qint64 _queue_bytes = 0;
    bool _flushing = false;
    QNetworkAccessManager *_nam = nullptr;
};
