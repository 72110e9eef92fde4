/*
 * Turns one step record of the roadmap into the ready-made texts, medal and colours of a row.
 * set_step unpacks the record and passes it to configure, which fills the fields and then emits
 * configured once, so bindings never see a half-filled row. The look is derived from the state on
 * each read and isn't stored.
 */
#include "screens/home/league_step_row.h"

#include "core/asset_resolver.h"
#include "core/json_read.h"
#include "match/overlays/social_league.h"
#include "screens/home/league_roadmap_texts.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/tween.h"

LeagueStepRow::LeagueStepRow(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

// Only the plus sign is added here; a negative amount gets its minus from the formatter.
QString LeagueStepRow::signed_amount(qint64 value)
{
    if (value > 0)
        return u'+' + BCurrencyPill::format_amount(value);
    return BCurrencyPill::format_amount(value);
}

// Keys missing from the record read as zero or empty. For the state that means 0, which is PASSED,
// not the LOCKED of a fresh row.
void LeagueStepRow::set_step(const QVariant &step)
{
    _step = step;
    const QVariantMap m = step.toMap();
    configure(m.value(QStringLiteral("tier")).toInt(), m.value(QStringLiteral("sub")).toInt(),
              m.value(QStringLiteral("name")).toString(), QJsonObject::fromVariantMap(m.value(QStringLiteral("sub_def")).toMap()),
              m.value(QStringLiteral("state")).toInt());
}

// The sub-level number is unused, because name already contains the sub-level's name.
void LeagueStepRow::configure(int tier, int, const QString &name, const QJsonObject &sub_def, int state)
{
    _state = state;
    const QString medal = SocialLeague::medal_for(tier);
    _medal = medal.isEmpty() ? QUrl() : AssetResolver::resolve_url(medal);
    _name = name;
    const QJsonObject range = sub_def.value(QLatin1String("CupRange")).toObject();
    const QJsonValue max = range.value(QLatin1String("Max"));
    // A null or absent Max means the step has no upper limit.
    const QString max_text = max.isNull() || max.isUndefined() ? QStringLiteral("∞")
                                                                : BCurrencyPill::format_amount(JsonRead::whole64(max));
    _range = QStringLiteral("%1 – %2").arg(BCurrencyPill::format_amount(JsonRead::whole64(range, QStringLiteral("Min"))), max_text);
    const QJsonObject rewards = sub_def.value(QLatin1String("Rewards")).toObject();
    const QJsonObject win = rewards.value(QLatin1String("Win")).toObject();
    const QJsonObject loss = rewards.value(QLatin1String("Loss")).toObject();
    // This order fixes the array slots: win_xp, win_cups and win_coins read slots 0, 1 and 2, as
    // do their loss counterparts.
    const char *keys[3] = {"XP", "Cups", "Coins"};
    for (int i = 0; i < 3; ++i) {
        _win[i] = signed_amount(JsonRead::whole64(win, QLatin1String(keys[i])));
        _loss[i] = signed_amount(JsonRead::whole64(loss, QLatin1String(keys[i])));
    }
    _entry = LeagueRoadmapTexts::ENTRY.arg(BCurrencyPill::format_amount(JsonRead::whole64(sub_def, QStringLiteral("EntryFee"))));
    emit configured();
}

double LeagueStepRow::medal_opacity() const
{
    switch (_state) {
    case CURRENT: return 1.0;
    case PASSED: return 0.85;
    default: return 0.45;
    }
}

QColor LeagueStepRow::name_color() const
{
    switch (_state) {
    case CURRENT: return QColor::fromRgbF(1.0, 0.95, 0.6);
    case PASSED: return QColor::fromRgbF(0.75, 1.0, 0.8);
    default: return QColor::fromRgbF(0.7, 0.78, 0.95);
    }
}

QString LeagueStepRow::style_name() const
{
    return _state == CURRENT ? QStringLiteral("b_row_me") : QStringLiteral("b_row");
}

void LeagueStepRow::set_pulse_scale(double s)
{
    if (qFuzzyCompare(_pulse_scale, s))
        return;
    _pulse_scale = s;
    emit pulse_changed();
}

void LeagueStepRow::play_pulse()
{
    if (_state != CURRENT)
        return;
    if (_pulse)
        _pulse->kill();
    // Grows to 1.04 and returns to 1.0, 0.12 seconds each way.
    _pulse = Tween::create(this)
                 ->track(this, "pulse_scale", 1.04, 0.12, QEasingCurve::InOutSine)
                 ->then()
                 ->track(this, "pulse_scale", 1.0, 0.12, QEasingCurve::InOutSine);
}
