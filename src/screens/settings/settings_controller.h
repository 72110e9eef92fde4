#pragma once

#include "screens/screen_base.h"
#include "shared/ui/record_list_model.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QUrl>

// The settings screen (routes::SETTINGS): the account's settings record edited as a
// working copy and written back once on leaving, only when it differs from what was
// loaded; the device preferences (reduced motion, classic boards, audio) written on the
// device; logout, support, about, the report with a screenshot, the update check and the
// version label.
class SettingsController : public ScreenBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsScreenBase)
    Q_PROPERTY(QVariant texts READ texts CONSTANT)
    Q_PROPERTY(bool notifications READ notifications NOTIFY values_changed)
    Q_PROPERTY(double sfx_volume READ sfx_volume NOTIFY values_changed)
    Q_PROPERTY(double music_volume READ music_volume NOTIFY values_changed)
    Q_PROPERTY(bool vibration READ vibration NOTIFY values_changed)
    Q_PROPERTY(int track_index READ track_index NOTIFY values_changed)
    Q_PROPERTY(QString track_name READ track_name NOTIFY values_changed)
    Q_PROPERTY(QUrl notif_icon READ notif_icon NOTIFY values_changed)
    Q_PROPERTY(QUrl sfx_icon READ sfx_icon NOTIFY values_changed)
    Q_PROPERTY(QUrl music_icon READ music_icon NOTIFY values_changed)
    // The track list's rows: {name, track_id}, the id being the track's index.
    Q_PROPERTY(RecordListModel *track_model READ track_model CONSTANT)
    Q_PROPERTY(bool reduce_motion READ reduce_motion NOTIFY device_changed)
    Q_PROPERTY(bool classic_boards READ classic_boards NOTIFY device_changed)
    Q_PROPERTY(QString version_text READ version_text NOTIFY version_changed)
    Q_PROPERTY(bool loading READ loading NOTIFY state_changed)
    Q_PROPERTY(bool closing READ closing NOTIFY state_changed)
    Q_PROPERTY(bool report_busy READ report_busy NOTIFY state_changed)

public:
    static inline const QString KEY_NOTIFICATIONS = QStringLiteral("Notifications");
    static inline const QString KEY_SFX = QStringLiteral("SfxVolume");
    static inline const QString KEY_MUSIC = QStringLiteral("MusicVolume");
    static inline const QString KEY_VIBRATION = QStringLiteral("Vibration");
    static inline const QString KEY_TRACK = QStringLiteral("SelectedMusicTrack");
    // A volume at or below this shows the "off" glyph.
    static constexpr double SILENT = 0.001;

    explicit SettingsController(QQuickItem *parent = nullptr);

    QVariant texts() const;
    bool notifications() const { return _notifications; }
    double sfx_volume() const { return _sfx; }
    double music_volume() const { return _music; }
    bool vibration() const { return _vibration; }
    int track_index() const { return _track_index; }
    QString track_name() const;
    QUrl notif_icon() const;
    QUrl sfx_icon() const;
    QUrl music_icon() const;
    QVariantList track_items() const;
    RecordListModel *track_model() const { return _track_model; }
    bool reduce_motion() const;
    bool classic_boards() const;
    QString version_text() const { return _version_text; }
    bool loading() const { return _loading; }
    bool closing() const { return _closing; }
    bool report_busy() const { return _report_busy; }
    bool settings_loaded_ok() const { return _settings_loaded_ok; }
    QJsonObject loaded_copy() const { return _loaded; }
    QJsonObject working_copy() const { return _working; }

    // The controls' changes.
    Q_INVOKABLE void set_notifications(bool on);
    Q_INVOKABLE void set_sfx_volume(double v);
    Q_INVOKABLE void set_music_volume(double v);
    Q_INVOKABLE void choose_track(int index);
    Q_INVOKABLE void set_vibration(bool on);
    Q_INVOKABLE void set_reduce_motion(bool on);
    Q_INVOKABLE void set_classic_boards(bool on);
    // The buttons.
    Q_INVOKABLE void close();
    Q_INVOKABLE void logout_pressed();
    Q_INVOKABLE void support_pressed();
    Q_INVOKABLE void about_pressed();
    Q_INVOKABLE void report_pressed();
    Q_INVOKABLE void update_pressed();

    bool handle_back() override;

    // True when the working copy differs from the loaded one: another key count, a key
    // the loaded copy lacks, or another value. A value set back is no change.
    static bool differs(const QJsonObject &working, const QJsonObject &loaded);
    // The record's values as the controls take them (the fallbacks for absent or mistyped keys).
    static bool read_bool(const QJsonObject &blob, const QString &key, bool fallback);
    static double read_number(const QJsonObject &blob, const QString &key, double fallback);
    static QString version_label(const QString &app_version, const QString &server_version);

signals:
    void values_changed();
    void tracks_changed();
    void device_changed();
    void version_changed();
    void state_changed();
    // The backdrop re-reads the reduced-motion preference (the scene connects it).
    void motion_preference_changed();
    // The record has been loaded (ok false: it could not be) and is on the controls.
    void settings_loaded(bool ok);
    // The close flow's save ended: saved is false when nothing was written.
    void save_finished(bool saved);

protected:
    void _ready() override;

private:
    QCoro::Task<> load_flow();
    QCoro::Task<> close_flow();
    QCoro::Task<bool> save_if_changed();
    QCoro::Task<> report_flow();
    void apply_working_copy();
    void record(const QString &key, const QJsonValue &value);
    void set_state(bool *field, bool on);

    void fill_tracks();

    RecordListModel *_track_model = nullptr;
    QJsonObject _loaded;
    QJsonObject _working;
    bool _settings_loaded_ok = false;
    bool _loading = true;
    bool _closing = false;
    bool _report_busy = false;
    bool _notifications = true;
    double _sfx = 1.0;
    double _music = 0.4;
    bool _vibration = true;
    int _track_index = 0;
    QString _version_text;
};
