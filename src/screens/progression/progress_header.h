#pragma once

#include "shared/ui/amount_format.h"
#include "shared/ui/tween.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PlayerState;

// The coins, gems, level and XP header of the achievements screen and the rewards inbox:
// seeded from PlayerState, then counting towards every change (a new level fills the old
// bar first, pops the badge and fills the new one).
class ProgressHeader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double shown_coins MEMBER _coins NOTIFY changed)
    Q_PROPERTY(double shown_gems MEMBER _gems NOTIFY changed)
    Q_PROPERTY(double shown_xp MEMBER _xp NOTIFY changed)
    Q_PROPERTY(double required_xp READ required_xp NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(double coin_scale MEMBER _coin_scale NOTIFY changed)
    Q_PROPERTY(double gem_scale MEMBER _gem_scale NOTIFY changed)
    Q_PROPERTY(double badge_scale MEMBER _badge_scale NOTIFY changed)
    Q_PROPERTY(QString coin_text READ coin_text NOTIFY changed)
    Q_PROPERTY(QString gem_text READ gem_text NOTIFY changed)
    Q_PROPERTY(QString xp_text READ xp_text NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("The screens make their header")
public:
    static constexpr double COUNT_SEC = 0.5;
    static constexpr double LEVEL_FILL_SEC = 0.35;

    // `owner` is the screen: updates run only while it is in a window.
    explicit ProgressHeader(QQuickItem *owner);

    void seed();
    // Starts following PlayerState.changed; stop() ends it.
    void follow();
    void stop();

    double required_xp() const { return _required; }
    int level() const { return _level; }
    QString coin_text() const { return group_digits(qint64(_coins)); }
    QString gem_text() const { return group_digits(qint64(_gems)); }
    QString xp_text() const { return QStringLiteral("%1/%2").arg(qint64(_xp)).arg(qint64(_required)); }

signals:
    void changed();

private:
    void update();
    ::PlayerState *player() const;

    QPointer<QQuickItem> _owner;
    QMetaObject::Connection _link;
    bool _queued = false;
    double _coins = 0, _gems = 0, _xp = 0, _required = 1;
    int _level = 1;
    double _coin_scale = 1, _gem_scale = 1, _badge_scale = 1;
    QPointer<Tween> _count;
};
