/*
 * Prepares the league data a row displays: the frame's tier and sub are read from the stored JSON
 * on request, the line's text and medal are worked out once per player.
 */
#include "screens/social/player_row.h"

#include "core/json_read.h"
#include "match/overlays/social_league.h"

PlayerRow::PlayerRow(QQuickItem *parent) : UiControl(parent) {}

int PlayerRow::frame_tier() const
{
    return JsonRead::whole(_info, QStringLiteral("tier"));
}

int PlayerRow::frame_sub() const
{
    return JsonRead::whole(_info, QStringLiteral("sub"));
}

// Does not emit shown_changed, so the caller has to do so for bindings to follow.
void PlayerRow::show_player(const QString &avatar, const QJsonObject &frame_info, const QJsonObject &line,
                            const QString &line_game)
{
    _avatar = avatar;
    _info = frame_info;
    _line_tier = JsonRead::whole(line, QStringLiteral("tier"));
    _league_text.clear();
    if (_line_tier > 0) {
        _league_text = SocialLeague::tier_label(_line_tier, JsonRead::whole(line, QStringLiteral("sub")));
        if (!line_game.isEmpty())
            _league_text += QStringLiteral(" · ") + line_game;
    }
    _league_medal = SocialLeague::medal_url(_line_tier);
}
