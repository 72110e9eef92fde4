/*
 * Builds the league roadmap panel over a screen, fills it and later fades it out. open_for finds
 * the player's cups and the host screen, creates the scene and calls open, which asks the league
 * service for the configuration and the player's step. From these, open derives the header, the
 * progress range and the row records, then refills the model, emits filled and starts the opening
 * motion. The order matters: the scene reads its properties on filled, so they must be complete by
 * then. close reverses the motion and removes the item at its end.
 */
#include "screens/home/league_roadmap_panel.h"

#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "core/json_read.h"
#include "core/services/player_state.h"
#include "match/overlays/social_league.h"
#include "screens/home/league_roadmap_texts.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

// --- the panel -------------------------------------------------------------------------------

namespace {

// The order of both key lists is the league's order: index + 1 is the TIER_ or SUB_ number that
// steps_of writes into a step.
const char *const TIER_KEYS[3] = {"Bronze", "Silver", "Gold"};
const char *const SUB_KEYS[3] = {"Low", "Medium", "High"};

QString fmt(qint64 v)
{
    return BCurrencyPill::format_amount(v);
}

} // namespace

// The model is made once and only refilled afterwards, which is what lets the steps property be
// CONSTANT.
LeagueRoadmapPanel::LeagueRoadmapPanel(QQuickItem *parent) : ScreenBase(parent), _steps(new PooledRecordModel(this))
{
    setObjectName(QStringLiteral("LeagueRoadmapPanel"));
}

QVariant LeagueRoadmapPanel::texts() const
{
    return LeagueRoadmapTexts::all();
}

// Tier 0 and any number outside 1 to 3 give the dash, whereas sub_name gives an empty string for
// its unknown numbers.
QString LeagueRoadmapPanel::tier_name(int tier)
{
    switch (tier) {
    case TIER_BRONZE: return LeagueRoadmapTexts::BRONZE;
    case TIER_SILVER: return LeagueRoadmapTexts::SILVER;
    case TIER_GOLD: return LeagueRoadmapTexts::GOLD;
    default: return LeagueRoadmapTexts::NONE;
    }
}

QString LeagueRoadmapPanel::sub_name(int sub)
{
    switch (sub) {
    case SUB_LOW: return LeagueRoadmapTexts::LOW;
    case SUB_MEDIUM: return LeagueRoadmapTexts::MEDIUM;
    case SUB_HIGH: return LeagueRoadmapTexts::HIGH;
    default: return {};
    }
}

QString LeagueRoadmapPanel::persian_full_name(int tier, int sub)
{
    if (sub == 0)
        return tier_name(tier);
    return tier_name(tier) + QStringLiteral(" · ") + sub_name(sub);
}

QString LeagueRoadmapPanel::game_title(const QString &game_id)
{
    const QString id = LeagueService::normalise_game(game_id);
    if (id == LeagueService::GAME_BACKGAMMON)
        return LeagueRoadmapTexts::BACKGAMMON;
    if (id == LeagueService::GAME_LUDO)
        return LeagueRoadmapTexts::LUDO;
    if (id == LeagueService::GAME_SNAKE_LADDER)
        return LeagueRoadmapTexts::SNAKE_LADDER;
    return game_id;
}

// Sub-levels that are absent or not objects are skipped, so an index in the result can't be
// computed from tier and sub. Without Bronze Medium, for example, Silver Low sits at index 2
// instead of 3. That is why each step carries its own numbers and open searches for the current
// one.
QVector<QJsonObject> LeagueRoadmapPanel::steps_of(const QJsonObject &config)
{
    QVector<QJsonObject> out;
    for (int t = 0; t < 3; ++t) {
        const QJsonObject tier = config.value(QLatin1String(TIER_KEYS[t])).toObject();
        const QJsonObject subs = tier.value(QLatin1String("SubLevels")).toObject();
        for (int s = 0; s < 3; ++s) {
            const QJsonValue def = subs.value(QLatin1String(SUB_KEYS[s]));
            if (def.isObject())
                out.append(QJsonObject{{"Tier", t + 1}, {"Sub", s + 1}, {"SubDef", def.toObject()}});
        }
    }
    return out;
}

