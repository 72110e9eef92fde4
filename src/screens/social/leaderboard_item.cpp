/*
 * Turns one leaderboard record into what a row shows. set_data() packs its arguments with row_of()
 * and passes them to set_row(), which stores the record, hands avatar and leagues to the base row
 * and emits shown_changed. The text getters keep no copies but read the stored record on each
 * call, so they follow it without further updates.
 */
#include "screens/social/leaderboard_item.h"

#include "core/json_read.h"
#include "match/overlays/social_league.h"
#include "screens/social/leaderboard_texts.h"
#include "shared/ui/b_currency_pill.h"

LeaderboardItem::LeaderboardItem(QQuickItem *parent) : PlayerRow(parent)
{
    mark_scene_root();
}

QVariantMap LeaderboardItem::row_of(const QJsonObject &entry, const QUrl &score_icon, const QString &game, bool is_me)
{
    return {{QStringLiteral("entry"), entry.toVariantMap()},
            {QStringLiteral("score_icon"), score_icon},
            {QStringLiteral("game"), game},
            {QStringLiteral("is_me"), is_me}};
}

void LeaderboardItem::set_data(const QVariantMap &entry, const QUrl &score_icon, const QString &game, bool is_me)
{
    set_row(row_of(QJsonObject::fromVariantMap(entry), score_icon, game, is_me));
}

void LeaderboardItem::set_row(const QVariant &row)
{
    // Anything that is not a map becomes an empty one, which then counts as an empty entry.
    _row = row.toMap();
    const QVariantMap e = entry();
    const QString game = _row.value(QStringLiteral("game")).toString();
    // An empty entry gets tier 0 directly, without a league lookup for a player id that does not
    // exist.
    const QJsonObject info = e.isEmpty() ? QJsonObject{{"tier", 0}, {"sub", 0}}
                                         : SocialLeague::for_player(e.value(QStringLiteral("PlayerId")).toString(),
                                                                    e.value(QStringLiteral("LeagueCups")).toMap());
    show_player(e.value(QStringLiteral("AvatarUrl")).toString(), info, SocialLeague::board_league(e, game));
    emit shown_changed();
}

QString LeaderboardItem::rank_text() const
{
    const qint64 rank = JsonRead::whole64_of(entry().value(QStringLiteral("Rank")));
    // A rank the service cannot have meant is no number.
    return rank >= 1 ? QString::number(rank) : LeaderboardTexts::NO_NAME;
}

QString LeaderboardItem::username_text() const
{
    const QString name = entry().value(QStringLiteral("DisplayName")).toString();
    return is_empty() || name.isEmpty() ? LeaderboardTexts::NO_NAME : name;
}

QString LeaderboardItem::score_text() const
{
    return BCurrencyPill::format_amount(JsonRead::whole64_of(entry().value(QStringLiteral("Score"))));
}

QUrl LeaderboardItem::score_icon() const
{
    // An empty entry hides the icon even if the record carries one.
    return is_empty() ? QUrl() : _row.value(QStringLiteral("score_icon")).toUrl();
}

QString LeaderboardItem::style_name() const
{
    return _row.value(QStringLiteral("is_me")).toBool() ? QStringLiteral("b_row_me") : QStringLiteral("b_row");
}

void PodiumCard::set_medal(const QUrl &m)
{
    // Setting the same medal again emits nothing, so bindings are not run for no change.
    if (m == _medal)
        return;
    _medal = m;
    emit medal_changed();
}
