#pragma once

#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <vector>

// The small burst of board events, centred on the item's origin: green slashes falling
// where a snake bites, gold stars rising from a ladder's foot. Its variant is read once,
// when it is ready (its first frame in a window, or the first play()); the scene
// (BoardEventFx.qml) holds the particles' amount, life, speed and size.
class BoardEventFx : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BoardEventEmitter)
    Q_PROPERTY(int variant READ variant WRITE set_variant NOTIFY variant_changed)
    Q_PROPERTY(SnlFxMaterial *material READ material WRITE set_material NOTIFY material_changed)
    Q_PROPERTY(SnlFxMaterial *star_material READ star_material WRITE set_star_material NOTIFY material_changed)
    Q_PROPERTY(int amount MEMBER amount)
    Q_PROPERTY(double lifetime MEMBER lifetime)
    Q_PROPERTY(double speed_min MEMBER speed_min)
    Q_PROPERTY(double speed_max MEMBER speed_max)
    Q_PROPERTY(QPointF gravity MEMBER gravity)
    Q_PROPERTY(double size_min MEMBER size_min)
    Q_PROPERTY(double size_max MEMBER size_max)
    Q_PROPERTY(double emit_time MEMBER emit_time)
    Q_PROPERTY(bool ready READ is_ready NOTIFY look_changed)
    Q_PROPERTY(QUrl texture READ texture NOTIFY look_changed)
    Q_PROPERTY(QColor color READ color NOTIFY look_changed)

public:
    enum BoardVariant { SNAKE_BITE = 0, LADDER_CLIMB = 1 };
    Q_ENUM(BoardVariant)

    static inline const QString SLASH = QStringLiteral("assets/ui/particles/particle_pack/slash_02.png");
    static inline const QString STAR = QStringLiteral("assets/ui/particles/particle_pack/star_03.png");

    int amount = 24;
    double lifetime = 0.8;
    double speed_min = 120;
    double speed_max = 260;
    QPointF gravity{0, 240};
    double size_min = 12;
    double size_max = 22;
    double emit_time = 0.08; // all particles leave within this time

    explicit BoardEventFx(QQuickItem *parent = nullptr);

    int variant() const { return _variant; }
    void set_variant(int v);
    SnlFxMaterial *material() const { return _material; }
    void set_material(SnlFxMaterial *m);
    SnlFxMaterial *star_material() const { return _star_material; }
    void set_star_material(SnlFxMaterial *m);

    // Throws away live particles and bursts again.
    Q_INVOKABLE void play();

    bool is_ready() const { return _ready; }
    QUrl texture() const { return _texture; }
    QColor color() const { return _color; }
    // Of the applied variant: unit emission direction and its spread (half-angle, degrees).
    QPointF direction() const { return _direction; }
    double spread() const { return _spread; }
    // What the particles are drawn with: the node's own material, else (for the ladder)
    // the star material; null draws them mixed.
    SnlFxMaterial *drawn_material() const;
    int live_count() const;
    int plays() const { return _plays; }

    void step(double dt);

signals:
    void variant_changed();
    void material_changed();
    void look_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    struct Particle
    {
        QPointF p, v;
        double delay = 0, age = 0, life = 1, size = 1, angle = 0, spin = 0;
    };
    void make_ready();

    int _variant = SNAKE_BITE;
    QPointer<SnlFxMaterial> _material, _star_material;
    bool _ready = false;
    QUrl _texture;
    QColor _color = Qt::white;
    QPointF _direction{0, 1};
    double _spread = 60;
    std::vector<Particle> _particles;
    int _plays = 0;
    quint64 _ticker = 0;
};
