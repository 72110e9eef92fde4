/*
 * Loads the account's settings record, lets the controls edit a copy of it and writes that back on
 * leaving. _ready starts load_flow, which fills _loaded and _working and applies the values to the
 * controls and the audio manager. The account setters update their field, signal the scene and
 * hand the value to record, which stores it in _working unless _loading or _closing is set. close
 * runs close_flow, which saves through save_if_changed and then routes home. The screen can be
 * destroyed while a coroutine waits, hence the QPointer checks after co_await.
 */
#include "screens/settings/settings_controller.h"

#include "core/app_info.h"
#include "core/asset_resolver.h"
#include "core/backend/backend_profile.h"
#include "core/diagnostics/screenshot_capture.h"
#include "core/network/network_client.h"
#include "core/services/bug_report_service.h"
#include "match/match_scenes.h"
#include "screens/settings/settings_texts.h"
#include "shared/ui/async_safe.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/back_navigation.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_motion.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"
#include "singletons/update_flow.h"

#include <QPointer>
#include <QQuickWindow>

#ifndef TORVA_SUPPORT_EMAIL
// Used only when the build does not define its own address.
#define TORVA_SUPPORT_EMAIL "support@quillmoor.app"
#endif

namespace {

// The "on" glyph has no suffix: ("bell", true) gives g_bell.png and ("bell", false) gives
// g_bell_off.png.
QUrl glyph(const char *name, bool on)
{
    return AssetResolver::resolve_url(QStringLiteral("assets/ui/b/icons/g_%1%2.png")
                                          .arg(QLatin1String(name), on ? QString() : QStringLiteral("_off")));
}

// Starts a flow of this screen through AsyncSafe, with a recovery for when it cannot run.
void run_flow(QObject *ctx, std::function<QCoro::Task<>()> flow, std::function<void()> recover = {})
{
    // The callable has to yield a QVariant, so the flow is awaited inside a wrapper that returns
    // an empty one. Without a recovery, a null QVariant is passed on.
    const QVariant work = Callable::of_async([flow = std::move(flow)](QVariantList) -> QCoro::Task<QVariant> {
        co_await flow();
        co_return QVariant();
    }, ctx);
    AsyncSafe::run(work, recover ? Callable::of(std::move(recover), ctx) : QVariant());
}

} // namespace

SettingsController::SettingsController(QQuickItem *parent)
    : ScreenBase(parent), _track_model(new RecordListModel({QStringLiteral("name"), QStringLiteral("track_id")}, this))
{
    // The model is refilled through this one signal, whether _ready emits it or the audio manager
    // reports a changed track list.
    connect(this, &SettingsController::tracks_changed, this, &SettingsController::fill_tracks);
    if (AudioManager *audio = AudioManager::Instance()) {
        // The device's own levels and track fill the controls until the account's record arrives.
        _sfx = audio->sfx_volume_linear();
        _music = audio->music_volume_linear();
        _track_index = AudioManager::music_track_index(audio->selected_music_path());
        connect(audio, &AudioManager::music_tracks_changed, this, &SettingsController::tracks_changed);
    }
}

QVariant SettingsController::texts() const
{
    return SettingsTexts::all();
}

QString SettingsController::track_name() const
{
    // An index outside the list gives an empty name, since value() falls back to an empty
    // QVariant.
    return track_items().value(_track_index).toMap().value(QStringLiteral("name")).toString();
}

QUrl SettingsController::notif_icon() const { return glyph("bell", _notifications); }
QUrl SettingsController::sfx_icon() const { return glyph("sound", _sfx > SILENT); }
QUrl SettingsController::music_icon() const { return glyph("music", _music > SILENT); }

QVariantList SettingsController::track_items() const
{
    QVariantList out;
    const QVariantList tracks = AudioManager::MUSIC_TRACKS();
    // The row's position doubles as its track_id, the same index that choose_track takes, so the
    // order here must stay that of MUSIC_TRACKS.
    for (int i = 0; i < tracks.size(); ++i)
        out << QVariantMap{{QStringLiteral("name"), tracks.at(i).toMap().value(QStringLiteral("display_name")).toString()},
                           {QStringLiteral("track_id"), i}};
    return out;
}

void SettingsController::fill_tracks()
{
    QList<QVariantMap> rows;
    for (const QVariant &row : track_items())
        rows << row.toMap();
    _track_model->reset(rows);
}

