#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <qcoro/qcorotask.h>

class BackendSession;
class NetworkClient;
class QNetworkAccessManager;

// The client of the report portal (a service of our own, not the backend): files bug
// reports and suggestions and runs the assisted dialogue in which the portal may ask
// follow-up questions first. The session token travels in the body, never in a header,
// and no body is ever logged (it holds the token, the e-mail and a screenshot).
//
// ReportSeed: {InMatch, Area, GameType, GameTypeName, GameId, OpponentId, OpponentName,
//              LocalRole, CurrentTurn, SerializedState}.
// ReportTurn: {Role: "user" | "assistant", Text}.
// AssistDecision: {Action, Question, Options, AllowFreeText, Model, Result}; {} on failure.
class BugReportService : public QObject
{
    Q_OBJECT
public:
    enum ReportKind { BUG = 0, SUGGESTION = 1 };
    Q_ENUM(ReportKind)
    enum ReportSeverity { LOW = 0, MEDIUM = 1, HIGH = 2, CRITICAL = 3 };
    Q_ENUM(ReportSeverity)

    static constexpr double REQUEST_TIMEOUT_SEC = 40.0;
    static inline const QString PORTAL_ENV_VAR = QStringLiteral("TORVA_PORTAL_URL");
    static inline const QString PORTAL_TITLE_DATA_KEY = QStringLiteral("PortalBaseUrl");
    static const QString PROD_PORTAL_BASE;
    static const QString DEV_PORTAL_BASE;
    static inline const QByteArray BOUNDARY_PREFIX = QByteArrayLiteral("----TorvaReport");
    // Random bytes after the prefix, written in hex.
    static constexpr int BOUNDARY_RANDOM_BYTES = 16;
    // The portal answers a decision or nothing: a longer answer is refused, not held.
    static constexpr qint64 MAX_ANSWER_BYTES = 4 * 1024 * 1024;

    using TitleDataLookup = std::function<QString(const QString &key, const QString &fallback)>;

    BugReportService(BackendSession *session, NetworkClient *net, QObject *host, TitleDataLookup title_data_lookup = {});

    Q_INVOKABLE bool has_session() const;
    QCoro::Task<bool> submit_async(int kind, int severity, QString description, QVariantMap seed,
                                   QByteArray screenshot = {}, QVariantMap ai_result = {}, QVariantList transcript = {});
    QCoro::Task<QVariantMap> assist_async(QVariantList history, int kind, int severity, QVariantMap seed,
                                          QByteArray screenshot, int rounds_used);

    Q_INVOKABLE static QVariantMap make_seed_menu();
    Q_INVOKABLE static QVariantMap make_seed_match(const QString &game_type, const QString &game_type_name);
    Q_INVOKABLE static QVariantMap make_turn(const QString &role, const QString &text);

    // The running game's id of the service that plays the given wire game type
    // ("Backgammon", "Ludo", "SnakesAndLadders"); set by the game manager.
    static std::function<QString(const QString &wire_game_type)> game_id_lookup;

    QString _resolve_portal_base_url() const;
    // The JSON of both requests, built as sent (nulls already removed).
    QJsonObject report_body(int kind, int severity, const QString &description, const QVariantMap &seed,
                            const QVariantMap &ai_result, const QVariantList &transcript) const;
    QJsonObject assist_body(const QVariantList &history, int kind, int severity, const QVariantMap &seed,
                            int rounds_used) const;
    QJsonObject _build_context(const QVariantMap &seed, bool full) const;
    // The multipart form of a request with a screenshot.
    static QByteArray multipart_body(const QByteArray &boundary, const QByteArray &json, const QByteArray &jpeg);
    // BOUNDARY_PREFIX and random hex, drawn again until no part holds it.
    static QByteArray make_boundary(const QList<QByteArray> &parts);
    static QJsonValue without_nulls(const QJsonValue &value);
    static QString kind_name(int kind);
    static QString severity_name(int severity);
    static QVariantMap decision_from(const QJsonObject &answer);

private:
    struct Posted
    {
        bool ok = false;
        QString body;
    };
    QCoro::Task<Posted> _post_async(QString url, QJsonObject json, QByteArray screenshot);

    QPointer<BackendSession> _session;
    QPointer<NetworkClient> _net;
    QPointer<QObject> _host;
    TitleDataLookup _title_data_lookup;
    QPointer<QNetworkAccessManager> _nam;
};
