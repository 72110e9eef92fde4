/*
 * Declares the seat card that QML builds on, with its properties split over three change signals.
 * look_changed covers the state and texts, search_changed the candidate face, and motion_changed
 * the values that tweens move. Those animated properties have setters because a tween writes them
 * by name; the scene supplies the idle styles and allow_empty_state, and the rest is read-only.
 * The card changes state through show_empty, show_filled and set_ready.
 */
#pragma once

#include "screens/lobby/lobby_visual_tokens.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>

class Tween;

// One seat of the waiting room (the lobby card scene): empty, searched for (random
// candidate faces cycle through it), or a seated player with name, look, level, XP and a
// ready badge that pulses while not ready and bursts on becoming ready.
class LobbyCard : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LobbyCardBase)
    Q_PROPERTY(bool allow_empty_state MEMBER _allow_empty NOTIFY look_changed)
    // The scene's own panel styles of the frame and the badge (their idle looks).
    Q_PROPERTY(QString idle_frame_style MEMBER _idle_frame NOTIFY look_changed)
    Q_PROPERTY(QString idle_badge_style MEMBER _idle_badge NOTIFY look_changed)
    Q_PROPERTY(QString title_player_id READ title_player_id NOTIFY look_changed)
    Q_PROPERTY(QString display_name READ display_name NOTIFY look_changed)
    Q_PROPERTY(bool is_host READ is_host NOTIFY look_changed)
    Q_PROPERTY(int current_state READ current_state NOTIFY look_changed)
    Q_PROPERTY(bool shown READ shown NOTIFY look_changed)
    Q_PROPERTY(QString frame_style READ frame_style NOTIFY look_changed)
    Q_PROPERTY(double frame_brightness READ frame_brightness WRITE set_frame_brightness NOTIFY motion_changed)
    Q_PROPERTY(QString empty_label READ empty_label NOTIFY look_changed)
    Q_PROPERTY(QString look READ look NOTIFY look_changed)
    Q_PROPERTY(QString level_text READ level_text NOTIFY look_changed)
    Q_PROPERTY(double xp_max READ xp_max NOTIFY look_changed)
    Q_PROPERTY(double xp_value READ xp_value WRITE set_xp_value NOTIFY motion_changed)
    Q_PROPERTY(QString xp_count_text READ xp_count_text NOTIFY look_changed)
    Q_PROPERTY(bool badge_visible READ badge_visible NOTIFY look_changed)
    Q_PROPERTY(QString badge_text READ badge_text NOTIFY look_changed)
    Q_PROPERTY(QString badge_style READ badge_style NOTIFY look_changed)
    Q_PROPERTY(QColor badge_font READ badge_font NOTIFY look_changed)
    Q_PROPERTY(QColor badge_outline READ badge_outline NOTIFY look_changed)
    Q_PROPERTY(double badge_scale READ badge_scale WRITE set_badge_scale NOTIFY motion_changed)
    Q_PROPERTY(double badge_opacity READ badge_opacity WRITE set_badge_opacity NOTIFY motion_changed)
    Q_PROPERTY(bool searching READ searching NOTIFY look_changed)
    Q_PROPERTY(QString search_look READ search_look NOTIFY search_changed)
    Q_PROPERTY(double search_scale READ search_scale WRITE set_search_scale NOTIFY motion_changed)
    Q_PROPERTY(double search_opacity READ search_opacity WRITE set_search_opacity NOTIFY motion_changed)
    Q_PROPERTY(QColor search_tint READ search_tint CONSTANT)
    Q_PROPERTY(double plus_opacity READ plus_opacity WRITE set_plus_opacity NOTIFY motion_changed)

