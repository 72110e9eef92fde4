#pragma once

#include "shared/ui/ui_control.h"

// The pause menu of a match (scene routes::MATCH_MENU). It is open exactly
// while its Scrim is shown; the subtitle names the game of the match on screen.
class MatchMenu : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MatchMenuBase)
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitle_changed)
    // The power-icon button: shown only in scenes with the power-help button.
    Q_PROPERTY(bool power_icon_shown READ power_icon_shown WRITE set_power_icon_shown NOTIFY power_icon_shown_changed)
public:
    explicit MatchMenu(QQuickItem *parent = nullptr);

    Q_INVOKABLE bool is_open() const { return _open; }
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void refresh_subtitle();
    QString subtitle() const { return _subtitle; }
    bool power_icon_shown() const { return _power_icon_shown; }
    void set_power_icon_shown(bool on);

    // The subtitle for a game type ("" names backgammon).
    static QString subtitle_for(const QString &game_type);

signals:
    void resign_requested();
    void settings_requested();
    void report_requested();
    void power_icon_requested();
    void open_changed();
    void subtitle_changed();
    void power_icon_shown_changed();

protected:
    void _ready() override;

private:
    void on_close();
    void on_resign();
    void on_settings();
    void on_power_icon();
    void on_report();
    void set_open(bool on);
    bool _open = false;
    bool _power_icon_shown = false;
    QString _subtitle;
};