bool SettingsController::reduce_motion() const { return UIMotion::reduced_motion(); }
bool SettingsController::classic_boards() const { return match_scenes::player_prefers_classic(); }

QString SettingsController::version_label(const QString &app_version, const QString &server_version)
{
    // Two lines, the app's version above the server's; an empty server version shows as a dash.
    return SettingsTexts::APP_VERSION.arg(app_version) + u'\n'
           + SettingsTexts::SERVER_VERSION.arg(server_version.isEmpty() ? SettingsTexts::NO_SERVER_VERSION : server_version);
}

bool SettingsController::read_bool(const QJsonObject &blob, const QString &key, bool fallback)
{
    const QJsonValue v = blob.value(key);
    // Only a real JSON boolean counts: the string "true" or the number 1 gives the fallback.
    return v.isBool() ? v.toBool() : fallback;
}

double SettingsController::read_number(const QJsonObject &blob, const QString &key, double fallback)
{
    const QJsonValue v = blob.value(key);
    return v.isDouble() ? v.toDouble() : fallback;
}

bool SettingsController::differs(const QJsonObject &working, const QJsonObject &loaded)
{
    // Equal sizes make the one-way walk below sufficient: if every working key is also in the
    // loaded copy, the loaded copy has no room for an extra key.
    if (working.size() != loaded.size())
        return true;
    for (auto it = working.constBegin(); it != working.constEnd(); ++it)
        if (!loaded.contains(it.key()) || loaded.value(it.key()) != it.value())
            return true;
    return false;
}

void SettingsController::_ready()
{
    GameManager *g = GameManager::Instance();
    const QString server = g && g->Network ? g->Network->server_version() : QString();
    _version_text = version_label(AppInfo::version(), server);
    emit version_changed();
    emit device_changed();
    emit tracks_changed();
    load_flow();
}

void SettingsController::set_state(bool *field, bool on)
{
    // Takes the flag by pointer so that the loading, closing and report flags share one signal,
    // emitted only on a real change.
    if (*field == on)
        return;
    *field = on;
    emit state_changed();
}

QCoro::Task<> SettingsController::load_flow()
{
    set_state(&_loading, true);
    QPointer<SettingsController> self(this);
    GameManager *g = GameManager::Instance();
    // Starts as a failure, so a missing profile is handled like a failed request.
    QJsonObject answer{{"ok", false}};
    if (g && g->Profile)
        answer = co_await g->Profile->get_settings();
    // self is tested first because in_tree() reads this object, which may be gone after the wait.
    if (!self || !in_tree())
        co_return;
    _settings_loaded_ok = answer.value(QLatin1String("ok")).toBool();
    const QJsonValue blob = answer.value(QLatin1String("Settings"));
    // After a failed load both copies are empty, so _working then collects only the keys changed
    // on this screen. save_if_changed relies on that when it merges.
    _loaded = _settings_loaded_ok && blob.isObject() ? blob.toObject() : QJsonObject();
    _working = _loaded;
    // Must run while _loading is still set: a control that answers values_changed by calling its
    // setter would otherwise be recorded as a user's edit.
    apply_working_copy();
    set_state(&_loading, false);
    emit settings_loaded(_settings_loaded_ok);
}

void SettingsController::apply_working_copy()
{
    AudioManager *audio = AudioManager::Instance();
    _notifications = read_bool(_working, KEY_NOTIFICATIONS, true);
    // A stored 1.7 is clamped to 1.0; an absent or non-numeric value takes the audio manager's
    // current level, or the present field when there is no audio manager.
    _sfx = qBound(0.0, read_number(_working, KEY_SFX, audio ? audio->sfx_volume_linear() : _sfx), 1.0);
    _music = qBound(0.0, read_number(_working, KEY_MUSIC, audio ? audio->music_volume_linear() : _music), 1.0);
    _vibration = read_bool(_working, KEY_VIBRATION, true);
    const QJsonValue stored = _working.value(KEY_TRACK);
    QString track;
    if (stored.isString() && !stored.toString().isEmpty())
        track = AudioManager::resolve_music_choice(stored.toString());
    else if (audio)
        track = audio->selected_music_path();
    // A negative index, meaning no match in the list, selects the first row.
    _track_index = qMax(0, AudioManager::music_track_index(track));
    emit values_changed();
    // The account's values also become the device's: they are put into effect and stored in the
    // local preferences.
    if (audio) {
        audio->set_sfx_volume_linear(_sfx);
        audio->set_music_volume_linear(_music);
        audio->set_selected_music(track);
        audio->save_local_prefs();
    }
}

