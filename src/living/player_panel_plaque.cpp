/*
 * Drives the look of a hanging seat card: its lamp, sway, clock colours, name size, chat bubble
 * width and dock place, plus the matching power slot and league frame. The state setters call the
 * base panel first, then derive a light goal of 0 or 1; show_light wakes the frame ticker, and
 * frame() moves _lit and the swing towards that goal until the card is dark and still. Results
 * reach the scene as properties, announced through light_changed, plaque_changed and
 * clock_paint_changed, and reach the portrait through _face. Many steps wait for in_scene(), so
 * _ready() must first place, hang and paint the card.
 */
#include "living/player_panel_plaque.h"

#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "match/powers/local_power_dock.h"
#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/fx/fx_glow.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QTextLayout>

#include <cmath>

namespace {

const char *const MODULE_BASE = "qrc:/qt/qml/Torva/Living/";

// Blends each channel in a straight line and gives full opacity, whatever alpha the inputs had. A
// fraction outside 0 to 1 is clamped: WAIT_WOOD's red of 0.66 mixed halfway to white gives 0.83.
QColor mixed(const QColor &a, const QColor &b, double f)
{
    f = std::clamp(f, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f), 1.0f);
}

const QColor WHITE = QColor(Qt::white);

} // namespace

void PlayerPanelPlaque::register_scenes()
{
    // The static local runs the lambda once per process, however many cards are constructed, so
    // the scenes are added a single time.
    static const bool done = [] {
        const QString base = QString::fromLatin1(MODULE_BASE);
        SceneRegistry::add(SCENE, QUrl(base + QStringLiteral("PlayerPanelPlaque.qml")));
        SceneRegistry::add(QStringLiteral("scenes/match/components/plaque/plaque_slot"), QUrl(base + QStringLiteral("PlaqueSlot.qml")));
        SceneRegistry::add(QStringLiteral("scenes/match/components/plaque/plaque_league_frame"),
                           QUrl(base + QStringLiteral("PlaqueLeagueFrame.qml")));
        return true;
    }();
    Q_UNUSED(done);
}

// _face is a QObject child of the card and is deleted with it. _bar_border has no initial colour
// of its own, so it is derived here from the default fill with the same 0.45 blend that later
// fills use.
PlayerPanelPlaque::PlayerPanelPlaque(QQuickItem *parent) : PlayerPanel(parent), _face(new PortraitPaint(this))
{
    register_scenes();
    _bar_border = mixed(_bar_fill, WHITE, 0.45);
}

// ---- becoming ready

void PlayerPanelPlaque::_ready()
{
    // Sampled before the base class gets ready, because _start_pulse() already chooses by _calm.
    _calm = UIMotion::reduced_motion();
    // The glow takes the lamp's light at full alpha.
    if (auto *glow = qobject_cast<FxGlow *>(part(QStringLiteral("GlowFx"))))
        glow->SetTint(LAMP_LIGHT, 1.0, 1.0);
    _slot_box = part_item(QStringLiteral("AvatarSlot"));
    PlayerPanel::_ready();
    // A dock named by DockPath replaces the card's own one. The flag must be set before
    // _apply_dock_side() below, which branches on it, and the colours are applied again so that
    // this dock receives its accent.
    if (DockPath) {
        _local_power_dock = DockPath;
        _dock_elsewhere = true;
        _apply_color();
    }
    connect(this, &QQuickItem::heightChanged, this, &PlayerPanelPlaque::window_fit);
    connect(this, &QQuickItem::widthChanged, this, &PlayerPanelPlaque::window_fit);
    if (_slot_box) {
        connect(_slot_box, &QQuickItem::heightChanged, this, &PlayerPanelPlaque::window_fit);
        connect(_slot_box, &QQuickItem::widthChanged, this, &PlayerPanelPlaque::window_fit);
    }
    // These calls bring the scene in line with settings stored earlier: set_hang_side(), for
    // example, only keeps its value until the card is in a scene.
    window_fit();
    hang();
    paint_lamp(1.0);
    paint_wood();
    _apply_dock_side();
}

