/*
 * Turns a reward definition map into the texts, icon and chips one row shows, and animates the row
 * as its claim state changes. set_data fills the cached fields and puts the row straight into its
 * resting look, while set_claim_state moves it on and starts the matching tween. A press only
 * emits the row's id; the state moves when the owner writes it.
 */
#include "screens/progression/reward_item.h"

#include "core/asset_resolver.h"
#include "shared/ui/amount_format.h"
#include "screens/progression/progression_texts.h"
#include "screens/progression/reward_def.h"

RewardItem::RewardItem(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void RewardItem::set_data(const QVariant &def)
{
    _def = def;
    const QVariantMap m = def.toMap();
    _id = m.value(QStringLiteral("Id")).toString();
    _title = m.value(QStringLiteral("FarsiTitle")).toString();
    _description = m.value(QStringLiteral("FarsiDescription")).toString();
    _source = m.value(QStringLiteral("Source")).toString();
    _level = m.value(QStringLiteral("Level")).toInt();
    // A level shows only for the "levelup" source in any letter case and above zero: "LevelUp"
    // with 3 shows, while a missing Level reads as 0 and hides.
    _level_visible = _source.compare(QLatin1String("levelup"), Qt::CaseInsensitive) == 0 && _level > 0;
    _icon = AssetResolver::resolve_url(reward_defs::icon_for(_source, m.value(QStringLiteral("IconKey")).toString()));
    _chips.clear();
    for (const QVariant &e : m.value(QStringLiteral("Pack")).toList()) {
        const QVariantMap entry = e.toMap();
        _chips.append(QVariantMap{
            {QStringLiteral("icon"), AssetResolver::resolve_url(reward_defs::chip_icon_for(entry.value(QStringLiteral("IconKey")).toString()))},
            {QStringLiteral("amount"), group_digits(entry.value(QStringLiteral("Amount")).toLongLong())}});
    }
    emit data_changed();
    // The definition decides the state here, so writing it replaces whatever claim state the row
    // had, without any tween.
    if (m.value(QStringLiteral("IsClaimed")).toBool()) {
        _state = CLAIMED;
        _row_opacity = 0.6;
        _check_opacity = 1.0;
        _check_scale = 1.0;
    } else {
        _state = IDLE;
        _row_opacity = 1.0;
        _check_opacity = 0.0;
        _check_scale = 0.6;
    }
    emit state_changed();
    emit motion_changed();
}

QString RewardItem::button_text() const
{
    return _state == CLAIMING ? progression_texts::CLAIMING : progression_texts::CLAIM;
}

void RewardItem::set_claim_state(int state)
{
    // An equal write must not replay the animation.
    if (state == _state)
        return;
    _state = state;
    emit state_changed();
    if (state == IDLE) {
        _row_opacity = 1.0;
        emit motion_changed();
    } else if (state == CLAIMED) {
        play_claimed();
    } else if (state == FAILED) {
        play_failed();
    }
}

void RewardItem::play_claimed()
{
    // The end values equal those set_data gives a claimed row (0.6, 1.0 and 1.0), so both ways
    // lead to the same look.
    Tween::create(this)
        ->track(this, "row_opacity", 0.6, 0.25, QEasingCurve::OutCubic)
        ->track_from(this, "check_opacity", 0.0, 1.0, 0.25)
        ->track_from(this, "check_scale", 0.6, 1.2, 0.18)
        ->track(this, "check_scale", 1.0, 0.14, QEasingCurve::Linear, 0.18);
    // The chips pop one after another; the scene staggers them by their index.
    Tween::create(this)->track(this, "chip_pop", 1.15, 0.12)->then()->track(this, "chip_pop", 1.0, 0.14);
}

void RewardItem::play_failed()
{
    Tween::create(this)
        ->track(this, "button_red", 1.0, 0.08)
        ->then()
        ->track(this, "button_red", 0.0, 0.22, QEasingCurve::OutCubic);
}

void RewardItem::press_claim()
{
    if (!button_enabled())
        return;
    emit claimed(_id);
}
