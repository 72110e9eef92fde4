#pragma once

#include "shared/ui/ui_control.h"

#include <QJsonObject>
#include <QUrl>

// What the friend and leaderboard rows share: the player's head, the league frame round it
// and the league line under the name.
class PlayerRow : public UiControl
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString avatar READ avatar NOTIFY shown_changed)
    Q_PROPERTY(int frame_tier READ frame_tier NOTIFY shown_changed)
    Q_PROPERTY(int frame_sub READ frame_sub NOTIFY shown_changed)
    Q_PROPERTY(QString league_text READ league_text NOTIFY shown_changed)
    Q_PROPERTY(QUrl league_medal READ league_medal NOTIFY shown_changed)
public:
    explicit PlayerRow(QQuickItem *parent = nullptr);

    // {"tier", "sub", "cups", "game"} of the frame.
    QJsonObject get_league_info() const { return _info; }
    QString avatar() const { return _avatar; }
    int frame_tier() const;
    int frame_sub() const;
    QString league_text() const { return _league_text; }
    QUrl league_medal() const { return _league_medal; }

signals:
    void shown_changed();

protected:
    // The player now shown: the head, the frame's league, and the line's league ({"tier",
    // "sub"}, tier 0 for no line) with what follows its name (" · " and the game).
    void show_player(const QString &avatar, const QJsonObject &frame_info, const QJsonObject &line,
                     const QString &line_game = {});
    int line_tier() const { return _line_tier; }

private:
    QString _avatar;
    QJsonObject _info;
    int _line_tier = 0;
    QString _league_text;
    QUrl _league_medal;
};