// Frames the avatar for the size of its window, and runs again whenever the card or the slot is
// resized. Without a slot, or while its height is still 0, it leaves everything as it was, which
// also avoids a division by zero in the zoom.
void PlayerPanelPlaque::window_fit()
{
    if (!_slot_box)
        return;
    const QSizeF box = _slot_box->size();
    if (box.height() <= 0)
        return;
    // Tells how low the window is: 0 from a height of 190 up, 1 from 138 down. At 190 the zoom is
    // 243 / 190, about 1.28; at 164 low is 0.5 and the zoom is 219 / 164, about 1.34; at 138 it is
    // 195 / 138, about 1.41. The focus moves from 0.475 to 0.495 over the same range.
    const double low = std::clamp((190 - box.height()) / 52, 0.0, 1.0);
    _face->set_box(box);
    _face->set_zoom((243 + (195 - 243) * low) / box.height());
    _face->set_focus(QPointF(0.5, 0.475 + 0.02 * low));
    if (auto *frame = qobject_cast<PlaqueLeagueFrame *>(_league.data()))
        frame->fit(height());
}

// ---- the light

double PlayerPanelPlaque::goal() const
{
    // An empty seat stays dark even if it is still marked active or winner.
    return (_active || _winner) && !_empty_seat ? 1.0 : 0.0;
}

bool PlayerPanelPlaque::light_shown() const
{
    // Stays true during the fade out, when the goal is already 0 but some light is left.
    return goal() > 0 || _lit > 0;
}

bool PlayerPanelPlaque::at_rest() const
{
    // Exact comparisons work here because frame() clamps _lit onto the goal and swing_step() snaps
    // small movements to 0. A lit lamp never counts as at rest, since its flame keeps moving.
    return _lit == goal() && goal() == 0 && _swing == 0 && _swing_speed == 0;
}

QColor PlayerPanelPlaque::wood_tint() const
{
    return mixed(WAIT_WOOD, WHITE, _lit);
}

QColor PlayerPanelPlaque::cloth_light() const
{
    return mixed(WAIT_CLOTH, WHITE, _lit);
}

QColor PlayerPanelPlaque::text_tint() const
{
    return mixed(WAIT_TEXT, WHITE, _lit);
}

void PlayerPanelPlaque::paint_lamp(double flame)
{
    _flame = flame;
    // The portrait follows the flicker only faintly: at full light a flame of 0.72 still gives
    // 0.85 + 0.108 = 0.958.
    _face->set_lit(_lit * (0.85 + 0.15 * flame));
    emit light_changed();
}

void PlayerPanelPlaque::paint_wood()
{
    // The wood, cloth and text tints are computed from _lit when read, so announcing the change is
    // all the painting needed.
    emit light_changed();
}

// Call this after anything that may change the goal. It signals only when the light appears or
// vanishes, and wakes the ticker unless the card is dark and still; the fade itself then happens
// in frame().
void PlayerPanelPlaque::show_light()
{
    const bool on = light_shown();
    if (on != _light_was) {
        _light_was = on;
        emit light_changed();
    }
    if (!at_rest())
        FrameTicker::Instance()->wake();
}

double PlayerPanelPlaque::flame_now() const
{
    if (_calm)
        return 1.0;
    if (_in_warning)
        return 0.72 + 0.28 * std::abs(std::sin(5 * _t));
    return 0.92 + 0.08 * std::sin(9 * _t) * std::sin(5.3 * _t);
}

// Advances a damped spring by dt. The rest point itself drifts by up to SWING_AIR while the lamp
// is lit (g = 1) and is 0 when it is not.
void PlayerPanelPlaque::swing_step(double dt, double g)
{
    const double rest = SWING_AIR * std::sin(1.3 * _t) * g;
    _swing_speed += ((rest - _swing) * SWING_PULL - _swing_speed * SWING_DRAG) * dt;
    // The position uses the speed just updated; this order keeps the spring stable at ordinary
    // frame times, where using the old speed would feed energy into the swing.
    _swing += _swing_speed * dt;
    // Damping alone only approaches zero, so without this snap at_rest() would stay false and the
    // card would keep asking for frames. With reduced motion the sign stops at once.
    if (_calm || (g == 0 && std::abs(_swing) < 0.0006 && std::abs(_swing_speed) < 0.002)) {
        _swing = 0;
        _swing_speed = 0;
    }
    emit light_changed();
}

