#pragma once

#include <QJsonObject>
#include <QString>

// The one rule by which the screens name a friend record (a FriendRecord as the friends
// screen hands it on): its user name, else its display name; "" for no record.
namespace FriendNames {

inline QString name_of(const QJsonObject &record)
{
    const QString username = record.value(QLatin1String("Username")).toString();
    return username.isEmpty() ? record.value(QLatin1String("DisplayName")).toString() : username;
}

} // namespace FriendNames
