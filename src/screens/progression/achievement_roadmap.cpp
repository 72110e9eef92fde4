/*
 * Builds and shows the stage list of one achievement. open_for() creates the panel in the dialog
 * layer and calls open(), which parses the definition, gathers pending and claimed levels and
 * passes them to AchievementStageModel::stages(). That function settles one state per level; the
 * model then serves it with texts, bar numbers and reward chips, and AchievementStageRow maps the
 * state to colours, pill and row style. The StageState values are thus the contract between model
 * and row. Closing fades the panel out before removing it.
 */
#include "screens/progression/achievement_roadmap.h"

#include "core/asset_resolver.h"
#include "core/services/achievement_net_service.h"
#include "screens/progression/progression_texts.h"
#include "shared/ui/amount_format.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtDebug>

namespace {

// Channels run from 0 to 1, not 0 to 255; the cast is there because fromRgbF takes floats in Qt 6.
QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

} // namespace

// --- the stage row ---------------------------------------------------------------------

AchievementStageRow::AchievementStageRow(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void AchievementStageRow::set_stage_state(int s)
{
    if (s == _state)
        return;
    // Out-of-range input lands on the nearest state: -1 becomes CLAIMED and 7 becomes LOCKED. The
    // default branches below therefore stand for LOCKED alone.
    _state = qBound(0, s, 3);
    emit look_changed();
}

QString AchievementStageRow::pill_text() const
{
    using namespace progression_texts;
    switch (_state) {
    case CLAIMED: return STAGE_CLAIMED;
    case CLAIM_READY: return STAGE_CLAIM_READY;
    case CURRENT: return STAGE_CURRENT;
    default: return STAGE_LOCKED;
    }
}

QColor AchievementStageRow::text_color() const
{
    switch (_state) {
    case CLAIMED: return rgb(0.5882, 0.9098, 0.9412);
    case CLAIM_READY: return rgb(1, 0.8392, 0.549);
    case CURRENT: return rgb(0.8824, 0.9098, 0.9412);
    default: return rgb(0.5412, 0.5804, 0.6275);
    }
}

QColor AchievementStageRow::pill_tint() const
{
    const QColor c = text_color();
    // Keeps 35% of the text colour's distance from white. For CLAIMED, red is 0.5882, so the tint
    // gets 1 + (0.5882 - 1) * 0.35, about 0.856: a pale shade of the same hue.
    const double k = 0.35;
    return rgb(1 + (c.redF() - 1) * k, 1 + (c.greenF() - 1) * k, 1 + (c.blueF() - 1) * k);
}

QString AchievementStageRow::row_style() const
{
    return _state == CLAIM_READY || _state == CURRENT ? QStringLiteral("b_row_me") : QStringLiteral("b_row");
}

QColor AchievementStageRow::level_color() const
{
    switch (_state) {
    case CLAIMED: return rgb(0.4941, 0.9176, 0.8941);
    case CLAIM_READY: return rgb(1, 0.8392, 0.549);
    case CURRENT: return rgb(1, 1, 1);
    default: return rgb(0.7843, 0.8235, 0.8627, 0.9);
    }
}

QColor AchievementStageRow::fill_color() const
{
    switch (_state) {
    case CLAIMED: return rgb(0.3608, 0.8314, 0.8588);
    case CLAIM_READY: return rgb(0.8314, 0.6549, 0.3647);
    case CURRENT: return rgb(0.2549, 0.8039, 0.8078);
    default: return QColor(Qt::transparent);
    }
}

QColor AchievementStageRow::badge_tint() const
{
    return _state == LOCKED ? rgb(0.62, 0.66, 0.72) : rgb(1, 1, 1);
}

QColor AchievementStageRow::row_tint() const
{
    return _state == LOCKED ? rgb(0.66, 0.7, 0.76) : rgb(1, 1, 1);
}

// --- the stages ------------------------------------------------------------------------

QList<AchievementStageModel::Stage> AchievementStageModel::stages(const _AchDef &def, qint64 stat_value,
                                                                  const QSet<int> &pending, const QSet<int> *claimed)
{
    QList<Stage> out;
    // Levels come ascending by number from _AchDef.
    int current = -1;
    // Finds the first level still out of reach. With requirements 10, 50 and 100 and a stat of 20,
    // current is 1. The comparison is strict, so a stat of exactly 50 has passed the second level.
    // The search relies on requirements rising along with the level numbers.
    for (int i = 0; i < def.Levels.size(); ++i)
        if (def.Levels[i].RequiredValue > stat_value) {
            current = i;
            break;
        }
    for (int i = 0; i < def.Levels.size(); ++i) {
        const _AchLevel &l = def.Levels[i];
        Stage s;
        s.level = l.Level;
        s.required = l.RequiredValue;
        s.rewards = l.Rewards;
        // current stays -1 when no requirement exceeds the stat, and then every level counts as
        // passed.
        if (current < 0 || i < current) {
            // Pending is tested first, so a level found in both sets still offers its claim. A
            // null claimed set means "not listed" and makes the other passed levels CLAIMED; an
            // empty set means "none claimed" and makes them CURRENT.
            if (pending.contains(l.Level))
                s.state = AchievementStageRow::CLAIM_READY;
            else if (!claimed || claimed->contains(l.Level))
                s.state = AchievementStageRow::CLAIMED;
            else
                s.state = AchievementStageRow::CURRENT;
        } else if (i == current) {
            s.state = AchievementStageRow::CURRENT;
        } else {
            s.state = AchievementStageRow::LOCKED;
        }
        // Progress stops at the requirement: a stat of 60 shows as 50 on a passed level of 50 and
        // as 60 on a current level of 100. Locked levels show 0.
        s.shown = s.state == AchievementStageRow::LOCKED ? 0 : qMin(stat_value, l.RequiredValue);
        out.append(s);
    }
    return out;
}

void AchievementStageModel::reset(QList<Stage> s)
{
    beginResetModel();
    _stages = std::move(s);
    endResetModel();
}

int AchievementStageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_stages.size());
}

