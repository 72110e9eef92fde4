/*
 * Shows one Actor dressed from an avatar configuration and lets it gesture at random intervals.
 * show_avatar() settles look and skin, dress() loads the sheet and hands it to the actor, and
 * fit() scales the actor to the control. Requests made before the part exists are stored and
 * carried out from _ready(). Mood, liveliness and reduced motion together decide in update_work()
 * whether frame() counts down to the next gesture.
 */
#include "living/piece_preview.h"

#include "core/backend/game_type_display.h"
#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/look_material.h"
#include "living/looks.h"
#include "match/match_scenes.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/ui_motion.h"

PiecePreview::PiecePreview(QQuickItem *parent) : UiControl(parent), _rng(QRandomGenerator::global()->generate())
{
    mark_scene_root();
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

PiecePreview::~PiecePreview()
{
    // The ticker's callback captures this, so it must be removed before the object goes.
    FrameTicker::Instance()->remove(_tick_id);
}

bool PiecePreview::living_boards()
{
    return match_scenes::is_living(GameTypeDisplay::GAME_IDS_LUDO) || match_scenes::is_living(GameTypeDisplay::GAME_IDS_SNAKE_LADDER);
}

void PiecePreview::set_seat(const QString &s)
{
    if (_seat == s)
        return;
    // Takes effect at the next change of look or skin.
    _seat = s;
    emit settings_changed();
}

void PiecePreview::set_lively(bool on)
{
    if (_lively == on)
        return;
    _lively = on;
    emit settings_changed();
    update_work();
}

void PiecePreview::_ready()
{
    _piece = qobject_cast<Actor *>(required_part(QStringLiteral("Piece")));
    if (!_look.isEmpty())
        dress();
}

// An invalid configuration falls back to the default one, and an unknown skin becomes empty,
// meaning no stand. A repeated request is skipped only once a sheet description is loaded, so an
// earlier attempt that left it empty is retried.
void PiecePreview::show_avatar(const QString &config, const QString &p_skin)
{
    AvatarConfiguration c = AvatarConfiguration::from_config_string(config);
    if (!c.is_valid())
        c = AvatarConfiguration();
    const QString look = Looks::resolve(c.to_config_string());
    const QString skin = Looks::SKINS.contains(p_skin) ? p_skin : QString();
    if (look == _look && skin == _skin && !_meta.isEmpty())
        return;
    _look = look;
    _skin = skin;
    emit shown_changed();
    if (is_ready())
        dress();
}

void PiecePreview::dress()
{
    Actor *a = _piece;
    if (!a)
        return;
    const LookSheet sheet = Looks::load_sheet(Looks::dir(_look));
    _meta = sheet.meta;
    // The previous materials are remembered here and deleted only after the actor has been through
    // setup and set_stand.
    LookMaterial *old = _mat, *old_stand = _stand_mat;
    _mat = Looks::seat_material(_seat, a);
    Looks::tint(_mat, sheet);
    if (sheet.has_clips())
        a->setup_sheet(_seat, sheet.tex, sheet.meta, Looks::seat_colour(_seat), _mat);
    else
        a->setup(_seat, sheet.tex, sheet.meta, Looks::seat_colour(_seat));
    // The position in SKINS doubles as the index of the stand; a skin not listed gives -1 and
    // clears the stand.
    const int stand = Looks::SKINS.indexOf(_skin);
    if (stand >= 0) {
        _stand_mat = Looks::stand_material(_seat, a);
        a->set_stand(Looks::STANDS, stand, _stand_mat);
    } else {
        _stand_mat = nullptr;
        a->set_stand(QString(), 0, nullptr);
    }
    delete old;
    delete old_stand;
    a->setVisible(true);
    _countdown = rnd(1.0, 3.5);
    ++_dressings;
    update_work();
    fit();
    if (!_mood.isEmpty())
        apply_mood();
}

void PiecePreview::fit()
{
    Actor *a = _piece;
    if (!a || _meta.isEmpty())
        return;
    const double W = width(), H = height();
    const double c = _meta.value(QLatin1String("cell_w_at_cut")).toDouble(84);
    const double h = std::max(1.0, _meta.value(QLatin1String("h")).toDouble(72));
    const double w = std::max(1.0, _meta.value(QLatin1String("w")).toDouble(60));
    // The height must hold the piece plus 0.3 of a cell below its placing point, the width the
    // piece with an 8% margin. With the default measures in a 100 by 100 control, k is min(100 /
    // 97.2, 92 / 60), about 1.03, and the point lies at y 74.
    const double k = std::max(0.0, std::min(H / (h + 0.3 * c), 0.92 * W / w));
    const double size_k = a->is_sheet() ? a->size_k() : 1.0;
    a->place(QPointF(W / 2, H - 0.3 * c * k), k * c / std::max(size_k, 0.01));
}

void PiecePreview::geometryChange(const QRectF &now, const QRectF &old)
{
    UiControl::geometryChange(now, old);
    if (now.size() != old.size())
        fit();
}

// Before the first dressing the mood is only stored; dress() applies it later.
void PiecePreview::set_mood(const QString &mood)
{
    _mood = mood;
    emit shown_changed();
    if (!_meta.isEmpty())
        apply_mood();
    update_work();
}

void PiecePreview::apply_mood()
{
    Actor *a = _piece;
    if (!a)
        return;
    if (_mood == QLatin1String("lost")) {
        a->settle_as(QStringLiteral("sit"));
    } else if (_mood == QLatin1String("won")) {
        a->settle_as(QStringLiteral("idle"));
        // Under reduced motion a win shows the idle pose without cheering.
        if (!UIMotion::reduced_motion()) {
            a->cheer(3);
            _countdown = rnd(2.5, 4.0);
        }
    } else {
        a->settle_as(QStringLiteral("idle"));
    }
    update_work();
}

// Must run after each change to what it reads. A win gestures even when not lively; any other
// non-empty mood does not gesture.
void PiecePreview::update_work()
{
    const bool on = !_meta.isEmpty() && !UIMotion::reduced_motion()
                    && (_mood == QLatin1String("won") || (_mood.isEmpty() && _lively));
    _working = on;
    if (on)
        FrameTicker::Instance()->wake_in(std::max(0.0, _countdown));
}

void PiecePreview::frame(double dt)
{
    if (!_working)
        return;
    _countdown -= dt;
    if (_countdown > 0) {
        FrameTicker::Instance()->wake_in(_countdown);
        return;
    }
    // The next turn is booked before the checks below, so a hidden or busy piece misses this
    // gesture and tries again 3.5 to 7 seconds later.
    _countdown = rnd(3.5, 7.0);
    FrameTicker::Instance()->wake_in(_countdown);
    // The preference may have changed since the piece was dressed.
    if (UIMotion::reduced_motion()) {
        // Stops the countdown until update_work() runs again.
        _working = false;
        return;
    }
    Actor *a = _piece;
    if (!a || !isVisible() || !a->free_to_act())
        return;
    if (_mood == QLatin1String("won"))
        a->cheer(2);
    else
        a->act(GESTURES.at(int(_rng.bounded(quint32(GESTURES.size())))), std::nullopt, 1.6);
}
