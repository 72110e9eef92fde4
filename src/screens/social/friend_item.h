#pragma once

#include "screens/social/player_row.h"

#include <QColor>
#include <QJsonObject>
#include <QUrl>
#include <QVariant>

// One friend record in a list (scene "scenes/shared/friend_item"): name, head, league frame
// and line, online presence on the friends list, and one action: invite a friend to play
// or add a player as a friend. It is a delegate of a PooledRecordModel: its `row` is the
// model's record {"data": the FriendRecord, "badge": among search results, "presence":
// the presence state, "adding": an add under way}; the screen changes those fields in the
// model (its set_presence, set_adding and mark_as_friend), so a recycled row never
// carries another's state.
class FriendItem : public PlayerRow
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FriendItemBase)
    Q_PROPERTY(QVariant row READ row WRITE set_row NOTIFY shown_changed)
    Q_PROPERTY(int row_index MEMBER _index NOTIFY index_changed)
    Q_PROPERTY(QString username_text READ username_text NOTIFY shown_changed)
    Q_PROPERTY(QString full_name_text READ full_name_text NOTIFY shown_changed)
    Q_PROPERTY(bool full_name_visible READ full_name_visible NOTIFY shown_changed)
    Q_PROPERTY(bool league_visible READ league_visible NOTIFY shown_changed)
    Q_PROPERTY(bool sub_row_visible READ sub_row_visible NOTIFY shown_changed)
    Q_PROPERTY(bool invite_visible READ invite_visible NOTIFY shown_changed)
    Q_PROPERTY(bool add_visible READ add_visible NOTIFY shown_changed)
    Q_PROPERTY(bool add_enabled READ add_enabled NOTIFY shown_changed)
    Q_PROPERTY(bool badge_visible READ badge_visible NOTIFY shown_changed)
    Q_PROPERTY(bool presence_visible READ presence_visible NOTIFY shown_changed)
    Q_PROPERTY(QString presence_text READ presence_text NOTIFY shown_changed)
    Q_PROPERTY(QColor presence_color READ presence_color NOTIFY shown_changed)

public:
    explicit FriendItem(QQuickItem *parent = nullptr);

    // The name a screen calls a player by: the user name, else the display name; "" when
    // `d` is not a record.
    static QString name_of(const QVariant &d);
    // The model record of a row showing `data`.
    static QVariantMap row_of(const QJsonObject &data, bool badge_enabled);
    // The record's IsFriend, defaulting to the opposite of the badge flag.
    static bool is_friend(const QVariantMap &row);

    QVariant row() const { return _row; }
    void set_row(const QVariant &row);
    QJsonObject data() const;
    bool badge_enabled() const;

    QString username_text() const;
    QString full_name_text() const;
    bool full_name_visible() const;
    bool league_visible() const { return line_tier() > 0; }
    bool sub_row_visible() const { return league_visible() || full_name_visible(); }
    bool invite_visible() const;
    bool add_visible() const { return !invite_visible(); }
    bool add_enabled() const;
    bool badge_visible() const { return invite_visible() && badge_enabled(); }
    bool presence_visible() const;
    QString presence_text() const;
    QColor presence_color() const;

    Q_INVOKABLE void press_invite() { emit invite_pressed(this); }
    Q_INVOKABLE void press_add() { emit add_pressed(this); }
    int index() const { return _index; }

signals:
    void invite_pressed(FriendItem *item);
    void add_pressed(FriendItem *item);
    void index_changed();

private:
    QVariantMap _row;
    int _index = -1;
};
