#pragma once

#include "core/changed.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

#include <array>

// The parameters of the painted plate's shader, kept on the GUI side; the stage's plate
// binds its uniforms to them. The board writes the flare and the clock every frame, the
// arena moods the rest.
class PlatePaint : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the living board")
    Q_PROPERTY(double flare READ flare WRITE set_flare NOTIFY changed)
    Q_PROPERTY(double time READ time WRITE set_time NOTIFY changed)
    Q_PROPERTY(double mood READ mood WRITE set_mood NOTIFY changed)
    Q_PROPERTY(double lamp_gain READ lamp_gain WRITE set_lamp_gain NOTIFY changed)
    // The lantern's level (rests at 1: a flare above, a dip below) and the draught's sway
    // strength (rests at 1); boards without a lantern leave both at rest.
    Q_PROPERTY(double lamp READ lamp WRITE set_lamp NOTIFY changed)
    Q_PROPERTY(double wind READ wind WRITE set_wind NOTIFY changed)
    Q_PROPERTY(QVector3D ramp0 READ ramp0 NOTIFY changed)
    Q_PROPERTY(QVector3D ramp1 READ ramp1 NOTIFY changed)
    Q_PROPERTY(QVector3D ramp2 READ ramp2 NOTIFY changed)
    Q_PROPERTY(QVector3D ramp3 READ ramp3 NOTIFY changed)
    Q_PROPERTY(double mood_rest READ mood_rest NOTIFY changed)
    Q_PROPERTY(double mood_gain READ mood_gain NOTIFY changed)
    Q_PROPERTY(double mood_lift READ mood_lift NOTIFY changed)
    Q_PROPERTY(double mood_water READ mood_water NOTIFY changed)
    Q_PROPERTY(QVector3D field_top READ field_top NOTIFY changed)
    Q_PROPERTY(QVector3D field_low READ field_low NOTIFY changed)
    Q_PROPERTY(QString sway_map READ sway_map NOTIFY changed)
    Q_PROPERTY(double sway READ sway NOTIFY changed)
    Q_PROPERTY(QSizeF plate_px READ plate_px NOTIFY changed)

public:
    explicit PlatePaint(QObject *parent = nullptr) : QObject(parent) {}

    double flare() const { return _flare; }
    void set_flare(double v) { put(_flare, v); }
    double time() const { return _time; }
    void set_time(double v) { put(_time, v); }
    double mood() const { return _mood; }
    void set_mood(double v) { put(_mood, v); }
    double lamp_gain() const { return _lamp_gain; }
    void set_lamp_gain(double v) { put(_lamp_gain, v); }
    double lamp() const { return _lamp; }
    void set_lamp(double v) { put(_lamp, v); }
    double wind() const { return _wind; }
    void set_wind(double v) { put(_wind, v); }
    QVector3D ramp(int i) const { return _ramp[size_t(std::clamp(i, 0, 3))]; }
    QVector3D ramp0() const { return _ramp[0]; }
    QVector3D ramp1() const { return _ramp[1]; }
    QVector3D ramp2() const { return _ramp[2]; }
    QVector3D ramp3() const { return _ramp[3]; }
    void set_ramp(int i, const QVector3D &v)
    {
        if (i >= 0 && i < 4)
            put(_ramp[size_t(i)], v);
    }
    double mood_rest() const { return _rest; }
    double mood_gain() const { return _gain; }
    double mood_lift() const { return _lift; }
    double mood_water() const { return _water; }
    // "mood_" followed by rest, gain, lift or water.
    void set_mood_number(const QString &name, double v);
    QVector3D field_top() const { return _field_top; }
    void set_field_top(const QVector3D &v) { put(_field_top, v); }
    QVector3D field_low() const { return _field_low; }
    void set_field_low(const QVector3D &v) { put(_field_low, v); }
    QString sway_map() const { return _sway_map; }
    double sway() const { return _sway_map.isEmpty() ? 0.0 : 1.0; }
    void set_sway_map(const QString &path) { put(_sway_map, path); }
    QSizeF plate_px() const { return _plate_px; }
    void set_plate_px(const QSizeF &s) { put(_plate_px, s); }

signals:
    void changed();

private:
    template <typename T> void put(T &field, const T &v)
    {
        if (put_changed(field, v))
            emit changed();
    }

    double _flare = 0, _time = 0, _mood = 0, _lamp_gain = 1.0, _lamp = 1.0, _wind = 1.0;
    std::array<QVector3D, 4> _ramp{};
    double _rest = 0, _gain = 1, _lift = 0, _water = 1;
    QVector3D _field_top, _field_low;
    QString _sway_map;
    QSizeF _plate_px{1, 1};
};

// The arena moods that recolour the painted plate, keyed by the cosmetic arenas' ids.
// Static only.
class Arenas
{
public:
    struct Mood
    {
        std::array<QVector3D, 4> ramp; // dark to light
        double rest = 0, gain = 1, lift = 0, water = 1, lamp = 1;
        QColor dark, motes;
        bool plain = false; // "classic": no ramp is written
    };

    static inline const QString DEFAULT = QStringLiteral("classic");
    static inline const QColor CLASSIC_DARK = QColor::fromRgbF(0.012f, 0.035f, 0.055f);
    static inline const QColor CLASSIC_MOTES = QColor::fromRgbF(0.55f, 0.95f, 1.0f);
    static const QMap<QString, Mood> &MOODS();

    // Writes the mood of `id` into the plate's parameters; the field's four corners
    // (far-left, far-right, near-right, near-left) place its top and low edges.
    static void paint(PlatePaint *material, const QString &id, const QList<QPointF> &field);
    static QColor motes(const QString &id);
    // The mood's dark colour over CLASSIC_DARK, channel by channel: a multiplier for
    // bands drawn in CLASSIC_DARK (channels may pass 1).
    static QVector3D dark(const QString &id);
    static bool known(const QString &id) { return MOODS().contains(id); }
};
