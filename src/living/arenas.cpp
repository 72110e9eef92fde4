/*
 * Keeps one fixed table of colour moods by arena id and copies a chosen entry into the plate's
 * shader parameters. paint() first writes the mood switch and the lamp gain, and goes on to the
 * ramp, the four numbers and the field edges only for a mood that is not plain. motes() and dark()
 * read the same table and fall back to the classic colours for an unknown id.
 */
#include "living/arenas.h"

void PlatePaint::set_mood_number(const QString &name, double v)
{
    if (name == u"mood_rest")
        put(_rest, v);
    else if (name == u"mood_gain")
        put(_gain, v);
    else if (name == u"mood_lift")
        put(_lift, v);
    else if (name == u"mood_water")
        put(_water, v);
}

const QMap<QString, Arenas::Mood> &Arenas::MOODS()
{
    using V = QVector3D;
    // Built on the first call and constant afterwards, so iterators and references into it stay
    // valid between calls.
    static const QMap<QString, Mood> t = [] {
        QMap<QString, Mood> m;
        Mood classic;
        classic.plain = true;
        classic.dark = CLASSIC_DARK;
        classic.motes = CLASSIC_MOTES;
        m.insert(QStringLiteral("classic"), classic);
        // The values follow Mood's field order: ramp, rest, gain, lift, water, lamp, dark, motes.
        // Here rest is 0.42 and lift 0.035; plain is left out and stays false.
        m.insert(QStringLiteral("ice"),
                 Mood{{V(0.03f, 0.08f, 0.14f), V(0.17f, 0.29f, 0.39f), V(0.43f, 0.56f, 0.65f), V(0.78f, 0.92f, 0.97f)},
                      0.42, 1.12, 0.035, 1.0, 1.0, QColor::fromRgbF(0.035f, 0.06f, 0.085f), QColor::fromRgbF(0.88f, 0.97f, 1.0f)});
        m.insert(QStringLiteral("amethyst"),
                 Mood{{V(0.065f, 0.045f, 0.13f), V(0.27f, 0.2f, 0.4f), V(0.56f, 0.4f, 0.86f), V(0.92f, 0.78f, 0.99f)},
                      0.3, 1.0, 0.0, 1.0, 1.0, QColor::fromRgbF(0.03f, 0.018f, 0.06f), QColor::fromRgbF(0.86f, 0.62f, 1.0f)});
        m.insert(QStringLiteral("arena_lantern"),
                 Mood{{V(0.1f, 0.057f, 0.027f), V(0.35f, 0.235f, 0.14f), V(0.74f, 0.48f, 0.22f), V(1.0f, 0.84f, 0.45f)},
                      0.25, 0.98, 0.0, 0.35, 1.7, QColor::fromRgbF(0.045f, 0.026f, 0.012f), QColor::fromRgbF(1.0f, 0.8f, 0.42f)});
        m.insert(QStringLiteral("arena_emerald"),
                 Mood{{V(0.02f, 0.07f, 0.05f), V(0.14f, 0.29f, 0.2f), V(0.17f, 0.64f, 0.4f), V(0.62f, 0.97f, 0.72f)},
                      0.25, 1.0, 0.0, 0.85, 1.0, QColor::fromRgbF(0.01f, 0.038f, 0.026f), QColor::fromRgbF(0.55f, 1.0f, 0.7f)});
        return m;
    }();
    return t;
}

void Arenas::paint(PlatePaint *material, const QString &id, const QList<QPointF> &field)
{
    if (!material)
        return;
    auto it = MOODS().constFind(id);
    // An unknown id is painted like a plain one: mood 0, lamp gain 1, and the other parameters
    // keep what was last written.
    const bool mood = it != MOODS().constEnd() && !it->plain;
    material->set_mood(mood ? 1.0 : 0.0);
    material->set_lamp_gain(mood ? it->lamp : 1.0);
    if (!mood)
        return;
    for (int i = 0; i < 4; ++i)
        material->set_ramp(i, it->ramp[size_t(i)]);
    material->set_mood_number(QStringLiteral("mood_rest"), it->rest);
    material->set_mood_number(QStringLiteral("mood_gain"), it->gain);
    material->set_mood_number(QStringLiteral("mood_lift"), it->lift);
    material->set_mood_number(QStringLiteral("mood_water"), it->water);
    // Each edge is packed as left x, right x, y, with y taken from the left corner alone. Any
    // other number of corners leaves the edges as they were.
    if (field.size() == 4) {
        material->set_field_top(QVector3D(float(field[0].x()), float(field[1].x()), float(field[0].y())));
        material->set_field_low(QVector3D(float(field[3].x()), float(field[2].x()), float(field[3].y())));
    }
}

QColor Arenas::motes(const QString &id)
{
    auto it = MOODS().constFind(id);
    return it != MOODS().constEnd() ? it->motes : CLASSIC_MOTES;
}

QVector3D Arenas::dark(const QString &id)
{
    auto it = MOODS().constFind(id);
    const QColor d = it != MOODS().constEnd() ? it->dark : CLASSIC_DARK;
    // For "ice" red gives about 0.035 / 0.012 = 2.9; a zero divisor gives 1.
    auto ratio = [](double a, double b) { return float(b > 0 ? a / b : 1.0); };
    return QVector3D(ratio(d.redF(), CLASSIC_DARK.redF()), ratio(d.greenF(), CLASSIC_DARK.greenF()),
                     ratio(d.blueF(), CLASSIC_DARK.blueF()));
}