void LeagueRoadmapPanel::open_for(QQuickItem *anchor, const QString &game_id)
{
    if (!anchor)
        return;
    qint64 cups = 0;
    GameManager *gm = GameManager::Instance();
    // The stats are kept under the league's own id ("snakeLadder"), whatever form the caller wrote.
    const QString stats_id = LeagueService::normalise_game(game_id);
    // Cups stay 0 when there is no player state, no usable id or no stats for the game; the
    // roadmap still opens.
    if (gm && gm->PlayerState && !stats_id.isEmpty())
        if (const GameStats *stats = gm->PlayerState->stats_get(stats_id))
            cups = stats->Cups.CurrentCups;
    // Over the screen the anchor is part of, under the dialog and toast layers.
    QQuickItem *screen = SceneRouter::current_screen(anchor);
    if (!screen)
        screen = anchor;
    QQmlEngine *engine = qmlEngine(anchor) ? qmlEngine(anchor) : qmlEngine(screen);
    const QUrl url = SceneRegistry::url(routes::LEAGUE_ROADMAP_PANEL);
    if (!engine || !SceneRegistry::url_exists(url)) {
        qWarning("LeagueRoadmapPanel: the roadmap scene is not available");
        return;
    }
    // The component is a local variable, so creation has to finish within this call. If the scene
    // isn't ready, create returns null and the branch below logs the error.
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    QObject *made = component.create(qmlContext(screen));
    auto *panel = qobject_cast<LeagueRoadmapPanel *>(made);
    if (!panel) {
        qWarning("LeagueRoadmapPanel: %s", qPrintable(component.errorString()));
        delete made;
        return;
    }
    // Keeps the QML garbage collector from deleting the panel; from the next line on, its lifetime
    // hangs on the screen, unless close removes it first.
    QQmlEngine::setObjectOwnership(panel, QQmlEngine::CppOwnership);
    panel->setParent(screen);
    // Besides showing the panel, this makes it a direct child item of the screen, the only place
    // where close_open_panel looks.
    panel->setParentItem(screen);
    UiTree::fill_parent(panel, screen);
    panel->setZ(1000);
    panel->open(game_id, cups);
}

void LeagueRoadmapPanel::open(const QString &game_id, qint64 current_cups)
{
    GameManager *gm = GameManager::Instance();
    const LeagueService *league = gm ? gm->League : nullptr;
    const QJsonObject config = league ? league->get_config(game_id) : QJsonObject();
    const QJsonObject resolved = league ? league->resolve(game_id, current_cups) : LeagueService::unranked();
    const int tier = resolved.value(QLatin1String("Tier")).toInt();
    const int sub = resolved.value(QLatin1String("SubLevel")).toInt();
    _title = LeagueRoadmapTexts::TITLE.arg(game_title(game_id));
    _has_config = !config.isEmpty();
    _current = -1;
    // Without a configuration the panel still opens, with the cups and an empty list. The old
    // progress numbers stay but are hidden by _progress_visible, and no scroll is queued.
    if (!_has_config) {
        _header_medal = QUrl();
        _header_tier = LeagueRoadmapTexts::NONE;
        _header_cups = fmt(current_cups);
        _progress_visible = false;
        _next_goal.clear();
        _steps->reset_records({});
        emit filled();
        play_opening();
        return;
    }
    const QString medal = SocialLeague::medal_for(tier);
    _header_medal = tier != 0 && !medal.isEmpty() ? AssetResolver::resolve_url(medal) : QUrl();
    _header_tier = persian_full_name(tier, sub);

    const QVector<QJsonObject> steps = steps_of(config);
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].value(QLatin1String("Tier")).toInt() == tier && steps[i].value(QLatin1String("Sub")).toInt() == sub) {
            _current = i;
            break;
        }
    }
    if (tier == 0 || sub == 0)
        _current = -1;

    if (_current < 0) {
        _header_cups = fmt(current_cups);
        _progress_visible = false;
        _next_goal = LeagueRoadmapTexts::NONE;
    } else {
        const QJsonObject range = steps[_current].value(QLatin1String("SubDef")).toObject().value(QLatin1String("CupRange")).toObject();
        const qint64 low = JsonRead::whole64(range, QStringLiteral("Min"));
        const QJsonValue max = range.value(QLatin1String("Max"));
        const bool open_ended = max.isNull() || max.isUndefined();
        // A missing or null Max marks an open-ended step, so an upper bound is made up for the
        // bar. With Min 2000 and 2500 cups it is max(2501, 2001) = 2501, which leaves the bar
        // almost full. low + 1 keeps the range from being empty when the cups lie below Min.
        const qint64 high = open_ended ? std::max(current_cups + 1, low + 1) : JsonRead::whole64(max);
        _progress_visible = true;
        _progress_min = double(low);
        _progress_max = double(high);
        // std::clamp is undefined when its upper bound is below its lower one, hence the inner
        // max: a configured range of 300 to 200 yields 300.
        _progress_value = double(std::clamp(current_cups, low, std::max(low, high)));
        _header_cups = open_ended ? fmt(current_cups) : QStringLiteral("%1 / %2").arg(fmt(current_cups), fmt(high));
        if (_current + 1 < steps.size()) {
            const QJsonObject next = steps[_current + 1];
            const qint64 next_min = JsonRead::whole64(
                next.value(QLatin1String("SubDef")).toObject().value(QLatin1String("CupRange")).toObject(), QStringLiteral("Min"));
            // With 420 cups and a next Min of 500, the goal shows 80. The floor of 0 covers cups
            // that already exceed the next Min.
            _next_goal = LeagueRoadmapTexts::NEXT_GOAL.arg(
                fmt(std::max<qint64>(0, next_min - current_cups)),
                persian_full_name(next.value(QLatin1String("Tier")).toInt(), next.value(QLatin1String("Sub")).toInt()));
        } else {
            _next_goal = LeagueRoadmapTexts::TOP_LEVEL;
        }
    }

    QVector<QVariantMap> rows;
    for (int i = 0; i < steps.size(); ++i) {
        const int t = steps[i].value(QLatin1String("Tier")).toInt();
        const int s = steps[i].value(QLatin1String("Sub")).toInt();
        // The numbers are those of LeagueStepRow::RowState. With _current = 2, rows 0 and 1 get 0
        // (passed), row 2 gets 1 (current) and later rows get 2 (locked). With no current step,
        // every row is locked.
        const int state = _current < 0 ? 2 : i < _current ? 0 : i == _current ? 1 : 2;
        rows.append(QVariantMap{{QStringLiteral("tier"), t},
                                {QStringLiteral("sub"), s},
                                {QStringLiteral("name"), persian_full_name(t, s)},
                                {QStringLiteral("sub_def"), steps[i].value(QLatin1String("SubDef")).toObject().toVariantMap()},
                                {QStringLiteral("state"), state}});
    }
    // The rows go in before filled is emitted, so a handler that reads current_index finds the
    // matching row in the model.
    _steps->reset_records(rows);
    emit filled();
    play_opening();
    if (_current >= 0) {
        // Once the list has laid out its new rows.
        QPointer<LeagueRoadmapPanel> self(this);
        // The call is delivered from the event loop, by which time the panel may have begun to
        // close. _current is read at delivery, so it is the value of the latest open.
        QMetaObject::invokeMethod(this, [self] {
            if (self && !self->_closing)
                emit self->scroll_to_current(self->_current, SCROLL_MARGIN);
        }, Qt::QueuedConnection);
    }
}

