#pragma once

#include "shared/ui/b_hit_button.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <qcoro/qcorotask.h>

class Tween;

// One square button showing one held power, with every look a power can have: empty,
// filled, selected, passive ("AUTO" badge), usable (a pulsing glow), targetable (a
// pulsing ring just outside) and the gain roulette. It decides nothing; the game
// controllers set its looks. The living plaque slot subclasses it, so its operations are
// virtual and it calls them on itself through the virtual table.
//
// The badge, glow and ring are made on first need: the scene loads them once the
// matching *_made flag turns on.
class PowerSlot : public BHitButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerSlotBase)
    Q_PROPERTY(int look READ Look WRITE set_Look NOTIFY look_index_changed)
    Q_PROPERTY(int slotIndex READ SlotIndex WRITE set_SlotIndex NOTIFY slot_index_changed)
    Q_PROPERTY(bool isEmpty READ IsEmpty NOTIFY icon_changed)
    Q_PROPERTY(bool selected READ Selected WRITE set_selected NOTIFY selected_changed)
    Q_PROPERTY(bool usable READ Usable WRITE set_usable NOTIFY usable_changed)
    Q_PROPERTY(bool targetable READ Targetable WRITE set_targetable NOTIFY targetable_changed)
    Q_PROPERTY(bool passive READ passive WRITE set_passive NOTIFY passive_changed)
    // What the Icon part shows (during the roulette, not necessarily the held power).
    Q_PROPERTY(QVariant icon_texture READ icon_texture NOTIFY icon_shown_changed)
    Q_PROPERTY(QColor icon_tint READ icon_tint NOTIFY icon_shown_changed)
    Q_PROPERTY(double icon_scale READ icon_scale WRITE set_icon_scale NOTIFY icon_scale_changed)
    Q_PROPERTY(double icon_inset_ratio READ icon_inset_ratio NOTIFY look_index_changed)
    Q_PROPERTY(double icon_inset_px READ icon_inset_px NOTIFY look_index_changed)
    Q_PROPERTY(bool badge_made READ badge_made NOTIFY parts_made_changed)
    Q_PROPERTY(bool usable_glow_made READ usable_glow_made NOTIFY parts_made_changed)
    Q_PROPERTY(bool target_ring_made READ target_ring_made NOTIFY parts_made_changed)
    Q_PROPERTY(double usable_glow_alpha READ usable_glow_alpha WRITE set_usable_glow_alpha NOTIFY pulse_changed)
    Q_PROPERTY(double target_ring_alpha READ target_ring_alpha WRITE set_target_ring_alpha NOTIFY pulse_changed)
    Q_PROPERTY(QString badge_font_family READ badge_font_family CONSTANT)
    Q_PROPERTY(BoxStyle *usable_ring_style READ usable_ring_style CONSTANT)
    Q_PROPERTY(BoxStyle *target_ring_style READ target_ring_style CONSTANT)
    Q_PROPERTY(int target_ring_width READ target_ring_width CONSTANT)
    Q_PROPERTY(double icon_alpha READ icon_alpha NOTIFY icon_shown_changed)
    Q_PROPERTY(int badge_font_size READ badge_font_size NOTIFY parts_made_changed)
    Q_PROPERTY(int badge_outline_size READ badge_outline_size NOTIFY parts_made_changed)
    Q_PROPERTY(bool badge_inside READ badge_inside NOTIFY parts_made_changed)

