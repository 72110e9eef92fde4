/*
 * Holds the inputs and the resulting look of a particle aura as properties that a scene can bind
 * to. The two settable values share settings_changed. The values that describe the look are
 * read-only and share look_changed, while emitting has a signal of its own. StartAura and StopAura
 * can be called from QML as well as C++. LudoCell makes such an item behind a power icon and waits
 * one turn of the event loop before it calls StartAura.
 */
#pragma once

#include "shared/ui/fx/fx_tree_entry.h"

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A soft particle aura around a node, in one of four looks. The look and the emission
// radius are read once, when the aura enters the screen tree.
class AuraFx : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AuraFxBase)
    Q_PROPERTY(int variant READ variant WRITE set_variant NOTIFY settings_changed)
    Q_PROPERTY(double aura_radius READ aura_radius WRITE set_aura_radius NOTIFY settings_changed)
    Q_PROPERTY(QUrl texture READ texture NOTIFY look_changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY look_changed)
    Q_PROPERTY(QPointF gravity READ gravity NOTIFY look_changed)
    Q_PROPERTY(double speed_min READ speed_min NOTIFY look_changed)
    Q_PROPERTY(double speed_max READ speed_max NOTIFY look_changed)
    Q_PROPERTY(bool own_spin READ own_spin NOTIFY look_changed)
    Q_PROPERTY(double emission_radius READ emission_radius NOTIFY look_changed)
    Q_PROPERTY(bool emitting READ emitting NOTIFY emitting_changed)

public:
    // LudoCell passes these values as plain numbers (2 for a shield, 0 for a freeze), so
    // renumbering them changes which look its cells get.
    enum AuraVariant { Frozen = 0, Flame = 1, ShieldAura = 2, TornadoAura = 3 };
    Q_ENUM(AuraVariant)
    static inline const QString TEXTURE_FOLDER = QStringLiteral("assets/ui/particles/particle_pack/");

    explicit AuraFx(QQuickItem *parent = nullptr);

    int variant() const { return _variant; }
    void set_variant(int v);
    double aura_radius() const { return _radius; }
    void set_aura_radius(double r);
    QUrl texture() const { return _texture; }
    QColor tint() const { return _tint; }
    QPointF gravity() const { return _gravity; }
    double speed_min() const { return _speed_min; }
    double speed_max() const { return _speed_max; }
    // TornadoAura spins its particles -200..200 degrees a second; the others keep the scene's.
    bool own_spin() const { return _own_spin; }
    double emission_radius() const { return _emission_radius; }
    bool emitting() const { return _emitting; }
    int applied_variant() const { return _applied_variant; }

    Q_INVOKABLE void StartAura();
    Q_INVOKABLE void StopAura();

signals:
    void settings_changed();
    void look_changed();
    void emitting_changed();

protected:
    // Qt calls this after the initial properties are set, so a variant and radius given at
    // creation are already in place.
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void apply_look();

    int _variant = Frozen;
    double _radius = 32.0;
    // -1 matches no AuraVariant, so it can't be mistaken for Frozen, which is 0.
    int _applied_variant = -1;
    QUrl _texture;
    QColor _tint = Qt::white;
    QPointF _gravity;
    double _speed_min = 0;
    double _speed_max = 0;
    bool _own_spin = false;
    double _emission_radius = 32.0;
    bool _emitting = false;
    FxTreeEntry _entry;
};
