/*
 * Declares what the plaque's scenes bind to: a card, its portrait parameters, its power slot and
 * its league frame, each a C++ base for a QML type or an object handed to one. Most getters return
 * stored state or compute from it on the spot, so a change becomes visible only when the matching
 * signal is emitted. The card groups its own properties under three signals, for layout and
 * colours, light, and clock, while the bubble's properties use chat_side_changed. Code that alters
 * a field must therefore emit the signal of its group. The card owns its PortraitPaint and pushes
 * values into it through setters.
 */
#pragma once

#include "core/changed.h"
#include "match/overlays/league_frame.h"
#include "match/overlays/player_panel.h"
#include "match/powers/power_slot.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

// A forward declaration is enough for the pointers held here; the source file includes the full
// type to call it.
class LocalPowerDock;

// The parameters of the plaque's portrait shader: the lamp's light, the seat's team colour,
// the hang side (+1 left edge, -1 right edge), away (0 or 1), the wall behind (1) or none
// (0, premium looks), and the framing of the avatar picture in its window.
class PortraitPaint : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per plaque card")
    Q_PROPERTY(double lit READ lit NOTIFY changed)
    Q_PROPERTY(QColor team READ team NOTIFY changed)
    Q_PROPERTY(double side READ side NOTIFY changed)
    Q_PROPERTY(double away READ away NOTIFY changed)
    Q_PROPERTY(double wall_mix READ wall_mix NOTIFY changed)
    Q_PROPERTY(QSizeF box READ box NOTIFY changed)
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)
    Q_PROPERTY(QPointF focus READ focus NOTIFY changed)

public:
    using QObject::QObject;
    double lit() const { return _lit; }
    void set_lit(double v) { put(_lit, v); }
    QColor team() const { return _team; }
    void set_team(const QColor &c) { put(_team, c); }
    double side() const { return _side; }
    void set_side(double v) { put(_side, v); }
    double away() const { return _away; }
    void set_away(double v) { put(_away, v); }
    double wall_mix() const { return _wall_mix; }
    void set_wall_mix(double v) { put(_wall_mix, v); }
    QSizeF box() const { return _box; }
    void set_box(const QSizeF &v) { put(_box, v); }
    double zoom() const { return _zoom; }
    void set_zoom(double v) { put(_zoom, v); }
    QPointF focus() const { return _focus; }
    void set_focus(QPointF v) { put(_focus, v); }

signals:
    void changed();

private:
    // Every setter goes through here, so writing an equal value sends nothing. One signal serves
    // all the properties, so any real change makes the scene read each bound value again.
    template <typename T> void put(T &field, const T &v)
    {
        if (put_changed(field, v))
            emit changed();
    }
    // The starting values describe a dark, online seat on the left edge with the wall behind it,
    // until the card pushes its own.
    double _lit = 0, _side = 1, _away = 0, _wall_mix = 1, _zoom = 1;
    QColor _team = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    // A non-zero size from the start, replaced once window_fit() sees a laid out slot.
    QSizeF _box{1, 1};
    QPointF _focus{0.5, 0.475};
};

