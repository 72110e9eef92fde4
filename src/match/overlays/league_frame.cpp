/*
 * Maps a frame shape and tier to packaged art, and plays the flourishes that change a frame's
 * league. The geometry comes from one table keyed by shape, and the file names are built from the
 * same shape and tier strings. LeagueFrame stores shape, tier and sub-level already limited to
 * valid values, so its getters can derive sources and rectangles on demand. Setters announce
 * changes through _apply() once the item is ready. The flourishes animate the flash property and
 * swap the league in tween callbacks, ending with flourish_done.
 */
#include "match/overlays/league_frame.h"

#include "core/asset_resolver.h"
#include "shared/ui/tween.h"

#include <QHash>

namespace {

struct ShapeArt
{
    // Indexed by tier, 0 to 3. The rectangles may start at negative offsets and differ in size,
    // since higher tiers can reach beyond the base frame.
    QRectF frames[4];
    QPointF gems[3];
    double side;
};

// Built on the first call and shared afterwards. The "home" entry must stay, because shape_art()
// dereferences it as the fallback without checking.
const QHash<QString, ShapeArt> &art()
{
    static const QHash<QString, ShapeArt> t = {
        {"home", {{QRectF(-6, -6, 150, 150), QRectF(-6, -6, 150, 161), QRectF(-6, -18, 150, 173), QRectF(-12, -20, 162, 175)},
                  {QPointF(54, 142), QPointF(69, 142), QPointF(84, 142)}, 11}},
        {"home2x", {{QRectF(-9, -9, 294, 294), QRectF(-9, -9, 294, 315), QRectF(-9, -36, 294, 342), QRectF(-21, -37, 318, 343)},
                    {QPointF(108, 284), QPointF(138, 284), QPointF(168, 284)}, 22}},
        {"lb", {{QRectF(4, 4, 88, 88), QRectF(4, 4, 88, 92), QRectF(4, 0, 88, 96), QRectF(4, 0, 88, 96)},
                {QPointF(38, 87.5), QPointF(48, 87.5), QPointF(58, 87.5)}, 8}},
        {"lb2x", {{QRectF(11, 11, 170, 170), QRectF(11, 11, 170, 180), QRectF(11, 0, 170, 191), QRectF(11, 0, 170, 191)},
                  {QPointF(76, 175), QPointF(96, 175), QPointF(116, 175)}, 16}},
        {"card", {{QRectF(9, 13, 182, 164), QRectF(9, 13, 182, 172), QRectF(9, 13, 182, 172), QRectF(6, 11, 188, 174)},
                  {QPointF(86, 173), QPointF(100, 173), QPointF(114, 173)}, 10}},
    };
    return t;
}

const ShapeArt &shape_art(const QString &shape)
{
    auto it = art().constFind(shape);
    return it != art().cend() ? *it : *art().constFind(QStringLiteral("home"));
}

// A file that is not packaged gives an empty URL instead of a path that cannot load.
QUrl packaged(const QString &path)
{
    return AssetResolver::exists(path) ? AssetResolver::resolve_url(path) : QUrl();
}

} // namespace

QRectF LeagueArt::frame_rect(const QString &shape, int tier) { return shape_art(shape).frames[std::clamp(tier, 0, 3)]; }
QPointF LeagueArt::gem_centre(const QString &shape, int i) { return shape_art(shape).gems[std::clamp(i, 0, 2)]; }
double LeagueArt::gem_side(const QString &shape) { return shape_art(shape).side; }
// The tier name follows the shape, so "lb" at tier 3 ends in lb_gold.png. An unknown shape is not
// replaced here; set_shape() does that before storing.
QString LeagueArt::frame_path(const QString &shape, int tier) { return ART + shape + u'_' + TIERS.at(std::clamp(tier, 0, 3)) + QStringLiteral(".png"); }
QString LeagueArt::mask_path(const QString &shape, int tier) { return ART + shape + u'_' + TIERS.at(std::clamp(tier, 0, 3)) + QStringLiteral("_mask.png"); }
QString LeagueArt::gem_path(const QString &shape, int tier)
{
    // Tier 0 has no gem art. Here the tier comes before the shape: "card" at tier 2 gives
    // gem_silver_card.png.
    return tier <= 0 ? QString() : ART + QStringLiteral("gem_") + TIERS.at(std::clamp(tier, 0, 3)) + u'_' + shape + QStringLiteral(".png");
}

