#pragma once

#include "core/endpoints.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

class BackendSession;
class QNetworkAccessManager;

// The outcome of every backend call: never an exception, always this record.
//   ok    true only for a 2xx answer
//   code  the HTTP status, 0 when no answer came
//   data  success: the parsed body ({} when empty or not JSON); failure: the parsed
//         body or null; no answer: null
//   error {} on success, else {"httpCode", "error", "errorMessage"}
struct BackendResult
{
    bool ok = false;
    int code = 0;
    QJsonValue data;
    QJsonObject error;
    // The answer's text as it came, for readers that need the members' order.
    QByteArray body;

    // The "error" member's name ("LocalError", "invalid_credentials", ...).
    QString error_name() const { return error.value(QLatin1String("error")).toString(); }
    QString error_message() const { return error.value(QLatin1String("errorMessage")).toString(); }
    QJsonObject data_object() const { return data.toObject(); }

    QJsonObject to_json() const;
    QVariantMap to_variant() const { return to_json().toVariantMap(); }

    static BackendResult success(int code, const QJsonValue &data);
    static BackendResult failure(int code, const QJsonValue &data);
    // No answer: "LocalError" with the given message.
    static BackendResult no_answer(const QString &message);
};

// The one JSON-over-HTTP client of the backend: picks the base URL, adds the bearer of
// the attached session, runs every attempt against a total deadline and retries
// transient failures over the primary and fallback bases.
class BackendHttp : public QObject
{
    Q_OBJECT
public:
    static constexpr double REQUEST_TIMEOUT_SEC = 20.0;
    static constexpr int TRANSIENT_RETRIES = 2;
    static constexpr int RETRY_DELAY_MS = 400;
    // The bases Endpoints knows, under the names the backend modules use.
    static inline const QString &PROD_BASE = Endpoints::PROD_BASE;
    static inline const QString &DEV_BASE = Endpoints::DEV_BASE;
    static inline const QString &LOCAL_BASE = Endpoints::LOCAL_BASE;
    static inline const QString &PROD_FALLBACK_BASE = Endpoints::PROD_FALLBACK_BASE;
    static inline const QString &DEV_FALLBACK_BASE = Endpoints::DEV_FALLBACK_BASE;

    // host owns the transport (and with it every request in flight).
    explicit BackendHttp(QObject *host, const QString &base_url_override = {});
    ~BackendHttp() override;

    // Endpoints::backend_base() and backend_fallback_for(), under their old names.
    static QString _resolve_base_url();
    static QString fallback_base_for(const QString &base);

    QString base_url() const { return _base_url; }
    QString fallback_base_url() const { return _fallback_base_url; }
    // Tests point the fallback at a second loopback host; "" means none.
    void set_fallback_base_for_test(const QString &fallback) { _fallback_base_url = fallback; }

    // Only its token is read, when each attempt starts.
    QPointer<BackendSession> session;

    QCoro::Task<BackendResult> get_json(QString path, bool auth = true);
    QCoro::Task<BackendResult> post_json(QString path, QJsonValue body, bool auth = true);
    QCoro::Task<BackendResult> put_json(QString path, QJsonValue body, bool auth = true);
    QCoro::Task<BackendResult> delete_json(QString path, bool auth = true);
    // body: any JSON value, or null for none. retry allows further attempts at all;
    // retry_5xx lets a 5xx answer count as transient.
    QCoro::Task<BackendResult> request(QString method_name, QString path, QJsonValue body = QJsonValue(),
                                       bool auth = true, bool retry = true, bool retry_5xx = true);

private:
    QCoro::Task<BackendResult> attempt(QString verb, QString url, QByteArray payload, bool auth);

    QString _base_url;
    QString _fallback_base_url;
    QNetworkAccessManager *_nam = nullptr;
};
