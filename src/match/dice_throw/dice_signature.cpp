/*
 * Loads and caches dice images, and holds the state of one die's signature effect through a throw.
 * begin() shows the group, follow() records where the die is, play_burst() signals an impact, and
 * settle() puts the halo and glow at the last recorded position and fades them with a tween.
 * stop() ends the run and forgets that position, so settle() does nothing until begin() and
 * follow() have been called again.
 */
#include "match/dice_throw/dice_signature.h"

#include "core/asset_resolver.h"
#include "shared/ui/tween.h"

#include <QHash>

#include <cmath>

namespace {

QColor colour(const DiceRgba &c)
{
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

// A cache of images by key; a failed load is remembered as none.
const QImage *cached(QHash<QString, std::optional<QImage>> &cache, const QString &key, const QString &path)
{
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::optional<QImage> loaded;
        if (!path.isEmpty() && AssetResolver::exists(path)) {
            QImage img(AssetResolver::resolve(path));
            if (!img.isNull())
                loaded = img;
        }
        it = cache.insert(key, loaded);
    }
    return it->has_value() ? &**it : nullptr;
}

} // namespace

namespace dice_assets {

const QImage *faces_atlas(const QString &theme_key)
{
    static QHash<QString, std::optional<QImage>> cache;
    const DiceThemeRow row = DiceThemes::find(theme_key);
    // Checked before the cache is touched, so unknown keys add no entries to it.
    if (row.is_empty())
        return nullptr;
    return cached(cache, theme_key, row.faces);
}

QUrl faces_url(const QString &theme_key)
{
    const DiceThemeRow row = DiceThemes::find(theme_key);
    return row.is_empty() ? QUrl() : AssetResolver::resolve_url(row.faces);
}

QString motif_path(const QString &motif)
{
    return QStringLiteral("scenes/match/dice_throw/fx/motif_%1.png").arg(motif);
}

const QImage *motif(const QString &motif)
{
    static QHash<QString, std::optional<QImage>> cache;
    // An empty name passes an empty path, which cached() records as a failed load instead of
    // looking for a file with no motif in its name.
    return cached(cache, motif, motif.isEmpty() ? QString() : motif_path(motif));
}

QUrl motif_url(const QString &motif)
{
    return AssetResolver::resolve_url(motif_path(motif));
}

QUrl halo_url()
{
    return AssetResolver::resolve_url(QStringLiteral("scenes/match/dice_throw/fx/sig_halo.png"));
}

QUrl glow_url()
{
    return AssetResolver::resolve_url(QStringLiteral("scenes/match/dice_throw/fx/sig_glow.png"));
}

} // namespace dice_assets

bool DiceSigView::settling() const
{
    return _settle && _settle->is_running();
}

void DiceSigView::stop()
{
    if (_settle)
        _settle->kill();
    _shown = false;
    _trail_emitting = false;
    _halo_shown = false;
    _table.reset();
    emit changed();
    emit stopped();
}

void DiceSigView::begin(const DiceSignature &sig, const QUrl &motif, double k)
{
    // The recorded table position and a running settle tween are left alone here; stop() is the
    // call that clears both.
    _shown = true;
    _alpha = 1;
    _motif = motif;
    _color = colour(sig.color);
    _accent = colour(sig.accent);
    _k = k;
    _trail_emitting = false;
    _halo_shown = false;
    emit changed();
}

void DiceSigView::follow(const QPointF &table, const QPointF &screen, double player_alpha, bool emitting)
{
    _table = table;
    _alpha = player_alpha;
    _trail_pos = screen;
    // Emission also needs the group to be shown, so a call before begin() records positions
    // without starting a trail.
    _trail_emitting = _shown && emitting;
    emit changed();
}

void DiceSigView::play_burst(const QPointF &at, double strength)
{
    // Strength 0 gives 8 particles, 0.5 gives 11 and 1 gives 14.
    if (_shown)
        emit burst(at, 8 + int(std::floor(6 * strength)));
}

void DiceSigView::settle(double die_px)
{
    // The halo rests at the position from the last follow(), so at least one must have come since
    // stop().
    if (!_shown || !_table)
        return;
    _trail_emitting = false;
    _rest_pos = *_table;
    _halo_shown = true;
    // Start values are written before the tween is made. With die_px = 64 the halo starts at 0.5
    // with a target of 1.4, and the glow at 1.5 with a target of 2.
    _halo_scale = die_px / 128.0;
    _halo_alpha = 1.0;
    _glow_scale = die_px * 1.5 / 64.0;
    _glow_alpha = 0.5;
    emit changed();
    // An earlier settle is killed first, or two tweens would write the same four properties.
    if (_settle)
        _settle->kill();
    _settle = Tween::create(this)
                  ->track(this, "halo_scale", die_px * 2.8 / 128.0, SIG_SETTLE_SEC, QEasingCurve::OutCubic)
                  ->track(this, "halo_alpha", 0.0, SIG_SETTLE_SEC, QEasingCurve::InQuad)
                  ->track(this, "glow_scale", die_px * 2.0 / 64.0, GLOW_SEC)
                  ->track(this, "glow_alpha", 0.0, GLOW_SEC)
                  ->on_finished([this] {
                      _halo_shown = false;
                      emit changed();
                  });
    emit motes(_rest_pos);
}
