/*
 * Turns a game key and the player's cups into the card's league block, and moves the card through
 * tweens that write pivot_scale, pivot_opacity and icon_scale. _ready leaves the card hidden;
 * play_entry_animation shows it, and its finish starts the icon pulse if the card is interactable.
 * Hover, press, entry and the chosen card's exit share pivot_scale, so the input handlers do
 * nothing once an exit tween exists. Each kind of motion has its own pointer and kills its
 * predecessor before it starts again.
 */
#include "screens/lobby/game_card.h"

#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "match/overlays/social_league.h"
#include "screens/lobby/game_selector_texts.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "singletons/game_manager.h"

namespace {

const char *const TIER_KEYS[3] = {"Bronze", "Silver", "Gold"};
const char *const SUB_KEYS[3] = {"Low", "Medium", "High"};

// Both ends are inclusive: with Min 100 and Max 199, 100 and 199 hold while 99 and 200 do not. A
// null or absent Max leaves the range open at the top, as a highest step needs.
bool range_holds(const QJsonObject &record, qint64 cups)
{
    const QJsonObject range = record.value(QLatin1String("CupRange")).toObject();
    const qint64 min = JsonRead::whole64(range.value(QLatin1String("Min")));
    const QJsonValue max = range.value(QLatin1String("Max"));
    if (cups < min)
        return false;
    return max.isNull() || max.isUndefined() || cups <= JsonRead::whole64(max);
}

} // namespace

GameCard::GameCard(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    // Settled here because polls_hover is a CONSTANT property, which bindings read once. With it
    // off, set_hover returns at once.
    _poll_hover = false;
#endif
    _subtitle = GameSelectorTexts::TWO_PLAYERS;
}

GameCard::~GameCard()
{
    stop_all();
}

QVariant GameCard::texts() const
{
    return GameSelectorTexts::all();
}

// Exact ids pass straight through; other spellings are trimmed and compared in lower case, so "
// LUDO " gives "ludo" and "SnakeLadder" gives "snakeLadder". An empty result makes
// apply_league_context hide the league block.
QString GameCard::league_game_id(const QString &game_key)
{
    if (game_key.isEmpty())
        return {};
    const QString trimmed = game_key.trimmed();
    if (trimmed == u"backgammon" || trimmed == u"ludo" || trimmed == u"snakeLadder")
        return trimmed;
    const QString lower = trimmed.toLower();
    if (lower == u"backgammon")
        return QStringLiteral("backgammon");
    if (lower == u"ludo")
        return QStringLiteral("ludo");
    static const QStringList SNAKES{QStringLiteral("snakeladder"), QStringLiteral("snakesandladders"),
                                    QStringLiteral("snakes_and_ladders"), QStringLiteral("snakes-and-ladders"),
                                    QStringLiteral("snl")};
    if (SNAKES.contains(lower))
        return QStringLiteral("snakeLadder");
    return {};
}

// A tier outside 1 to 3 gives the dash whatever the sub-level is. A sub-level outside 1 to 3
// leaves the bare tier name, so (2, 0) is SILVER alone and (2, 3) is SILVER, the dot and HIGH.
QString GameCard::tier_text(int tier, int sub)
{
    QString name;
    switch (tier) {
    case 0: return GameSelectorTexts::NONE;
    case 1: name = GameSelectorTexts::BRONZE; break;
    case 2: name = GameSelectorTexts::SILVER; break;
    case 3: name = GameSelectorTexts::GOLD; break;
    default: return GameSelectorTexts::NONE;
    }
    switch (sub) {
    case 1: return name + QStringLiteral(" · ") + GameSelectorTexts::LOW;
    case 2: return name + QStringLiteral(" · ") + GameSelectorTexts::MEDIUM_STEP;
    case 3: return name + QStringLiteral(" · ") + GameSelectorTexts::HIGH;
    default: return name;
    }
}

QJsonObject GameCard::league_step(const QJsonObject &config, qint64 cups)
{
    if (config.isEmpty())
        return {};
    // Tiers are tried from Bronze up and the first whose range holds the cups wins, so the array's
    // order decides if ranges overlap.
    for (const char *tier_key : TIER_KEYS) {
        const QJsonObject tier = config.value(QLatin1String(tier_key)).toObject();
        if (tier.isEmpty() || !range_holds(tier, cups))
            continue;
        const QJsonObject subs = tier.value(QLatin1String("SubLevels")).toObject();
        for (const char *sub_key : SUB_KEYS) {
            const QJsonObject sub = subs.value(QLatin1String(sub_key)).toObject();
            if (!sub.isEmpty() && range_holds(sub, cups))
                return sub;
        }
        // The tier matched but none of its steps did: the search ends here and does not go on to a
        // higher tier.
        return {};
    }
    return {};
}

