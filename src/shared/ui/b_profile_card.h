#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>

// The player's card: name, level, XP bar, league medal, tier, cups and avatar frame.
class BProfileCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BProfileCardBase)
public:
    explicit BProfileCard(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    Q_INVOKABLE void set_player_name(const QString &display_name);
    Q_INVOKABLE void set_level(int level);
    Q_INVOKABLE void set_xp(qint64 current, qint64 required);
    Q_INVOKABLE void set_league(const QUrl &medal, const QString &tier_text, qint64 cups, const QString &game_name);
    Q_INVOKABLE void set_league_frame(const QUrl &frame);
};
