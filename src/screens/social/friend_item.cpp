/*
 * Derives what a friend row shows from a single model record. set_row stores the record, hands the
 * avatar and league line to the base row and emits one signal, after which the QML properties are
 * read again from that stored record. Nothing derived is cached here, so a reused delegate shows
 * the new record as soon as the row is set.
 */
#include "screens/social/friend_item.h"

#include "core/json_read.h"
#include "match/overlays/social_league.h"
#include "screens/social/friends_texts.h"
#include "shared/ui/design.h"

FriendItem::FriendItem(QQuickItem *parent) : PlayerRow(parent)
{
    mark_scene_root();
}

QString FriendItem::name_of(const QVariant &d)
{
    // Other types are refused before toMap, so a plain string or number gives an empty name.
    if (!d.isValid() || d.isNull() || (d.metaType().id() != QMetaType::QVariantMap && d.metaType().id() != QMetaType::QJsonObject))
        return {};
    const QVariantMap m = d.toMap();
    const QString username = m.value(QStringLiteral("Username")).toString();
    return username.isEmpty() ? m.value(QStringLiteral("DisplayName")).toString() : username;
}

QVariantMap FriendItem::row_of(const QJsonObject &data, bool badge_enabled)
{
    return {{QStringLiteral("data"), data.toVariantMap()},
            {QStringLiteral("badge"), badge_enabled},
            {QStringLiteral("presence"), QStringLiteral("unknown")},
            {QStringLiteral("adding"), false}};
}

bool FriendItem::is_friend(const QVariantMap &row)
{
    const QVariantMap d = row.value(QStringLiteral("data")).toMap();
    const QVariant v = d.value(QStringLiteral("IsFriend"));
    // A missing or null IsFriend falls back on where the row stands: badge false means the friends
    // list, so it is a friend, and badge true means a search result, so it is not.
    return v.isValid() && !v.isNull() ? v.toBool() : !row.value(QStringLiteral("badge")).toBool();
}

QJsonObject FriendItem::data() const
{
    return QJsonObject::fromVariantMap(_row.value(QStringLiteral("data")).toMap());
}

bool FriendItem::badge_enabled() const
{
    return _row.value(QStringLiteral("badge")).toBool();
}

void FriendItem::set_row(const QVariant &row)
{
    _row = row.toMap();
    const QJsonObject d = data();
    // Cups of any other shape are passed on as an empty map.
    const QVariant cups = d.value(QLatin1String("LeagueCups")).isObject() ? d.value(QLatin1String("LeagueCups")).toObject().toVariantMap()
                                                                           : QVariantMap();
    const QJsonObject info = SocialLeague::for_player(d.value(QLatin1String("MasterPlayerId")).toString(), cups);
    show_player(d.value(QLatin1String("AvatarUrl")).toString(), info, SocialLeague::line_league(info),
                SocialLeague::game_name(info.value(QLatin1String("game")).toString()));
    emit shown_changed();
}

QString FriendItem::username_text() const
{
    return name_of(_row.value(QStringLiteral("data")));
}

QString FriendItem::full_name_text() const
{
    return data().value(QLatin1String("DisplayName")).toString();
}

bool FriendItem::full_name_visible() const
{
    const QString full = full_name_text();
    // With no user name, username_text falls back on the display name. The two are then equal and
    // the second line stays hidden instead of repeating the first.
    return !full.isEmpty() && full != username_text();
}

bool FriendItem::invite_visible() const
{
    // The empty test matters because is_friend answers true for an empty row, whose badge reads as
    // false.
    return !_row.isEmpty() && is_friend(_row);
}

bool FriendItem::add_enabled() const
{
    return !_row.value(QStringLiteral("adding")).toBool();
}

bool FriendItem::presence_visible() const
{
    const QString s = _row.value(QStringLiteral("presence")).toString();
    // "unknown" and "hidden" show no presence at all, and neither does a search result.
    return !badge_enabled() && (s == u"online" || s == u"offline");
}

QString FriendItem::presence_text() const
{
    // Any state but "online" reads as offline here, so the text means something only while
    // presence_visible is true.
    return _row.value(QStringLiteral("presence")).toString() == u"online" ? FriendsTexts::ONLINE : FriendsTexts::OFFLINE;
}

QColor FriendItem::presence_color() const
{
    return _row.value(QStringLiteral("presence")).toString() == u"online" ? Design::B_CRYSTAL
                                                                          : Design::TEXT_MUTED;
}
