#pragma once

#include "core/app_service.h"

#include "singletons/audio/sfx_registry.h"
#include "singletons/audio/sound_backend.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AudioActions;
class AudioBuses;
class QJSEngine;
class QQmlEngine;

// Plays every sound of the app: named sound events, interface clicks, single files and
// one looping music track, on the buses "SFX" and "Music".
class AudioManager : public QObject, public AppService<AudioManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList MUSIC_TRACKS READ music_tracks_list NOTIFY music_tracks_changed)
public:
    static inline const QString UI_CLICK_PATH = QStringLiteral("assets/audio/ui_click.ogg");
    static inline const QString COIN_SHINY_PATH = QStringLiteral("assets/audio/coin_shiny.ogg");
    static inline const QString REGISTRY_PATH = QStringLiteral("data/audio/sfx_registry.json");
    static inline const QString DEFAULT_MUSIC_PATH = QStringLiteral("assets/audio/music/game_bgm.ogg");
    static inline const QString MUSIC_NONE = QStringLiteral("none");
    static constexpr int POOL_SIZE = 3;
    static constexpr double DEFAULT_SFX_VOLUME_LINEAR = 1.0;
    static constexpr double DEFAULT_MUSIC_VOLUME_LINEAR = 0.4;
    static inline const QString PREFS_SECTION = QStringLiteral("audio");
    static inline const QString SFX_BUS = QStringLiteral("SFX");
    static inline const QString MUSIC_BUS = QStringLiteral("Music");

    // The app's service on the real mixer, made and started (Instance() from then on).
    static AudioManager *start(QObject *parent);
    // The same on another backend (a test's recorder).
    static AudioManager *start(std::unique_ptr<SoundBackend> backend, QObject *parent);
    // QML's AudioManager: the instance, started here when no one has yet.
    static AudioManager *create(QQmlEngine *, QJSEngine *);

    AudioManager(std::unique_ptr<SoundBackend> backend, AudioBuses *buses, QObject *parent = nullptr);
    ~AudioManager() override;

    // Buses, registry, players, start-up sounds, device preferences, in that order.
    void start(const QString &registry_path = REGISTRY_PATH);

    Q_INVOKABLE void play_event(const QString &event);
    Q_INVOKABLE void play_ui_click();
    Q_INVOKABLE void play_sfx(const QString &path);
    Q_INVOKABLE void play_sfx_random(const QStringList &paths);
    Q_INVOKABLE void play_coin_shiny();
    Q_INVOKABLE void play_music(const QString &path);
    Q_INVOKABLE void play_selected_music();
    Q_INVOKABLE void stop_music();
    Q_INVOKABLE void set_selected_music(const QString &choice, bool play_now = false);
    Q_INVOKABLE QString selected_music_path() const { return _selected_music; }
    Q_INVOKABLE bool is_music_off() const { return _selected_music == MUSIC_NONE; }
    Q_INVOKABLE void set_sfx_volume_linear(double value);
    Q_INVOKABLE void set_music_volume_linear(double value);
    Q_INVOKABLE double sfx_volume_linear() const { return _sfx_volume; }
    Q_INVOKABLE double music_volume_linear() const { return _music_volume; }
    Q_INVOKABLE void apply_local_prefs();
    Q_INVOKABLE void save_local_prefs();
    Q_INVOKABLE void apply_user_settings(const QVariantMap &settings);
    Q_INVOKABLE QVariant dispatch(const QString &action, const QVariant &payload = {});

    // The track list in force (the built-in one unless the registry replaced it).
    static QVariantList MUSIC_TRACKS();
    static QString resolve_music_choice(const QString &choice);
    static int music_track_index(const QString &choice);
    static QString music_track_choice(int index);
    // QML reaches the statics through the singleton.
    QVariantList music_tracks_list() const { return MUSIC_TRACKS(); }
    Q_INVOKABLE QString resolve_music_choice_of(const QString &choice) const { return resolve_music_choice(choice); }
    Q_INVOKABLE int music_track_index_of(const QString &choice) const { return music_track_index(choice); }
    Q_INVOKABLE QString music_track_choice_of(int index) const { return music_track_choice(index); }

    // The decibel volume of a bus, as the in-match audio panel reads it.
    Q_INVOKABLE double bus_volume_db(const QString &bus) const;

    // For a scene that drives its own voices (the cave's ambience): a player on a bus, and
    // a sound loaded once and kept (null when it cannot be loaded).
    SoundPlayer *create_player(const QString &bus, QObject *parent) { return _backend->create_player(bus, parent); }
    SoundRef load_sound(const QString &path) { return load_cached(path); }

    const SfxRegistry &registry() const { return _registry; }
    AudioBuses *buses() const { return _buses; }
    // Which music file is playing now ("" when none).
    QString playing_music_path() const { return _music_path; }

signals:
    void music_tracks_changed();

private:
    SoundRef load_cached(const QString &path);
    void play_on(QVector<SoundPlayer *> &pool, int &turn, const SoundRef &sound);
    void on_music_finished();
    void set_music_tracks(const QVariantList &tracks);

    std::unique_ptr<SoundBackend> _backend;
    AudioBuses *_buses;
    SfxRegistry _registry;
    std::unique_ptr<AudioActions> _actions;
    int _sfx_bus = -1;
    int _music_bus = -1;
    QVector<SoundPlayer *> _ui_players;
    QVector<SoundPlayer *> _sfx_players;
    SoundPlayer *_music = nullptr;
    int _ui_turn = 0;
    int _sfx_turn = 0;
    QHash<QString, SoundRef> _cache;
    SoundRef _click_sound;
    double _sfx_volume = DEFAULT_SFX_VOLUME_LINEAR;
    double _music_volume = DEFAULT_MUSIC_VOLUME_LINEAR;
    QString _selected_music = DEFAULT_MUSIC_PATH;
    QString _music_path; // the track playing now; empty ends the loop
};