// The seat card of the living match screens: the seat card dressed as a wooden sign hanging
// from a beam at a screen edge. Its lamp lights up and swings while the seat is on turn or
// has won, a ribbon carries the team colour (brass-bound wood and a light or dark disc for
// the backgammon colours), the portrait is drawn through its shader, the clock shows amber,
// blue in the reserve and red when time runs low, a side chat bubble widens to fit its
// message, and the power dock stands beside the card or elsewhere on the screen. It only
// presents: controllers drive it through the seat card's operations.
class PlayerPanelPlaque : public PlayerPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerPanelPlaqueBase)
    Q_PROPERTY(int hangSide READ hang_side WRITE set_hang_side NOTIFY plaque_changed)
    Q_PROPERTY(double edgeGap READ edge_gap WRITE set_edge_gap NOTIFY plaque_changed)
    Q_PROPERTY(QPointF chatShift MEMBER ChatShift NOTIFY plaque_changed)
    Q_PROPERTY(double chatWidest MEMBER ChatWidest NOTIFY plaque_changed)
    Q_PROPERTY(LocalPowerDock *dockPath MEMBER DockPath NOTIFY plaque_changed)
    Q_PROPERTY(bool dockClose MEMBER DockClose NOTIFY plaque_changed)
    // The light.
    Q_PROPERTY(double lit READ lit NOTIFY light_changed)
    Q_PROPERTY(double swing READ swing NOTIFY light_changed)
    Q_PROPERTY(double lamp_on_alpha READ lamp_on_alpha NOTIFY light_changed)
    Q_PROPERTY(double lamp_core_alpha READ lamp_core_alpha NOTIFY light_changed)
    Q_PROPERTY(double halo_alpha READ halo_alpha NOTIFY light_changed)
    Q_PROPERTY(bool light_shown READ light_shown NOTIFY light_changed)
    Q_PROPERTY(QColor wood_tint READ wood_tint NOTIFY light_changed)
    Q_PROPERTY(QColor cloth_light READ cloth_light NOTIFY light_changed)
    Q_PROPERTY(QColor text_tint READ text_tint NOTIFY light_changed)
    // Colours and hanging.
    Q_PROPERTY(bool brass READ brass NOTIFY plaque_changed)
    Q_PROPERTY(QColor ribbon_color READ ribbon_color NOTIFY plaque_changed)
    Q_PROPERTY(bool disc_shown READ disc_shown NOTIFY plaque_changed)
    Q_PROPERTY(QString disc_path READ disc_path NOTIFY plaque_changed)
    Q_PROPERTY(double hang_sign READ hang_sign NOTIFY plaque_changed)
    Q_PROPERTY(double halo_x READ halo_x NOTIFY plaque_changed)
    Q_PROPERTY(double tags_centre READ tags_centre NOTIFY plaque_changed)
    Q_PROPERTY(double shield_centre READ shield_centre NOTIFY plaque_changed)
    Q_PROPERTY(double beam_x READ beam_x NOTIFY plaque_changed)
    Q_PROPERTY(double beam_scale READ beam_scale NOTIFY plaque_changed)
    Q_PROPERTY(int name_size READ name_size NOTIFY plaque_changed)
    Q_PROPERTY(QRectF dock_rect READ dock_rect NOTIFY plaque_changed)
    Q_PROPERTY(bool lamp_shown READ lamp_shown NOTIFY plaque_changed)
    // The clock.
    Q_PROPERTY(bool clock_shown READ clock_shown NOTIFY clock_paint_changed)
    Q_PROPERTY(QColor bar_fill READ bar_fill NOTIFY clock_paint_changed)
    Q_PROPERTY(QColor bar_border READ bar_border NOTIFY clock_paint_changed)
    Q_PROPERTY(QColor clock_digits READ clock_digits NOTIFY clock_paint_changed)
    // The chat bubble.
    Q_PROPERTY(double chat_label_width READ chat_label_width NOTIFY chat_side_changed)
    Q_PROPERTY(int chat_lines READ chat_lines NOTIFY chat_side_changed)
    Q_PROPERTY(bool chat_grow_down READ chat_grow_down NOTIFY chat_side_changed)
    Q_PROPERTY(PortraitPaint *face READ face CONSTANT)

