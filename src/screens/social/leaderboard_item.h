#pragma once

#include "screens/social/player_row.h"

#include <QJsonObject>
#include <QUrl>
#include <QVariant>

// One leaderboard entry (scene "scenes/shared/leaderboard_item"; also the own-rank row):
// rank, name, score with the metric's icon, head, league frame (the player's best league)
// and the league line of the board's game. A delegate of a PooledRecordModel: its `row` is
// {"entry": LeaderboardEntry, "score_icon", "game", "is_me"} (set_data's arguments).
class LeaderboardItem : public PlayerRow
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeaderboardItemBase)
    Q_PROPERTY(QVariant row READ row WRITE set_row NOTIFY shown_changed)
    Q_PROPERTY(QString rank_text READ rank_text NOTIFY shown_changed)
    Q_PROPERTY(QString username_text READ username_text NOTIFY shown_changed)
    Q_PROPERTY(QString score_text READ score_text NOTIFY shown_changed)
    Q_PROPERTY(QUrl score_icon READ score_icon NOTIFY shown_changed)
    Q_PROPERTY(bool league_row_visible READ league_row_visible NOTIFY shown_changed)
    Q_PROPERTY(QString style_name READ style_name NOTIFY shown_changed)
    Q_PROPERTY(bool is_empty READ is_empty NOTIFY shown_changed)

public:
    explicit LeaderboardItem(QQuickItem *parent = nullptr);

    // The row record of set_data(entry, score_icon, game, is_me).
    static QVariantMap row_of(const QJsonObject &entry, const QUrl &score_icon, const QString &game, bool is_me);
    Q_INVOKABLE void set_data(const QVariantMap &entry, const QUrl &score_icon, const QString &game, bool is_me);

    QVariant row() const { return _row; }
    void set_row(const QVariant &row);
    QVariantMap entry() const { return _row.value(QStringLiteral("entry")).toMap(); }
    bool is_empty() const { return entry().isEmpty(); }

    QString rank_text() const;
    QString username_text() const;
    QString score_text() const;
    QUrl score_icon() const;
    bool league_row_visible() const { return line_tier() > 0; }
    QString style_name() const;

signals:

private:
    QVariantMap _row;
};

// A place on the podium: a leaderboard row without rank, with its place's medal; an empty
// entry shows "—" and no score or head.
class PodiumCard : public LeaderboardItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PodiumCardBase)
    Q_PROPERTY(QUrl medal READ medal WRITE set_medal NOTIFY medal_changed)
public:
    using LeaderboardItem::LeaderboardItem;
    QUrl medal() const { return _medal; }
    void set_medal(const QUrl &m);

signals:
    void medal_changed();

private:
    QUrl _medal;
};