public:
    static constexpr int TARGET_RING_WIDTH = 4;
    static constexpr double TARGET_ICON_PULSE_SCALE = 1.08;
    static inline const QString BADGE_TEXT = QStringLiteral("AUTO");
    static inline const QString BADGE_FONT = QStringLiteral("LilitaOne-Regular");
    static inline const QString BADGE_FONT_FILE = QStringLiteral("assets/fonts/LilitaOne-Regular.ttf");
    static constexpr int BADGE_FONT_SIZE = 14;
    static inline const QColor BADGE_COLOR = QColor(0xff, 0xe8, 0xbe);
    static inline const QColor BADGE_OUTLINE = QColor(0x14, 0x18, 0x20);
    static constexpr int BADGE_OUTLINE_SIZE = 4;

    // Roulette timings (seconds).
    static constexpr int ROULETTE_FAST_STEPS = 12;
    static constexpr double ROULETTE_FAST_WAIT = 0.067;
    static constexpr double ROULETTE_SLOW_WAITS[5] = {0.12, 0.18, 0.25, 0.3, 0.35};
    static constexpr double GAIN_POP_SCALE = 1.25;
    static constexpr double GAIN_POP_UP = 0.1;
    static constexpr double GAIN_POP_DOWN = 0.15;

    // Styles of a look: filled, selected, empty.
    struct LookStyles
    {
        const char *filled;
        const char *selected;
        const char *empty;
        double inset_ratio; // of the slot's size, each side
        double inset_px;    // fixed, each side
    };
    static constexpr LookStyles LOOKS[2] = {
        {"b_btn_square", "b_btn_square_pressed", "b_btn_square_disabled", 0.14, 0},
        {"slot_filled", "slot_selected", "slot_empty", 0, 7},
    };
    static inline const QString USABLE_RING_STYLE = QStringLiteral("slot_usable_ring");
    static inline const QString TARGET_RING_STYLE = QStringLiteral("slot_target_ring");

    explicit PowerSlot(QQuickItem *parent = nullptr);
    ~PowerSlot() override;

    int Look() const { return _look; }
    void set_Look(int look);
    int SlotIndex() const { return _slot_index; }
    void set_SlotIndex(int index);
    bool IsEmpty() const { return _is_empty; }
    bool Selected() const { return _selected; }
    bool Usable() const { return _usable; }
    bool Targetable() const { return _targetable; }
    bool passive() const { return _passive; }

    // The held power's icon (null when empty) and its tint.
    QImage texture() const { return _texture; }
    QColor tint() const { return _tint; }

    virtual void set_icon(const QImage &texture, const QColor &tint = Qt::white);
    // From a scene: an image or a packaged path.
    Q_INVOKABLE void set_icon_from(const QVariant &texture, const QColor &tint = Qt::white)
    {
        set_icon(power_image(texture), tint);
    }
    Q_INVOKABLE virtual void clear();
    Q_INVOKABLE virtual void set_passive(bool passive);
    Q_INVOKABLE virtual void set_usable(bool usable);
    Q_INVOKABLE virtual void set_targetable(bool on);
    Q_INVOKABLE virtual void set_selected(bool selected);
    // The gain roulette; ends when the final icon has popped, or at once when the slot
    // goes or leaves the window midway.
    virtual QCoro::Task<> play_gain_animation_async(QList<QImage> roulette_icons, QImage final_icon,
                                                    QColor final_tint);

    // Loads a box style by name: the kit's own ("b_..."), else a packaged one of this
    // folder's styles under the same resource folder. Null when there is none.
    static BoxStyle *style(const QString &name);
    static QString badge_font_family();
    static QImage power_image(const QVariant &v);
    virtual BoxStyle *usable_ring_style() const { return style(USABLE_RING_STYLE); }
    virtual BoxStyle *target_ring_style() const { return style(TARGET_RING_STYLE); }
    int target_ring_width() const { return TARGET_RING_WIDTH; }

    // Scene state.
    QVariant icon_texture() const { return QVariant::fromValue(_shown); }
    QColor icon_tint() const { return _shown_tint; }
    double icon_scale() const { return _icon_scale; }
    void set_icon_scale(double s);
    // The icon's margin is px + ratio x the slot's size, each side.
    virtual double icon_inset_ratio() const { return LOOKS[_look].inset_ratio; }
    virtual double icon_inset_px() const { return LOOKS[_look].inset_px; }
    virtual double icon_alpha() const { return 1.0; }
    // The "AUTO" badge: its font size, its outline, and whether it lies inside the slot's
    // bottom edge (else centred on it).
    virtual int badge_font_size() const { return BADGE_FONT_SIZE; }
    virtual int badge_outline_size() const { return BADGE_OUTLINE_SIZE; }
    virtual bool badge_inside() const { return false; }
    bool badge_made() const { return _badge_made; }
    bool usable_glow_made() const { return _usable_glow_made; }
    bool target_ring_made() const { return _target_ring_made; }
    double usable_glow_alpha() const { return _usable_glow_alpha; }
    void set_usable_glow_alpha(double a);
    double target_ring_alpha() const { return _target_ring_alpha; }
    void set_target_ring_alpha(double a);
    bool usable_pulse_running() const;
    bool target_pulse_running() const;

    // The nodes of the slot (null until made).
    QQuickItem *_icon() const;
    QQuickItem *_passive_badge() const;
    QQuickItem *_usable_glow() const;
    QQuickItem *_target_ring() const;

signals:
    void clicked(int slot_index);
    void look_index_changed();
    void slot_index_changed();
    void icon_changed();
    void icon_shown_changed();
    void icon_scale_changed();
    void selected_changed();
    void usable_changed();
    void targetable_changed();
    void passive_changed();
    void parts_made_changed();
    void pulse_changed();

protected:
    void _ready() override;
    virtual QQuickItem *_ensure_usable_glow();
    virtual QQuickItem *_ensure_target_ring();
    virtual void _apply_style(bool previewing = false);
    // One style for every button state, so a disabled slot looks like an enabled one.
    void set_every_style(BoxStyle *s);
    // Shows a texture without taking it as the held power (the roulette's faces).
    void show_icon(const QImage &texture, const QColor &tint);
    bool in_tree() const { return window() != nullptr && parentItem() != nullptr; }

    QPointer<Tween> _usable_pulse;
    QPointer<Tween> _target_pulse;
    QPointer<Tween> _pop;

private:
    int _look = 0;
    int _slot_index = 0;
    bool _is_empty = true;
    bool _selected = false;
    bool _usable = false;
    bool _targetable = false;
    bool _passive = false;
    QImage _texture;
    QColor _tint = Qt::white;
    QImage _shown;
    QColor _shown_tint = Qt::white;
    double _icon_scale = 1.0;
    bool _badge_made = false;
    bool _usable_glow_made = false;
    bool _target_ring_made = false;
    double _usable_glow_alpha = 0.4;
    double _target_ring_alpha = 0.45;
};
