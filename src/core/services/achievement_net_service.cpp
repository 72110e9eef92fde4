/*
 * Keeps a local list of achievement rewards that are waiting to be claimed, fed by three kinds of
 * server message. An earned message adds an entry, a successful claim response removes one, and a
 * list response replaces them all. _claims holds the entries in order and _keys their identities,
 * so both must change together. A refresh is answered by one signal, whether the list arrives, the
 * watchdog fires, the client is offline or the service is disposed.
 */
#include "core/services/achievement_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>
#include <QJsonArray>

// The identity of an entry in _keys: id "win" at level 2 gives "win|2", so levels of one
// achievement are separate claims.
QString AchievementClaim::key_of(const QString &achievement_id, int level)
{
    return QStringLiteral("%1|%2").arg(achievement_id).arg(level);
}

AchievementClaim AchievementClaim::from(const QJsonObject &data)
{
    AchievementClaim c;
    c.AchievementId = Wire::as_str(data, "AchievementId");
    c.Level = int(Wire::as_int(data, "Level"));
    c.FarsiTitle = Wire::as_str(data, "FarsiTitle");
    c.FarsiDescription = Wire::as_str(data, "FarsiDescription");
    c.EarnedAt = Wire::as_int(data, "EarnedAt");
    return c;
}

QVariantMap AchievementClaim::to_variant() const
{
    return {{"AchievementId", AchievementId},
            {"Level", Level},
            {"FarsiTitle", FarsiTitle},
            {"FarsiDescription", FarsiDescription},
            {"EarnedAt", EarnedAt}};
}

AchievementNetService::AchievementNetService(NetworkClient *net, QObject *parent) : NetworkService(net, parent)
{
    // Registered so that the claim types can travel through queued signals and QVariant.
    qRegisterMetaType<AchievementClaim>();
    qRegisterMetaType<QList<AchievementClaim>>();
    subscribe(MessageType::ACHIEVEMENT_EARNED, [this](QJsonObject &m) { on_earned(m); });
    subscribe(MessageType::CLAIM_ACHIEVEMENT_REWARD_RESPONSE, [this](QJsonObject &m) { on_claim_response(m); });
    subscribe(MessageType::LIST_PENDING_CLAIMS_RESPONSE, [this](QJsonObject &m) { on_list(m); });
}

bool AchievementNetService::online() const
{
    // A connection alone is not enough; requests also wait for the sign-in.
    return _net && _net->is_connected_state() && _net->is_authenticated();
}

bool AchievementNetService::has_pending_for_achievement(const QString &achievement_id) const
{
    if (achievement_id.isEmpty())
        return false;
    for (const AchievementClaim &c : _claims)
        if (c.AchievementId == achievement_id)
            return true;
    return false;
}

bool AchievementNetService::has_pending_claim(const QString &achievement_id, int level) const
{
    return _keys.contains(AchievementClaim::key_of(achievement_id, level));
}

// 0 means that nothing is pending, which is unambiguous because only levels above 0 are stored.
int AchievementNetService::highest_pending_level(const QString &achievement_id) const
{
    int best = 0;
    for (const AchievementClaim &c : _claims)
        if (c.AchievementId == achievement_id && c.Level > best)
            best = c.Level;
    return best;
}

int AchievementNetService::lowest_pending_level(const QString &achievement_id) const
{
    int best = 0;
    // best == 0 stands for "none found yet". With levels 3 and 2 pending, best goes from 0 to 3 to
    // 2.
    for (const AchievementClaim &c : _claims)
        if (c.AchievementId == achievement_id && c.Level > 0 && (best == 0 || c.Level < best))
            best = c.Level;
    return best;
}

void AchievementNetService::cancel_watchdog()
{
    if (_watchdog)
        Clock::cancel(_watchdog);
    // Zero means no timer is set, so cancelling twice does no harm.
    _watchdog = 0;
}