void SettingsController::record(const QString &key, const QJsonValue &value)
{
    // Edits are dropped during the load, which replaces _working when it ends, and during closing,
    // when the save is already under way.
    if (_loading || _closing)
        return;
    _working.insert(key, value);
}

void SettingsController::set_notifications(bool on)
{
    if (_notifications == on)
        return;
    _notifications = on;
    emit values_changed();
    record(KEY_NOTIFICATIONS, on);
}

void SettingsController::set_sfx_volume(double v)
{
    // Clamped before the comparison, so 1.2 at full volume counts as no change.
    v = qBound(0.0, v, 1.0);
    // qFuzzyCompare works relative to its operands and is unsuited to values at zero; adding 1.0
    // to both makes a comparison of 0.0 with a tiny level meaningful.
    if (qFuzzyCompare(1.0 + v, 1.0 + _sfx))
        return;
    _sfx = v;
    emit values_changed();
    // During the load the shown value changes, but it is neither recorded nor sent to the audio
    // manager.
    if (_loading)
        return;
    record(KEY_SFX, v);
    if (AudioManager *audio = AudioManager::Instance())
        audio->set_sfx_volume_linear(v);
}

void SettingsController::set_music_volume(double v)
{
    v = qBound(0.0, v, 1.0);
    if (qFuzzyCompare(1.0 + v, 1.0 + _music))
        return;
    _music = v;
    emit values_changed();
    if (_loading)
        return;
    record(KEY_MUSIC, v);
    if (AudioManager *audio = AudioManager::Instance())
        audio->set_music_volume_linear(v);
}

void SettingsController::choose_track(int index)
{
    if (_loading)
        return;
    const QString choice = AudioManager::music_track_choice(index);
    // An empty choice means that the index names no track; the current selection stays.
    if (choice.isEmpty())
        return;
    _track_index = index;
    emit values_changed();
    // The record stores the track's choice string, not its index, which apply_working_copy later
    // resolves back to a track.
    record(KEY_TRACK, choice);
    if (AudioManager *audio = AudioManager::Instance())
        audio->set_selected_music(choice, true);
}

void SettingsController::set_vibration(bool on)
{
    if (_vibration == on)
        return;
    _vibration = on;
    emit values_changed();
    record(KEY_VIBRATION, on);
}

void SettingsController::set_reduce_motion(bool on)
{
    // Kept on the device and not passed to record, so changing it alone causes no save of the
    // account's settings.
    UIMotion::set_reduced_motion(on);
    emit device_changed();
    emit motion_preference_changed();
}

void SettingsController::set_classic_boards(bool on)
{
    match_scenes::set_player_prefers_classic(on);
    emit device_changed();
}

bool SettingsController::handle_back()
{
    // With a dialog open the press does not leave the screen, yet it is still reported as handled.
    if (!BackNavigation::dialog_open(this))
        close();
    return true;
}

void SettingsController::close()
{
    if (_closing)
        return;
    // Set before the flow starts, so a second press returns above and record takes no more edits.
    // The recovery below clears it again if the flow cannot run, or the screen would stay locked.
    set_state(&_closing, true);
    QPointer<SettingsController> self(this);
    run_flow(this, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->close_flow();
    }, [self] { if (self) self->set_state(&self->_closing, false); });
}

QCoro::Task<> SettingsController::close_flow()
{
    QPointer<SettingsController> self(this);
    // Written before the first wait, so the audio preferences are kept even if the network save
    // fails or the screen goes away.
    if (AudioManager *audio = AudioManager::Instance())
        audio->save_local_prefs();
    // The result is not used: after a failed save the user sees the error toast and the screen
    // still goes home.
    co_await save_if_changed();
    if (!self || !in_tree())
        co_return;
    const bool arrived = co_await SceneRouter::go(this, routes::HOME);
    // The change of scene did not happen, so the controls and the close button are released again.
    if (self && !arrived)
        set_state(&_closing, false);
}

