/*
 * Chooses between an arena plate and a plain image, and drives the backdrop's slide, flare and
 * dim. apply_arena() loads the plate, masks and effect values, and a non-empty _arena marks that
 * state for the other methods. A per-frame callback keeps the slide in step with the width, while
 * flare and dim each have a tween of their own.
 */
#include "match/overlays/match_background.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "core/services/match_league.h"
#include "match/overlays/arena_plates.h"
#include "shared/ui/tween.h"

#include <QQuickWindow>
#include <cmath>

MatchBackground::MatchBackground(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void MatchBackground::_ready()
{
    // The comparison runs every frame; the slide is computed only when the width changes.
    FrameTicker::Instance()->add(this, [this](double) { update_slide(); });
    // An arena is tried if a game or an arena id was set; if it cannot be applied, the plain image
    // takes over.
    if ((!ArenaGame.isEmpty() || !ArenaId.isEmpty()) && refresh_arena())
        return;
    show_plain_image();
}

void MatchBackground::show_plain_image()
{
    _image = !ImagePath.isEmpty() && AssetResolver::exists(ImagePath) ? AssetResolver::resolve_url(ImagePath) : QUrl();
    emit arena_changed();
}

bool MatchBackground::refresh_arena()
{
    const QString game = ArenaGame.isEmpty() ? MatchLeague::game : ArenaGame;
    // An explicit arena id wins over the player's own arena for the game.
    const QString arena = ArenaId.isEmpty() ? MatchLeague::own_arena(game) : ArenaId;
    return apply_arena(arena, game);
}

bool MatchBackground::apply_arena(const QString &arena_id, const QString &game)
{
    const QString g = game.isEmpty() ? ArenaGame : game;
    const QVariantMap paths = ArenaPlates::plate_paths(arena_id, g);
    // Returns before any member is written, so a failed call leaves the current backdrop as it
    // was.
    if (paths.isEmpty())
        return false;
    _plate = AssetResolver::resolve_url(paths.value(QStringLiteral("plate")).toString());
    const char *masks[] = {"mask_a", "mask_b", "mask_c"};
    for (int i = 0; i < 3; ++i)
        _masks[i] = AssetResolver::resolve_url(paths.value(QString::fromLatin1(masks[i])).toString());
    // Stores the resolved arena, which may differ from the requested id; the effect values are
    // looked up by it.
    _arena = ArenaPlates::resolved_arena(arena_id, g);
    const QVariantMap fx = ArenaPlates::fx(_arena);
    _mist = fx.value(QStringLiteral("mist_amount"), DEFAULT_MIST).toDouble();
    _halo = fx.value(QStringLiteral("halo_breath"), DEFAULT_HALO).toDouble();
    _image = QUrl();
    emit arena_changed();
    // Forces update_slide() past its width check, so the slide is recomputed even if the width is
    // unchanged.
    _last_width = -1;
    update_slide();
    return true;
}

void MatchBackground::clear_arena()
{
    _arena.clear();
    _plate = QUrl();
    show_plain_image();
}

void MatchBackground::set_follow_width(bool on)
{
    if (_follow_width == on)
        return;
    _follow_width = on;
    _last_width = -1;
    // Returns both halves to rest. The update_slide() call below then does nothing, since
    // following is off.
    if (!on)
        _shift = QPointF(0.0, 0.0);
    emit slide_changed();
    update_slide();
}

void MatchBackground::update_slide()
{
    if (_arena.isEmpty() || !_follow_width)
        return;
    const double w = window() ? window()->width() : width();
    // Changes under half a pixel are ignored: after 1080, a width of 1080.3 is skipped and 1081 is
    // recomputed.
    if (std::abs(w - _last_width) < 0.5)
        return;
    _last_width = w;
    _shift = ArenaPlates::slide_for_width(w);
    _split = ArenaPlates::SPLIT_X;
    emit slide_changed();
}

void MatchBackground::set_flare(double f)
{
    _flare = f;
    emit flare_changed();
}

void MatchBackground::roll(bool big)
{
    if (_arena.isEmpty())
        return;
    const double now = FrameTicker::Instance()->frame_time();
    if (!big) {
        // Small flares are limited by time. After one at 20 s, another at 25 s is dropped and one
        // at 30 s plays. Big flares neither check nor reset this clock.
        if (now - _last_small_flare < SMALL_FLARE_GAP_SEC)
            return;
        _last_small_flare = now;
    }
    // Two live tweens would both write the flare value, so the older one is stopped first.
    if (_flare_tween)
        _flare_tween->kill();
    const double peak = big ? 0.85 : 0.26;
    _flare_tween = Tween::create(this)
                       ->track_from(this, "flare", 0.0, peak, 0.15, QEasingCurve::OutQuad)
                       ->pause(big ? 0.25 : 0.1)
                       ->track(this, "flare", 0.0, 1.3, QEasingCurve::InOutSine);
}

void MatchBackground::set_dim_alpha(double a)
{
    _dim = a;
    emit dim_changed();
}

void MatchBackground::set_dim(double alpha, double sec)
{
    if (_dim_tween)
        _dim_tween->kill();
    // Fades from the current dim; alpha is held to 0 to 1, and a negative time becomes 0.
    _dim_tween = Tween::create(this)->track(this, "dim_alpha", std::clamp(alpha, 0.0, 1.0), std::max(sec, 0.0));
}