QColor LeagueFrame::TINT(int tier)
{
    switch (std::clamp(tier, 0, 3)) {
    case 1: return QColor::fromRgbF(1, 0.85, 0.65);
    case 2: return QColor::fromRgbF(0.82, 0.94, 1.0);
    case 3: return QColor::fromRgbF(1.0, 0.92, 0.72);
    default: return QColor::fromRgbF(1, 1, 1);
    }
}

LeagueFrame::LeagueFrame(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void LeagueFrame::_ready()
{
    // Values set before this point were stored silently; the _apply() below announces them
    // together.
    required_item(QStringLiteral("Frame"));
    _apply();
}

void LeagueFrame::set_shape(const QString &s)
{
    _shape = LeagueArt::SHAPES.contains(s) ? s : QStringLiteral("home");
    if (is_ready())
        _apply();
}

void LeagueFrame::set_tier(int t)
{
    _tier = std::clamp(t, 0, 3);
    if (is_ready())
        _apply();
}

void LeagueFrame::set_sub(int s)
{
    _sub = std::clamp(s, 0, 3);
    if (is_ready())
        _apply();
}

void LeagueFrame::set_league(int t, int s)
{
    // Each setter emits applied on a ready item, so the first emission carries the new tier with
    // the old sub-level.
    set_tier(t);
    set_sub(s);
}

void LeagueFrame::_apply()
{
    // One signal notifies all the properties derived from shape, tier, sub-level and shimmer.
    emit applied();
}

QUrl LeagueFrame::frame_source() const { return packaged(LeagueArt::frame_path(_shape, _tier)); }
QUrl LeagueFrame::mask_source() const { return packaged(LeagueArt::mask_path(_shape, _tier)); }
QUrl LeagueFrame::gem_source() const { return _tier > 0 ? packaged(LeagueArt::gem_path(_shape, _tier)) : QUrl(); }

QRectF LeagueFrame::gem_rect(int i) const
{
    const double side = LeagueArt::gem_side(_shape);
    const QPointF c = LeagueArt::gem_centre(_shape, i);
    // Turns a centre into a top-left corner. For "home" and gem 0, centre (54, 142) and side 11
    // give a rectangle at (48.5, 136.5).
    return QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
}

void LeagueFrame::set_flash(double f)
{
    _flash = f;
    emit flash_changed();
}

void LeagueFrame::play_sub_up(int new_sub)
{
    // The new gem count is in place before the flash starts, so the flash accompanies it rather
    // than hiding the change.
    set_sub(new_sub);
    Tween::create(this)
        ->track_from(this, "flash", 0.0, 0.28, 0.12)
        ->then()
        ->track(this, "flash", 0.0, 0.35)
        ->pause(0.03)
        ->on_finished([this] { emit flourish_done(); });
}

void LeagueFrame::play_tier_up(int new_tier, int new_sub)
{
    Tween::create(this)->track_from(this, "flash", 0.0, 1.0, 0.32, QEasingCurve::InQuad)->on_finished([this, new_tier, new_sub] {
        // Runs at full flash, which covers the art swap. The sub-level starts at 0 so that the
        // gems can be added after the fade.
        set_league(new_tier, 0);
        Tween::create(this)->track(this, "flash", 0.0, 0.55, QEasingCurve::OutQuad)->on_finished([this, new_sub] {
            // The gems come one by one, 0.16 s apart.
            const int gems = std::clamp(new_sub, 0, 3);
            // Each gem has its own delayed tween. With new_sub 3 the sub-level becomes 1, 2 and 3
            // after 0, 0.16 and 0.32 s.
            for (int i = 0; i < gems; ++i)
                Tween::create(this)->pause(0.16 * i)->on_finished([this, i] { set_sub(i + 1); });
            // Leaves time after the last gem: for three gems the signal comes 0.88 s after the
            // fade ends.
            Tween::create(this)->pause(0.16 * gems + 0.4)->on_finished([this] { emit flourish_done(); });
        });
    });
}

void LeagueFrame::play_tier_down(int new_tier, int new_sub)
{
    // No signal is needed here, because the first flash step emits flash_changed, which also
    // notifies flash_color.
    _flash_color = QColor::fromRgbF(0.06, 0.06, 0.08);
    Tween::create(this)->track_from(this, "flash", 0.0, 0.85, 0.3)->on_finished([this, new_tier, new_sub] {
        set_league(new_tier, new_sub);
        Tween::create(this)->track(this, "flash", 0.0, 0.6)->on_finished([this] {
            // Restored after the flash has faded to 0, so the colour change is not seen. The
            // explicit signal is needed because flash itself no longer changes.
            _flash_color = QColor::fromRgbF(1.0, 0.97, 0.9);
            emit flash_changed();
            emit flourish_done();
        });
    });
}