void LeagueRoadmapPanel::set_panel_opacity(double v)
{
    if (qFuzzyCompare(_opacity, v))
        return;
    _opacity = v;
    emit motion_changed();
}

void LeagueRoadmapPanel::set_panel_scale(double v)
{
    if (qFuzzyCompare(_scale, v))
        return;
    _scale = v;
    emit motion_changed();
}

// Kills a motion still running so that two tweens don't drive the same properties, then resets the
// start values, since a panel opened again may be at full size. OutBack takes the scale slightly
// past 1.0 before it settles.
void LeagueRoadmapPanel::play_opening()
{
    if (_motion)
        _motion->kill();
    set_panel_opacity(0.0);
    set_panel_scale(0.92);
    _motion = Tween::create(this)
                  ->track(this, "panel_opacity", 1.0, 0.18)
                  ->track(this, "panel_scale", 1.0, 0.18, QEasingCurve::OutBack);
    if (AudioManager *audio = AudioManager::Instance())
        audio->play_ui_click();
}

// Nothing sets _closing back, so an instance closes once and repeated calls during the fade are
// ignored. The item is removed only when the fade has finished; until then it is still a child of
// the screen.
void LeagueRoadmapPanel::close()
{
    if (_closing)
        return;
    _closing = true;
    if (_motion)
        _motion->kill();
    QPointer<LeagueRoadmapPanel> self(this);
    _motion = Tween::create(this)
                  ->track(this, "panel_opacity", 0.0, 0.14)
                  ->track(this, "panel_scale", 0.92, 0.14)
                  ->on_finished([self] {
                      if (self)
                          UiTree::remove_item(self);
                  });
}

// Panels already fading out are skipped, so a second back press during the 0.14 second fade
// returns false and is left to the caller.
bool LeagueRoadmapPanel::close_open_panel(QQuickItem *screen)
{
    if (!screen)
        return false;
    for (QQuickItem *child : screen->childItems()) {
        if (auto *panel = qobject_cast<LeagueRoadmapPanel *>(child); panel && !panel->is_closing()) {
            panel->close();
            return true;
        }
    }
    return false;
}

// Reports the key as handled even when the panel is already closing.
bool LeagueRoadmapPanel::handle_back()
{
    close();
    return true;
}