public:
    // Auto lets hang() choose by the chat side; the other two fix the edge regardless of the chat.
    enum Hang { Auto = 0, LeftEdge = 1, RightEdge = 2 };
    Q_ENUM(Hang)

    static inline const std::array<QColor, 6> TEAM{QColor(0x3A, 0x6E, 0xB8), QColor(0x4F, 0x94, 0x40), QColor(0xC2, 0x3A, 0x30),
                                                  QColor(0xE0, 0xA9, 0x2F), QColor(0xB9, 0x8A, 0x4E), QColor(0x6E, 0x4A, 0x34)};
    // The same grey that PortraitPaint starts with, so an unset portrait and an empty seat match.
    static inline const QColor NO_TEAM = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    // Tints the glow part once, in _ready(); how strongly the lamp shows is carried by the alpha
    // getters below.
    static inline const QColor LAMP_LIGHT = QColor::fromRgbF(1.0f, 0.56f, 0.22f);
    static inline const QColor TURN_COLOR = QColor(0xF5, 0xA9, 0x3A);
    static inline const QColor RESERVE_COLOR = QColor(0x5F, 0xB7, 0xE8);
    // Used by paint_clock() in place of the turn or reserve colour while the warning is on.
    static inline const QColor LATE_COLOR = QColor(0xF0, 0x49, 0x2E);
    static inline const QColor DIGITS = QColor::fromRgbF(1.0f, 0.92f, 0.76f);
    static inline const QColor DIGITS_RESERVE = QColor::fromRgbF(0.72f, 0.9f, 1.0f);
    static inline const QColor DIGITS_LATE = QColor::fromRgbF(1.0f, 0.5f, 0.38f);
    // The three WAIT colours are the tints of an unlit card. They blend to white as _lit goes to
    // 1, so a fully lit card shows its art untinted.
    static inline const QColor WAIT_WOOD = QColor::fromRgbF(0.66f, 0.7f, 0.78f);
    static inline const QColor WAIT_CLOTH = QColor::fromRgbF(0.8f, 0.82f, 0.88f);
    static inline const QColor WAIT_TEXT = QColor::fromRgbF(0.84f, 0.86f, 0.92f);
    static constexpr int NAME_SIZE = 30;
    // The floor for long names, accepted even when the name does not fit at this size.
    static constexpr int NAME_SIZE_MIN = 22;
    // Light per second, so 4 means a quarter of a second from dark to full.
    static constexpr double FADE = 4.0;
    // Margin in canvas units; fit_chat() divides it by the card's scale before using it.
    static constexpr double CHAT_EDGE = 8.0;
    // The bubble widens rather than go past this many lines. It is a wish, not a limit: once the
    // widest width is reached the text may take more.
    static constexpr int CHAT_LINES = 4;
    // Spring constants of the sway. A pull of 22 gives about 4.7 radians per second, or one swing
    // in about 1.3 s, and the drag halves the swing roughly every 1.3 s.
    static constexpr double SWING_PULL = 22.0;
    static constexpr double SWING_DRAG = 1.1;
    // Added to the speed when a turn starts or the seat wins. From rest it carries the sign out to
    // a little under 0.3 / 4.7, about 0.06.
    static constexpr double SWING_PUSH = 0.3;
    // Size of the slow drift of the rest point while lit, small beside the push.
    static constexpr double SWING_AIR = 0.011;
    // The bubble's panel (its label's margins) and the side tail, as the scene draws them.
    static constexpr double BUBBLE_PAD_W = 32;
    // Taken off the available height before the lines are counted, and so must match the padding
    // the scene draws.
    static constexpr double BUBBLE_PAD_H = 24;
    static constexpr double TAIL_W = 10;
    // Together with the tail and the panel's margins this makes 10 + 0 + 32 = 42, so a plain 280
    // wide bubble leaves 238 for the text.
    static constexpr double CHAT_SEPARATION = 0;
    static inline const QString PORTRAIT = QStringLiteral("scenes/match/components/plaque/portrait");
    static inline const QString DISC_LIGHT = QStringLiteral("scenes/match/components/plaque/art/disc_light.png");
    static inline const QString DISC_DARK = QStringLiteral("scenes/match/components/plaque/art/disc_dark.png");
    static inline const QString SCENE = QStringLiteral("scenes/match/components/plaque/player_panel_plaque");

    explicit PlayerPanelPlaque(QQuickItem *parent = nullptr);

    // The packaged plaque scenes under their scene paths.
    static void register_scenes();

    // ---- the seat card's members the plaque changes
    QColor _current_accent_color() const override;
    void set_player(const QString &player_id, const QString &player_name, const QString &avatar_config = QString(),
                    int level = 0) override;
    void set_active(bool active) override;
    void set_winner(bool on) override;
    void set_online(bool online) override;
    void set_chat_side(int side) override;
    void set_empty_seat(bool empty) override;
    // Answers false even when the seat is empty; the plaque shows that state itself, with a dark
    // lamp, grey team colour and no disc.
    bool shows_empty_seat() const override { return false; }
    void start_turn(double seconds, double reserve_seconds = 0.0) override;
    void stop_turn() override;
    void show_chat_bubble(const QString &message, double seconds = 3.0) override;
    // The emblem's centre in scene coordinates, or nothing if the scene has no such part.
    std::optional<QPointF> shield_point() const override;
    QRectF chat_rect() const override;

    // Settings under their given names.
    int HangSide = Auto;
    double EdgeGap = 28.0;
    // In x, positive moves a side bubble away from the card, and a top bubble to the right. In y,
    // positive moves it down.
    QPointF ChatShift{0, 0};
    // Widest side bubble in card units; 0 switches the fitting off. A value below the plain width
    // has no narrowing effect.
    double ChatWidest = 0.0;
    // Must be set before _ready(), which reads it once to decide whether the dock stands
    // elsewhere. The guarded pointer turns null if that dock is destroyed.
    QPointer<LocalPowerDock> DockPath;
    // Puts the card's own dock next to the card, where it takes the lamp's place while visible.
    bool DockClose = false;

    int hang_side() const { return HangSide; }
    void set_hang_side(int v);
    double edge_gap() const { return EdgeGap; }
    void set_edge_gap(double v);

    // ---- what the scene binds and tests read
    double lit() const { return _lit; }
    double swing() const { return _swing; }
    double swing_speed() const { return _swing_speed; }
    double flame() const { return _flame; }
    double lamp_on_alpha() const { return _lit; }
    // Follows both the fade and the flicker: at full light a warning flame of 0.72 gives 0.55 *
    // 0.72, about 0.4. lamp_on_alpha() follows the fade alone.
    double lamp_core_alpha() const { return 0.55 * _lit * _flame; }
    double halo_alpha() const { return 0.42 * _lit * _flame; }
    bool light_shown() const;
    QColor wood_tint() const;
    QColor cloth_light() const;
    QColor text_tint() const;
    bool brass() const;
    QColor team_colour() const;
    QColor ribbon_color() const;
    bool disc_shown() const;
    QString disc_path() const;
    double hang_sign() const { return _hang; }
    // These offsets mirror about x = 100 by the hang sign: the halo lies at 220 for the left edge
    // and at -20 for the right one.
    double halo_x() const { return 100 + 120 * _hang; }
    double tags_centre() const { return 100 - 6 * _hang; }
    double shield_centre() const { return 100 + 84 * _hang; }
    double beam_x() const { return -4 - EdgeGap; }
    // Stretches the beam with the gap: the default of 28 gives 0.5 * 291 / 291 = 0.5, and a gap of
    // 57.1 gives 0.55. beam_x() moves its start out by the same gap, to -32 by default.
    double beam_scale() const { return 0.5 * (EdgeGap + 263) / 291; }
    int name_size() const { return _name_size; }
    QRectF dock_rect() const { return _dock_rect; }
    bool lamp_shown() const { return _lamp_shown; }
    bool clock_shown() const { return _clock_shown; }
    QColor bar_fill() const { return _bar_fill; }
    QColor bar_border() const { return _bar_border; }
    QColor clock_digits() const { return _clock_digits; }
    double chat_label_width() const { return _chat_label_w; }
    int chat_lines() const { return _chat_lines; }
    // True only for a top bubble that has been shifted downwards.
    bool chat_grow_down() const { return ChatSide == Top && ChatShift.y() > 0; }
    double chat_wider() const { return _chat_wider; }
    bool dock_elsewhere() const { return _dock_elsewhere; }
    bool at_rest() const;
    PortraitPaint *face() const { return _face; }

    // The lines a message takes at a text width in a font, shaped as one paragraph.
    static int line_count(const QString &message, const QFont &font, double width);