void PlayerPanelPlaque::stop_swing()
{
    _swing = 0;
    _swing_speed = 0;
    emit light_changed();
}

void PlayerPanelPlaque::frame(double delta)
{
    PlayerPanel::frame(delta);
    if (!in_scene())
        return;
    const double g = goal();
    // Taken before the step below, so the frame in which _lit arrives at 0 still counts as fading
    // and paints the portrait dark.
    const bool fading = _lit != g;
    const bool swinging = _swing != 0 || _swing_speed != 0;
    // Dark, settled cards leave here without waking the ticker again, which ends the animation
    // until show_light() restarts it.
    if (!fading && g == 0 && !swinging)
        return;
    _t += delta;
    if (fading) {
        const double step = delta * FADE;
        // A linear fade that cannot overshoot: with FADE at 4 a full change takes a quarter of a
        // second, and a 0.1 s frame moves _lit by 0.4.
        _lit = _lit < g ? std::min(g, _lit + step) : std::max(g, _lit - step);
        paint_wood();
        show_light();
    }
    // A long frame is cut to 0.05 s for the spring, because one large step could throw the sign
    // far out. The fade needs no such cut, being clamped to its goal.
    if (swinging || (g > 0 && !_calm))
        swing_step(std::min(delta, 0.05), g);
    if (_lit > 0 || fading)
        paint_lamp(flame_now());
    FrameTicker::Instance()->wake();
}

void PlayerPanelPlaque::set_active(bool active)
{
    // Remembered before the base call changes _active, so that setting the same state again gives
    // no second push.
    const bool was = _active;
    PlayerPanel::set_active(active);
    if (!in_scene())
        return;
    if (was != _active) {
        // The motion setting is read again at each change of turn, so a change made during the
        // match takes effect here.
        _calm = UIMotion::reduced_motion();
        if (_calm) {
            stop_swing();
            _stop_pulse();
        } else if (_active) {
            // The push adds to the present speed, so a sign that is still moving swings on without
            // a jump.
            _swing_speed += SWING_PUSH;
        }
    }
    show_light();
    // The clock also depends on _active: an active seat shows it even with no turn running.
    paint_clock();
}

void PlayerPanelPlaque::set_winner(bool on)
{
    const bool was = _winner;
    PlayerPanel::set_winner(on);
    if (!in_scene())
        return;
    if (on && !was && !UIMotion::reduced_motion())
        _swing_speed += SWING_PUSH;
    show_light();
}

void PlayerPanelPlaque::set_online(bool online)
{
    PlayerPanel::set_online(online);
    // Needs only readiness, not a window, unlike the light, as it just sets a shader value.
    if (is_ready())
        _face->set_away(online ? 0.0 : 1.0);
}

void PlayerPanelPlaque::set_player(const QString &player_id, const QString &player_name, const QString &avatar_config,
                                   int level)
{
    PlayerPanel::set_player(player_id, player_name, avatar_config, level);
    if (!is_ready())
        return;
    const AvatarConfiguration c = AvatarConfiguration::from_config_string(avatar_config);
    // A blank configuration is rejected before the parsed tier is considered, so a seat without an
    // avatar string keeps the wall behind the portrait.
    const bool premium = !avatar_config.trimmed().isEmpty() && c.is_valid() && c.Tier == u"premium";
    _face->set_wall_mix(premium ? 0.0 : 1.0);
}

void PlayerPanelPlaque::set_empty_seat(bool empty)
{
    PlayerPanel::set_empty_seat(empty);
    if (!in_scene())
        return;
    if (empty) {
        // An emptied seat goes dark at once instead of fading. _lit must be 0 before the two paint
        // calls, which read it. Any swing left over settles through frame().
        _lit = 0;
        paint_lamp(1.0);
        paint_wood();
    }
    show_light();
    _apply_color();
}

// ---- colours

bool PlayerPanelPlaque::brass() const
{
    const int c = std::clamp(PanelColor, 0, 5);
    // PanelColor is clamped as in team_colour(), so a value out of range takes the nearest end.
    return c == White || c == Black;
}