QVariant AchievementStageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _stages.size())
        return {};
    const Stage &s = _stages[index.row()];
    switch (role) {
    case LevelRole: return s.level;
    case StateRole: return s.state;
    case ThresholdRole:
        return QStringLiteral("%1 / %2").arg(group_digits(s.shown), group_digits(s.required));
    // At least 1, so a level that requires 0 does not give the bar an empty range.
    case BarMaxRole: return double(qMax<qint64>(1, s.required));
    case BarValueRole:
        // Only a CURRENT stage shows partial progress, for example 60 of 100. The others report
        // the full requirement, which goes unseen on a locked row because bar_visible is false
        // there.
        return double(s.state == AchievementStageRow::CURRENT ? qBound<qint64>(0, s.shown, s.required) : s.required);
    case RewardsRole: {
        QVariantList chips;
        for (const _AchReward &r : s.rewards) {
            // Lower-cased so that "Gems" and "gems" get the same colour.
            const QString t = r.Type.toLower();
            QColor c; // coins keep the chip's own colour
            if (t == QLatin1String("gems"))
                c = rgb(0.5882, 0.9098, 0.9412);
            else if (t == QLatin1String("xp"))
                c = rgb(1, 0.9451, 0.8392);
            chips.append(QVariantMap{{QStringLiteral("icon"), AssetResolver::resolve_url(achievement_icons::for_reward(r.Type))},
                                     {QStringLiteral("amount"), group_digits(r.Amount)},
                                     {QStringLiteral("color"), c.isValid() ? QVariant(c) : QVariant()}});
        }
        return chips;
    }
    default: return {};
    }
}

QHash<int, QByteArray> AchievementStageModel::roleNames() const
{
    return {{LevelRole, "level"}, {StateRole, "stage"}, {ThresholdRole, "threshold"},
            {BarMaxRole, "bar_max"}, {BarValueRole, "bar_value"}, {RewardsRole, "rewards"}};
}

// --- the panel -------------------------------------------------------------------------

AchievementRoadmapPanel::AchievementRoadmapPanel(QQuickItem *parent) : ScreenBase(parent)
{
    mark_scene_root();
}