signals:
    void plaque_changed();
    void light_changed();
    void clock_paint_changed();

protected:
    void _ready() override;
    void frame(double delta) override;
    void _render_turn() override;
    void _start_pulse() override;
    void _apply_modulate() override;
    void _apply_chat_side() override;
    void _apply_dock_side() override;
    void _apply_color() override;
    void _auto_fit_name_font() override;
    void _apply_time_bank_fill_color(const QColor &c) override;

private:
    // Both conditions matter: a card can be ready without standing in a window. Setters called
    // earlier still reach the base class, but skip the light and clock work.
    bool in_scene() const { return is_ready() && window(); }
    double goal() const;
    void paint_lamp(double flame);
    void paint_wood();
    void show_light();
    void swing_step(double dt, double g);
    double flame_now() const;
    void paint_clock();
    void hang();
    void window_fit();
    void fit_chat(const QString &message);
    void lamp_check();
    void stop_swing();

    PortraitPaint *_face = nullptr;
    // _t is the clock for flame and sway and advances only in frames that animate, so it stands
    // still while the card is at rest. _lit moves between 0 and 1, in frame() or by the cut to 0
    // for an empty seat.
    double _lit = 0, _t = 0, _swing = 0, _swing_speed = 0, _flame = 1;
    // A stored copy of the reduced motion setting, refreshed in _ready() and whenever the active
    // state changes.
    bool _calm = false;
    bool _dock_elsewhere = false;
    bool _dock_watched = false;
    // Extra width beyond the plain bubble. It stays at the last fitted message's value until
    // fit_chat() runs again.
    double _chat_wider = 0;
    double _chat_label_w = 0;
    int _chat_lines = 3;
    double _hang = 1;
    int _name_size = NAME_SIZE;
    QRectF _dock_rect;
    bool _lamp_shown = true;
    bool _clock_shown = false;
    // _bar_border starts invalid and gets its colour in the constructor; after that the two change
    // together in _apply_time_bank_fill_color().
    QColor _bar_fill = TURN_COLOR, _bar_border;
    QColor _clock_digits = DIGITS;
    // The last announced light_shown(), kept so that show_light() can detect the change.
    bool _light_was = false;
    // Found by name in _ready() and possibly null, in which case the portrait keeps its default
    // framing.
    QPointer<QQuickItem> _slot_box;
};

