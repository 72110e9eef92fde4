/*
 * Runs the match's volume panel: open() loads the current bus levels into the sliders, each move
 * is clamped and applied to the audio manager at once, and both ways of leaving go through
 * close_and_save(). Saving writes the device preferences first and then awaits the profile, ending
 * in a saved signal.
 */
#include "match/overlays/in_game_audio_panel.h"

#include "core/backend/backend_profile.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/ui_parts.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

InGameAudioPanel::InGameAudioPanel(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void InGameAudioPanel::_ready()
{
    required_item(QStringLiteral("SfxSlider"));
    required_item(QStringLiteral("MusicSlider"));
    if (QQuickItem *btn = required_item(QStringLiteral("CloseButton")))
        UiParts::on_click(btn, this, [this] { on_close_pressed(); });
}

double InGameAudioPanel::linear_from_db(double db)
{
    // Silence is minus infinity in decibels and maps to 0; plus infinity maps to 1, and NaN falls
    // to 0 because its comparison is false.
    if (!std::isfinite(db))
        return db > 0 ? 1.0 : 0.0;
    // Amplitude scale: -20 dB gives 0.1, 0 dB gives 1, and +6 dB gives about 2, which is clamped
    // to 1.
    return std::clamp(std::pow(10.0, db / 20.0), 0.0, 1.0);
}

void InGameAudioPanel::open()
{
    AudioManager *audio = AudioManager::Instance();
    // Without an audio manager the level counts as 0 dB, so the slider stands at full.
    _sfx = linear_from_db(audio ? audio->bus_volume_db(AudioManager::SFX_BUS) : 0.0);
    _music = linear_from_db(audio ? audio->bus_volume_db(AudioManager::MUSIC_BUS) : 0.0);
    emit values_changed();
    setVisible(true);
}

void InGameAudioPanel::close()
{
    setVisible(false);
}

void InGameAudioPanel::handle_back()
{
    // The returned task is dropped; a QCoro task starts at once and keeps running without its
    // handle.
    close_and_save();
}

void InGameAudioPanel::on_close_pressed()
{
    close_and_save();
}

void InGameAudioPanel::set_sfx_from_slider(double value)
{
    _sfx = std::clamp(value, 0.0, 1.0);
    emit values_changed();
    if (AudioManager *audio = AudioManager::Instance())
        audio->set_sfx_volume_linear(_sfx);
}

void InGameAudioPanel::set_music_from_slider(double value)
{
    _music = std::clamp(value, 0.0, 1.0);
    emit values_changed();
    if (AudioManager *audio = AudioManager::Instance())
        audio->set_music_volume_linear(_music);
}

QCoro::Task<QJsonObject> InGameAudioPanel::close_and_save()
{
    // Hidden before the save is awaited, so a slow profile write does not keep the panel on
    // screen.
    close();
    co_return co_await save();
}

QCoro::Task<QJsonObject> InGameAudioPanel::save()
{
    if (AudioManager *audio = AudioManager::Instance())
        audio->save_local_prefs();
    // The panel may be destroyed while the profile save is suspended. After the await, members are
    // reached only behind this guard, and both volumes are read before it.
    QPointer<InGameAudioPanel> self(this);
    GameManager *gm = GameManager::Instance();
    // Stands as the result when there is no profile, so that case takes the same error path as a
    // failed save.
    QJsonObject result{{"ok", false}, {"error", "no profile"}};
    if (gm && gm->Profile) {
        // Both keys in one read-modify-write, queued behind any other settings save, so
        // neither this nor an overlapping save loses the other's keys.
        QJsonObject changes;
        changes.insert(QStringLiteral("SfxVolume"), _sfx);
        changes.insert(QStringLiteral("MusicVolume"), _music);
        result = co_await gm->Profile->set_settings(changes);
    }
    const bool ok = result.value(QLatin1String("ok")).toBool();
    if (!ok) {
        // The toast uses only statics, so the player is told of the failure even if the panel is
        // gone.
        if (DialogManager *dm = DialogManager::Instance())
            dm->toast(SAVE_ERROR, DialogManager::ERROR);
    }
    if (self)
        emit saved(ok);
    co_return result;
}
