/*
 * Sends reward claims over the socket and lets each caller await its own answer. claim_reward()
 * files a pending claim under the reward's key, sends the message and sleeps until the claim
 * signals finished(). on_response() finds the claim by key and completes it, or a timer emits the
 * same signal with the claim still open. Each way out returns one record built by result(), so
 * callers check "ok" instead of catching errors.
 */
#include "core/services/reward_net_service.h"

#include "core/app_info.h"
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>
#include <QCoroSignal>
#include <memory>

void RewardPendingClaim::complete(bool ok, const QJsonObject &reward_record, const QString &why)
{
    if (done)
        return;
    done = true;
    success = ok;
    reward = reward_record;
    error = why;
    // Emitted last because the waiting claim_reward() may resume inside this call and reads the
    // fields set above.
    emit finished();
}

RewardNetService::RewardNetService(NetworkClient *net, QObject *parent)
    : NetworkService(net, parent), sample_rewards_when_signed_out(AppInfo::is_debug_build())
{
    subscribe(MessageType::CLAIM_REWARD_RESPONSE, [this](QJsonObject &m) { on_response(m); });
}

QJsonObject RewardNetService::result(bool ok, const QJsonObject &reward, const QString &error, bool timed_out)
{
    return QJsonObject{{"ok", ok}, {"reward", reward}, {"error", error}, {"timed_out", timed_out}};
}

QJsonObject RewardNetService::sample_reward(const QString &reward_key, const QString &source)
{
    struct Row
    {
        const char *key;
        int coins, gems, xp, level;
        const char *title;
    };
    static const Row rows[] = {
        {"level_up_2", 2500, 500, 100, 2, "ارتقا به لول ۲"},
        {"daily_reward", 1000, 50, 50, 3, "جایزه روزانه"},
        {"achievement_complete", 0, 20, 30, 1, "دستاورد تکمیل شد"},
        {"welcome_bonus", 5000, 100, 0, 1, "پاداش خوش‌آمدگویی"},
        {"tournament_reward", 10000, 250, 200, 5, "پاداش تورنومنت"},
    };
    // These values stay when no row matches: an unlisted key "abc" yields 100 coins, 10 gems, 25
    // XP, level 1 and the title "abc".
    int coins = 100, gems = 10, xp = 25, level = 1;
    QString title = reward_key;
    for (const Row &r : rows) {
        if (reward_key == QLatin1String(r.key)) {
            coins = r.coins;
            gems = r.gems;
            xp = r.xp;
            level = r.level;
            title = QString::fromUtf8(r.title);
        }
    }
    return QJsonObject{{"Key", reward_key},   {"Source", source}, {"CoinAmount", coins}, {"GemAmount", gems},
                       {"XpAmount", xp},      {"Level", level},   {"Title", title},      {"Description", ""}};
}

