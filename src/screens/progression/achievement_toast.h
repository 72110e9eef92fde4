#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Callable;

// The toast of an achievement earned (a tap leads to the achievements screen) or claimed
// (its coin, gem and XP chips), in the dialog manager's toast column (routes::ACHIEVEMENT_TOAST).
// on_complete runs exactly once: at the end of the toast, or when it is freed before that.
class AchievementToast : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AchievementToastBase)
    Q_PROPERTY(int variant READ variant NOTIFY applied)
    Q_PROPERTY(QString title READ title NOTIFY applied)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY applied)
    Q_PROPERTY(int coins READ coins NOTIFY applied)
    Q_PROPERTY(int gems READ gems NOTIFY applied)
    Q_PROPERTY(int xp READ xp NOTIFY applied)
    Q_PROPERTY(bool applied_once READ applied_once NOTIFY applied)

public:
    enum AchievementToastVariant { EARNED = 0, CLAIMED = 1 };
    Q_ENUM(AchievementToastVariant)
    static constexpr double ENTRANCE_DURATION = 0.35;
    static constexpr double HOLD_DURATION = 3.5;
    static constexpr double EARNED_HOLD_DURATION = 4.5;
    static constexpr double EXIT_DURATION = 0.3;

    explicit AchievementToast(QQuickItem *parent = nullptr);
    ~AchievementToast() override;

    Q_INVOKABLE void configure_earned(const QString &title_fa, const QVariant &on_tapped, const QVariant &on_complete);
    Q_INVOKABLE void configure_claimed(const QString &title_fa, int coins_awarded, int gems_awarded, int xp_awarded,
                                       const QVariant &on_complete);
    // A press on the toast (the earned one only acts).
    Q_INVOKABLE void tap();

    int variant() const { return _variant; }
    QString title() const { return _shown ? _title : QString(); }
    QString subtitle() const { return _shown ? _subtitle : QString(); }
    int coins() const { return _coins; }
    int gems() const { return _gems; }
    int xp() const { return _xp; }
    bool applied_once() const { return _shown; }
    bool dismissed() const { return _dismissed; }

signals:
    void applied();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void apply();
    void finish();
    void take_complete(const QVariant &v);

    int _variant = EARNED;
    QString _title, _subtitle;
    int _coins = 0, _gems = 0, _xp = 0;
    QPointer<Callable> _on_tapped;
    QPointer<Callable> _on_complete;
    bool _configured = false;
    bool _shown = false;
    bool _dismissed = false;
    bool _completed = false;
};
