/*
 * Turns one match result into texts, colours and flags, then runs a timed reveal, a count-up of
 * the rewards and a league badge beat. show_result fills the fields and the pending league steps
 * before start_reveal, because finish_reveal may run within that same call. finish_reveal is the
 * common end of the full, skipped and reduced-motion paths: it settles the values, starts the
 * count-up after a full reveal and hands the pending steps to league_beat. The landing and league
 * callbacks carry a serial and do nothing once it is out of date.
 */
#include "match/overlays/win_loss_panel.h"

#include "core/backend/backend_session.h"
#include "core/backend/league_service.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_league.h"
#include "core/services/match_session.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"
#include "match/overlays/league_frame.h"
#include "match/overlays/league_tier_up.h"
#include "match/overlays/reward_popup.h"
#include "match/overlays/social_league.h"
#include "shared/catalog/avatar_display.h"
#include "shared/ui/amount_format.h"
#include "shared/ui/fx/fx_emitters.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

#include <QJsonObject>
#include <QMouseEvent>

namespace {

// The numbers rank the tiers, so league_beat can tell a rise from a fall by comparing them. The
// match is exact, which is why parse_label lower-cases and trims first.
int tier_by_name(const QString &s)
{
    if (s == u"bronze") return 1;
    if (s == u"silver") return 2;
    if (s == u"gold") return 3;
    return 0;
}

int sub_by_name(const QString &s)
{
    if (s == u"low") return 1;
    if (s == u"medium") return 2;
    if (s == u"high") return 3;
    return 0;
}

// Undoes the digit grouping, so "1,250" gives 1250. Text that does not parse gives 0, which
// start_count_up takes as nothing to count.
qint64 number_of(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

WinLossPanel::WinLossPanel(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // A QQuickItem accepts no mouse buttons by default, and without this mousePressEvent would not
    // be called.
    setAcceptedMouseButtons(Qt::LeftButton);
}

// Case and spaces around the parts do not matter, and empty parts are dropped: "Gold - high" gives
// {3, 3}, "gold" gives {3, 0} and "other-high" gives {0, 0}.
QPair<int, int> WinLossPanel::parse_label(const QString &label)
{
    const QStringList parts = label.trimmed().toLower().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const int tier = parts.isEmpty() ? 0 : tier_by_name(parts.at(0).trimmed());
    const int sub = tier == 0 || parts.size() < 2 ? 0 : sub_by_name(parts.at(1).trimmed());
    return {tier, sub};
}

QString WinLossPanel::format_number(qint64 v)
{
    return group_digits(v);
}

void WinLossPanel::_ready()
{
    for (const char *n : {"Title", "Subtitle", "LevelUpBanner", "LeagueRow", "LeagueChangeLabel", "Badge", "BadgeAvatar",
                          "TierUp", "RewardsHeader", "Rewards", "XpValue", "CoinValue", "GemValue", "CupChip", "CupValue",
                          "CupTotal", "MiddleText", "ContinueBtn", "ReportBtn", "Card", "Reveal", "Plaque", "Rays",
                          "Hero", "HeroPortrait"})
        required_item(QString::fromLatin1(n));
    if (QQuickItem *b = part_item(QStringLiteral("ContinueBtn")))
        UiParts::on_click(b, this, [this] { _on_continue_pressed(); });
    if (QQuickItem *b = part_item(QStringLiteral("ReportBtn")))
        UiParts::on_click(b, this, [this] { emit report_requested(); });
    // The hero's position is set by code from the card's, so it has to be worked out again
    // whenever the card moves or changes width.
    if (QQuickItem *card = part_item(QStringLiteral("Card"))) {
        connect(card, &QQuickItem::xChanged, this, &WinLossPanel::place_hero);
        connect(card, &QQuickItem::yChanged, this, &WinLossPanel::place_hero);
        connect(card, &QQuickItem::widthChanged, this, &WinLossPanel::place_hero);
    }
}

// Prefers the avatar in the player state and falls back to the one saved in the session; the
// result is empty when neither is there.
QString WinLossPanel::local_avatar_look()
{
    GameManager *gm = GameManager::Instance();
    if (!gm)
        return {};
    if (gm->PlayerState && !gm->PlayerState->avatar_url.isEmpty())
        return gm->PlayerState->avatar_url;
    return gm->Session ? gm->Session->saved_avatar_url : QString();
}

QString WinLossPanel::hero_look() const
{
    return _hero_config.isEmpty() ? local_avatar_look() : _hero_config;
}

// Call this before show_result. It clears the mood, and a reveal that finishes inside show_result
// has already set it by the time that call returns.
void WinLossPanel::set_hero(const QString &config, const QString &seat, bool characters)
{
    _hero_config = config;
    static const QStringList seats = {QStringLiteral("red"), QStringLiteral("blue"), QStringLiteral("yellow"), QStringLiteral("green")};
    // The match is case-sensitive, and a seat outside the four names becomes blue.
    _hero_seat = seats.contains(seat) ? seat : QStringLiteral("blue");
    _hero_character = characters;
    _hero_mood.clear();
    emit hero_changed();
}

// Starts from the two labels and replaces them with steps computed from cups when the league table
// is loaded and the cups show a move. With new_cups 110 and cups_delta 30, the old total is taken
// as 80 and both totals are looked up.
WinLossPanel::LeagueSteps WinLossPanel::league_steps(int cups_delta, int new_cups, const QString &prev,
                                                     const QString &next) const
{
    const auto from = parse_label(prev);
    const auto to = parse_label(next);
    LeagueSteps s{from.first, from.second, to.first, to.second};
    GameManager *gm = GameManager::Instance();
    // Recomputed from cups only while the old total can be told from the new one: a total
    // clamped at 0 after a loss hides it, and then the labels (resolved by the base from
    // the true old cups) stand.
    const bool clamped = new_cups <= 0 && cups_delta < 0;
    if (gm && gm->League && gm->League->is_loaded() && !clamped) {
        const QString game = MatchLeague::game_id_for(gm->CurrentMatchGameType);
        const QJsonObject a = MatchLeague::league_for_cups(game, std::max(0, new_cups - cups_delta));
        const QJsonObject b = MatchLeague::league_for_cups(game, std::max(0, new_cups));
        const LeagueSteps c{a.value(QLatin1String("tier")).toInt(), a.value(QLatin1String("sub")).toInt(),
                            b.value(QLatin1String("tier")).toInt(), b.value(QLatin1String("sub")).toInt()};
        // A recomputation that finds no move does not overrule labels that do show one.
        if (c.moved())
            s = c;
    }
    return s;
}

void WinLossPanel::show_result(bool did_win, const QString &subtitle, int xp_earned, int coins_earned, int gems_earned,
                               int cups_delta, int new_cups, bool leveled_up, int new_level, bool tier_changed,
                               const QString &prev_tier_label, const QString &new_tier_label, bool is_draw)
{
    // A win takes precedence when both flags are set.
    const bool draw = is_draw && !did_win;
    _outcome = did_win ? QStringLiteral("win") : draw ? QStringLiteral("draw") : QStringLiteral("loss");
    _title = did_win ? WIN_TITLE : draw ? DRAW_TITLE : LOOSE_TITLE;
    _title_color = did_win ? WIN_COLOR : draw ? DRAW_COLOR : LOSS_COLOR;
    const QString trimmed = subtitle.trimmed();
    _subtitle = trimmed.isEmpty() ? DEFAULT_SUBTITLE : subtitle;
    // A draw whose reason is blank or just repeats the title gets a fuller line instead.
    if (draw && (trimmed.isEmpty() || trimmed == DRAW_TITLE || trimmed == DRAW_REASON))
        _subtitle = DRAW_SUBTITLE;

    // The final texts are kept apart from the shown ones, because the count-up overwrites the
    // shown ones and a skip must be able to restore them.
    _xp = _xp_final = format_number(xp_earned);
    _coin = _coin_final = format_number(coins_earned);
    _gem = _gem_final = format_number(gems_earned);

    // Zero gets a plus sign too, so an unchanged total reads "+0".
    _cup = cups_delta >= 0 ? QStringLiteral("+") + format_number(cups_delta) : format_number(cups_delta);
    _cup_color = cups_delta > 0 ? WIN_COLOR : cups_delta < 0 ? CUPS_DOWN_COLOR : CUPS_SAME_COLOR;
    _cup_total = format_number(new_cups);
    // The chip is hidden just when there is neither a change nor a positive total, as in
    // show_result_simple.
    _cup_chip = cups_delta != 0 || new_cups > 0;

    const LeagueSteps steps = league_steps(cups_delta, new_cups, prev_tier_label, new_tier_label);
    _last_target_tier = steps.to_t;
    _last_target_sub = steps.to_s;
    // The row needs the caller's flag and both labels; the steps alone do not bring it up.
    _league_row = tier_changed && !prev_tier_label.isEmpty() && !new_tier_label.isEmpty();
    const bool moved = steps.moved();
    if (_league_row) {
        // Text built from the steps is used when they differ. Labels that both parse to {0, 0}
        // show no move, and then the raw labels are joined by an arrow.
        if (moved)
            _league_change = LeagueTierUp::change_text(steps.from_t, steps.from_s, steps.to_t, steps.to_s);
        else
            _league_change = QStringLiteral("%1  ←  %2").arg(prev_tier_label, new_tier_label);
        if (auto *avatar = qobject_cast<AvatarDisplay *>(part_item(QStringLiteral("BadgeAvatar"))))
            avatar->set_avatar(local_avatar_look(), false);
        // The badge starts at the old league, so that the later beat has something to change from.
        if (LeagueFrame *badge = _badge())
            badge->set_league(steps.from_t, steps.from_s);
    }
    _badge_shown = _league_row && moved;

    // Cleared first, so a banner from an earlier result does not stay on this one.
    _level_up_shown = false;
    if (leveled_up && new_level > 0)
        show_level_up(new_level);

    const bool earned = xp_earned > 0 || coins_earned > 0 || gems_earned > 0;
    // The header needs a win with earnings, while the rewards also appear for a cup change: a loss
    // of 20 cups shows them without the header.
    _rewards_header = did_win && earned;
    _rewards = (did_win && earned) || cups_delta != 0;

    if (LeagueTierUp *tier_up = _tier_up())
        tier_up->stop();
    setVisible(true);
    // A delayed beat of the previous result compares this serial and drops out.
    ++_league_serial;
    // Set before start_reveal, which may reach finish_reveal at once and use up the pending steps
    // there.
    _has_pending = _league_row && moved;
    _pending = _has_pending ? steps : LeagueSteps{};
    emit result_changed();
    emit values_changed();
    // The mood is cleared ahead of start_reveal for the same reason: clearing it afterwards could
    // wipe the final mood.
    _hero_mood.clear();
    emit hero_changed();
    start_reveal();
}

void WinLossPanel::show_result_simple(bool did_win, const QString &subtitle, int xp_earned, int coins_earned,
                                      int gems_earned)
{
    show_result(did_win, subtitle, xp_earned, coins_earned, gems_earned, 0, 0, false, 0, false, QString(), QString());
}

void WinLossPanel::show_level_up(int new_level)
{
    _level_up_text = LEVEL_UP.arg(new_level);
    _level_up_shown = true;
    emit result_changed();
}

// Reveal.

void WinLossPanel::stop_reveal()
{
    // Callbacks already waiting hold the old serial and return early, so killing the tweens is not
    // the only guard.
    ++_reveal_serial;
    for (Tween *t : {_reveal_tween.data(), _count_tween.data()})
        if (t)
            t->kill();
    _revealing = false;
    changed();
}

void WinLossPanel::start_reveal()
{
    stop_reveal();
    // Without a window there is nothing to animate or measure, so the panel goes straight to its
    // settled state.
    if (!window()) {
        finish_reveal(false);
        return;
    }
    if (UIMotion::reduced_motion()) {
        // Reduced motion settles everything first and then fades the whole panel in over 0.25 s,
        // with no plaque, landing effects or count-up.
        finish_reveal(false);
        setOpacity(0.0);
        Tween::create(this)->track(this, "opacity", 1.0, 0.25);
        Tween::create(this)->pause(0)->on_finished([this] { place_hero(); });
        return;
    }
    _revealing = true;
    const int serial = ++_reveal_serial;
    setOpacity(1.0);
    // These are written directly to the fields, which emits nothing, so changed() has to follow.
    _bg_alpha = 0;
    _title_alpha = 0;
    _card_alpha = 0;
    _hero_alpha = 0;
    _plaque_shown = false;
    changed();
    // Item sizes are read in this callback and not inline, after the panel has been made visible
    // and its bindings updated.
    Tween::create(this)->pause(0)->on_finished([this, serial] {
        if (serial != _reveal_serial || !_revealing || !window())
            return;
        // Placed before the card scale drops to 0.94, since mapping a point from an item takes in
        // that item's scale.
        place_hero();
        _card_scale = 0.94;
        QQuickItem *reveal = part_item(QStringLiteral("Reveal"));
        QQuickItem *plaque = part_item(QStringLiteral("Plaque"));
        QQuickItem *title = part_item(QStringLiteral("Title"));
        const double rw = reveal ? reveal->width() : width();
        const double rh = reveal ? reveal->height() : height();
        const double pw = plaque ? plaque->width() : 0;
        // At least 1, because the end scale divides by it.
        const double ph = plaque ? std::max(1.0, plaque->height()) : 1.0;
        _plaque_shown = true;
        _plaque_scale = 1.12;
        _plaque_x = (rw - pw) / 2;
        // Starts fully above the top edge with 80 to spare: a plaque 100 high begins at -180.
        _plaque_y = -80 - ph;
        // The plaque's centre rests at 42% of the height: for 1000 and a plaque of 100, its top is
        // at 420 - 50 = 370.
        const double rest = 0.42 * rh - ph / 2;
        changed();
        // Used when the title or the reveal item is missing: the plaque then stays where it rests,
        // at scale 1.
        QRectF target(_plaque_x, rest, pw, ph);
        if (title && reveal)
            target = reveal->mapRectFromItem(title, QRectF(0, 0, title->width(), title->height()));
        // Matches the plaque's height to the title's: 40 over 100 gives 0.4. The moves below aim
        // centre at centre using the unscaled half-sizes, which fits an item scaled about its
        // centre.
        const double end_scale = target.height() / ph;
        // The steps run one after another and the tracks within a step together. The title_alpha
        // track goes from 0 to 0; its use is to stretch the second step to STAY, as the settling
        // takes just 0.18 s.
        _reveal_tween = Tween::create(this)
                            ->pause(HOLD)
                            ->track(this, "bg_alpha", 1.0, 0.3)
                            ->track(this, "plaque_y", rest, DROP, QEasingCurve::OutBack)
                            ->then()
                            // The landing settles within the stay (the title stays hidden).
                            ->track(this, "plaque_scale", 1.0, 0.18, QEasingCurve::OutSine)
                            ->track(this, "title_alpha", 0.0, STAY)
                            ->then()
                            ->track(this, "plaque_x", target.center().x() - pw / 2, RISE, QEasingCurve::InOutCubic)
                            ->track(this, "plaque_y", target.center().y() - ph / 2, RISE, QEasingCurve::InOutCubic)
                            ->track(this, "plaque_scale", end_scale, RISE, QEasingCurve::InOutCubic)
                            ->track(this, "card_alpha", 1.0, RISE)
                            ->track(this, "card_scale", 1.0, RISE, QEasingCurve::OutBack)
                            ->track(this, "hero_alpha", 1.0, RISE)
                            ->track(this, "rays_strength", 0.0, RISE)
                            ->on_finished([this] { finish_reveal(true); });
        // The landing, when the drop ends.
        Tween::create(_reveal_tween)->pause(HOLD + DROP)->on_finished([this, serial] {
            // A skip before the landing raises the serial, so no effects start on a panel that is
            // already settled.
            if (serial == _reveal_serial && _revealing)
                land();
        });
    });
}

// Starts the effect of the outcome at the moment the plaque hits its rest: rays and particles for
// a win or draw, a shake for a win, embers for a loss.
void WinLossPanel::land()
{
    if (_outcome != QLatin1String("loss")) {
        _rays_shown = true;
        _rays_strength = 0;
        // This takes 0.35 s and ends within the 0.8 s stay, before the reveal tween begins to take
        // rays_strength back to 0.
        _rays_tween = Tween::create(this)->track(this, "rays_strength", _outcome == QLatin1String("win") ? 0.6 : 0.35, 0.35);
    }
    const char *emitters[] = {"Coins", "Crystals", "Glints"};
    if (_outcome == QLatin1String("win")) {
        for (const char *e : emitters)
            if (auto *p = qobject_cast<FxEmitter *>(part_item(QString::fromLatin1(e))))
                p->restart_emission();
        if (ScreenFx *fx = ScreenFx::Instance())
            fx->shake(7, 0.22);
    } else if (_outcome == QLatin1String("draw")) {
        if (auto *p = qobject_cast<FxEmitter *>(part_item(QStringLiteral("Shards"))))
            p->restart_emission();
    } else {
        _embers = true;
    }
    changed();
}

// Reached with _revealing set from a full or skipped reveal, and with it clear from the no-window
// and reduced-motion paths. That difference, saved before the flag is reset, decides the count-up
// and the delay of the league beat.
void WinLossPanel::finish_reveal(bool count_up)
{
    const bool was = _revealing;
    _revealing = false;
    for (Tween *t : {_reveal_tween.data(), _rays_tween.data()})
        if (t)
            t->kill();
    // Showing the title and hiding the plaque in the same update makes the real title take over
    // where the plaque ended.
    _bg_alpha = _title_alpha = _card_alpha = _hero_alpha = 1.0;
    _card_scale = 1.0;
    _plaque_shown = false;
    _rays_shown = false;
    _hero_mood = _outcome == QLatin1String("win")    ? QStringLiteral("won")
                 : _outcome == QLatin1String("loss") ? QStringLiteral("lost")
                                                     : QString();
    emit hero_changed();
    changed();
    if (count_up && was)
        start_count_up();
    if (_has_pending) {
        const LeagueSteps steps = _pending;
        // Cleared before the beat, so one result plays its league change once.
        _has_pending = false;
        // After a reveal the beat starts at once; without one it waits 0.9 s so the settled panel
        // is seen first.
        league_beat(_league_serial, steps, was ? 0.0 : LEAGUE_BEAT_DELAY);
    }
}

// The tween drives these setters with fractions, and the shown text is the nearest whole number:
// 12.6 shows as 13.
void WinLossPanel::set_count_xp(double v) { _count_xp = v; _xp = format_number(qRound64(v)); emit values_changed(); }
void WinLossPanel::set_count_coin(double v) { _count_coin = v; _coin = format_number(qRound64(v)); emit values_changed(); }
void WinLossPanel::set_count_gem(double v) { _count_gem = v; _gem = format_number(qRound64(v)); emit values_changed(); }

bool WinLossPanel::counting() const
{
    return _count_tween && _count_tween->is_running();
}

// Counts the rewards up one after another, skipping those at 0. With xp 120, coins 0 and gems 5,
// xp runs for 0.5 s and then gems for 0.5 s, while coins keep their text.
void WinLossPanel::start_count_up()
{
    if (!_rewards)
        return;
    Tween *t = Tween::create(this);
    bool any = false;
    const struct { const char *prop; QString *text; QString final_text; } rows[] = {
        {"count_xp", &_xp, _xp_final}, {"count_coin", &_coin, _coin_final}, {"count_gem", &_gem, _gem_final}};
    for (const auto &r : rows) {
        const qint64 n = number_of(r.final_text);
        if (n <= 0)
            continue;
        *r.text = QStringLiteral("0");
        // A new step begins for the second and later rows; the first row must not open an empty
        // one.
        if (any)
            t->then();
        t->track_from(this, r.prop, 0.0, double(n), COUNT, QEasingCurve::OutQuad);
        any = true;
    }
    emit values_changed();
    // With nothing to count the fresh tween is dropped, and _count_tween is left alone so
    // counting() does not report it.
    if (!any) {
        t->kill();
        return;
    }
    // The exact final texts replace whatever the last step of the tween left.
    t->on_finished([this] {
        _xp = _xp_final;
        _coin = _coin_final;
        _gem = _gem_final;
        emit values_changed();
    });
    _count_tween = t;
}

// Jumps to the end state from either phase: the count-up is stopped before the final texts are
// written, or its next step would overwrite them.
void WinLossPanel::skip_reveal()
{
    if (_count_tween)
        _count_tween->kill();
    _xp = _xp_final;
    _coin = _coin_final;
    _gem = _gem_final;
    emit values_changed();
    if (_revealing) {
        // Stops the landing callback and the deferred start from acting after the skip.
        ++_reveal_serial;
        finish_reveal(false);
    }
}

// Returns true when the press was used up by a skip, and false when nothing was running and it may
// go elsewhere.
bool WinLossPanel::press()
{
    if (!_revealing && !counting())
        return false;
    skip_reveal();
    return true;
}

void WinLossPanel::mousePressEvent(QMouseEvent *event)
{
    if (press())
        event->accept();
    else
        event->ignore();
}

// Plays the change now or after the delay. The checks sit inside the lambda because the panel may
// be hidden, taken out of its window or given a new result during the wait.
void WinLossPanel::league_beat(int serial, LeagueSteps steps, double delay)
{
    auto beat = [this, serial, steps] {
        if (serial != _league_serial || !isVisible() || !window())
            return;
        LeagueFrame *badge = _badge();
        LeagueTierUp *tier_up = _tier_up();
        // The tier is compared before the sub-level: {1, 3} to {2, 1} is a rise although the
        // sub-level falls, and {2, 1} to {1, 3} is a fall although it grows.
        if (steps.to_t > steps.from_t) {
            _last_beat = QStringLiteral("tier_up");
            if (tier_up)
                tier_up->play(steps.from_t, steps.from_s, steps.to_t, steps.to_s, local_avatar_look());
            if (badge)
                badge->set_league(_last_target_tier, _last_target_sub);
        } else if (steps.to_t < steps.from_t || steps.to_s < steps.from_s) {
            // A lower sub-level within the same tier also counts as "tier_down".
            _last_beat = QStringLiteral("tier_down");
            if (badge)
                badge->play_tier_down(steps.to_t, steps.to_s);
        } else if (steps.to_s > steps.from_s) {
            _last_beat = QStringLiteral("sub_up");
            if (badge)
                badge->play_sub_up(steps.to_s);
        }
    };
    if (delay > 0)
        Tween::create(this)->pause(delay)->on_finished(beat);
    else
        beat();
}

LeagueFrame *WinLossPanel::_badge() const
{
    return qobject_cast<LeagueFrame *>(part_item(QStringLiteral("Badge")));
}

LeagueTierUp *WinLossPanel::_tier_up() const
{
    return qobject_cast<LeagueTierUp *>(part_item(QStringLiteral("TierUp")));
}

// Puts the hero's left edge 70 right of the card's and its bottom 34 below the card's top. For a
// card at (100, 300) and a hero 200 high, that is (170, 134) when the parents share coordinates.
void WinLossPanel::place_hero()
{
    QQuickItem *card = part_item(QStringLiteral("Card"));
    QQuickItem *reveal = part_item(QStringLiteral("Reveal"));
    QQuickItem *hero = part_item(QStringLiteral("Hero"));
    // A card without a width has not been laid out yet; a later change of its geometry calls this
    // again.
    if (!card || !reveal || !hero || card->width() <= 0)
        return;
    const QPointF tl = reveal->mapFromItem(card, QPointF(0, 0));
    const QPointF in_parent = hero->parentItem() ? hero->parentItem()->mapFromItem(reveal, tl) : tl;
    hero->setPosition(QPointF(in_parent.x() + 70, in_parent.y() + 34 - hero->height()));
}

void WinLossPanel::_on_continue_pressed()
{
    // Drops a league beat still waiting on its delay, which stop_reveal does not touch.
    ++_league_serial;
    if (LeagueTierUp *tier_up = _tier_up())
        tier_up->stop();
    stop_reveal();
    _embers = false;
    setVisible(false);
    changed();
    GameManager *gm = GameManager::Instance();
    if (gm) {
        if (gm->Match)
            gm->Match->reset();
        const QString game = gm->CurrentMatchGameType;
        if (game == u"ludo") {
            if (gm->Ludo)
                gm->Ludo->leave();
        } else if (game == u"snakeLadder") {
            if (gm->Snl)
                gm->Snl->leave();
        } else if (gm->Backgammon) {
            gm->Backgammon->leave();
        }
    }
    // Runs even without a game manager, so the button still leads home.
    SceneRouter::go(this, routes::HOME);
}