// The strings are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller moves on during a co_await.
QCoro::Task<QJsonObject> RewardNetService::claim_reward(QString reward_key, QString source, int timeout_ms)
{
    // The service may be deleted during any wait below, so members are reached through this
    // pointer after a co_await.
    QPointer<RewardNetService> self(this);
    if (reward_key.isEmpty()) {
        qCritical().noquote() << QStringLiteral("RewardNetService: rewardKey required");
        co_return result(false, {}, QStringLiteral("rewardKey required"));
    }
    if (is_logged_in_provider && !is_logged_in_provider()) {
        co_await Clock::sleep(_OFFLINE_DELAY_MS / 1000.0);
        // Made-up rewards are a preview for developers; a release build must not pass
        // them off as claimed.
        if (!self || !self->sample_rewards_when_signed_out)
            co_return result(false, {}, QStringLiteral("not logged in"));
        co_return result(true, sample_reward(reward_key, source), QString());
    }
    if (!_net || !_net->is_connected_state() || !_net->is_authenticated()) {
        co_await Clock::sleep(_OFFLINE_DELAY_MS / 1000.0);
        // result() is static and no member is touched after the sleep, so this path needs no check
        // of self.
        co_return result(false, {}, QStringLiteral("not connected"));
    }
    // The key is what ties an answer to its claim, so a second claim with the same key would
    // replace the first one's entry and leave it unanswered.
    if (_pending.contains(reward_key)) {
        qCritical().noquote() << QStringLiteral("RewardNetService: claim already inflight for %1").arg(reward_key);
        co_return result(false, {}, QStringLiteral("claim already inflight"));
    }

    // Owned here, not by the service: a disposed or deleted service still lets the
    // caller's wait end by its time-out.
    auto pending = std::make_unique<PendingClaim>();
    PendingClaim *claim = pending.get();
    // Filed before sending, so that the entry is already there whenever the answer comes.
    _pending.insert(reward_key, claim);
    send(MessageType::CLAIM_REWARD, QJsonObject{{"RewardKey", reward_key}, {"Source", source}});
    qInfo().noquote() << QStringLiteral("RewardService: ClaimReward sent key=%1 source=%2").arg(reward_key, source);

    // The timer emits finished() without setting done, which is how the code after the wait tells
    // a time-out from an answer. The default 20000 ms becomes 20.0 seconds here.
    const quint64 timer = Clock::call_later(timeout_ms / 1000.0, claim, [claim] { emit claim->finished(); });
    co_await qCoro(claim, &PendingClaim::finished);
    Clock::cancel(timer);
    // Removes the entry only if it still points to this claim, and only if the service is still
    // alive.
    if (self && self->_pending.value(reward_key) == claim)
        self->_pending.remove(reward_key);

    if (!claim->done) {
        const QString why = QStringLiteral("ClaimReward timed out after %1ms").arg(timeout_ms);
        qCritical().noquote() << QStringLiteral("RewardNetService: %1").arg(why);
        co_return result(false, {}, why, true);
    }
    if (!claim->success) {
        const QString why = claim->error.isEmpty() ? QStringLiteral("Claim failed") : claim->error;
        qCritical().noquote() << QStringLiteral("RewardNetService: claim failed: %1").arg(why);
        co_return result(false, {}, why);
    }
    const QJsonObject reward = claim->reward;
    if (self)
        emit self->reward_claimed(reward);
    co_return result(true, reward, QString());
}

void RewardNetService::on_response(QJsonObject &msg)
{
    const QJsonValue rv = msg.value(QLatin1String("ClaimedReward"));
    const QJsonObject reward = rv.isObject() ? rv.toObject() : QJsonObject();
    const QString key = Wire::as_str(reward, "Key");
    const bool success = Wire::as_bool(msg, "Success");
    const QString message = Wire::as_str(msg, "Message");

    PendingClaim *claim = nullptr;
    // An answer without a key can be matched only when exactly one claim is waiting; with two or
    // more it would be a guess, so claim stays null and the answer is logged and dropped.
    if (!key.isEmpty()) {
        claim = _pending.value(key);
    } else if (_pending.size() == 1) {
        claim = _pending.begin().value();
        qWarning().noquote() << QStringLiteral("RewardService: response had empty key, matched by single-pending fallback");
    }
    // The stored QPointer reads as null once its claim is destroyed; done catches a second answer
    // that arrives before the entry is removed.
    if (!claim || claim->done) {
        qWarning().noquote() << QStringLiteral("RewardService: orphan ClaimRewardResponse success=%1 key=%2 message=%3")
                                    .arg(success ? QStringLiteral("true") : QStringLiteral("false"), key, message);
        return;
    }
    // Success without a reward record counts as a failure, because the caller would have nothing
    // to show. If the message is empty too, claim_reward() reports "Claim failed".
    if (success && !reward.isEmpty())
        claim->complete(true, reward, QString());
    else
        claim->complete(false, {}, message);
}
