#pragma once

#include "core/services/network_service.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QVariantMap>

// One achievement level the player has reached and not yet claimed.
struct AchievementClaim
{
    QString AchievementId;
    int Level = 0;
    QString FarsiTitle;
    QString FarsiDescription;
    qint64 EarnedAt = 0;

    // "id|level": at most one claim is held per key.
    QString key() const { return key_of(AchievementId, Level); }
    static QString key_of(const QString &achievement_id, int level);
    static AchievementClaim from(const QJsonObject &data);
    QVariantMap to_variant() const;
};

// The player's pending achievement claims: learned as they are earned, fetched whole on
// request (one request in flight, answered from the held list when the server is slow or
// the socket is down), and the claims sent with their answers passed on.
class AchievementNetService : public NetworkService
{
    Q_OBJECT
public:
    static constexpr double _REFRESH_TIMEOUT_SEC = 10.0;

    explicit AchievementNetService(NetworkClient *net, QObject *parent = nullptr);

    QList<AchievementClaim> pending_claims() const { return _claims; }
    int pending_count() const { return int(_claims.size()); }
    bool has_pending_for_achievement(const QString &achievement_id) const;
    bool has_pending_claim(const QString &achievement_id, int level) const;
    int highest_pending_level(const QString &achievement_id) const;
    int lowest_pending_level(const QString &achievement_id) const;
    bool refresh_in_flight() const { return _refresh_in_flight; }

    // Completes with pending_claims_refreshed: the server's list, the held list after the
    // watchdog, an empty list when disposed meanwhile, or the held list at once, inside
    // this call, while the socket is not authenticated.
    void refresh_pending_claims(double timeout_sec = _REFRESH_TIMEOUT_SEC);
    void send_claim_request(const QString &achievement_id, int level);

signals:
    void achievement_earned(const AchievementClaim &claim);
    void pending_claims_changed();
    void claim_response_received(const QJsonObject &response);
    void pending_claims_refreshed(const QList<AchievementClaim> &claims);

protected:
    void _on_disposed() override;

private:
    bool online() const;
    void on_earned(QJsonObject &msg);
    void on_claim_response(QJsonObject &msg);
    void on_list(QJsonObject &msg);
    void cancel_watchdog();

    QList<AchievementClaim> _claims;
    QSet<QString> _keys;
    bool _refresh_in_flight = false;
    quint64 _watchdog = 0;
};

Q_DECLARE_METATYPE(AchievementClaim)