AchievementRoadmapPanel *AchievementRoadmapPanel::open_for(QQuickItem *anchor, const QVariant &def, double stat_value)
{
    QQmlEngine *engine = anchor ? qmlEngine(anchor) : nullptr;
    QQuickItem *layer = anchor && anchor->window() ? UiLayers::find(anchor->window(), UiLayers::DIALOG_LAYER) : nullptr;
    // Without an engine the scene cannot be created, and without the layer it has no place to go.
    // A null anchor, or one that is not in a window, ends here too.
    if (!engine || !layer)
        return nullptr;
    QQmlComponent component(engine, SceneRegistry::url(routes::ACHIEVEMENT_ROADMAP_PANEL));
    // Creation is split in two so the panel already has its parents when completeCreate() runs the
    // completion handlers.
    auto *panel = qobject_cast<AchievementRoadmapPanel *>(component.beginCreate(qmlContext(anchor)));
    if (!panel) {
        qWarning().noquote() << QStringLiteral("AchievementRoadmapPanel: cannot load: %1").arg(component.errorString());
        return nullptr;
    }
    // The parent item places the panel in the visual tree; the QObject parent below makes the
    // layer own it, so it is deleted with the layer at the latest.
    panel->setParentItem(layer);
    panel->setParent(layer);
    component.completeCreate();
    panel->open(def, stat_value);
    return panel;
}

void AchievementRoadmapPanel::open(const QVariant &def_value, double stat_value)
{
    const _AchDef def = _AchDef::from_json(QJsonObject::fromVariantMap(def_value.toMap()));
    // The Farsi text wins, and the general name and description fill in when it is empty.
    _title = def.FarsiTitle.isEmpty() ? def.Name : def.FarsiTitle;
    _description = def.FarsiDescription.isEmpty() ? def.Description : def.FarsiDescription;
    // Stays empty when there is no game manager or service, so no stage is then offered as ready
    // to claim.
    QSet<int> pending;
    GameManager *gm = GameManager::Instance();
    if (gm && gm->AchievementService)
        for (const AchievementClaim &c : gm->AchievementService->pending_claims())
            if (c.AchievementId == def.Id)
                pending.insert(c.Level);
    const QJsonObject json = QJsonObject::fromVariantMap(def_value.toMap());
    QSet<int> claimed;
    // Tells a missing list from an empty one, which the set alone cannot. With "claimedLevels": []
    // a passed level that is not pending becomes CURRENT; without the key it becomes CLAIMED.
    const bool lists_claimed = json.value(QLatin1String("claimedLevels")).isArray();
    for (const QJsonValue &v : json.value(QLatin1String("claimedLevels")).toArray())
        claimed.insert(int(v.toDouble()));
    // The conversion drops any fraction, so 59.9 counts as 59 and does not reach a level of 60.
    _model.reset(AchievementStageModel::stages(def, qint64(stat_value), pending, lists_claimed ? &claimed : nullptr));
    // Notifies title and description, so it has to follow their assignment.
    emit opened();
    setOpacity(0.0);
    // Assigned directly, which emits nothing; the signal below makes the scene take the small
    // starting scale before the tween grows it.
    _card_scale = 0.92;
    emit motion_changed();
    Tween::create(this)
        ->track(this, "opacity", 1.0, 0.18)
        ->track(this, "card_scale", 1.0, 0.18, QEasingCurve::OutBack);
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
}

void AchievementRoadmapPanel::close()
{
    // A second close during the fade, say the back key after the button, would otherwise start
    // another tween and remove the panel twice.
    if (_closing)
        return;
    _closing = true;
    Tween::create(this)
        ->track(this, "opacity", 0.0, 0.14)
        ->track(this, "card_scale", 0.92, 0.14)
        ->on_finished([this] { UiTree::remove_item(this); });
}

void AchievementRoadmapPanel::press_close()
{
    if (AudioManager *a = AudioManager::Instance())
        a->play_ui_click();
    close();
}

bool AchievementRoadmapPanel::handle_back()
{
    // Returns true even when a fade is already running and close() does nothing.
    close();
    return true;
}