QColor PlayerPanelPlaque::team_colour() const
{
    // The clamp keeps the index within the six TEAM entries. An empty seat is grey whatever its
    // colour.
    return _empty_seat ? NO_TEAM : TEAM[size_t(std::clamp(PanelColor, 0, 5))];
}

QColor PlayerPanelPlaque::ribbon_color() const
{
    return mixed(team_colour(), WHITE, 0.1);
}

bool PlayerPanelPlaque::disc_shown() const
{
    return brass() && !ShowInventory && !_empty_seat;
}

QString PlayerPanelPlaque::disc_path() const
{
    // Depends on the colour alone; whether the disc is drawn, for instance on an empty seat, is
    // decided by disc_shown().
    if (!brass())
        return {};
    return std::clamp(PanelColor, 0, 5) == White ? DISC_LIGHT : DISC_DARK;
}

// Replaces the base version without calling it, and therefore emits color_changed itself. The
// dock's accent comes from _color_for(), not from the ribbon's team colour.
void PlayerPanelPlaque::_apply_color()
{
    _face->set_team(team_colour());
    paint_clock();
    if (_local_power_dock)
        _local_power_dock->set_accent_color(_color_for(PanelColor));
    emit plaque_changed();
    emit color_changed();
}

void PlayerPanelPlaque::_apply_modulate()
{
    PlayerPanel::_apply_modulate();
    // A dock standing elsewhere is given the card's tint explicitly, so that both dim together.
    if (_dock_elsewhere && DockPath)
        DockPath->set_card_tint(modulate_color());
}

// ---- the clock

QColor PlayerPanelPlaque::_current_accent_color() const
{
    // Covers only turn and reserve; the warning colour is laid over it in paint_clock().
    return _in_reserve ? RESERVE_COLOR : TURN_COLOR;
}

void PlayerPanelPlaque::_apply_time_bank_fill_color(const QColor &c)
{
    _bar_fill = c;
    _bar_border = mixed(c, WHITE, 0.45);
    emit clock_paint_changed();
}

// Derives all clock colours from the turn state. The warning outranks the reserve, so a seat low
// on reserve time shows red, not blue.
void PlayerPanelPlaque::paint_clock()
{
    if (!in_scene())
        return;
    _clock_shown = _turn_running || _turn_remaining > 0 || _in_reserve || _active;
    _apply_time_bank_fill_color(_in_warning ? LATE_COLOR : _current_accent_color());
    _clock_digits = _in_warning ? DIGITS_LATE : _in_reserve ? DIGITS_RESERVE : DIGITS;
    // The fill call above has already signalled, but before the digits were chosen; this second
    // signal lets the scene read the new digit colour.
    emit clock_paint_changed();
}

void PlayerPanelPlaque::start_turn(double seconds, double reserve_seconds)
{
    PlayerPanel::start_turn(seconds, reserve_seconds);
    paint_clock();
}

void PlayerPanelPlaque::stop_turn()
{
    PlayerPanel::stop_turn();
    paint_clock();
}

void PlayerPanelPlaque::_render_turn()
{
    const bool warned = _in_warning;
    const QColor fill_before = _bar_fill;
    PlayerPanel::_render_turn();
    // Repaints only when the warning flips or the fill no longer matches the phase. When a turn
    // runs into its reserve, the remembered fill is amber while the accent is now blue, so the
    // clock is repainted; an ordinary tick changes nothing.
    if (warned != _in_warning || (!_in_warning && fill_before != _current_accent_color()))
        paint_clock();
}

void PlayerPanelPlaque::_start_pulse()
{
    if (_calm)
        _stop_pulse();
    else
        PlayerPanel::_start_pulse();
}

// ---- hanging

void PlayerPanelPlaque::set_hang_side(int v)
{
    HangSide = v;
    if (in_scene())
        hang();
}

void PlayerPanelPlaque::set_edge_gap(double v)
{
    EdgeGap = v;
    emit plaque_changed();
}

