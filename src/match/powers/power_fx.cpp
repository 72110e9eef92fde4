/*
 * Picks the texture and colour of power bursts and piece trails, and times the end of a burst.
 * Both effects give FxEmitter their look through look_of(). PowerFx::play() restarts the emission
 * together with a timer that emits finished, while TrailFx only switches a flag for its scene to
 * follow.
 */
#include "match/powers/power_fx.h"

#include "shared/ui/tween.h"

namespace {

QColor rgba(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

struct PowerLook
{
    const char *texture;
    QColor colour;
};

const PowerLook &power_look(int variant)
{
    static const PowerLook looks[] = {
        {"twirl_01", rgba(0.55, 0.4, 0.85, 1.0)},
        {"magic_02", rgba(0.3, 0.85, 0.9, 1.0)},
        {"circle_03", rgba(0.2, 0.75, 1.0, 1.0)},
        {"scorch_01", rgba(0.5, 0.4, 0.6, 1.0)},
        {"star_01", rgba(1.0, 0.85, 0.1, 1.0)},
        {"light_02", rgba(0.8, 0.95, 1.0, 1.0)},
        {"twirl_02", rgba(0.7, 0.2, 1.0, 1.0)},
        {"fire_01", rgba(1.0, 0.44, 0.04, 1.0)},
    };
    // A variant outside 0 to 7 takes the first look: -1 and 8 both give twirl_01.
    return looks[variant >= 0 && variant < 8 ? variant : 0];
}

const char *pack_path(const char *name)
{
    // The caller gets a bare pointer, so the bytes need storage that outlasts the call. Entries
    // are never removed, and growth of the hash moves the byte arrays but not their characters.
    static QHash<QByteArray, QByteArray> paths;
    auto it = paths.find(name);
    if (it == paths.end())
        it = paths.insert(name, QByteArray("qrc:/assets/ui/particles/particle_pack/") + name + ".png");
    return it->constData();
}

} // namespace

QString PowerFx::texture_name(int variant)
{
    return QString::fromLatin1(power_look(variant).texture);
}

QColor PowerFx::colour_of(int variant)
{
    return power_look(variant).colour;
}

FxEmitter::Look PowerFx::look_of(int variant) const
{
    const PowerLook &look = power_look(variant);
    return {pack_path(look.texture), look.colour};
}

void PowerFx::play()
{
    restart_emission();
    // The earlier wait is dropped so that the end is timed from the latest burst: plays at 0 and
    // 0.5 seconds finish at 1.6.
    if (_done)
        _done->kill();
    _done = Tween::create(this)->pause(LONGEST_LIFE)->on_finished([this] { emit finished(); });
}

FxEmitter::Look TrailFx::look_of(int variant) const
{
    if (variant == SpeedBoost)
        return {pack_path("trace_07"), rgba(1.0, 0.5, 0.05, 0.85), 0.0};
    return {pack_path("trace_01"), rgba(0.9, 0.9, 1.0, 0.7), 0.0};
}

void TrailFx::on_entered_tree()
{
    const bool boost = variant() == SpeedBoost;
    // Set ahead of the base class step, so that anything it sets off already reads the range for
    // this variant.
    _speed_min = boost ? 60 : 20;
    _speed_max = boost ? 120 : 60;
    FxEmitter::on_entered_tree();
}

void TrailFx::set_emitting(bool on)
{
    // Repeated starts or stops emit no signal.
    if (on == _emitting)
        return;
    _emitting = on;
    emit emitting_changed();
}

void TrailFx::StartTrail()
{
    set_emitting(true);
}

void TrailFx::StopTrail()
{
    set_emitting(false);
}
