#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

struct _RewardPackEntry
{
    QString IconKey; // "Golds", "Gems" or "Energy"
    qint64 Amount = 0;
};

// One claimable reward of the inventory, as the inbox lists it.
struct _RewardDef
{
    QString Id;
    QString Source;
    QString FarsiTitle;
    QString FarsiDescription;
    QString IconKey = QStringLiteral("Chest");
    int Level = 1;
    bool IsClaimed = false;
    QList<_RewardPackEntry> Pack;

    QVariantMap to_variant() const;
};

namespace reward_defs {

inline const QString REWARD_ITEM = QStringLiteral("9991da6d-5fa9-4c51-b3cb-3f8338da713d");
inline const QString DAILY_REWARD_ITEM = QStringLiteral("2938a0b5-4b47-4edd-b165-59e6c0acc5d9");

// A record from an entry's "DisplayProperties" (an object or JSON text of one), the older
// shape read as today's; nothing when it cannot be read.
std::optional<QJsonObject> record_from(const QJsonValue &display_properties, const QString &item_id);
// The definition of one inventory entry, if it makes a row; `daily` is the daily
// reward's configuration (an object, or none).
std::optional<_RewardDef> from_entry(const QJsonObject &entry, const QJsonValue &daily);
// Every row of an inventory's items, in their order.
QList<_RewardDef> from_inventory(const QJsonArray &items, const QJsonValue &daily);
// Whether an inventory still holds the reward (by item id or record key, without case).
bool inventory_holds(const QJsonArray &items, const QString &reward_id);
bool has_persian_letter(const QString &text);

// The row's icon: by source, else by icon key, else the common chest.
QString icon_for(const QString &source, const QString &icon_key);
// A pack chip's icon: Gems, Golds and Energy by the table; another key its own icon when
// it is a plain name the package holds, else the common chest.
QString chip_icon_for(const QString &icon_key);

} // namespace reward_defs
