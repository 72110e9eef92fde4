/*
 * Listens for the ACHIEVEMENT_UNLOCKED message and writes its fields to the info log as one line;
 * no state is kept and no signal is raised.
 */
#include "core/services/achievement_notification_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>

AchievementNotificationService::AchievementNotificationService(NetworkClient *net, QObject *parent)
    : NetworkService(net, parent)
{
    subscribe(MessageType::ACHIEVEMENT_UNLOCKED, [this](QJsonObject &m) { on_unlocked(m); });
}

void AchievementNotificationService::on_unlocked(QJsonObject &msg)
{
    // Turns a flag into the word true or false, so the log line does not show 1 or 0.
    const auto flag = [&msg](const char *key) {
        return Wire::as_bool(msg, QLatin1String(key)) ? QStringLiteral("true") : QStringLiteral("false");
    };
    // Each arg() fills the lowest marker still open, so the calls must keep the order of the
    // numbers; the two-argument call fills %3 and %4 together.
    qInfo().noquote() << QStringLiteral("[ACHIEVEMENTS-LEGACY] AchievementUnlocked id=%1 level=%2 leveledUp=%3 "
                                        "completed=%4 coins=%5 gems=%6 xp=%7")
                             .arg(Wire::as_str(msg, "AchievementId"))
                             .arg(Wire::as_int(msg, "NewLevel"))
                             .arg(flag("LeveledUp"), flag("Completed"))
                             .arg(Wire::as_int(msg, "CoinReward"))
                             .arg(Wire::as_int(msg, "GemReward"))
                             .arg(Wire::as_int(msg, "XpReward"));
}
