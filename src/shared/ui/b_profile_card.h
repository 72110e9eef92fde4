/*
 * Keeps the player's data for the card and offers it to QML, with ready-made texts beside the raw
 * numbers. Values that change together share a signal, so one set_league call refreshes medal,
 * tier, cups and game name at once. set_xp also drives the XPBar part directly.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>

// The player's card: name, level, XP bar, league medal, tier, cups and avatar frame.
class BProfileCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BProfileCardBase)
    Q_PROPERTY(QString player_name READ player_name WRITE set_player_name NOTIFY player_changed)
    Q_PROPERTY(int level READ level WRITE set_level NOTIFY player_changed)
    Q_PROPERTY(QString level_text READ level_text NOTIFY player_changed)
    Q_PROPERTY(qint64 xp READ xp NOTIFY xp_changed)
    Q_PROPERTY(qint64 xp_required READ xp_required NOTIFY xp_changed)
    Q_PROPERTY(QString xp_text READ xp_text NOTIFY xp_changed)
    Q_PROPERTY(QUrl medal READ medal NOTIFY league_changed)
    Q_PROPERTY(QString tier_text READ tier_text NOTIFY league_changed)
    Q_PROPERTY(qint64 cups READ cups NOTIFY league_changed)
    Q_PROPERTY(QString cups_text READ cups_text NOTIFY league_changed)
    Q_PROPERTY(QString game_name READ game_name NOTIFY league_changed)
    Q_PROPERTY(QUrl league_frame READ league_frame WRITE set_league_frame NOTIFY league_frame_changed)
    Q_PROPERTY(bool has_league_frame READ has_league_frame NOTIFY league_frame_changed)

public:
    explicit BProfileCard(QQuickItem *parent = nullptr);

    QString player_name() const { return _name; }
    int level() const { return _level; }
    // QString::number ignores the locale, so level 12 gives "12" in Latin digits.
    QString level_text() const { return QString::number(_level); }
    qint64 xp() const { return _xp; }
    qint64 xp_required() const { return _xp_required; }
    // The bar's range: never empty, so a zero requirement draws an empty bar.
    double xp_bar_max() const { return double(qMax<qint64>(_xp_required, 1)); }
    // Shows the stored numbers unclamped: 150 of 100 reads "150/100", and 0 of 0 reads "0/0"
    // although the bar's maximum is then 1.
    QString xp_text() const { return QStringLiteral("%1/%2").arg(_xp).arg(_xp_required); }
    QUrl medal() const { return _medal; }
    QString tier_text() const { return _tier; }
    qint64 cups() const { return _cups; }
    QString cups_text() const { return QString::number(_cups); }
    QString game_name() const { return _game; }
    QUrl league_frame() const { return _frame; }
    // An empty URL stands for no frame, so set_league_frame(QUrl()) turns this false.
    bool has_league_frame() const { return !_frame.isEmpty(); }

    Q_INVOKABLE void set_player_name(const QString &display_name);
    Q_INVOKABLE void set_level(int level);
    // Takes both numbers in one call so that xp_changed announces a matching pair.
    Q_INVOKABLE void set_xp(qint64 current, qint64 required);
    // Overwrites the four league values together: pass the unchanged ones again, since an empty
    // medal URL replaces the default medal too.
    Q_INVOKABLE void set_league(const QUrl &medal, const QString &tier_text, qint64 cups, const QString &game_name);
    Q_INVOKABLE void set_league_frame(const QUrl &frame);

signals:
    void player_changed();
    void xp_changed();
    void league_changed();
    void league_frame_changed();

private:
    QString _name;
    int _level = 1;
    qint64 _xp = 0, _xp_required = 0;
    QUrl _medal;
    QString _tier;
    qint64 _cups = 0;
    QString _game;
    QUrl _frame;
};