// The power slot that goes with the plaque card: its own styles and icon margin, a badge
// along its bottom edge, and a gain roulette that holds back what the inventory renders into
// the slot meanwhile, applying it when the roulette ends.
class PlaqueSlot : public PowerSlot
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlaqueSlotBase)
    Q_PROPERTY(double iconInset MEMBER IconInset NOTIFY look_index_changed)
    Q_PROPERTY(int tagSize MEMBER TagSize NOTIFY look_index_changed)

public:
    static inline const QString FILLED = QStringLiteral("plaque_slot_filled");
    static inline const QString SELECTED = QStringLiteral("plaque_slot_selected");
    static inline const QString EMPTY = QStringLiteral("slot_empty");
    static inline const QString USABLE = QStringLiteral("plaque_slot_usable");
    static inline const QString TARGET = QStringLiteral("plaque_slot_target");
    static constexpr int TAG_OUTLINE = 6;

    explicit PlaqueSlot(QQuickItem *parent = nullptr);

    double IconInset = 6.0;
    int TagSize = 14;

    void set_icon(const QImage &texture, const QColor &tint = Qt::white) override;
    void set_passive(bool passive) override;
    // The images are taken by value because the coroutine outlives the call: its own copies last
    // across the wait.
    QCoro::Task<> play_gain_animation_async(QList<QImage> roulette_icons, QImage final_icon, QColor final_tint) override;

    // Drops the fraction, so an inset of 6.9 gives 6 whole pixels.
    double icon_inset_px() const override { return double(int(IconInset)); }
    double icon_inset_ratio() const override { return 0.0; }
    // Hides the base's icon while another one waits for the roulette to end, so the result is not
    // shown early.
    double icon_alpha() const override { return _held ? 0.0 : 1.0; }
    int badge_font_size() const override { return TagSize; }
    int badge_outline_size() const override { return TAG_OUTLINE; }
    bool badge_inside() const override { return true; }
    BoxStyle *usable_ring_style() const override { return style(USABLE); }
    BoxStyle *target_ring_style() const override { return style(TARGET); }
    QString style_name() const { return _style; }
    bool holding() const { return _held.has_value(); }
    bool gain_running() const { return _gain_running; }

