/*
 * Holds the turn prompt's state, look and callbacks and publishes them to the QML scene as
 * properties. A turn enters through show_turn_prompt or its typed form show_turn_prompt_fn, and
 * thrown values arrive through resolve_throw or play. The outcome leaves through the two stored
 * callbacks and the signals. The properties are grouped behind a few shared change signals, so a
 * single emission refreshes a whole group of bindings. Running tweens are held by guarded
 * pointers, since they can be destroyed before this item is.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>

// A forward declaration is enough while this header names Tween only through pointers; a source
// that calls into one needs the full type.
class Tween;

// One power slot of the turn prompt's power row, as the game controllers build it.
struct PowerRowEntry
{
    QVariant icon; // a picture path or URL; empty for an empty slot
    // An entry built without further data is a white, inactive slot with power 0 and an empty
    // icon.
    QColor tint = Qt::white;
    bool passive = false;
    bool usable = false;
    int power = 0;

    // Untyped form of an entry, the kind of value QML can pass; show_turn_prompt_fn takes the
    // typed entries directly.
    static PowerRowEntry from_variant(const QVariant &v);
    QVariantMap to_variant() const;
};

// The local player's turn prompt ("DiceThrow" in the overlays): a dimmed screen with the
// throw button and the player's powers. With thrown dice in the scene it only prompts;
// without, it shows the roll itself on two flat dice.
class DiceThrowModal : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DiceThrowModalBase)
    Q_PROPERTY(int state READ state NOTIFY state_changed)
    Q_PROPERTY(bool external_dice READ external_dice WRITE set_external_dice NOTIFY external_dice_changed)
    Q_PROPERTY(double scrim_alpha READ scrim_alpha WRITE set_scrim_alpha NOTIFY look_changed)
    Q_PROPERTY(double card_alpha READ card_alpha WRITE set_card_alpha NOTIFY look_changed)
    Q_PROPERTY(double content_alpha READ content_alpha WRITE set_content_alpha NOTIFY look_changed)
    Q_PROPERTY(bool prompt_shown READ prompt_shown NOTIFY look_changed)
    Q_PROPERTY(bool dice_row_shown READ dice_row_shown NOTIFY look_changed)
    Q_PROPERTY(bool die0_shown READ die0_shown NOTIFY look_changed)
    Q_PROPERTY(bool die1_shown READ die1_shown NOTIFY look_changed)
    Q_PROPERTY(int die0_face READ die0_face NOTIFY faces_changed)
    Q_PROPERTY(int die1_face READ die1_face NOTIFY faces_changed)
    Q_PROPERTY(QUrl die0_source READ die0_source NOTIFY faces_changed)
    Q_PROPERTY(QUrl die1_source READ die1_source NOTIFY faces_changed)
    // The dice row's turn (degrees) and scale, about its centre.
    Q_PROPERTY(double row_rotation READ row_rotation WRITE set_row_rotation NOTIFY look_changed)
    Q_PROPERTY(double row_scale READ row_scale WRITE set_row_scale NOTIFY look_changed)
    Q_PROPERTY(double button_scale READ button_scale WRITE set_button_scale NOTIFY look_changed)
    Q_PROPERTY(bool power_row_shown READ power_row_shown NOTIFY power_row_changed)

public:
    // The state property hands these out as plain ints (IDLE 0, PROMPT 1, ROLLING 2, REVEAL 3), so
    // reordering them would silently change what a scene comparing numbers sees.
    enum State { IDLE = 0, PROMPT, ROLLING, REVEAL };
    Q_ENUM(State)

    static constexpr double SCRIM_ALPHA = 0.58;
    // Channels are fractions of 1, not 0..255. It is an inline const instead of constexpr because
    // QColor::fromRgbF cannot run at compile time.
    static inline const QColor TURN_TINT = QColor::fromRgbF(1.0, 0.82, 0.32);
    static constexpr double ROLLING_TIMEOUT_SEC = 6.0;
    static constexpr double REVEAL_TIMEOUT_SEC = 2.5;
    static constexpr double FACE_STEP_SEC = 0.06;
    static constexpr double JITTER_SEC = 0.045;
    // In radians, while row_rotation is in degrees: 0.05 rad is about 2.86 degrees, so the value
    // needs converting before it is used as a row rotation.
    static constexpr double JITTER_RAD = 0.05;
    static inline const QString ROLL_FAILED = QStringLiteral("پرتاب انجام نشد — دوباره امتحان کن");
    // A resource path resolved at run time: moving or renaming the QML file still compiles, and
    // fails only when the URL is loaded.
    static inline const QString PUFF_URL = QStringLiteral("qrc:/qt/qml/Torva/Ui/Fx/DiceRollFx.qml");

    explicit DiceThrowModal(QQuickItem *parent = nullptr);

    // The defaults let QML call this with the throw callback alone; powers is then an empty list
    // and on_power an invalid QVariant.
    Q_INVOKABLE void show_turn_prompt(const QVariant &on_throw, const QVariant &powers = QVariantList(),
                                      const QVariant &on_power = QVariant());
    // Values enter clamped to 1..6.
    Q_INVOKABLE void resolve_throw(const QList<int> &values);
    Q_INVOKABLE void play(const QList<int> &values);
    Q_INVOKABLE void dismiss_prompt();
    Q_INVOKABLE QRectF prompt_card_rect() const;
    Q_INVOKABLE QPointF throw_button_center() const;
    // A press on the prompt: the throw in PROMPT, the skip in REVEAL.
    Q_INVOKABLE void press();

    // C++ callers' forms of the callbacks.
    void show_turn_prompt_fn(std::function<void()> on_throw, const QList<PowerRowEntry> &powers = {},
                             std::function<void(int)> on_power = {});

    int state() const { return _state; }
    bool external_dice() const { return _external_dice; }
    void set_external_dice(bool on);
    double scrim_alpha() const { return _scrim_alpha; }
    // Like the other look setters, this has to lead to look_changed when the value changes, or QML
    // bindings keep showing the old one.
    void set_scrim_alpha(double a);
    double card_alpha() const { return _card_alpha; }
    void set_card_alpha(double a);
    double content_alpha() const { return _content_alpha; }
    void set_content_alpha(double a);
    bool prompt_shown() const { return _prompt_shown; }
    bool dice_row_shown() const { return _dice_row_shown; }
    bool die0_shown() const { return _die0_shown; }
    bool die1_shown() const { return _die1_shown; }
    int die0_face() const { return _die0_face; }
    int die1_face() const { return _die1_face; }
    QUrl die0_source() const { return _die0_source; }
    QUrl die1_source() const { return _die1_source; }
    double row_rotation() const { return _row_rotation; }
    void set_row_rotation(double r);
    double row_scale() const { return _row_scale; }
    void set_row_scale(double s);
    double button_scale() const { return _button_scale; }
    void set_button_scale(double s);
    bool power_row_shown() const { return _power_row_shown; }
    // The values of the last roll shown (the second 0 for one die) and whether it had two.
    int first_value() const { return _a; }
    int second_value() const { return _b; }
    bool two_dice() const { return _two; }
    // The puff variant of the last landing (-1 before any).
    int last_puff_variant() const { return _last_puff; }

signals:
    void throw_tapped();
    void rolling_timed_out();
    void state_changed();
    void external_dice_changed();
    // Shared by ten properties: the three alphas, the four shown flags, the row's rotation and
    // scale, and the button scale. One emission makes bindings on all of them re-evaluate, so
    // changing several fields first and emitting once is enough.
    void look_changed();
    // Covers both faces and both pictures. A die's face and source need to be set before emitting,
    // otherwise a binding could pair the new number with the old picture.
    void faces_changed();
    void power_row_changed();
    void landed();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void on_throw_pressed();
    void on_slot_clicked(int slot_index);

private:
    void set_state(State s);
    void render_power_row(const QList<PowerRowEntry> &powers);
    void stop_all_tweens();
    void do_throw();
    void finish();
    void fade_out(double seconds, std::function<void()> then);
    void arm_rolling_watchdog();
    void arm_reveal_watchdog();
    void start_jitter();
    void jitter_step();
    void face_cycle(int i);
    void land();
    void spawn_puff(bool lucky);
    bool read_values(const QList<int> &values);
    void set_face(int die, int face);
    void set_look(bool prompt, bool row, bool die0, bool die1);
    Tween *after(double seconds, std::function<void()> fn);
    QList<QQuickItem *> slots_() const;

    State _state = IDLE;
    bool _external_dice = false;
    // Empty until a prompt supplies them. Calling an empty std::function throws
    // std::bad_function_call, so test each one before the call.
    std::function<void()> _on_throw;
    std::function<void(int)> _on_power;
    // QPointer turns null when its tween is deleted, so a finished tween leaves no dangling
    // pointer; check for null before each use.
    QPointer<Tween> _main_tween;
    QPointer<Tween> _jitter_tween;
    QPointer<Tween> _pulse_tween;
    // Entries whose tween was deleted become null but stay in the list until it is cleared or
    // pruned.
    QList<QPointer<Tween>> _timers;
    bool _jitter = false;
    int _roll_serial = 0;
    int _reveal_serial = 0;
    int _cycle_serial = 0;
    int _kind = -1;
    // Before any roll these read as a single die showing 1: first_value() is 1, second_value() is
    // 0 and two_dice() is false.
    int _a = 1;
    int _b = 0;
    bool _two = false;
    int _last_puff = -1;
    // The alphas start at 0, fully transparent, while the scales below start at 1, their neutral
    // size.
    double _scrim_alpha = 0.0;
    double _card_alpha = 0.0;
    double _content_alpha = 0.0;
    bool _prompt_shown = false;
    bool _dice_row_shown = false;
    bool _die0_shown = true;
    bool _die1_shown = false;
    int _die0_face = 1;
    int _die1_face = 1;
    // The faces default to 1 but the sources default to empty URLs; a face number alone does not
    // give its die a picture.
    QUrl _die0_source;
    QUrl _die1_source;
    double _row_rotation = 0.0;
    double _row_scale = 1.0;
    double _button_scale = 1.0;
    bool _power_row_shown = false;
};
