/*
 * Runs the cave's sound on a private clock that moves forward while the ambience is on. Startup
 * gives the child players their voices and streams, and enabling then fades the loops in and
 * schedules the first drip. Frames advance the clock, fire a drip when it is due and ask to be
 * woken for the next one. Taps and big rolls play one-shots, limited by cooldowns on the same
 * clock, and push the next drip back so the sounds do not crowd each other.
 */
#include "living/cave/b_bg_ambience.h"

#include "core/frame_ticker.h"
#include "core/log.h"
#include "living/cave/cave_values.h"
#include "shared/ui/tween.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/audio/sound_backend.h"

#include <QCoreApplication>
#include <optional>

namespace {

std::optional<QStringList> &command_line_override()
{
    // Unset and empty differ here: an empty list that was set still overrides the program's own
    // arguments.
    static std::optional<QStringList> args;
    return args;
}

QString point_text(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(qRound(p.x())).arg(qRound(p.y()));
}

} // namespace

BBgAmbience::BBgAmbience(QQuickItem *parent) : QQuickItem(parent), _rng(QRandomGenerator::global()->generate())
{
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

BBgAmbience::~BBgAmbience()
{
    // The ticker's callback captures this object, so it has to be removed before the object goes.
    FrameTicker::Instance()->remove(_tick_id);
}

void BBgAmbience::set_command_line(const QStringList &args)
{
    command_line_override() = args;
}

QStringList BBgAmbience::command_line()
{
    if (command_line_override())
        return *command_line_override();
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

void BBgAmbience::componentComplete()
{
    QQuickItem::componentComplete();
    start();
}

void BBgAmbience::set_level_db(double db)
{
    // NaN would pass through the clamp below and compare unequal to everything, so it has to be
    // stopped here.
    if (!std::isfinite(db))
        return;
    db = std::clamp(db, -40.0, 12.0);
    if (db == _level_db)
        return;
    _level_db = db;
    emit settings_changed();
    // While on and still, the loops take the new level at once; a fade keeps its own end.
    if (_on && !fading())
        for (const QString &name : LOOPS)
            if (AmbiencePlayer *p = player(name); p && p->voice)
                p->voice->set_volume_db(target(p));
}

QVariantList BBgAmbience::drip_zones_list() const
{
    return CaveValues::variants(_zones);
}

void BBgAmbience::set_drip_zones(const QVariantList &list)
{
    _zones = CaveValues::rects(list);
    emit settings_changed();
}

AmbiencePlayer *BBgAmbience::player(const QString &name) const
{
    for (QQuickItem *c : childItems())
        if (auto *p = qobject_cast<AmbiencePlayer *>(c); p && p->objectName() == name)
            return p;
    return nullptr;
}

double BBgAmbience::target(const AmbiencePlayer *p) const
{
    // Decibels add, so a player at -18 with a level of 6 aims for -12.
    return p->volume_db + _level_db;
}

bool BBgAmbience::fading() const
{
    return _fade && _fade->is_running();
}

void BBgAmbience::start()
{
    if (_started)
        return;
    // Set before the work below, because set_enabled calls back into start and would otherwise
    // recurse.
    _started = true;
    // Decided once: changing the flag requirement after the first start has no effect.
    _allowed = !_require_flag || command_line().contains(QStringLiteral("--audio"));
    AudioManager *audio = AudioManager::Instance();
    for (QQuickItem *c : childItems()) {
        auto *p = qobject_cast<AmbiencePlayer *>(c);
        if (!p || !audio)
            continue;
        if (!p->voice)
            p->voice = audio->create_player(_bus, p);
        p->voice->stop();
        if (!p->sound.isEmpty())
            p->voice->set_stream(audio->load_sound(p->sound));
        if (p->loop) {
            // The loop switch: a looping sound starts again from its top when it ends.
            QPointer<AmbiencePlayer> guard(p);
            connect(p->voice, &SoundPlayer::finished, this, [this, guard] {
                // _on turns false as soon as a fade-out begins, so a loop that reaches its end
                // during the fade is not restarted.
                if (_on && guard && guard->voice)
                    guard->voice->play(0.0);
            });
        }
    }
    // Comes last because enabling skips loops that have no voice or stream yet.
    if (_start_enabled)
        set_enabled(true);
}

void BBgAmbience::set_enabled(bool wanted)
{
    start();
    const bool on = wanted && _allowed;
    if (on == _on)
        return;
    _on = on;
    // The previous fade must not keep driving the same volumes against the new one.
    if (_fade)
        _fade->kill();
    Tween *fade = Tween::create(this);
    _fade = fade;
    if (on) {
        for (const QString &name : LOOPS) {
            AmbiencePlayer *p = player(name);
            if (!p || !p->voice || !p->voice->stream())
                continue;
            // Silence comes before play, so the loop is not heard at its old volume before the
            // fade-in takes hold.
            p->voice->set_volume_db(SILENT_DB);
            const double length = p->voice->stream()->duration();
            // A random start keeps the loops from beginning alike: a draw of 0.25 on a 40 s sound
            // starts it at 10 s. Later rounds begin at 0.
            p->voice->play(_random_start && length > 0 ? _rng.generateDouble() * length : 0.0);
            fade->track(p->voice, "volume_db", target(p), _fade_in, QEasingCurve::OutSine);
        }
        // Replaces any due time left from before. With the clock at 10, an interval of 2 to 7 and
        // a draw of 0.5, the drip falls at 14.5.
        _next_drip = _clock + rnd(_drip_interval.x(), _drip_interval.y());
        FrameTicker::Instance()->wake();
    } else {
        // Guarded pointers, since a voice may be destroyed before the fade ends.
        QList<QPointer<SoundPlayer>> voices;
        for (QQuickItem *c : childItems())
            if (auto *p = qobject_cast<AmbiencePlayer *>(c); p && p->voice) {
                voices << p->voice;
                if (p->voice->is_playing())
                    fade->track(p->voice, "volume_db", SILENT_DB, _fade_out, QEasingCurve::InSine);
            }
        fade->on_finished([voices] {
            for (const QPointer<SoundPlayer> &v : voices)
                if (v)
                    v->stop();
        });
        // With nothing to fade the tween still ends, on the next frame, and stops them all.
        if (fade->track_count() == 0)
            fade->pause(0);
    }
}

void BBgAmbience::frame(double dt)
{
    if (!_on)
        return;
    step(dt);
    FrameTicker::Instance()->wake_in(std::max(0.0, _next_drip - _clock));
}

void BBgAmbience::step(double real_dt)
{
    if (!_on)
        return;
    // A long gap counts as at most 0.1 s, and a negative or non-finite one as nothing, so the
    // clock cannot run backwards.
    _clock += std::clamp(std::isfinite(real_dt) ? real_dt : 0.0, 0.0, MAX_STEP);
    if (_clock >= _next_drip) {
        drip();
        _next_drip = _clock + rnd(_drip_interval.x(), _drip_interval.y());
    }
}

int BBgAmbience::pick(int n, int last, QRandomGenerator &rng)
{
    if (n <= 0)
        return -1;
    int i = int(rng.bounded(quint32(n)));
    // A repeat is moved on by 1 to n - 1 places, which cannot land on itself: with n = 4 and last
    // = 2, a drawn 2 becomes 3, 0 or 1. A last of -1 matches nothing.
    if (n > 1 && i == last)
        i = (i + 1 + int(rng.bounded(quint32(n - 1)))) % n;
    return i;
}

void BBgAmbience::place(AmbiencePlayer *p, QPointF at)
{
    p->setPosition(at);
    // The plate's middle, x = 1280, is centre. Pan stops at 0.8 either way, so x = 2560 gives 0.8
    // and x = 640 gives -0.4.
    if (p->voice && p->positional)
        p->voice->set_pan(std::clamp((at.x() - 1280.0) / 1280.0, -1.0, 1.0) * 0.8);
}

bool BBgAmbience::play(AmbiencePlayer *p, const QString &sound, double volume, double pitch)
{
    AudioManager *audio = AudioManager::Instance();
    if (!p || !p->voice || !audio)
        return false;
    // An empty name replays the stream the voice already holds, as the ripple and shimmer do. A
    // failed load leaves that stream in place.
    if (!sound.isEmpty()) {
        const SoundRef s = audio->load_sound(sound);
        if (!s)
            return false;
        p->voice->set_stream(s);
    } else if (!p->voice->stream()) {
        return false;
    }
    p->voice->set_pitch(pitch);
    p->voice->set_volume_db(volume);
    p->voice->play(0.0);
    return true;
}

void BBgAmbience::drip()
{
    if (_drips.isEmpty() || _zones.isEmpty())
        return;
    const int i = pick(int(_drips.size()), _last_drip, _rng);
    _last_drip = i;
    AmbiencePlayer *p = player(DRIP_PLAYERS.at(_next_player));
    // Turns alternate so a new drip need not cut off the one before. The turn advances even when
    // the player is missing, so the other still gets its own.
    _next_player = (_next_player + 1) % int(DRIP_PLAYERS.size());
    const QRectF zone = _zones.at(int(_rng.bounded(quint32(_zones.size()))));
    const QPointF at(rnd(zone.left(), zone.right()), rnd(zone.top(), zone.bottom()));
    if (!p)
        return;
    place(p, at);
    const double pitch = rnd(1 - _drip_pitch, 1 + _drip_pitch);
    if (play(p, _drips.at(i), target(p) + rnd(-3, 1), pitch))
        log(QStringLiteral("drip %1 at %2").arg(i + 1).arg(point_text(at)));
}

void BBgAmbience::hold_drips(double s)
{
    // Can delay a drip but not hasten it: at clock 10, a hold of 0.6 moves one due at 10.2 to 10.6
    // and leaves one due at 14 alone.
    _next_drip = std::max(_next_drip, _clock + s);
}

void BBgAmbience::tap_water(QPointF p)
{
    // The last time starts at -99, so the first tap passes the cooldown even at clock 0.
    if (!_on || _clock - _last_ripple_t < _water_cooldown || !CaveValues::finite(p))
        return;
    _last_ripple_t = _clock;
    if (AmbiencePlayer *r = player(QStringLiteral("Ripple"))) {
        place(r, p);
        if (play(r, QString(), target(r), rnd(0.94, 1.06)))
            log(QStringLiteral("ripple at %1").arg(point_text(p)));
    }
    hold_drips(0.6);
}

void BBgAmbience::tap_air(QPointF p)
{
    if (!_on || _clock - _last_shimmer_t < _air_cooldown || !CaveValues::finite(p))
        return;
    _last_shimmer_t = _clock;
    if (AmbiencePlayer *s = player(QStringLiteral("Shimmer"))) {
        place(s, p);
        if (play(s, QString(), target(s), rnd(0.95, 1.05)))
            log(QStringLiteral("shimmer at %1").arg(point_text(p)));
    }
    hold_drips(0.6);
}

void BBgAmbience::roll(bool big)
{
    if (!_on || !big || _chimes.isEmpty() || _clock - _last_chime_t < _chime_cooldown)
        return;
    _last_chime_t = _clock;
    const int i = pick(int(_chimes.size()), _last_chime, _rng);
    _last_chime = i;
    if (AmbiencePlayer *c = player(QStringLiteral("Chime"))) {
        // play always sets a pitch, so the voice's current one is handed back to keep chimes
        // unvaried.
        const double pitch = c->voice ? c->voice->pitch() : 1.0;
        if (play(c, _chimes.at(i), target(c), pitch))
            log(QStringLiteral("chime %1").arg(i + 1));
    }
    hold_drips(1.5);
}

void BBgAmbience::log(const QString &what) const
{
    if (_debug_log)
        Log::info(QStringLiteral("AMB t=%1 %2").arg(_clock, 0, 'f', 3).arg(what));
}