QCoro::Task<bool> SettingsController::save_if_changed()
{
    QPointer<SettingsController> self(this);
    // Nothing changed: no request and no toast, only the signal that the save step has ended.
    if (!differs(_working, _loaded)) {
        emit save_finished(false);
        co_return false;
    }
    QPointer<BackendProfile> profile(GameManager::Instance() ? GameManager::Instance()->Profile : nullptr);
    // A local copy, because the code after the waits below must not read members of a screen that
    // may be gone.
    const QJsonObject working = _working;
    QJsonObject blob = working;
    if (!_settings_loaded_ok) {
        // The first read failed: the changes go over the record as it is now, so keys
        // this screen never saw survive.
        QJsonObject read{{"ok", false}};
        if (profile)
            read = co_await profile->get_settings();
        if (!read.value(QLatin1String("ok")).toBool()) {
            toast(SettingsTexts::SAVE_ERROR, DialogManager::ERROR);
            if (self)
                emit save_finished(false);
            co_return false;
        }
        blob = read.value(QLatin1String("Settings")).toObject();
        // This screen's keys win and the others stay: a record of SfxVolume 0.5 and Vibration
        // true, with only Vibration false changed here, is written as SfxVolume 0.5 and Vibration
        // false.
        for (auto it = working.constBegin(); it != working.constEnd(); ++it)
            blob.insert(it.key(), it.value());
    }
    // Without a profile no request is made and the result counts as a failed save.
    QJsonObject written{{"ok", false}};
    if (profile)
        written = co_await profile->update_settings(blob);
    const bool ok = written.value(QLatin1String("ok")).toBool();
    toast(ok ? SettingsTexts::SAVED : SettingsTexts::SAVE_ERROR, ok ? DialogManager::SUCCESS : DialogManager::ERROR);
    if (self)
        emit save_finished(ok);
    co_return ok;
}

void SettingsController::logout_pressed()
{
    DialogManager *dm = DialogManager::Instance();
    if (!dm)
        return;
    QPointer<SettingsController> self(this);
    // The answer may come after the screen has gone, so the callback holds a QPointer and then
    // does nothing.
    const QVariant on_confirm = Callable::of([self] {
        if (!self)
            return;
        if (GameManager *g = GameManager::Instance())
            g->logout();
        // Unsaved changes are dropped: no close flow, no save.
        SceneRouter::change_scene(self, routes::LOGIN);
    }, this);
    dm->show_confirm(SettingsTexts::LOGOUT_TITLE, SettingsTexts::LOGOUT_MESSAGE, SettingsTexts::LOGOUT_CONFIRM,
                     SettingsTexts::LOGOUT_CANCEL, on_confirm, QStringLiteral("red"), QStringLiteral("gray"));
}

void SettingsController::support_pressed()
{
    if (DialogManager *dm = DialogManager::Instance())
        dm->show_alert(SettingsTexts::SUPPORT_TITLE,
                       SettingsTexts::SUPPORT_LINE + u'\n' + QStringLiteral(TORVA_SUPPORT_EMAIL));
}

void SettingsController::about_pressed()
{
    if (DialogManager *dm = DialogManager::Instance())
        dm->show_alert(SettingsTexts::ABOUT_TITLE, SettingsTexts::ABOUT_LINE + u'\n' + SettingsTexts::ABOUT_NAME + u'\n'
                                                       + SettingsTexts::ABOUT_VERSION.arg(AppInfo::version()));
}

void SettingsController::report_pressed()
{
    if (_report_busy)
        return;
    // Set before the flow starts, so further presses during the capture do not start a second
    // report.
    set_state(&_report_busy, true);
    report_flow();
}

QCoro::Task<> SettingsController::report_flow()
{
    QPointer<SettingsController> self(this);
    QVariantMap seed = BugReportService::make_seed_menu();
    // The capture is awaited before the report dialog is shown, which keeps the dialog itself out
    // of the picture.
    const QByteArray jpeg = co_await ScreenshotCapture::capture_async(window());
    if (!self || !in_tree())
        co_return;
    seed.insert(QStringLiteral("ScreenshotJpeg"), jpeg);
    set_state(&_report_busy, false);
    if (DialogManager *dm = DialogManager::Instance())
        dm->show_report(seed);
}

void SettingsController::update_pressed()
{
    // The flow captures nothing from the screen, so it has no member access to guard after its
    // wait.
    run_flow(this, []() -> QCoro::Task<> { co_await UpdateFlow::check_and_prompt(false); });
}