void PlayerPanelPlaque::hang()
{
    // Auto hangs the card opposite its chat: chat on the left means the right edge, and so a sign
    // of -1.
    const bool right = HangSide == RightEdge || (HangSide == Auto && ChatSide == Left);
    _hang = right ? -1.0 : 1.0;
    _face->set_side(_hang);
    emit plaque_changed();
}

void PlayerPanelPlaque::set_chat_side(int side)
{
    PlayerPanel::set_chat_side(side);
    if (in_scene())
        hang();
}

std::optional<QPointF> PlayerPanelPlaque::shield_point() const
{
    if (QQuickItem *emblem = part_item(QStringLiteral("ShieldEmblem")))
        return emblem->mapToScene(QPointF(emblem->width() / 2, emblem->height() / 2));
    return std::nullopt;
}

// ---- the name

void PlayerPanelPlaque::_auto_fit_name_font()
{
    if (!in_scene() || !_name || PlayerName.isEmpty())
        return;
    // The label has no width until it is laid out. An empty tween tries again later, repeating
    // while the width is 0, and the guarded pointer covers a card destroyed in between.
    if (_name->width() <= 0) {
        QPointer<PlayerPanelPlaque> self(this);
        Tween::create(this)->pause(0)->on_finished([self] {
            if (self)
                self->_auto_fit_name_font();
        });
        return;
    }
    QFont font = _name->property("font").value<QFont>();
    int size = NAME_SIZE;
    // Tries 30, 29 and so on down to 23 pixels and stops at the first size that fits. 22 is taken
    // without measuring, so a very long name may still be wider than its label.
    while (size > NAME_SIZE_MIN) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(PlayerName) <= _name->width())
            break;
        --size;
    }
    if (size != _name_size) {
        _name_size = size;
        emit plaque_changed();
    }
}

// ---- the chat bubble

QRectF PlayerPanelPlaque::chat_rect() const
{
    const double w = width(), h = height();
    const double sx = ChatShift.x(), sy = ChatShift.y();
    switch (ChatSide) {
    // Rectangles are in card units. At the sides the bubble is 280 wide plus _chat_wider, which
    // extends its outer edge only, and a positive shift in x moves it away from the card on either
    // side.
    case Left: return QRectF(QPointF(-282 - sx - _chat_wider, 100 + sy), QPointF(-2 - sx, h - 90 + sy));
    case Right: return QRectF(QPointF(w + 2 + sx, 100 + sy), QPointF(w + 282 + sx + _chat_wider, h - 90 + sy));
    case Top: return QRectF(QPointF(-30 + sx, -234 + sy), QPointF(w + 30 + sx, -76 + sy));
    default: return PlayerPanel::chat_rect();
    }
}

void PlayerPanelPlaque::_apply_chat_side()
{
    PlayerPanel::_apply_chat_side();
}

int PlayerPanelPlaque::line_count(const QString &message, const QFont &font, double width)
{
    QString text = message;
    // A line separator breaks the line inside one paragraph, so a single layout can count the
    // whole message.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    int n = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        ++n;
    }
    layout.endLayout();
    // An empty message still counts as one line.
    return std::max(n, 1);
}

