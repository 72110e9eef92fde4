#include "singletons/audio/audio_manager.h"

#include "core/local_prefs.h"
#include "singletons/audio/audio_actions.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/mixer_backend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QRandomGenerator>

namespace {

QVariantList &track_storage()
{
    static QVariantList tracks = SfxRegistry::builtin_music_tracks();
    return tracks;
}

bool is_number(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double read_volume(const QVariant &v, double fallback)
{
    return is_number(v) ? qBound(0.0, v.toDouble(), 1.0) : fallback;
}

QString pick(const QStringList &paths)
{
    return paths.at(int(QRandomGenerator::global()->bounded(qsizetype(paths.size()))));
}

} // namespace

AudioManager *AudioManager::start(QObject *parent)
{
    return start(std::make_unique<MixerBackend>(AudioBuses::Instance()), parent);
}

AudioManager *AudioManager::start(std::unique_ptr<SoundBackend> backend, QObject *parent)
{
    auto *audio = new AudioManager(std::move(backend), AudioBuses::Instance(), parent);
    audio->start();
    audio->become_instance();
    return audio;
}

AudioManager *AudioManager::create(QQmlEngine *, QJSEngine *)
{
    AudioManager *audio = Instance() ? Instance() : start(QCoreApplication::instance());
    QQmlEngine::setObjectOwnership(audio, QQmlEngine::CppOwnership);
    return audio;
}

AudioManager::AudioManager(std::unique_ptr<SoundBackend> backend, AudioBuses *buses, QObject *parent)
    : QObject(parent)
    , _backend(std::move(backend))
    , _buses(buses)
{
}

AudioManager::~AudioManager()
{
    // Players and sounds go before the backend that made them.
    qDeleteAll(_ui_players);
    qDeleteAll(_sfx_players);
    delete _music;
    _cache.clear();
    _click_sound.reset();
}

void AudioManager::start(const QString &registry_path)
{
    for (const QString &name : {SFX_BUS, MUSIC_BUS}) {
        int index = _buses->get_bus_index(name);
        if (index < 0) {
            index = _buses->add_bus();
            _buses->set_bus_name(index, name);
            _buses->set_bus_send(index, QStringLiteral("Master"));
        }
        (name == SFX_BUS ? _sfx_bus : _music_bus) = index;
    }

    _registry.load(registry_path);
    set_music_tracks(_registry.music_tracks());

    for (int i = 0; i < POOL_SIZE; ++i)
        _ui_players << _backend->create_player(SFX_BUS, nullptr);
    for (int i = 0; i < POOL_SIZE; ++i)
        _sfx_players << _backend->create_player(SFX_BUS, nullptr);
    _music = _backend->create_player(MUSIC_BUS, nullptr);
    connect(_music, &SoundPlayer::finished, this, &AudioManager::on_music_finished);

    _click_sound = load_cached(UI_CLICK_PATH);
    load_cached(COIN_SHINY_PATH);

    apply_local_prefs();
}

SoundRef AudioManager::load_cached(const QString &path)
{
    auto it = _cache.find(path);
    if (it != _cache.end()) {
        if (!it.value()->failed())
            return it.value();
        _cache.erase(it); // a file that failed to decode is tried again next time
    }
    SoundRef sound = _backend->load(path);
    if (sound)
        _cache.insert(path, sound);
    return sound;
}

void AudioManager::play_on(QVector<SoundPlayer *> &pool, int &turn, const SoundRef &sound)
{
    if (pool.isEmpty() || !sound)
        return;
    SoundPlayer *player = pool[turn];
    turn = (turn + 1) % POOL_SIZE;
    player->stop();
    player->set_stream(sound);
    player->play(0.0);
}

void AudioManager::play_sfx(const QString &path)
{
    const SoundRef sound = load_cached(path);
    if (!sound) {
        qWarning().noquote() << QStringLiteral("AudioManager: missing %1 — this SFX will be silent until the file is added.").arg(path);
        return;
    }
    play_on(_sfx_players, _sfx_turn, sound);
}

void AudioManager::play_sfx_random(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    play_sfx(pick(paths));
}

void AudioManager::play_event(const QString &event)
{
    const auto &events = _registry.events();
    if (!events.contains(event)) {
        qWarning().noquote() << QStringLiteral("AudioManager: unknown SFX event '%1'").arg(event);
        return;
    }
    play_sfx_random(events.files.value(event));
}

void AudioManager::play_ui_click()
{
    QStringList clicks = _registry.ui_clicks();
    if (clicks.isEmpty())
        clicks = SfxRegistry::builtin_ui_clicks();
    SoundRef sound = load_cached(pick(clicks));
    if (!sound)
        sound = _click_sound;
    play_on(_ui_players, _ui_turn, sound);
}

void AudioManager::play_coin_shiny()
{
    play_sfx(COIN_SHINY_PATH);
}

void AudioManager::play_music(const QString &path)
{
    if (!_music)
        return;
    if (path == _music_path && _music->is_playing())
        return;
    const SoundRef sound = load_cached(path);
    if (!sound) {
        stop_music();
        return;
    }
    _music_path = path;
    _music->stop();
    _music->set_stream(sound);
    _music->play(0.0);
}

void AudioManager::on_music_finished()
{
    if (_music_path.isEmpty())
        return;
    const SoundRef sound = _music->stream();
    if (!sound || sound->failed()) {
        _cache.remove(_music_path);
        stop_music();
        return;
    }
    _music->play(0.0); // loop
}

void AudioManager::play_selected_music()
{
    if (_selected_music == MUSIC_NONE)
        stop_music();
    else
        play_music(_selected_music);
}

void AudioManager::stop_music()
{
    _music_path.clear();
    if (_music)
        _music->stop();
}

void AudioManager::set_selected_music(const QString &choice, bool play_now)
{
    _selected_music = resolve_music_choice(choice);
    if (_selected_music == MUSIC_NONE) {
        stop_music();
        return;
    }
    if (play_now || (_music && _music->is_playing()))
        play_music(_selected_music);
}

void AudioManager::set_sfx_volume_linear(double value)
{
    _sfx_volume = value;
    _buses->set_bus_volume_db(_sfx_bus, AudioBuses::linear_to_db(value));
}

void AudioManager::set_music_volume_linear(double value)
{
    _music_volume = value;
    _buses->set_bus_volume_db(_music_bus, AudioBuses::linear_to_db(value));
}

double AudioManager::bus_volume_db(const QString &bus) const
{
    return _buses->get_bus_volume_db(_buses->get_bus_index(bus));
}

void AudioManager::apply_local_prefs()
{
    set_sfx_volume_linear(read_volume(LocalPrefs::get_value(PREFS_SECTION, QStringLiteral("sfx_volume")), DEFAULT_SFX_VOLUME_LINEAR));
    set_music_volume_linear(read_volume(LocalPrefs::get_value(PREFS_SECTION, QStringLiteral("music_volume")), DEFAULT_MUSIC_VOLUME_LINEAR));
    const QVariant track = LocalPrefs::get_value(PREFS_SECTION, QStringLiteral("music_track"));
    set_selected_music(track.isValid() && !track.isNull() ? track.toString() : QString());
}

void AudioManager::save_local_prefs()
{
    LocalPrefs::set_values(PREFS_SECTION, {
                                              {QStringLiteral("sfx_volume"), _sfx_volume},
                                              {QStringLiteral("music_volume"), _music_volume},
                                              {QStringLiteral("music_track"), _selected_music},
                                          });
}

void AudioManager::apply_user_settings(const QVariantMap &settings)
{
    const QVariant sfx = settings.value(QStringLiteral("SfxVolume"));
    if (is_number(sfx))
        set_sfx_volume_linear(qBound(0.0, sfx.toDouble(), 1.0));
    const QVariant music = settings.value(QStringLiteral("MusicVolume"));
    if (is_number(music))
        set_music_volume_linear(qBound(0.0, music.toDouble(), 1.0));
    const QVariant track = settings.value(QStringLiteral("SelectedMusicTrack"));
    if (track.typeId() == QMetaType::QString && !track.toString().isEmpty())
        set_selected_music(track.toString());
    save_local_prefs();
}

QVariant AudioManager::dispatch(const QString &action, const QVariant &payload)
{
    if (!_actions)
        _actions = std::make_unique<AudioActions>();
    if (!_actions) {
        qWarning().noquote() << QStringLiteral("AudioManager: audio_actions impl unavailable for '%1'").arg(action);
        return {};
    }
    return _actions->run(action, payload, this);
}

// ---- music tracks

QVariantList AudioManager::MUSIC_TRACKS()
{
    return track_storage();
}

void AudioManager::set_music_tracks(const QVariantList &tracks)
{
    track_storage() = tracks;
    emit music_tracks_changed();
}

QString AudioManager::resolve_music_choice(const QString &choice)
{
    const QString c = choice.trimmed();
    if (c.isEmpty())
        return DEFAULT_MUSIC_PATH;
    for (const QVariant &t : std::as_const(track_storage())) {
        if (t.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap m = t.toMap();
        const QString key = m.value(QStringLiteral("key")).toString();
        const QString path = m.value(QStringLiteral("path")).toString();
        if (key != c && path != c)
            continue;
        if (key == MUSIC_NONE || path == MUSIC_NONE)
            return MUSIC_NONE;
        if (!path.isEmpty())
            return path;
    }
    return c == MUSIC_NONE ? MUSIC_NONE : DEFAULT_MUSIC_PATH;
}

int AudioManager::music_track_index(const QString &choice)
{
    const QString resolved = resolve_music_choice(choice);
    const QVariantList &tracks = track_storage();
    int default_row = -1;
    for (int i = 0; i < tracks.size(); ++i) {
        if (tracks[i].typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap m = tracks[i].toMap();
        const QString key = m.value(QStringLiteral("key")).toString();
        const QString path = m.value(QStringLiteral("path")).toString();
        const bool none_row = key == MUSIC_NONE || path == MUSIC_NONE;
        if (resolved == MUSIC_NONE ? none_row : path == resolved)
            return i;
        if (default_row < 0 && path == DEFAULT_MUSIC_PATH)
            default_row = i;
    }
    return default_row < 0 ? 0 : default_row;
}

QString AudioManager::music_track_choice(int index)
{
    const QVariantList &tracks = track_storage();
    if (index < 0 || index >= tracks.size() || tracks[index].typeId() != QMetaType::QVariantMap)
        return QString();
    const QVariantMap m = tracks[index].toMap();
    const QString path = m.value(QStringLiteral("path")).toString();
    return resolve_music_choice(path.isEmpty() ? m.value(QStringLiteral("key")).toString() : path);
}
