/*
 * Declares the seat card as a QML base type whose scene reads its state through properties. Public
 * setters change the protected and private state, and the notify signals are grouped by theme, so
 * one emission refreshes several getters; much of what is shown is worked out in the getters
 * rather than stored. Subclasses change behaviour by overriding the virtual setters and the
 * protected steps behind them, such as _render_turn and _apply_color. An override that does not
 * call the base has to emit the matching signal itself. PlayerPanelColors only maps a colour index
 * to a tint.
 */
#pragma once

#include "match/powers/local_power_dock.h"
#include "match/powers/power_slot.h"
#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <optional>

// Only pointers to these types appear here, so code that uses the objects must include their
// headers, as player_panel.cpp does.
class AvatarDisplay;
class LeagueFrame;
class PowerInventory;
class Tween;

// The tint of a seat numbered by the server's colour index (snakes and ladders).
class PlayerPanelColors
{
public:
    static QColor for_index(int color_index);
};

// The seat card of every match: name, portrait, badges and league frame, the turn look
// (lit frame, glow, breathing ring), the turn and reserve clocks with the low-time look,
// chat bubbles, the seat's powers and the tap catchers. A display only: it counts the
// clock down from what it was given and never acts when the time runs out.
//
// The living boards' plaque card subclasses it: its operations are virtual, the state
// it reads protected.
class PlayerPanel : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerPanelBase)
    // Settings of the card's scene.
    Q_PROPERTY(int panelColor READ panel_color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(int chatSide READ chat_side WRITE set_chat_side NOTIFY chat_side_changed)
    Q_PROPERTY(bool showTimeBank READ show_time_bank WRITE set_time_bank_visible NOTIFY looks_changed)
    Q_PROPERTY(bool showTurnRing MEMBER ShowTurnRing NOTIFY looks_changed)
    Q_PROPERTY(bool showChat MEMBER ShowChat NOTIFY looks_changed)
    Q_PROPERTY(bool showInventory MEMBER ShowInventory NOTIFY looks_changed)
    Q_PROPERTY(bool harness_on READ harness_on NOTIFY harness_changed)
    Q_PROPERTY(QStringList harness_actions READ harness_actions CONSTANT)
    Q_PROPERTY(QString leagueGame MEMBER LeagueGame NOTIFY looks_changed)
    // Fields.
    Q_PROPERTY(QString playerId READ player_id NOTIFY player_changed)
    Q_PROPERTY(QString playerName READ player_name NOTIFY player_changed)
    Q_PROPERTY(int playerLevel READ player_level NOTIFY player_changed)
    // What the scene shows.
    Q_PROPERTY(QString name_text READ name_text NOTIFY player_changed)
    Q_PROPERTY(int name_font_size READ name_font_size NOTIFY player_changed)
    Q_PROPERTY(QString level_text READ level_text NOTIFY looks_changed)
    Q_PROPERTY(bool level_shown READ level_shown NOTIFY looks_changed)
    Q_PROPERTY(bool bot_shown READ bot_shown NOTIFY looks_changed)
    Q_PROPERTY(bool avatar_shown READ avatar_shown NOTIFY looks_changed)
    Q_PROPERTY(bool lit_shown READ lit_shown NOTIFY looks_changed)
    Q_PROPERTY(bool ring_shown READ ring_shown NOTIFY looks_changed)
    Q_PROPERTY(QColor ring_color READ ring_color NOTIFY ring_changed)
    Q_PROPERTY(double ring_scale READ ring_scale NOTIFY ring_changed)
    Q_PROPERTY(bool clock_row_shown READ clock_row_shown NOTIFY looks_changed)
    Q_PROPERTY(QString clock_text READ clock_text NOTIFY clock_changed)
    Q_PROPERTY(double bar_value READ bar_value NOTIFY clock_changed)
    Q_PROPERTY(bool reserve_shown READ reserve_shown NOTIFY clock_changed)
    Q_PROPERTY(QColor digits_color READ digits_color NOTIFY clock_changed)
    Q_PROPERTY(double digits_scale READ digits_scale WRITE set_digits_scale NOTIFY clock_changed)
    Q_PROPERTY(QColor bar_fill_color READ bar_fill_color NOTIFY clock_changed)
    Q_PROPERTY(QString chrome_style READ chrome_style NOTIFY color_changed)
    Q_PROPERTY(int glow_variant READ glow_variant NOTIFY color_changed)
    Q_PROPERTY(QColor modulate_color READ modulate_color NOTIFY looks_changed)
    // A tint effects may write (white = none); the card shows it over its own state tint.
    Q_PROPERTY(QColor modulate READ modulate WRITE set_modulate NOTIFY looks_changed)
    Q_PROPERTY(bool offline_shown READ offline_shown NOTIFY looks_changed)
    Q_PROPERTY(bool shield_shown READ shield_shown NOTIFY looks_changed)
    Q_PROPERTY(bool target_shown READ target_shown NOTIFY looks_changed)
    Q_PROPERTY(bool emote_catcher_shown READ emote_catcher_shown NOTIFY looks_changed)
    Q_PROPERTY(bool wells_shown READ wells_shown NOTIFY looks_changed)
    Q_PROPERTY(bool bubble_shown READ bubble_shown NOTIFY bubble_changed)
    Q_PROPERTY(QString bubble_text READ bubble_text NOTIFY bubble_changed)
    // The chat bubble's band beside the card (card coordinates), its layout and the tail.
    Q_PROPERTY(QRectF chat_rect READ chat_rect NOTIFY chat_side_changed)
    Q_PROPERTY(bool chat_vertical READ chat_vertical NOTIFY chat_side_changed)
    Q_PROPERTY(bool chat_tail_first READ chat_tail_first NOTIFY chat_side_changed)
    Q_PROPERTY(int chat_tail_direction READ chat_tail_direction NOTIFY chat_side_changed)

public:
    // The numeric order matters: CARD_STYLES is indexed by these values, and the colour methods
    // take them as plain ints.
    enum PlayerColor { Blue = 0, Green, Red, Yellow, White, Black };
    Q_ENUM(PlayerColor)
    enum ChatAnchorSide { Top = 0, Bottom, Left, Right };
    Q_ENUM(ChatAnchorSide)

    static constexpr int SLOT_COUNT = 3;
    static constexpr double PULSE_SCALE = 1.08;
    // Replaces the seat's accent on both the digits and the bar while the low-time look lasts.
    static inline const QColor TURN_WARNING_COLOR = QColor::fromRgbF(1.0, 0.32, 0.28, 1.0);
    static inline const QColor PANEL_DIM_COLOR = QColor::fromRgbF(0.42, 0.42, 0.46, 1.0);
    static inline const QColor PANEL_EMPTY_COLOR = QColor::fromRgbF(0.28, 0.28, 0.32, 1.0);
    // Must keep six entries in PlayerColor order. chrome_style clamps PanelColor to the range 0 to
    // 5, so 9 would give card_ebony.
    static inline const QStringList CARD_STYLES = {
        QStringLiteral("card_blue"),  QStringLiteral("card_green"), QStringLiteral("card_red"),
        QStringLiteral("card_yellow"), QStringLiteral("card_ivory"), QStringLiteral("card_ebony")};
    // 99 * 60 + 59, or 99:59, the most that two-digit minutes can show.
    static constexpr int CLOCK_CAP_SEC = 5999;
    static constexpr double DEFAULT_TURN_SEC = 30.0;
    static inline const QString EMPTY_NAME = QStringLiteral("—");
    // Largest first: _auto_fit_name_font takes the first size that fits and falls back to index 2.
    static constexpr int NAME_SIZES[] = {26, 24, 22};

    explicit PlayerPanel(QQuickItem *parent = nullptr);
    ~PlayerPanel() override;

    Q_INVOKABLE static bool is_ai_player_id(const QString &player_id);
    static QColor _color_for(int c);
    static QColor accent_for(int c);
    static int glow_variant_for(int c);
    static QString _format_clamped_mm_ss(double seconds);

    // The constructor uses accent_for instead, as a virtual call there would not reach an
    // override; _apply_color brings in an overridden accent from _ready on.
    Q_INVOKABLE virtual QColor _current_accent_color() const;
    Q_INVOKABLE virtual void set_player(const QString &player_id, const QString &player_name,
                                        const QString &avatar_config = QString(), int level = 0);
    Q_INVOKABLE QString avatar_config() const;
    Q_INVOKABLE void refresh_league();
    Q_INVOKABLE void set_league(int tier, int sub);
    Q_INVOKABLE LeagueFrame *get_league_frame() const;
    Q_INVOKABLE virtual void set_active(bool active);
    Q_INVOKABLE virtual void set_winner(bool on);
    Q_INVOKABLE virtual void set_online(bool online);
    Q_INVOKABLE virtual void set_color(int color);
    Q_INVOKABLE virtual void set_chat_side(int side);
    // Slot i shows icons[i] tinted tints[i]; a missing or null icon leaves it empty.
    virtual void render_inventory(const QList<QImage> &icons, const QList<QColor> &tints);
    Q_INVOKABLE virtual void set_inventory_interactive(bool interactive);
    // The development harness's buttons (only when the card's scene runs by itself).
    Q_INVOKABLE void harness_action(int index);
    bool harness_on() const { return _harness; }
    QStringList harness_actions() const;
    // The gain roulette on an inline slot; ends at once without the inline row.
    QCoro::Task<> play_power_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon, QColor final_tint);
    Q_INVOKABLE void set_slot_selected(int slot_index, bool selected);
    Q_INVOKABLE virtual void clear_slot_selection();
    Q_INVOKABLE virtual void set_slot_targetable(int slot_index, bool on);
    Q_INVOKABLE virtual void clear_slot_targetable();
    Q_INVOKABLE PowerSlot *get_power_slot(int slot_index) const;
    Q_INVOKABLE LocalPowerDock *get_power_dock() const;
    Q_INVOKABLE virtual void set_dimmed(bool dimmed);
    bool dimmed() const { return _dimmed; }
    bool active() const { return _active; }
    bool winner() const { return _winner; }
    bool is_empty_seat() const { return _empty_seat; }
    bool targetable() const { return _targetable; }
    bool inventory_interactive() const { return _inventory_interactive; }
    Q_INVOKABLE virtual void set_empty_seat(bool empty);
    Q_INVOKABLE virtual bool shows_empty_seat() const { return true; }
    Q_INVOKABLE virtual void set_shield_active(bool active);
    // Where a skin with a shield emblem shows it (global); none on the classic card.
    virtual std::optional<QPointF> shield_point() const { return std::nullopt; }
    Q_INVOKABLE virtual void set_time_bank(double remaining, double total);
    Q_INVOKABLE void set_time_bank_visible(bool show);
    // Both times are in seconds; 30000 meant as milliseconds would show as 99:59.
    Q_INVOKABLE virtual void start_turn(double seconds, double reserve_seconds = 0.0);
    // Corrects the reserve during a turn; it neither starts the clock nor switches it from the
    // turn to the reserve.
    Q_INVOKABLE void set_reserve_time(double remaining);
    Q_INVOKABLE virtual void stop_turn();
    // A new message replaces the shown one and starts its own time.
    Q_INVOKABLE virtual void show_chat_bubble(const QString &message, double seconds = 3.0);
    Q_INVOKABLE virtual void set_targetable(bool on);
    Q_INVOKABLE void set_emote_tap_enabled(bool on);
    // The taps of the two catchers (the scene's mouse areas call them).
    Q_INVOKABLE void target_pressed();
    // The same, with where the press fell in the card's own space (read back by last_press).
    Q_INVOKABLE void target_pressed_at(QPointF at);
    // Meant to be read inside a panel_clicked handler, because a later press overwrites it; (-1,
    // -1) means the press came without a position.
    QPointF last_press() const { return _last_press; }
    Q_INVOKABLE void emote_catcher_pressed();

    // Getters.
    int panel_color() const { return PanelColor; }
    int chat_side() const { return ChatSide; }
    bool show_time_bank() const { return ShowTimeBank; }
    QString player_id() const { return PlayerId; }
    QString player_name() const { return PlayerName; }
    int player_level() const { return PlayerLevel; }
    QString name_text() const { return _name_text; }
    int name_font_size() const { return _name_font_size; }
    QString level_text() const { return QStringLiteral("Lv.%1").arg(PlayerLevel); }
    // Level 0, the default of set_player, hides the badge.
    bool level_shown() const { return !_empty_seat && PlayerLevel > 0; }
    bool bot_shown() const { return !_empty_seat && is_ai_player_id(PlayerId); }
    bool avatar_shown() const { return !_empty_seat; }
    bool lit_shown() const { return _lit; }
    bool ring_shown() const { return _ring_shown; }
    QColor ring_color() const { return _ring_color; }
    double ring_scale() const { return _ring_scale; }
    bool clock_row_shown() const { return _clock_row_shown; }
    QString clock_text() const { return _clock_text; }
    double bar_value() const { return _bar_value; }
    bool reserve_shown() const { return _reserve_shown; }
    QColor digits_color() const { return _digits_color; }
    double digits_scale() const { return _digits_scale; }
    void set_digits_scale(double s);
    QColor bar_fill_color() const { return _bar_fill; }
    // The kit box style of the card body ("b_" and the CARD_STYLES entry).
    QString chrome_style() const { return QStringLiteral("b_") + CARD_STYLES.at(std::clamp(PanelColor, 0, 5)); }
    int glow_variant() const { return glow_variant_for(PanelColor); }
    QColor modulate_color() const;
    QColor modulate() const { return _modulate; }
    void set_modulate(const QColor &c);
    bool offline_shown() const { return !_online; }
    bool shield_shown() const { return _shield; }
    bool target_shown() const { return _targetable; }
    bool emote_catcher_shown() const { return _emote_tap_enabled && !_inventory_interactive; }
    bool wells_shown() const { return ShowInventory && !_empty_seat; }
    bool bubble_shown() const { return _bubble_shown; }
    QString bubble_text() const { return _bubble_text; }
    // The value is computed on each read, so an override must emit chat_side_changed when its own
    // inputs change, and stay in card coordinates.
    virtual QRectF chat_rect() const;
    bool chat_vertical() const { return ChatSide == Top || ChatSide == Bottom; }
    // Below or to the right of the card, the bubble's edge facing the card is its top or left one,
    // so the tail comes before the text.
    bool chat_tail_first() const { return ChatSide == Bottom || ChatSide == Right; }
    int chat_tail_direction() const;
    bool in_warning() const { return _in_warning; }
    bool in_reserve() const { return _in_reserve; }
    bool turn_running() const { return _turn_running; }
    double turn_remaining() const { return _turn_remaining; }
    // Keeps its value after stop_turn, whereas turn_remaining drops to 0.
    double reserve_remaining() const { return _reserve_remaining; }

    // Settings and fields under their given names.
    int PanelColor = Blue;
    // Writing these members directly emits nothing; the setters are what keep the scene in step.
    int ChatSide = Top;
    // Keeps the clock row visible between turns; start_turn shows the row either way.
    bool ShowTimeBank = false;
    // Read when set_lit runs, so a change during a turn shows at the next set_active or
    // set_winner.
    bool ShowTurnRing = true;
    // Gates new bubbles only; one already on show stays until its timer ends.
    bool ShowChat = true;
    bool ShowInventory = false;
    // Passed to MatchLeague::frame_for. Changing it does not reload the frame until refresh_league
    // or set_player runs.
    QString LeagueGame;
    QString PlayerId;
    QString PlayerName;
    int PlayerLevel = 0;

