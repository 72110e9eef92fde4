#pragma once

#include "shared/ui/ui_control.h"

#include <QVariantMap>

// The reward summary card (scene routes::REWARD_POPUP). Continue leaves
// the match for the home screen.
class RewardPopup : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RewardPopupBase)
    Q_PROPERTY(QString cups_text READ cups_text NOTIFY reward_changed)
    Q_PROPERTY(QString coins_text READ coins_text NOTIFY reward_changed)
    Q_PROPERTY(QString xp_text READ xp_text NOTIFY reward_changed)
    Q_PROPERTY(QString note_text READ note_text NOTIFY reward_changed)
public:
    static inline const QString ADDED_NOTE = QStringLiteral("(پاداش به حساب شما اضافه شد)");

    explicit RewardPopup(QQuickItem *parent = nullptr);

    Q_INVOKABLE void show_reward(const QVariantMap &reward);
    Q_INVOKABLE void _on_continue_pressed();

    QString cups_text() const { return _cups; }
    QString coins_text() const { return _coins; }
    QString xp_text() const { return _xp; }
    QString note_text() const { return _note; }

    // Leaving a finished match: the backgammon session is reset, its service leaves the
    // game and the router goes to the home screen.
    static void leave_match_for_home(QObject *from);

signals:
    void reward_changed();

protected:
    void _ready() override;

private:
    QString _cups, _coins, _xp, _note;
};