void AchievementNetService::refresh_pending_claims(double timeout_sec)
{
    if (!online()) {
        qInfo().noquote() << QStringLiteral("AchievementNetService: RefreshPendingClaims called while offline; returning cached list");
        // At once, inside the call: a caller listens before it asks.
        emit pending_claims_refreshed(_claims);
        return;
    }
    // One request serves all callers: a second one gets its answer from the signal of the refresh
    // already running, and its own timeout is not used.
    if (_refresh_in_flight)
        return;
    _refresh_in_flight = true;
    cancel_watchdog();
    // Without this timer a lost answer would leave _refresh_in_flight set and block later
    // refreshes. The cached list is sent out unchanged.
    _watchdog = Clock::call_later(timeout_sec, this, [this] {
        _watchdog = 0;
        if (!_refresh_in_flight)
            return;
        qWarning().noquote() << QStringLiteral("AchievementNetService: ListPendingClaims timed out after %1s; resolving with cached list")
                                    .arg(int(_REFRESH_TIMEOUT_SEC));
        // Cleared before the emit, so that a listener can start a new refresh from its slot.
        _refresh_in_flight = false;
        emit pending_claims_refreshed(_claims);
    });
    send(MessageType::LIST_PENDING_CLAIMS_REQUEST, QJsonObject{{"Reserved", 0}});
    qInfo().noquote() << QStringLiteral("AchievementNetService: sent ListPendingClaimsRequest");
}

void AchievementNetService::send_claim_request(const QString &achievement_id, int level)
{
    if (achievement_id.isEmpty() || level <= 0) {
        qWarning().noquote() << QStringLiteral("AchievementNetService: invalid claim request id='%1' level=%2").arg(achievement_id).arg(level);
        return;
    }
    if (!online()) {
        qWarning().noquote() << QStringLiteral("AchievementNetService: SendClaimRequest called while offline");
        return;
    }
    // Nothing is removed from the list yet; that waits for a successful response, so a refused or
    // lost claim stays pending.
    send(MessageType::CLAIM_ACHIEVEMENT_REWARD, QJsonObject{{"AchievementId", achievement_id}, {"Level", level}});
    qInfo().noquote() << QStringLiteral("AchievementNetService: sent ClaimAchievementReward id=%1 level=%2").arg(achievement_id).arg(level);
}

void AchievementNetService::on_earned(QJsonObject &msg)
{
    const AchievementClaim claim = AchievementClaim::from(msg);
    // A repeated message for a known id and level is dropped without a signal, so listeners hear
    // of each pending claim once.
    if (claim.AchievementId.isEmpty() || claim.Level <= 0 || _keys.contains(claim.key()))
        return;
    _claims.append(claim);
    _keys.insert(claim.key());
    emit achievement_earned(claim);
    emit pending_claims_changed();
}

void AchievementNetService::on_claim_response(QJsonObject &msg)
{
    const QString id = Wire::as_str(msg, "AchievementId");
    const int level = int(Wire::as_int(msg, "Level"));
    // A refusal or an incomplete answer is passed on, but the pending list stays as it is.
    if (!Wire::as_bool(msg, "Success") || id.isEmpty() || level <= 0) {
        emit claim_response_received(msg);
        return;
    }
    const QString key = AchievementClaim::key_of(id, level);
    // The list is searched only if the key was known. Removal comes before both signals, so their
    // listeners already see the claim gone.
    if (_keys.remove(key))
        _claims.removeIf([&](const AchievementClaim &c) { return c.AchievementId == id && c.Level == level; });
    emit claim_response_received(msg);
    emit pending_claims_changed();
}

void AchievementNetService::on_list(QJsonObject &msg)
{
    const QJsonValue list = msg.value(QLatin1String("PendingClaims"));
    // A missing or wrongly typed list counts as empty and therefore clears the cache.
    const QJsonArray entries = list.isArray() ? list.toArray() : QJsonArray();
    _claims.clear();
    _keys.clear();
    for (const QJsonValue &v : entries) {
        if (!v.isObject())
            continue;
        const AchievementClaim claim = AchievementClaim::from(v.toObject());
        // Entries without an id or a positive level are skipped, and of duplicates the first is
        // kept.
        if (claim.AchievementId.isEmpty() || claim.Level <= 0 || _keys.contains(claim.key()))
            continue;
        _claims.append(claim);
        _keys.insert(claim.key());
    }
    // A list that arrives with no refresh waiting, for example after the timeout, still updates
    // the cache but does not report a refresh.
    if (_refresh_in_flight) {
        _refresh_in_flight = false;
        cancel_watchdog();
        emit pending_claims_refreshed(_claims);
    }
    emit pending_claims_changed();
}

void AchievementNetService::_on_disposed()
{
    // A waiting refresh is ended with an empty list, so its caller is not left without an answer
    // once the watchdog is cancelled.
    if (_refresh_in_flight) {
        _refresh_in_flight = false;
        cancel_watchdog();
        emit pending_claims_refreshed({});
    }
    cancel_watchdog();
    _claims.clear();
    _keys.clear();
}
