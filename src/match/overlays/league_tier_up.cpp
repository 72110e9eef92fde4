/*
 * Runs the promotion celebration as a chain of tweens, from entrance to fade-out. play() stores
 * the target league, fills in the texts and arena, and starts the entrance;
 * run_after_flourish_start() then launches the frame's tier-up and the remaining steps. The tween
 * held in _tween is the current stage, so skip() and stop() can cut it short. The normal run, the
 * reduced-motion run and a skip finish in end(), which hides the item and reports finished.
 */
#include "match/overlays/league_tier_up.h"

#include "core/asset_resolver.h"
#include "match/overlays/arena_plates.h"
#include "match/overlays/league_frame.h"
#include "shared/catalog/avatar_display.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"

#include <QMouseEvent>
#include <QTouchEvent>

QColor LeagueTierUp::RAY_COL(int tier)
{
    switch (std::clamp(tier, 0, 3)) {
    case 1: return QColor::fromRgbF(1, 0.72, 0.45);
    case 2: return QColor::fromRgbF(0.7, 0.9, 1.0);
    case 3: return QColor::fromRgbF(0.85, 0.65, 1.0);
    default: return QColor::fromRgbF(1, 0.86, 0.52);
    }
}

LeagueTierUp::LeagueTierUp(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setVisible(false);
    // A hidden overlay takes no presses or touches; play() turns input on and end() turns it off.
    set_input(false);
}

void LeagueTierUp::_ready()
{
    for (const char *n : {"Title", "Rays", "Hero", "Avatar", "League", "Change", "ArenaCard", "Thumb", "Shine", "ArenaLabel"})
        required_item(QString::fromLatin1(n));
}

