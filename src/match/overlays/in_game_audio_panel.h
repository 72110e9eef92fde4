#pragma once

#include "shared/ui/ui_control.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

// The volume sliders of a match (scene routes::IN_GAME_AUDIO_PANEL).
// Moving a slider sets that volume at once; closing saves both to the device preferences
// and to the profile settings.
class InGameAudioPanel : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InGameAudioPanelBase)
    // What the sliders show; the scene binds them and reports moves with set_*_from_slider.
    Q_PROPERTY(double sfx_value READ sfx_value NOTIFY values_changed)
    Q_PROPERTY(double music_value READ music_value NOTIFY values_changed)
public:
    static inline const QString SAVE_ERROR = QStringLiteral("خطا در ذخیره تنظیمات");

    explicit InGameAudioPanel(QQuickItem *parent = nullptr);

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void handle_back();
    Q_INVOKABLE void set_sfx_from_slider(double value);
    Q_INVOKABLE void set_music_from_slider(double value);

    double sfx_value() const { return _sfx; }
    double music_value() const { return _music; }

    // A bus level in decibels as a linear factor in 0..1.
    static double linear_from_db(double db);
    // Closes and saves; the returned task ends when the save has.
    QCoro::Task<QJsonObject> close_and_save();

signals:
    void values_changed();
    // The save ended (ok false after a failed read or write).
    void saved(bool ok);

protected:
    void _ready() override;

private slots:
    void on_close_pressed();

private:
    QCoro::Task<QJsonObject> save();
    double _sfx = 1.0;
    double _music = 0.4;
};