void GameCard::set_game_key(const QString &v)
{
    if (_game_key == v)
        return;
    _game_key = v;
    emit settings_changed();
    // Before the card is ready the key is only stored; _ready then fills the league block from it.
    if (is_ready())
        apply_league_context();
}

void GameCard::set_title_text(const QString &v)
{
    if (_title == v)
        return;
    _title = v;
    emit settings_changed();
}

void GameCard::set_subtitle_text(const QString &v)
{
    if (_subtitle == v)
        return;
    _subtitle = v;
    emit settings_changed();
}

void GameCard::set_icon_texture(const QUrl &v)
{
    if (_icon == v)
        return;
    _icon = v;
    emit settings_changed();
}

void GameCard::set_card_background(const QUrl &v)
{
    if (_background == v)
        return;
    _background = v;
    emit settings_changed();
}

void GameCard::set_pivot_scale(double v)
{
    if (qFuzzyCompare(_scale, v))
        return;
    _scale = v;
    emit motion_changed();
}

void GameCard::set_pivot_opacity(double v)
{
    // qFuzzyCompare is relative, so against 0.0 even a tiny difference counts as a change. Adding
    // 1.0 to both sides gives it a usable scale for an opacity that starts and ends at 0.
    if (qFuzzyCompare(_opacity + 1.0, v + 1.0))
        return;
    _opacity = v;
    emit motion_changed();
}

void GameCard::set_icon_scale(double v)
{
    if (qFuzzyCompare(_icon_scale, v))
        return;
    _icon_scale = v;
    emit motion_changed();
}

void GameCard::_ready()
{
    apply_league_context();
    // Hidden until the entry animation.
    set_pivot_opacity(0.0);
    set_pivot_scale(0.85);
}

void GameCard::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    // The window is null when the item leaves its scene. The idle pulse loops without end, so it
    // has to be stopped here.
    if (change == ItemSceneChange && !value.window)
        stop_all();
}

// Takes the member by reference and clears it, so a check such as !_exit_tween holds right after a
// kill.
void GameCard::kill(QPointer<Tween> &t)
{
    if (t)
        t->kill();
    t = nullptr;
}

void GameCard::stop_input_motion()
{
    kill(_hover_tween);
    kill(_press_tween);
}

void GameCard::stop_all()
{
    stop_input_motion();
    kill(_idle_tween);
    kill(_entry_tween);
    kill(_exit_tween);
}

// Can be replayed: it drops a running exit and resets opacity and scale first, which is how the
// selector brings cards back after a failed search. A negative delay counts as 0.
void GameCard::play_entry_animation(double delay)
{
    kill(_entry_tween);
    kill(_exit_tween);
    set_pivot_opacity(0.0);
    set_pivot_scale(0.85);
    QPointer<GameCard> self(this);
    _entry_tween = Tween::create(this)
                       ->pause(std::max(0.0, delay))
                       ->track(this, "pivot_opacity", 1.0, ENTRY_SEC, QEasingCurve::OutCubic)
                       ->track(this, "pivot_scale", 1.0, ENTRY_SEC, QEasingCurve::OutCubic)
                       ->on_finished([self] {
                           // Read when the entry ends, not when it starts: a card locked meanwhile
                           // stays still, and set_interactable(true) starts its pulse later.
                           if (self && self->_interactable)
                               self->start_idle();
                       });
}

void GameCard::start_idle()
{
    // A second pulse must not run beside the first on the same property. The reset to 1.0 also
    // leaves the icon at its normal size under reduced motion.
    kill(_idle_tween);
    set_icon_scale(1.0);
    // A decoration that never ends: not under reduced motion.
    if (UIMotion::reduced_motion())
        return;
    // One loop takes 2 × 1.6 = 3.2 s, out to 1.05 and back to 1.0, so it repeats without a jump.
    _idle_tween = Tween::create(this)
                      ->track(this, "icon_scale", 1.05, PULSE_HALF_SEC, QEasingCurve::InOutSine)
                      ->then()
                      ->track(this, "icon_scale", 1.0, PULSE_HALF_SEC, QEasingCurve::InOutSine)
                      ->set_loops(0);
}

Tween *GameCard::play_exit_selected()
{
    // Hover and press tweens also write pivot_scale and would pull against the growth to 1.12.
    stop_input_motion();
    kill(_idle_tween);
    kill(_exit_tween);
    _exit_tween = Tween::create(this)->track(this, "pivot_scale", 1.12, EXIT_SEC, QEasingCurve::OutCubic);
    return _exit_tween;
}