QString LeagueTierUp::fa_digits(const QString &text)
{
    QString s = text;
    // Shifts ASCII digits into the Persian block that starts at U+06F0, so '3' becomes U+06F3.
    // Other characters stay as they are.
    for (QChar &c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    return s;
}

QString LeagueTierUp::league_text(int tier, int sub)
{
    const int t = std::clamp(tier, 0, 3);
    // The practice tier has no sub-levels, and sub-level 0 adds no number, so the tier name stands
    // alone.
    if (t == 0 || sub <= 0)
        return TIER_FA.at(t);
    return TIER_FA.at(t) + u' ' + fa_digits(QString::number(sub));
}

QString LeagueTierUp::change_text(int from_t, int from_s, int to_t, int to_s)
{
    // Both texts go in through one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    return QStringLiteral("%1  ←  %2").arg(league_text(from_t, from_s), league_text(to_t, to_s));
}

QJsonObject LeagueTierUp::arena_unlocked(int from_t, int to_t)
{
    if (to_t <= from_t)
        return {};
    const CosmeticCatalog::Arena *chosen = nullptr;
    for (const CosmeticCatalog::Arena &a : CosmeticCatalog::ARENAS) {
        // Keeps arenas in the range above from_t up to and including to_t. Going from 0 to 2
        // considers tiers 1 and 2.
        if (a.tier <= 0 || a.tier <= from_t || a.tier > to_t)
            continue;
        // The highest tier wins, so a jump over several tiers announces one arena. On equal tiers
        // the earlier entry is kept.
        if (!chosen || a.tier > chosen->tier)
            chosen = &a;
    }
    return chosen ? chosen->to_json() : QJsonObject{};
}

void LeagueTierUp::set_input(bool on)
{
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(on);
}

void LeagueTierUp::kill_tween()
{
    if (_tween)
        _tween->kill();
    _tween = nullptr;
}

LeagueFrame *LeagueTierUp::_frame() const
{
    return qobject_cast<LeagueFrame *>(part_item(QStringLiteral("League")));
}

void LeagueTierUp::play(int from_t, int from_s, int to_t, int to_s, const QString &avatar_config)
{
    // A second play() during a celebration replaces the running stage, so two tweens do not drive
    // the same properties.
    kill_tween();
    _to_t = to_t;
    _to_s = to_s;
    _playing = true;
    setOpacity(1);
    setVisible(true);
    set_input(true);

    if (auto *avatar = qobject_cast<AvatarDisplay *>(part_item(QStringLiteral("Avatar"))))
        avatar->set_avatar(avatar_config, false);
    // The frame starts in the old league so that the later flourish has a change to show.
    if (LeagueFrame *frame = _frame())
        frame->set_league(from_t, from_s);
    _change = change_text(from_t, from_s, to_t, to_s);

    const QJsonObject arena = arena_unlocked(from_t, to_t);
    _arena = arena.value(QLatin1String("key")).toString();
    _arena_text = _arena.isEmpty() ? QString() : ARENA_LINE.arg(arena.value(QLatin1String("display_name")).toString());
    const QString thumb = _arena.isEmpty() ? QString() : ArenaPlates::thumb_path(_arena);
    // An arena without a packaged thumbnail still gets its text line; only the picture is left
    // empty.
    _thumb = !thumb.isEmpty() && AssetResolver::exists(thumb) ? AssetResolver::resolve_url(thumb) : QUrl();

    _ray_color = RAY_COL(to_t);
    // Parks the shine before its sweep, which runs from -0.2 to 1.3, and clears the value left by
    // an earlier play.
    _shine_t = -1;
    emit changed();

    // With reduced motion the final state appears at once, is held for 2.4 s and ends without
    // flourish or fade.
    if (UIMotion::reduced_motion()) {
        if (LeagueFrame *frame = _frame())
            frame->set_league(to_t, to_s);
        _title_scale = _hero_scale = _change_alpha = _arena_alpha = _arena_scale = 1;
        _ray_strength = 0.35;
        emit animated();
        _tween = Tween::create(this)->pause(2.4)->on_finished([this] { end(); });
        return;
    }

    setOpacity(0);
    _hero_scale = 0;
    _change_alpha = 0;
    _arena_alpha = 0;
    _title_scale = 0.7;
    _ray_strength = 0;
    _arena_scale = 0.85;
    // Writing the members directly does not notify QML, so the reset values are announced by hand
    // before the tweens start.
    emit animated();
    _tween = Tween::create(this)
                 ->track(this, "opacity", 1.0, 0.3)
                 ->track(this, "title_scale", 1.0, 0.35, QEasingCurve::OutBack)
                 ->track(this, "hero_scale", 1.0, 0.45, QEasingCurve::OutBack)
                 ->track(this, "ray_strength", 0.55, 0.6)
                 ->then()
                 ->pause(0.45)
                 ->on_finished([this] { run_after_flourish_start(); });
}

void LeagueTierUp::run_after_flourish_start()
{
    // The frame's flourish runs on by itself, beside the rest of the celebration.
    if (LeagueFrame *frame = _frame())
        frame->play_tier_up(_to_t, _to_s);
    // The 0.3 s swell nearly matches the frame's 0.32 s flash rise, so the hero is largest about
    // when the new art appears.
    Tween *t = Tween::create(this)
                   ->track(this, "hero_scale", 1.1, 0.3, QEasingCurve::InQuad)
                   ->then()
                   ->track(this, "hero_scale", 1.0, 0.45, QEasingCurve::OutBack)
                   ->then()
                   ->track(this, "change_alpha", 1.0, 0.3)
                   ->then()
                   ->pause(0.8);
    // The arena card and its shine are added just when the promotion opened an arena; otherwise a
    // short hold takes their place.
    if (!_arena.isEmpty()) {
        t->track(this, "arena_alpha", 1.0, 0.3)
            ->track(this, "arena_scale", 1.0, 0.5, QEasingCurve::OutBack)
            ->then()
            ->track_from(this, "shine_t", -0.2, 1.3, 0.9)
            ->then()
            ->pause(0.9);
    } else {
        t->pause(0.6);
    }
    t->track(this, "opacity", 0.0, 0.6)->on_finished([this] { end(); });
    _tween = t;
}

void LeagueTierUp::skip()
{
    if (!_playing)
        return;
    // The current stage is stopped first, or its callback could go on to start the next one. The
    // frame is then set to the final league before the quick fade. _playing stays true until
    // end().
    kill_tween();
    if (LeagueFrame *frame = _frame())
        frame->set_league(_to_t, _to_s);
    _tween = Tween::create(this)->track(this, "opacity", 0.0, 0.2)->on_finished([this] { end(); });
}

void LeagueTierUp::stop()
{
    kill_tween();
    // Ends without a fade. When nothing is playing, no finished signal is sent.
    if (_playing)
        end();
}

void LeagueTierUp::end()
{
    // Cleared rather than killed, since this is usually called from that tween's own finish
    // callback.
    _tween = nullptr;
    _playing = false;
    setVisible(false);
    set_input(false);
    // Opacity is restored after hiding, so the faded overlay does not flash back into view.
    setOpacity(1);
    emit changed();
    // Sent last, so a listener finds the item idle and hidden and can start another play().
    emit finished();
}

void LeagueTierUp::mousePressEvent(QMouseEvent *event)
{
    if (_playing && event->button() == Qt::LeftButton) {
        skip();
        event->accept();
        return;
    }
    // An ignored press is passed on by Qt Quick to the items beneath.
    event->ignore();
}

void LeagueTierUp::touchEvent(QTouchEvent *event)
{
    if (_playing && event->type() == QEvent::TouchBegin) {
        skip();
        event->accept();
        return;
    }
    event->ignore();
}