// Widens a side bubble until the message fits the allowed lines. It first resets to the plain
// width, since chat_rect() includes _chat_wider and a previous message would otherwise distort the
// measurement.
void PlayerPanelPlaque::fit_chat(const QString &message)
{
    _chat_wider = 0;
    _apply_chat_side();
    const QRectF anchor = chat_rect();
    // The screen is the design canvas the card stands on (its window layer), not the
    // window's pixels; the widths are then taken back into the card's own units, since a
    // living screen may scale its cards.
    QQuickItem *canvas = this;
    while (canvas->parentItem() && (!window() || canvas->parentItem() != window()->contentItem()))
        canvas = canvas->parentItem();
    const QRectF card_box(anchor.left(), 0, anchor.width(), anchor.bottom());
    const QRectF box = mapRectToItem(canvas, card_box);
    // Canvas units per card unit, kept at 0.01 or more because it is divided by below.
    const double k = std::max(box.width() / std::max(card_box.width(), 1.0), 0.01);
    const double screen_w = canvas->width();
    // The edge beside the card stays put and the bubble may grow as far as the canvas middle. With
    // chat on the left, a right edge at 1500 on a 1920 canvas and k = 1, the room is 540 and the
    // limit 532, or ChatWidest if that is smaller. The limit never falls below the plain width.
    const double room = (ChatSide == Left ? box.right() - screen_w / 2 : screen_w / 2 - box.left()) / k;
    const double most = std::max(std::min(ChatWidest, room - CHAT_EDGE / k), card_box.width());
    const double beside = TAIL_W + CHAT_SEPARATION + BUBBLE_PAD_W;
    QQuickItem *label = part_item(QStringLiteral("ChatLabel"));
    const QFont font = label ? label->property("font").value<QFont>() : QFont();
    const QFontMetricsF metrics(font);
    const double h = metrics.lineSpacing(), g = 0;
    // Counts the lines that fit between the canvas top and the bubble's bottom, after the edge and
    // padding. With a bottom at 300, k = 1 and 30 per line, (292 - 24) / 30 gives 8.
    const int lines = std::max(1, int(std::floor(((box.bottom() - CHAT_EDGE) / k - BUBBLE_PAD_H + g) / (h + g))));
    double w = card_box.width();
    // Grows in steps of 20 while the text needs more than four lines, or fewer if the height
    // allows fewer. At the limit it stops, even if the text is still too long.
    while (line_count(message, font, w - beside) > std::min(lines, CHAT_LINES) && w < most)
        w = std::min(w + 20, most);
    _chat_lines = lines;
    _chat_wider = w - card_box.width();
    _chat_label_w = w - beside;
    _apply_chat_side();
}

void PlayerPanelPlaque::show_chat_bubble(const QString &message, double seconds)
{
    // The fit comes before the base call so that the bubble opens at its final width. A ChatWidest
    // of 0 turns widening off.
    if (ChatWidest > 0 && in_scene() && (ChatSide == Left || ChatSide == Right))
        fit_chat(message.isNull() ? QString() : message);
    PlayerPanel::show_chat_bubble(message, seconds);
}

// ---- the dock

void PlayerPanelPlaque::_apply_dock_side()
{
    if (!_local_power_dock || _dock_elsewhere) {
        PlayerPanel::_apply_dock_side();
        return;
    }
    const bool left = ChatSide == Left;
    // The dock is 124 wide, so when close it spans -132 to -8 on the left or 208 to 332 on the
    // right, mirrored about x = 100; otherwise it stands 60 further out. Its bottom lines up with
    // the card's.
    const double x = DockClose ? (left ? -132 : 208) : (left ? -192 : 268);
    _dock_rect = QRectF(x, height() - 348, 124, 348);
    // This method can run many times; the flag keeps the visibility signal connected just once.
    if (DockClose && !_dock_watched) {
        _dock_watched = true;
        connect(_local_power_dock, &QQuickItem::visibleChanged, this, &PlayerPanelPlaque::lamp_check);
    }
    lamp_check();
    PlayerPanel::_apply_dock_side();
}

void PlayerPanelPlaque::lamp_check()
{
    // The lamp gives way only to the card's own dock standing close and visible.
    const bool covered = DockClose && _local_power_dock && !_dock_elsewhere && _local_power_dock->isVisible();
    if (_lamp_shown != !covered) {
        _lamp_shown = !covered;
        emit plaque_changed();
    }
}

// ---- the plaque slot

PlaqueSlot::PlaqueSlot(QQuickItem *parent) : PowerSlot(parent) {}

void PlaqueSlot::_ready()
{
    PowerSlot::_ready();
    emit look_index_changed();
}

bool PlaqueSlot::same(const QImage &a, const QImage &b)
{
    // Equal cache keys mean shared pixel data and spare the full comparison; images with different
    // keys may still be equal pixel by pixel.
    return a.cacheKey() == b.cacheKey() || (a.isNull() == b.isNull() && a == b);
}

// While a gain runs, an image other than the gain's final icon is kept in _held. It is still
// passed to the base, but icon_alpha() is 0 as long as something is held.
void PlaqueSlot::set_icon(const QImage &texture, const QColor &tint)
{
    // The final icon arriving now must not displace the different image already held, which is
    // newer inventory state.
    if (_gain_running && same(texture, _gain) && _held)
        return;
    if (_gain_running && !same(texture, _gain))
        _held = Held{texture, tint};
    else
        _held.reset();
    PowerSlot::set_icon(texture, tint);
    emit icon_shown_changed();
}

