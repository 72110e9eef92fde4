#include "backend/service_data.h"

#include <QFile>
#include <QJsonDocument>

namespace local_service::ServiceData {

namespace {

QJsonArray load_array(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "ServiceData: cannot read" << path;
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isArray())
        qWarning().noquote() << "ServiceData:" << path << "is not a JSON array";
    return doc.array();
}

QJsonObject range(int min, int max)
{
    QJsonObject r{{"min", min}};
    if (max >= 0)
        r.insert("max", max);
    return r;
}

QJsonObject sub_level(int min, int max, int fee, int win_coins, int win_xp, int win_cups, int loss_coins, int loss_xp,
                      int loss_cups, int coin_tenths)
{
    const auto coins = [coin_tenths](int c) { return c * coin_tenths / 10; };
    return {{"cupRange", range(min, max)},
            {"entryFee", coins(fee)},
            {"rewards", QJsonObject{{"win", QJsonObject{{"coins", coins(win_coins)}, {"xp", win_xp}, {"cups", win_cups}}},
                                    {"loss", QJsonObject{{"coins", coins(loss_coins)}, {"xp", loss_xp}, {"cups", loss_cups}}}}}};
}

} // namespace

QJsonObject league_form(int t)
{
    return {{"bronze", QJsonObject{{"name", "BronzeLeague"}, {"cupRange", range(0, 300)},
                                   {"subLevels", QJsonObject{{"low", sub_level(0, 100, 1000, 1900, 100, 20, -1000, 25, -15, t)},
                                                             {"medium", sub_level(101, 200, 2000, 3800, 150, 25, -2000, 35, -20, t)},
                                                             {"high", sub_level(201, 300, 3000, 5700, 200, 30, -3000, 45, -25, t)}}}}},
            {"silver", QJsonObject{{"name", "SilverLeague"}, {"cupRange", range(301, 700)},
                                   {"subLevels", QJsonObject{{"low", sub_level(301, 433, 5000, 9500, 300, 35, -5000, 75, -30, t)},
                                                             {"medium", sub_level(434, 566, 7500, 14250, 450, 40, -7500, 100, -35, t)},
                                                             {"high", sub_level(567, 700, 10000, 19000, 600, 45, -10000, 150, -40, t)}}}}},
            {"gold", QJsonObject{{"name", "GoldLeague"}, {"cupRange", range(701, -1)},
                                 {"subLevels", QJsonObject{{"low", sub_level(701, 967, 15000, 28500, 800, 50, -15000, 200, -45, t)},
                                                           {"medium", sub_level(968, 1234, 20000, 38000, 1000, 55, -20000, 250, -50, t)},
                                                           {"high", sub_level(1235, -1, 25000, 47500, 1200, 60, -25000, 300, -55, t)}}}}}};
}

QJsonArray catalog()
{
    return load_array(QStringLiteral(":/local_service/catalog.json"));
}

QJsonArray achievements()
{
    return load_array(QStringLiteral(":/local_service/achievements.json"));
}

QJsonObject leagues()
{
    return {{"backgammon", league_form(10)}, {"ludo", league_form(8)}, {"snakeLadder", league_form(6)}};
}

QJsonObject daily_reward()
{
    return {{"key", DAILY_REWARD_ITEM},
            {"source", "DailyReward"},
            {"title", QStringLiteral("جایزه روزانه")},
            {"description", QStringLiteral("جایزه ورود روزانه شما آماده است.")},
            {"level", 1},
            {"coinAmount", 500},
            {"gemAmount", 5},
            {"xpAmount", 50}};
}

QJsonObject level_up_reward(int level)
{
    return {{"key", QStringLiteral("level_up_%1").arg(level)},
            {"source", "LevelUp"},
            {"title", QStringLiteral("ارتقا به سطح %1").arg(level)},
            {"description", QStringLiteral("جایزه رسیدن به سطح تازه")},
            {"level", level},
            {"coinAmount", 500 * level},
            {"gemAmount", 10},
            {"xpAmount", 0}};
}

} // namespace local_service::ServiceData
