#pragma once

#include "screens/screen_base.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

class StakeChip;

// Invite one friend to a game for a coin stake (scene "scenes/invite_friends/invite_friends"):
// the friend from GameManager.SelectedFriend, one of three games and one of six stakes the
// balance covers, with what a win pays after the fee. Sending checks the balance and the
// connection again, invites through the friends module and opens the waiting room.
class InviteFriendsScreen : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InviteFriendsScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY refreshed)
    Q_PROPERTY(QString balance_text READ balance_text NOTIFY refreshed)
    Q_PROPERTY(QString info_text READ info_text NOTIFY refreshed)
    Q_PROPERTY(bool invite_enabled READ invite_enabled NOTIFY refreshed)
    Q_PROPERTY(int game_kind READ game_kind NOTIFY refreshed)
    Q_PROPERTY(bool sending READ sending NOTIFY refreshed)
    // The tiles' bounce: which tile and its scale.
    Q_PROPERTY(double bounce_scale READ bounce_scale WRITE set_bounce_scale NOTIFY bounce_changed)
    Q_PROPERTY(int bounce_kind READ bounce_kind NOTIFY bounce_changed)

public:
    enum GameKind { NONE = 0, BACKGAMMON = 1, SNAKE_LADDER = 2, LUDO = 3 };
    Q_ENUM(GameKind)

    static inline const QList<qint64> STAKES{1000, 2000, 5000, 10000, 20000, 50000};
    static constexpr int FEE_PERCENT = 10;
    static constexpr qint64 DEBUG_BALANCE = 120000;

    explicit InviteFriendsScreen(QQuickItem *parent = nullptr);

    static QString wire_type(int kind);
    // What a win of this stake pays after the fee.
    static qint64 win_amount(qint64 stake);

    bool handle_back() override;

    Q_INVOKABLE void press_close();
    Q_INVOKABLE void press_game(int kind);
    Q_INVOKABLE void press_invite();

    QVariant texts() const;
    QString subtitle() const { return _subtitle; }
    QString balance_text() const;
    QString info_text() const;
    bool invite_enabled() const;
    int game_kind() const { return _kind; }
    bool sending() const { return _sending; }
    qint64 balance() const { return _balance; }
    qint64 chosen_stake() const { return _stake; }
    double bounce_scale() const { return _bounce_scale; }
    void set_bounce_scale(double v);
    int bounce_kind() const { return _bounce_kind; }

signals:
    void refreshed();
    void bounce_changed();

protected:
    void _ready() override;

private:
    bool covered(qint64 stake) const;
    void refresh();
    void press_chip(int index);
    void set_sending(bool on);
    QCoro::Task<> init_balance();
    QCoro::Task<> send();

    QList<QPointer<StakeChip>> _chips;
    int _kind = NONE;
    qint64 _stake = 1000;
    qint64 _balance = -1;
    bool _sending = false;
    QString _subtitle;
    double _bounce_scale = 1.0;
    int _bounce_kind = NONE;
};