QCoro::Task<> PlaqueSlot::play_gain_animation_async(QList<QImage> roulette_icons, QImage final_icon, QColor final_tint)
{
    // The slot may be destroyed while the roulette is awaited, so no member is touched afterwards
    // until this pointer has been checked.
    QPointer<PlaqueSlot> self(this);
    _gain = final_icon;
    _gain_running = true;
    _held.reset();
    emit icon_shown_changed();
    co_await PowerSlot::play_gain_animation_async(std::move(roulette_icons), final_icon, final_tint);
    if (!self)
        co_return;
    // Must be cleared before set_icon() below, which would otherwise hold the same image again.
    _gain_running = false;
    _gain = QImage();
    if (_held) {
        const Held h = *_held;
        _held.reset();
        set_icon(h.texture, h.tint);
    }
    emit icon_shown_changed();
}

void PlaqueSlot::set_passive(bool passive)
{
    PowerSlot::set_passive(passive);
    emit parts_made_changed();
}

void PlaqueSlot::_apply_style(bool previewing)
{
    // A held icon (or none) decides the look while a roulette runs.
    const bool filled = _held ? !_held->texture.isNull() : !IsEmpty();
    // Selection wins over everything. A held null image makes the slot EMPTY even during a
    // preview, as previewing counts only when nothing is held.
    _style = Selected() ? SELECTED : (filled || (previewing && !_held)) ? FILLED : EMPTY;
    set_every_style(style(_style));
}

// ---- the plaque league frame

std::array<double, 4> PlaqueLeagueFrame::FIT(const QString &tier_name)
{
    if (tier_name == u"gold")
        return {10, -1, 180, 136};
    return {13, 1, 174, 138};
}

PlaqueLeagueFrame::PlaqueLeagueFrame(QQuickItem *parent) : LeagueFrame(parent) {}

void PlaqueLeagueFrame::fit(double card_height)
{
    _card_height = card_height;
    // Before readiness the height is only stored, for the next _apply() to use.
    if (is_ready())
        _apply();
}

void PlaqueLeagueFrame::_apply()
{
    if (tier() > 0) {
        const QString key = LeagueArt::TIERS.at(std::clamp(tier(), 0, 3));
        const auto at = FIT(key);
        const QString length = _card_height < LOW_CARD ? QStringLiteral("short") : QStringLiteral("tall");
        _path = PLAQUE_ART + QStringLiteral("league_%1_%2.png").arg(length, key);
        _mask = PLAQUE_ART + QStringLiteral("league_%1_%2_mask.png").arg(length, key);
        // The last FIT value is subtracted from the card's height: a 360 high card with a gold
        // frame gives 360 - 136 = 224.
        _rect = QRectF(at[0], at[1], at[2], _card_height - at[3]);
        const QPointF g = mapToScene(QPointF(0, 0));
        // Derives a phase from the place on the screen, so that frames in different places run out
        // of step. An origin at (1000, 500) gives 0.71 + 0.185 = 0.895. Subtracting the floor
        // keeps it from 0 up to 1, for negative positions too.
        const double p = g.x() * 0.00071 + g.y() * 0.00037;
        _phase = p - std::floor(p);
    }
    LeagueFrame::_apply();
}

QUrl PlaqueLeagueFrame::fit_source() const
{
    // An empty URL stands for both no tier and a picture that does not exist, so the scene never
    // asks for a missing file.
    return tier() > 0 && AssetResolver::exists(_path) ? AssetResolver::resolve_url(_path) : QUrl();
}

QRectF PlaqueLeagueFrame::gem_box(int i) const
{
    const QPointF c = GEMS[size_t(std::clamp(i, 0, 2))];
    // Turns a gem's centre into its box: gem 0 at (83.1, 28.4) starts at (76.1, 21.4). An index
    // out of range takes the nearest gem.
    return QRectF(c.x() - GEM_PX / 2, c.y() - GEM_PX / 2, GEM_PX, GEM_PX);
}