protected:
    void _ready() override;
    void _apply_style(bool previewing = false) override;

private:
    // An icon waiting for the roulette to end. A null texture is a valid entry and means the slot
    // was cleared meanwhile.
    struct Held
    {
        QImage texture;
        QColor tint;
    };
    static bool same(const QImage &a, const QImage &b);

    // The icon the running roulette will end on, compared in set_icon() to tell the gain's own
    // result from other changes. It is emptied when the gain ends.
    QImage _gain;
    bool _gain_running = false;
    // Filled only while a gain runs. Having no value means nothing is waiting, which differs from
    // holding a null texture.
    std::optional<Held> _held;
    QString _style;
};

// The plaque card's league frame: the tier's frame picture (short or tall by the card's
// height) and its gems placed for the plaque's art.
class PlaqueLeagueFrame : public LeagueFrame
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlaqueLeagueFrameBase)
    Q_PROPERTY(QUrl fit_source READ fit_source NOTIFY applied)
    Q_PROPERTY(QString fit_mask READ fit_mask NOTIFY applied)
    Q_PROPERTY(QRectF fit_rect READ fit_rect NOTIFY applied)
    Q_PROPERTY(bool frame_shown READ frame_shown NOTIFY applied)
    Q_PROPERTY(double phase READ phase NOTIFY applied)

public:
    static inline const QString PLAQUE_ART = QStringLiteral("scenes/match/components/plaque/art/");
    static constexpr double GEM_PX = 14.0;
    // Cards lower than this use the short picture; one of exactly 334 uses the tall one.
    static constexpr double LOW_CARD = 334.0;
    // Gem centres in card units, 17.5 apart on one line; gem_box() turns them into boxes.
    static inline const std::array<QPointF, 3> GEMS{QPointF(83.1, 28.4), QPointF(100.6, 28.4), QPointF(118.1, 28.4)};
    // [x, y, width, height margin] by tier name.
    static std::array<double, 4> FIT(const QString &tier_name);

    explicit PlaqueLeagueFrame(QQuickItem *parent = nullptr);

    // The card calls this on every resize, as the picture's length and height follow the card's
    // height.
    Q_INVOKABLE void fit(double card_height);
    void _apply() override;
    Q_INVOKABLE QRectF gem_box(int i) const;

    double card_height() const { return _card_height; }
    QString fit_path() const { return _path; }
    QUrl fit_source() const;
    QString fit_mask() const { return _mask; }
    QRectF fit_rect() const { return _rect; }
    // With no tier the path and rectangle keep their last values, so the scene must go by this
    // flag rather than by them.
    bool frame_shown() const { return tier() > 0; }
    double phase() const { return _phase; }

private:
    // Tall by default, until the card reports its real height.
    double _card_height = 360.0;
    QString _path, _mask;
    QRectF _rect;
    double _phase = 0;
};