void GameCard::play_exit_unselected()
{
    stop_input_motion();
    kill(_idle_tween);
    kill(_exit_tween);
    _exit_tween = Tween::create(this)->track(this, "pivot_opacity", 0.0, EXIT_SEC, QEasingCurve::OutCubic);
}

void GameCard::set_interactable(bool value)
{
    if (_interactable == value)
        return;
    _interactable = value;
    if (!value) {
        stop_input_motion();
        kill(_idle_tween);
        set_icon_scale(1.0);
        // A press or hover stopped halfway would leave the card at an odd size. While an entry or
        // exit runs, that tween owns the scale and it is left alone.
        if (!_entry_tween && !_exit_tween)
            set_pivot_scale(1.0);
        // set_hover ignores a value equal to _hovered, so without this reset a pointer still over
        // the card would not be noticed after unlocking.
        _hovered = false;
    } else if (!_entry_tween && !_exit_tween) {
        // Skipped during an entry, whose finish starts the pulse itself.
        start_idle();
    }
    emit input_changed();
}

void GameCard::set_league_context_visible(bool value)
{
    if (_show_league == value)
        return;
    _show_league = value;
    apply_league_context();
}

void GameCard::apply_league_context()
{
    const QString game = league_game_id(_game_key);
    // Only the visible flag drops; the old cups, medal and reward texts stay until the block is
    // next filled.
    if (!_show_league || game.isEmpty()) {
        _league_visible = false;
        emit league_changed();
        return;
    }
    GameManager *gm = GameManager::Instance();
    // Without a manager, player state or stats for the game, the block still shows, with 0 cups.
    qint64 cups = 0;
    if (gm && gm->PlayerState)
        if (const GameStats *stats = gm->PlayerState->stats_get(game))
            cups = stats->Cups.CurrentCups;
    const LeagueService *league = gm ? gm->League : nullptr;
    const QJsonObject resolved = league ? league->resolve(game, cups) : LeagueService::unranked();
    // The tier shown comes from resolve, while the reward comes from the config's own cup ranges.
    // With no config the step is empty and only the reward line goes.
    const QJsonObject step = league_step(league ? league->get_config(game) : QJsonObject(), cups);
    const int tier = resolved.value(QLatin1String("Tier")).toInt();
    const int sub = resolved.value(QLatin1String("SubLevel")).toInt();
    _league_visible = true;
    _cups_text = BCurrencyPill::format_amount(cups);
    const QString medal = SocialLeague::medal_for(tier);
    _medal = medal.isEmpty() ? QUrl() : AssetResolver::resolve_url(medal);
    _tier_short = tier_text(tier, sub);
    if (step.isEmpty()) {
        // reward_visible is true only for a non-empty line, so clearing it hides the line.
        _reward.clear();
    } else {
        const QJsonObject win = step.value(QLatin1String("Rewards")).toObject().value(QLatin1String("Win")).toObject();
        _reward = GameSelectorTexts::WIN_REWARD.arg(BCurrencyPill::format_amount(JsonRead::whole64(win, QStringLiteral("Coins"))))
                      .arg(JsonRead::whole64(win, QStringLiteral("Cups")));
    }
    // One signal after all the values are set, so bindings do not see a new medal beside an old
    // tier.
    emit league_changed();
}

void GameCard::press_play()
{
    if (_interactable)
        emit activated(_game_key);
}

void GameCard::press_rules()
{
    // Sends the normalised id, where press_play sends the raw key, and works on a locked card too.
    emit rules_requested(league_game_id(_game_key));
}

void GameCard::panel_down()
{
    if (!_interactable || _exit_tween)
        return;
    kill(_press_tween);
    _press_tween = Tween::create(this)->track(this, "pivot_scale", 0.96, PRESS_DOWN_SEC, QEasingCurve::OutCubic);
}

void GameCard::panel_up()
{
    if (!_interactable || _exit_tween)
        return;
    kill(_press_tween);
    // A release over a hovered card settles at the hover size of 1.05, not at 1.0.
    _press_tween = Tween::create(this)->track(this, "pivot_scale", _hovered ? 1.05 : 1.0, PRESS_UP_SEC, QEasingCurve::OutCubic);
}

void GameCard::set_hover(bool inside)
{
    // Repeated reports of the same state end here, so polling does not restart the tween.
    if (!_poll_hover || !_interactable || _exit_tween || inside == _hovered)
        return;
    _hovered = inside;
    kill(_hover_tween);
    _hover_tween = Tween::create(this)->track(this, "pivot_scale", inside ? 1.05 : 1.0, HOVER_SEC, QEasingCurve::OutCubic);
    emit input_changed();
}
