#pragma once

#include "core/services/network_service.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

// One reward claim waiting for its answer; only its first completion counts.
class RewardPendingClaim : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    bool success = false;
    QJsonObject reward;
    QString error;
    void complete(bool ok, const QJsonObject &reward_record, const QString &why);
signals:
    void finished();
};

// Claims a reward waiting in the player's inventory over the socket: one awaitable call
// per claim, its answer matched by the reward's key, ending by a time-out at the latest.
class RewardNetService : public NetworkService
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;
    static constexpr int _OFFLINE_DELAY_MS = 150;

    using PendingClaim = RewardPendingClaim;

    explicit RewardNetService(NetworkClient *net, QObject *parent = nullptr);

    // Whether a player is signed in; unset counts as signed in.
    std::function<bool()> is_logged_in_provider;
    // Signed out, a debug build answers with sample rewards (the rewards screen's
    // preview); a release build refuses. Set per build; tests choose.
    bool sample_rewards_when_signed_out;

    // {"ok", "reward", "error", "timed_out"}
    QCoro::Task<QJsonObject> claim_reward(QString reward_key, QString source, int timeout_ms = DEFAULT_TIMEOUT_MS);

    int claims_in_flight() const { return int(_pending.size()); }
    // The preview rewards a debug build answers with while nobody is signed in.
    static QJsonObject sample_reward(const QString &reward_key, const QString &source);

signals:
    void reward_claimed(const QJsonObject &reward);

private:
    static QJsonObject result(bool ok, const QJsonObject &reward, const QString &error, bool timed_out = false);
    void on_response(QJsonObject &msg);

    QHash<QString, QPointer<PendingClaim>> _pending;
};