public:
    // Code tests against Empty to learn whether somebody is seated and against Ready for the badge
    // and frame, so a new state has to fit both tests.
    enum State { Empty = 0, Filled = 1, Ready = 2 };
    Q_ENUM(State)

    static constexpr double SEARCH_CYCLE_SEC = 0.7;
    // Keep this below SEARCH_CYCLE_SEC. The next candidate kills the running tween, and the
    // label's dots advance only when that tween finishes, so a longer time would freeze them.
    static constexpr double CANDIDATE_SEC = 0.22;
    // The bar glides from the value it shows now to the new one, not from zero.
    static constexpr double XP_TWEEN_SEC = 0.4;
    static inline const QColor SEARCH_FACE_TINT = QColor::fromRgbF(0.52, 0.6, 0.67);

    explicit LobbyCard(QQuickItem *parent = nullptr);
    ~LobbyCard() override;

    // With searching on, the label's trailing dots are replaced by moving ones. If
    // allow_empty_state is false, the card hides and both arguments go unused.
    Q_INVOKABLE void show_empty(const QString &label = LobbyVisualTokens::EMPTY_SLOT_TEXT, bool searching = false);
    // May be called again for the same player on each update: it ends a search, refreshes the
    // texts and bursts only on a change from not ready to ready.
    Q_INVOKABLE void show_filled(const QJsonObject &player);
    // Ignored while the seat is empty.
    Q_INVOKABLE void set_ready(bool is_ready);
    // The label without its trailing "." and "…".
    static QString search_base(const QString &label);

    QString title_player_id() const { return _player_id; }
    QString display_name() const { return _display_name; }
    bool is_host() const { return _is_host; }
    int current_state() const { return _state; }
    // Whether the card itself wants to be seen. QQuickItem's own visible flag also turns false
    // when a parent is hidden.
    bool shown() const { return _shown; }
    QString frame_style() const { return _frame; }
    double frame_brightness() const { return _brightness; }
    void set_frame_brightness(double v);
    QString empty_label() const { return _empty_label; }
    QString look() const { return _look; }
    QString level_text() const { return _level_text; }
    // Never below 1, so it can serve as a divisor or as the upper end of a bar.
    double xp_max() const { return _xp_max; }
    double xp_value() const { return _xp_value; }
    void set_xp_value(double v);
    QString xp_count_text() const { return _xp_count; }
    // Follows from the state, so each change of _state must be followed by look_changed.
    bool badge_visible() const { return _state != Empty; }
    QString badge_text() const;
    QString badge_style() const;
    QColor badge_font() const;
    QColor badge_outline() const;
    double badge_scale() const { return _badge_scale; }
    void set_badge_scale(double v);
    double badge_opacity() const { return _badge_opacity; }
    void set_badge_opacity(double v);
    bool searching() const { return _searching; }
    QString search_look() const { return _search_look; }
    double search_scale() const { return _search_scale; }
    void set_search_scale(double v);
    double search_opacity() const { return _search_opacity; }
    void set_search_opacity(double v);
    QColor search_tint() const { return SEARCH_FACE_TINT; }
    double plus_opacity() const { return _plus_opacity; }
    void set_plus_opacity(double v);

signals:
    // One call can send this more than once: show_filled emits it for the texts and again through
    // apply_ready_look. Handlers should bear repeats.
    void look_changed();
    void search_changed();
    // Shared by the animated values, so while one of them moves, bindings on the others are
    // evaluated again too. Keep such bindings cheap.
    void motion_changed();
    // The card burst into its ready look.
    void burst();

protected:
    void _ready() override;
    // Stops the timer and tweens when the card is taken out of its window.
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void apply_ready_look(bool ready, bool burst);
    void stop_pulse();
    void start_search(const QString &label);
    void stop_search();
    void next_candidate();
    void stop_all();
    // Takes the handle by reference so that it can also clear it.
    static void kill(QPointer<Tween> &t);

    // Written straight by the scene, with no setter. A later change only emits look_changed; the
    // card hides or shows by it at the next show_empty.
    bool _allow_empty = true;
    // Copied into _frame when the state changes, so a new value shows up only then. The idle badge
    // below is read afresh by badge_style.
    QString _idle_frame = QStringLiteral("b_card");
    QString _idle_badge = QStringLiteral("b_info_pill");
    QString _player_id;
    QString _display_name;
    bool _is_host = false;
    int _state = Empty;
    bool _shown = true;
    // Blank until _ready, because the scene's idle style is not known while the card is being
    // constructed.
    QString _frame;
    double _brightness = 1.0;
    QString _empty_label = LobbyVisualTokens::EMPTY_SLOT_TEXT;
    QString _look;
    QString _level_text;
    double _xp_max = 1.0;
    double _xp_value = 0.0;
    QString _xp_count;
    double _badge_scale = 1.0;
    double _badge_opacity = 1.0;
    bool _searching = false;
    // The label without its dots, kept so that each cycle builds its text from the same stem and
    // the dots do not pile up.
    QString _search_base;
    int _dot_step = 0;
    QString _search_look;
    double _search_scale = 1.0;
    double _search_opacity = 1.0;
    double _plus_opacity = 1.0;
    // The id of the booked next candidate, needed to cancel it; 0 when no search is on.
    quint64 _cycle_timer = 0;
    // One handle per motion, so each can be stopped apart. They do not own the tweens and turn
    // null when a tween is destroyed.
    QPointer<Tween> _pulse, _burst, _xp, _candidate, _plus;
};