signals:
    // Forwarded from the inline row; _ready connects no clicks from the local dock.
    void power_slot_clicked(int slot_index);
    // Sent for a press on the target catcher, and for one on the emote catcher while the seat is
    // targetable.
    void panel_clicked();
    void emote_requested();
    void color_changed();
    // Covers what is computed from the chat side or the card's size, and also stands for a change
    // of dock side.
    void chat_side_changed();
    // Shared by many flags, so a handler has to reread what it needs rather than infer which one
    // changed.
    void looks_changed();
    void player_changed();
    void ring_changed();
    // Sent on each frame of a running turn, so handlers should stay cheap.
    void clock_changed();
    void bubble_changed();
    void harness_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &next, const QRectF &old) override;
    void keyPressEvent(QKeyEvent *event) override;

    // An override has to call the base to keep the ring and both clocks moving; delta is in
    // seconds.
    virtual void frame(double delta);
    virtual void _render_turn();
    // An override should keep its tween in _pulse_tween, because _stop_pulse is not virtual and
    // kills only that one.
    virtual void _start_pulse();
    void _stop_pulse();
    virtual void _apply_modulate();
    virtual void _apply_chat_side();
    virtual void _apply_dock_side();
    // Runs from both _ready and set_color. An override should leave the digits and bar alone while
    // _in_warning is set, as the base does.
    virtual void _apply_color();
    virtual void _auto_fit_name_font();
    virtual void _apply_time_bank_fill_color(const QColor &c);
    void _maybe_play_low_time_warning();
    void _refresh_bot_badge();
    void _refresh_level_badge();
    void set_lit(bool lit);
    void wake_frames();

    bool _active = false;
    QColor _modulate = Qt::white;
    bool _winner = false;
    bool _online = true;
    bool _dimmed = false;
    // Wins over _dimmed in the tint, and hides the level, bot badge, avatar and power wells
    // through their getters.
    bool _empty_seat = false;
    bool _emote_tap_enabled = false;
    bool _inventory_interactive = false;
    void start_harness();
    void harness_fill_row();
    bool _harness = false;
    int _harness_side = 0;
    bool _harness_bank = false;
    bool _harness_row = true;
    double _turn_remaining = 0.0;
    double _turn_total = 0.0;
    double _reserve_remaining = 0.0;
    // Divisor of the reserve bar and basis of its 20 % warning threshold; kept at least as large
    // as the remaining reserve.
    double _reserve_total = 0.0;
    // Selects which clock _render_turn shows. It stays true after the reserve runs out, until
    // start_turn or stop_turn clears it.
    bool _in_reserve = false;
    bool _turn_running = false;
    // Remembers the look already applied, so _render_turn acts only on a change.
    bool _in_warning = false;
    bool _reserve_warned = false;
    // The ring's colour at rest, with alpha 0.85 once _apply_color has run. Each pulse step starts
    // from it, so the alpha changes do not pile up.
    QColor _turn_ring_base_tint = QColor::fromRgbF(0.33, 0.78, 1.0, 1.0);
    double _ring_pulse_time = 0.0;
    QPointer<Tween> _bubble_timer;
    QPointer<Tween> _pulse_tween;

    // Scene items found in _ready. The typed ones are null when the scene has no such part, and a
    // QPointer turns null if its item is destroyed, so test before use.
    QPointer<QQuickItem> _name;
    QPointer<LeagueFrame> _league;
    QPointer<PowerInventory> _inventory;
    QPointer<LocalPowerDock> _local_power_dock;
    QPointer<AvatarDisplay> _avatar;

private:
    void set_clock_row(bool on);
    void set_digits_color(const QColor &c);
    // The common guard of the setters: past _ready and attached to a window. Setters differ in
    // whether they store the value before testing it.
    bool in_tree() const { return is_ready() && window(); }

    QString _name_text = EMPTY_NAME;
    int _name_font_size = 26;
    bool _lit = false;
    // Cached so that set_lit can tell a real change; frame() pulses the ring only while this is
    // set.
    bool _ring_shown = false;
    QColor _ring_color = QColor::fromRgbF(0.33, 0.78, 1.0, 1.0);
    double _ring_scale = 1.0;
    bool _clock_row_shown = false;
    QString _clock_text = QStringLiteral("00:00");
    double _bar_value = 0.0;
    bool _reserve_shown = false;
    QColor _digits_color;
    double _digits_scale = 1.0;
    QColor _bar_fill;
    bool _shield = false;
    bool _targetable = false;
    QPointF _last_press{-1, -1};
    bool _bubble_shown = false;
    QString _bubble_text;
    quint64 _tick_id = 0;
    // True while a retry of the name fit waits for the label to get a width.
    bool _fit_pending = false;
};
